/*
 * Keeps one selected piece with its view, and turns the board's touch events into changes of that
 * selection or calls to the other services. A tap or a drag start fills the selection through
 * `Select`; the later drag events and the info panel's requests carry no piece of their own and
 * act on whatever is selected. A drag runs from `OnDragStart` over `OnDrag` to `OnDragEnd`, with
 * `OnDropOnCell` recording the target on the way. The grid is not changed here: a drop goes out as
 * `EventMergeItemDrop`, and `MergeService` decides what it does.
 */
#include "merge/services/merge_input_service.h"

#include "engine/widgets/input/input.h"
#include "merge/inventory/merge_inventory_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_field_view.h"
#include "merge/window/merge_window.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

// Chests, bubbles and empty cells never go into the inventory.
bool CanBeStored(const MergeElement& element) {
    // Used for the growing of the inventory button during a drag; on release
    // `TryAddItemToInventory` has the say.
    const MergeElementType type = element.ElementType();
    return type != MergeElementType::Chest && type != MergeElementType::Empty &&
           type != MergeElementType::Bubble;
}

// Stands for "no drop recorded". The initial value of `_dropCell` in the header has to stay the
// same pair, since `OnDragEnd` compares the two.
const GridPosition NoCell{-1, -1};

} // namespace

void MergeInputService::Init() {
    SubscribeOnView(&MergeInputService::OnElementClicked);
    SubscribeOnView(&MergeInputService::OnCellClicked);
    SubscribeOnView(&MergeInputService::OnCellEntered);
    SubscribeOnView(&MergeInputService::OnDropOnCell);
    SubscribeOnView(&MergeInputService::OnDragStart);
    SubscribeOnView(&MergeInputService::OnDrag);
    SubscribeOnView(&MergeInputService::OnDragEnd);
    // Subscribed apart from the view events, because `MergeService` raises this one with `Publish`
    // and not on the view bus.
    Subscribe(&MergeInputService::OnFeatureShowed);
    SubscribeOnView<EventRequestTrashMergeElement>([this] { OnTrash(); });
    SubscribeOnView<EventRequestRestoreMergeElement>([this] { OnRestore(); });
    SubscribeOnView<EventRequestSpeedUpMergeElement>([this] { OnSpeedUp(); });
    SubscribeOnView<EventRequestWatchAdMergeElement>([this] { OnWatchAd(); });
    SubscribeOnView<EventRequestOpenMergeElement>([this] { OnOpen(); });
}

const Shared<MergeModel>& MergeInputService::Model() const {
    return Get::Service<MergeStorageService>()->Model();
}

// Looked up again at each call until the popup manager can give the window, so callers must be
// ready for null.
Handle<MergeWindow> MergeInputService::Window() {
    if (!_window && PopupManager::Instance())
        _window = PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
    return _window;
}

Handle<MergeFieldView> MergeInputService::Field() {
    const auto window = Window();
    return window ? window->FieldView() : nullptr;
}

bool MergeInputService::CanSelect(const MergeElement& element) {
    return !element.IsHidden && !element.IsTutorialLocked;
}

// Stricter than `CanSelect`: a locked piece can be tapped and shown in the panel, but not dragged.
bool MergeInputService::CanMove(const MergeElement& element) {
    return CanSelect(element) && !element.IsLocked;
}

bool MergeInputService::IsMergeInventoryOverlapped() {
    const auto& model = Model();
    if (!model || model->IsTutorialActive()) return false;
    const auto window = Window();
    return window && window->InventoryButton() &&
           window->InventoryButton()->ContainsScreenPoint(Input::PointerPosition());
}

// An empty cell holds an element of type `Empty`; it is turned into null here, so callers treat it
// like a cell that is not on the board. `OnDragEnd` asks the model directly instead, because an
// empty cell is a valid place to drop on.
Shared<MergeElement> MergeInputService::ElementAt(GridPosition pos) const {
    const auto& model = Model();
    if (!model) return nullptr;
    const auto element = model->TryGetElement(pos);
    return element && element->ElementType() != MergeElementType::Empty ? element : nullptr;
}

void MergeInputService::ClearSelection() {
    _selectedElement = nullptr;
    _selectedView = nullptr;
    if (const auto window = Window())
        window->SetSelectedItem(nullptr, false, MergeWindowInfoPanelState::Selected);
}

// The view is found by the piece's `Index`, so the index must be set and the view must stand in
// its cell before this is called.
void MergeInputService::Select(const Shared<MergeElement>& element) {
    _selectedElement = element;
    const auto field = Field();
    _selectedView = field ? field->GetViewAt(element->Index) : nullptr;
}

void MergeInputService::OnElementClicked(const EventMergeInputElementClicked& e) {
    const auto element = ElementAt(e.Position);
    if (!element || !CanSelect(*element)) return;
    Publish(EventMergeElementSelected{.Element = element});
    // The first tap selects, the next one on the same object acts. A piece that was just dragged
    // to another cell is still selected, so a single tap on it already acts.
    if (element == _selectedElement) {
        Get::Service<MergeService>()->PerformElementDoubleTap(element);
        return;
    }
    Select(element);
    if (const auto window = Window())
        window->SetSelectedItem(element, true, MergeWindowInfoPanelState::Selected);
}

void MergeInputService::OnCellClicked(const EventMergeInputCellClicked&) { ClearSelection(); }

void MergeInputService::OnFeatureShowed(const EventMergeFeatureShowed& e) {
    if (!e.IsFeatureShowed) ClearSelection();
}

