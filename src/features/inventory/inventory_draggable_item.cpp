/*
 * Binds one inventory item to a tile, keeps the tile's amount and badge current, and takes the
 * tile down when the item is disposed of. `SetInventoryItem` hooks the item's events and fills the
 * widgets, calling the virtual `SetIcon`, so the in-hour variant can put a pooled booster there.
 * The factory picks the prefab by the reward's data and sets the item before it hands the tile
 * out. Other methods read `_item` without a check, so a tile has to get its item before it is
 * tapped or dragged.
 */
#include "features/inventory/inventory_draggable_item.h"

#include "core/pools/object_pool_extensions.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/big_numbers_utils.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "features/inventory/inventory_slot.h"
#include "features/model/feature_events.h"
#include "features/model/inventory_item.h"
#include "quests/tutorial/views/tutorial_element.h"
#include "screens/widgets/time_limited_booster_widget.h"
#include "state/model/rewards/reward_item_data.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void InventoryDraggableItem::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _icon, _backgroundImage, _notification, _amountParent,
                    _amountText);
    fields("_tutorialElement", _tutorialElement);
    fields.Handler("OpenItemWindow", &InventoryDraggableItem::OpenItemWindow);
}

void InventoryDraggableItem::Awake() {
    SubscribeOnView(&InventoryDraggableItem::OnItemUsed, false);
    GetNode().GetComponent<Button>()->Clicked.Add(this, &InventoryDraggableItem::OpenItemWindow);
}

void InventoryDraggableItem::SetInventoryItem(Shared<InventoryItem> item) {
    // Hooks of an earlier item go first, or that item's disposal would destroy a tile that now
    // shows another one. The new item must not be null, as it is used at once.
    UnhookItem();
    _item = std::move(item);
    // The call through this pointer is virtual, so for an in-hour tile the disposal also gives the
    // booster back.
    _item->OnDisposed.Add(this, &InventoryDraggableItem::OnReturnToPool);
    _item->OnNewItemChanged.Add(this, &InventoryDraggableItem::ShowBadge);

    const Shared<RewardDataEntity> reward = _item->FirstReward();
    const Shared<RewardItemData> data = reward->GetRewardItemData();
    ShowAmount();
    SetIcon(*data);
    _backgroundImage->SetSprite(data->Background);
    ShowBadge(_item->IsNewItem());
    if (_tutorialElement) _tutorialElement->CollectionArg = reward->ToString();
}

void InventoryDraggableItem::SetIcon(const RewardItemData& data) {
    _icon->GetNode().SetActive(true);
    _icon->SetSprite(data.Icon);
}

void InventoryDraggableItem::OnBeginDrag(const PointerEvent& pointer) {
    if (AcceptsDrag(pointer)) Draggable::OnBeginDrag(pointer);
}

void InventoryDraggableItem::OnEndDrag(const PointerEvent& pointer) {
    // The same test as at the start, so a drag that was declined there does not end here.
    if (!AcceptsDrag(pointer)) return;
    Draggable::OnEndDrag(pointer);
    // Read after the base class has ended the drag. `InventoryWindow::SlotFor` later uses this
    // index to put the item back into the same cell.
    if (const auto slot = LastParent.As<InventorySlot>())
        _item->InventorySlotIndex = slot->GetNode().SiblingIndex();
}

void InventoryDraggableItem::OnReturnToPool() {
    UnhookItem();
    GetNode().Destroy();
}

// `_item` itself is kept, so `GetInventoryItem` still answers after the tile is released. A second
// call finds no hooks left and changes nothing.
void InventoryDraggableItem::UnhookItem() {
    if (!_item) return;
    _item->OnNewItemChanged.RemoveAllOf(this);
    _item->OnDisposed.RemoveAllOf(this);
}

// A tile is narrow, so a big amount is shortened: 1250000 shows as "1.25M".
void InventoryDraggableItem::ShowAmount() {
    _amountText->SetText(BigNumbersUtils::GetNumberWithLiteralAppendix(_item->Amount()));
}

void InventoryDraggableItem::OnItemUsed(const EventUseInventoryItem& e) {
    // The event reaches the tiles of other items too, hence the comparison. An amount of 0, which
    // the item window sends when no amount can be selected, leaves the text as it is.
    if (e.Item == _item && e.Amount > 0) ShowAmount();
}

void InventoryDraggableItem::OpenItemWindow() {
    if (_item->FirstReward()->TryAffect())
        PopupManager::Instance()->ShowPopup(PopupType::InventoryItemWindow, _item);
}

void InventoryDraggableItemInHour::SetIcon(const RewardItemData& data) {
    const auto* timed = dynamic_cast<const RewardItemInHData*>(&data);
    if (!timed) return;
    // Without this, setting the item again would leave the earlier booster on the tile beside the
    // new one.
    ReleaseBooster();
    _booster = ObjectPoolExtensions::Spawn(
        timed->TimeBoosterWidgetPrefab->GetComponent<TimeLimitedBoosterWidget>());
    _booster->Set(timed->AmountOfTime);
    _booster->GetNode().SetParent(&GetNode());
    // Below the amount and the badge.
    _booster->GetNode().SetAsFirstSibling();
    _booster->SetState(true);
    _icon->GetNode().SetActive(false);
}

void InventoryDraggableItemInHour::OnReturnToPool() {
    // The booster is a child of this node and would be destroyed with it, so it returns to its
    // pool first.
    ReleaseBooster();
    InventoryDraggableItem::OnReturnToPool();
}

// A tile may be released twice, and by then its booster can belong to another.
void InventoryDraggableItemInHour::ReleaseBooster() {
    if (const auto booster = std::exchange(_booster, nullptr))
        ObjectPoolExtensions::Release(booster);
}

Handle<InventoryDraggableItem>
InventoryDraggableItemFactory::CreateInventoryDraggableItem(const Shared<InventoryItem>& item) {
    const GameplayPrefabs& prefabs = Get::Settings().Prefabs->Gameplay;
    // The test matches the cast in `InventoryDraggableItemInHour::SetIcon`, so a tile of that
    // prefab gets data it can show.
    const Handle<Node>& original = item->FirstReward()->GetRewardItemData().As<RewardItemInHData>()
                                       ? prefabs.InventoryDraggableItemInHour
                                       : prefabs.InventoryDraggableItem;
    const auto tile = ObjectPoolExtensions::Spawn(original->GetComponent<InventoryDraggableItem>());
    tile->SetInventoryItem(item);
    return tile;
}

} // namespace Source
