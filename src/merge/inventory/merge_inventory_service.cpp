/*
 * Moves pieces between the merge board and the stored list in the board's model, and sells extra
 * slots. Events from the view drive it: a tap on a stored piece tries to spawn it on the grid, and
 * a confirmed purchase opens a slot. Each move updates the piece's flag, the orders and the list,
 * saves, then refreshes the window, the counter and the hints. InitService has to run first, since
 * until then the slot counts are 0 and the inventory counts as full.
 */
#include "merge/inventory/merge_inventory_service.h"

#include "merge/inventory/merge_inventory_widgets.h"
#include "merge/inventory/merge_inventory_window.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_inventory_events.h"
#include "merge/rewards/merge_board_placement.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

const Shared<MergeModel>& Board() { return Get::Service<MergeStorageService>()->Model(); }

PlayerProgressData& Progress() { return *Get::Service<ProgressStorageService>()->ProgressData(); }

Handle<MergeInventoryWindow> InventoryWindow() {
    const auto& popups = PopupManager::Instance();
    if (!popups) return nullptr;
    return popups->GetPopupByType<MergeInventoryWindow>(PopupType::MergeInventoryWindow);
}

// Everything but these three types may be stored, so a new element type is storable unless it is
// added here.
bool IsStorable(const MergeElement& element) {
    using enum MergeElementType;
    return !List{Chest, Empty, Bubble}.Contains(element.ElementType());
}

// A stored piece releases its order task, and a restored one takes it again.
void RematchOrders() {
    if (const auto& orders = Get::Service<MergeOrderService>()) orders->RecalculateOrders();
}

} // namespace

void MergeInventoryService::Init() {
    SubscribeOnView(&MergeInventoryService::OnUseItem);
    SubscribeOnView<EventRequestShowPopup>([this](const auto& e) { ShowPopup(e.PopupType); });
    SubscribeOnView<EventPurchaseExtraSlot>([this] { OnPurchaseExtraSlot(); });
}

void MergeInventoryService::InitService(const MergeEconomy& economy) {
    _maxSlots =
        MergeConstants::GetInt(economy, MergeConstants::Merge_MaxInventorySlotsAmount).value_or(0);
    _startSlots = MergeConstants::GetInt(economy, MergeConstants::Merge_InventoryStartSlotsAmount)
                      .value_or(0);
    _slotCosts = MergeConstants::GetIntArray(economy, MergeConstants::Merge_InventorySlotCosts)
                     .value_or(List<int>());
    // The larger count wins and is written back: a start of 6 lifts a saved 4 to 6, while a saved
    // 9 stays 9. The count thus starts no lower than the start count, which keeps the cost index
    // in OnPurchaseExtraSlot from going negative.
    _openSlots = std::max(_startSlots, Progress().UnlockMergeInventorySlots);
    Progress().UnlockMergeInventorySlots = _openSlots;
    Get::Service<ProgressStorageService>()->SaveProgress();
}

List<Shared<MergeInventoryItem>>* MergeInventoryService::Items() const {
    const Shared<MergeModel>& model = Board();
    return model ? &model->MergeInventoryData : nullptr;
}

bool MergeInventoryService::IsFullInventory() const {
    const auto* items = Items();
    // Without a board there is nowhere to store a piece, so that counts as full.
    return !items || items->Count() >= _openSlots;
}

bool MergeInventoryService::TryAddItemToInventory(const Shared<MergeElement>& element) {
    return !IsFullInventory() && AddItem(element);
}

// Doesn't look at the slot count; TryAddItemToInventory does that first.
bool MergeInventoryService::AddItem(const Shared<MergeElement>& element) {
    auto* items = Items();
    if (!items || !element || !IsStorable(*element)) return false;
    const auto item = Make<MergeInventoryItem>();
    item->MergeElement = element;
    // Off the grid before the save, so that the file never holds the piece in both places.
    const Shared<MergeModel>& model = Board();
    // The cell is cleared only if it holds this very piece. A piece that came from elsewhere may
    // carry the index of a cell where another one stands.
    if (model->TryGetElement(element->Index) == element) model->ClearElementAt(element->Index);
    element->IsInInventory = true;
    RematchOrders();
    items->Add(item);
    Get::Service<MergeStorageService>()->Save();
    RefreshPopup();
    return true;
}

void MergeInventoryService::RemoveItem(const Shared<MergeInventoryItem>& item) {
    auto* items = Items();
    // A second removal of the same item stops here, so it is neither saved nor disposed twice.
    if (!items || !item || !items->Contains(item)) return;
    if (item->MergeElement) item->MergeElement->IsInInventory = false;
    RematchOrders();
    items->Remove(item);
    Get::Service<MergeStorageService>()->Save();
    item->Dispose();
    RefreshPopup();
}

void MergeInventoryService::ShowPopup(PopupType popupType) {
    if (popupType != PopupType::MergeInventoryWindow) return;
    const Shared<MergeModel>& model = Board();
    if (!model) return;
    // The list pointer shares ownership of the whole model, so the model stays alive as long as
    // the pointer is held. The window gets the live list this way, not a copy.
    PopupManager::Instance()->ShowPopup(
        PopupType::MergeInventoryWindow,
        MergeInventoryWindowArgs{.MergeInventoryItems = Shared<List<Shared<MergeInventoryItem>>>(
                                     {model.Std(), &model->MergeInventoryData}),
                                 .MaxInventorySlotsAmount = _maxSlots,
                                 .UnlockInventorySlotAmount = _openSlots,
                                 .MinUnlockSlotAmount = _startSlots,
                                 .SlotsCost = _slotCosts});
}

void MergeInventoryService::RefreshPopup() {
    if (const auto window = InventoryWindow()) {
        if (auto* items = Items()) window->RefreshContent(*items);
    }
    UpdateInventoryCounter();
    Publish(EventUpdateMergeHint{});
}

void MergeInventoryService::UpdateInventoryCounter() {
    const auto* items = Items();
    Publish(EventOnUpdateMergeInventory{.InventoryItemsAmount = items ? items->Count() : 0,
                                        .InventorySlotsAmount = _openSlots});
}

void MergeInventoryService::OnUseItem(const EventUseMergeInventoryItem& e) {
    if (!e.Item) return;
    // One write for the piece's move from the inventory onto the grid.
    const MergeSaveBatch batch;
    // The spawn comes first: if it fails, the item is still in the list and its view only plays
    // the refusal.
    if (Get::Service<MergeService>()->TrySpawnElement(e.Item->MergeElement)) {
        RemoveItem(e.Item);
        RefreshPopup();
    } else if (e.InventoryItem) {
        e.InventoryItem->CancelUse();
    }
}

void MergeInventoryService::OnPurchaseExtraSlot() {
    // Costs are listed by extra slot: with 5 start slots and 7 open, index 2 gives the third cost.
    // Buying ends when the list runs out or the maximum is reached, whichever comes first.
    const int index = _openSlots - _startSlots;
    if (!_slotCosts.HasIndex(index) || _openSlots >= _maxSlots) return;
    if (!Get::Service<CurrencySystem>()->TryBuyWithGems(
            static_cast<float>(_slotCosts[index]), "MergeInventorySlot", {},
            [this] { _openSlots = ++Progress().UnlockMergeInventorySlots; }))
        return;
    if (const auto window = InventoryWindow()) window->UnlockSlot();
    UpdateInventoryCounter();
}

} // namespace Source