void MergeInputService::OnCellEntered(const EventMergeInputCellEntered& e) {
    const auto window = Window();
    if (!window) return;
    const auto target = ElementAt(e.Position);
    // The piece's own cell is left out, so that it is not offered a merge with itself.
    if (_selectedElement && target && target != _selectedElement &&
        _selectedElement->CanMergeWith(*target))
        window->PlayPossibleMergeVfx(e.Position);
    else
        window->StopPossibleMergeVfx();
}

// Only records the cell. `OnDragEnd` reads it, so the drop has to arrive before the end of the
// drag.
void MergeInputService::OnDropOnCell(const EventMergeInputDropOnCell& e) { _dropCell = e.Position; }

void MergeInputService::OnDragStart(const EventMergeInputElementDragStart& e) {
    const auto element = ElementAt(e.Position);
    if (!element || !CanMove(*element)) {
        // Without this, a piece selected earlier would follow the pointer, since `OnDrag` and
        // `OnDragEnd` work on the selection and not on the piece under the finger.
        ClearSelection();
        return;
    }
    Select(element);
    if (const auto field = Field()) {
        field->UnparentFromCell(_selectedView);
        field->SetCellAsLastSibling(element->Index);
    }
    if (const auto window = Window())
        window->SetSelectedItem(element, false, MergeWindowInfoPanelState::Selected);
    OnDragStartEndState(element, true);
}

void MergeInputService::OnDrag(const EventMergeInputElementDrag&) {
    if (!_selectedElement || !CanMove(*_selectedElement)) return;
    if (_selectedView) {
        const Vec2 pointer = Input::PointerPosition();
        _selectedView->GetNode().SetPosition({pointer.x, pointer.y, 0});
    }
    if (const auto window = Window(); window && CanBeStored(*_selectedElement) &&
                                      !Get::Service<MergeInventoryService>()->IsFullInventory())
        window->ScaleInventoryView(IsMergeInventoryOverlapped());
}

// The recorded drop cell belongs to this drag alone, however it ends.
void MergeInputService::OnDragEnd(const EventMergeInputElementDragEnd&) {
    const GridPosition dropCell = std::exchange(_dropCell, NoCell);
    const auto window = Window();
    if (window) window->StopPossibleMergeVfx();
    const Shared<MergeElement> element = _selectedElement;
    if (!element || !CanMove(*element)) return;
    if (window) window->ScaleInventoryView(false);
    // The inventory takes the piece off the grid itself, before it saves.
    if (IsMergeInventoryOverlapped() &&
        Get::Service<MergeInventoryService>()->TryAddItemToInventory(element)) {
        // The view goes first, because `ClearSelection` forgets it.
        if (const auto field = Field()) field->DespawnItem(_selectedView);
        ClearSelection();
        return;
    }
    OnDragStartEndState(element, false);
    const auto field = Field();
    // A piece from (2,3) released outside the cells, or on (2,3) again, returns to its place.
    // Released on (4,3) it goes on to the event below, even if that cell is empty, as an empty
    // cell still has an element.
    if (dropCell == NoCell || dropCell == element->Index || !Model()->TryGetElement(dropCell)) {
        if (field) field->SetPositionInGrid(_selectedView);
        return;
    }
    const auto target = Model()->TryGetElement(dropCell);
    // Both positions travel as values, because the handler overwrites `Index` while it still needs
    // the old cell.
    ViewEventBus::Publish(EventMergeItemDrop{
        .StartElem = element,
        .EndElem = target,
        .StartView = _selectedView,
        .EndView = field ? field->GetViewAt(dropCell) : nullptr,
        .StartPos = element->Index,
        .EndPos = dropCell,
    });
}

// The panel is not cleared here: `MoveElementToTrash` switches it to its undo state.
void MergeInputService::OnTrash() {
    const Shared<MergeElement> element = _selectedElement;
    if (!element || element->IsLocked || element->IsHidden) return;
    const auto view = _selectedView;
    _selectedElement = nullptr;
    _selectedView = nullptr;
    Get::Service<MergeService>()->MoveElementToTrash(element, view);
}

// Works on the piece that `MergeService` remembers, not on the selection, which is dropped whether
// or not anything came back.
void MergeInputService::OnRestore() {
    Get::Service<MergeService>()->TryReturnElementFromTrash();
    _selectedElement = nullptr;
    _selectedView = nullptr;
}

void MergeInputService::OnSpeedUp() {
    if (const auto spender = _selectedElement.As<IGemSpenderElement>())
        Get::Service<MergeService>()->SpendGems(spender);
}

void MergeInputService::OnWatchAd() {
    const auto provider = _selectedElement.As<IAdsProviderElement>();
    if (!provider) return;
    // `provider` shares ownership of the piece, so it outlives the selection.
    ClearSelection();
    Get::Service<MergeService>()->WatchAd(provider);
}

// Only one chest opens at a time: while one does, its window shows instead.
void MergeInputService::OnOpen() {
    const auto chest = _selectedElement.As<MergeChest>();
    if (!chest) return;
    // The selected chest is in this list too, so a request for one that is already opening shows
    // its window and does not start it again.
    for (const auto& other : Model()->GetAllElementsOfType<MergeChest>()) {
        if (!other->IsOpening) continue;
        PopupManager::Instance()->ShowPopup(PopupType::MergeChestWindow, other);
        return;
    }
    chest->OpenChest();
    Get::Service<MergeStorageService>()->Save();
}

} // namespace Source
