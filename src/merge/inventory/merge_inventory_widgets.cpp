/*
 * Draws stored pieces and turns taps on them into events; whoever receives these moves the piece.
 * SetInventoryItem ties a view to its item, and the item's disposal then destroys the view. A
 * finished drag writes the slot's position to the item, where the window looks for it on the next
 * redraw.
 */
#include "merge/inventory/merge_inventory_widgets.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_inventory_events.h"
#include "merge/model/merge_model.h"

namespace Source {

void MergeInventorySlot::Describe(Fields& fields) {
    DragHolder::Describe(fields);
    fields.Required("_lockImage", _lockImage);
}

void MergeInventorySlot::SetLocked(bool isLocked) {
    _isLocked = isLocked;
    _lockImage->SetActive(isLocked);
}

void MergeInventorySlot::Snap(Handle<Draggable> draggable) {
    // Only a real piece is turned away; an empty handle goes through to the base even when the
    // slot is locked.
    if (_isLocked && draggable) return draggable->ReturnToLastParent();
    DragHolder::Snap(draggable);
}

void MergeInventoryDraggableItem::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _icon, _infoButton, _clickButton);
    fields("_cancelAnimations", _cancelAnimations);
}

void MergeInventoryDraggableItem::SetInventoryItem(Shared<MergeInventoryItem> item) {
    // Must come before the assignment, because it unhooks from whatever _item holds at that
    // moment.
    UnhookItem();
    _item = std::move(item);
    _item->OnDisposed.Add(this, [this](const Shared<MergeInventoryItem>&) { OnReturnToPool(); });
    _icon->SetSprite(_item->MergeElement->GetIcon());
    // Without this, a view given a second item would publish two use requests per tap.
    _clickButton->Clicked.RemoveAllOf(this);
    _clickButton->Clicked.Add(this, &MergeInventoryDraggableItem::Use);
}

void MergeInventoryDraggableItem::CancelUse() {
    for (const auto& animation : _cancelAnimations) {
        if (animation) animation->Restart();
    }
}

void MergeInventoryDraggableItem::OnBeginDrag(const PointerEvent& pointer) {
    if (AcceptsDrag(pointer)) Draggable::OnBeginDrag(pointer);
}

void MergeInventoryDraggableItem::OnEndDrag(const PointerEvent& pointer) {
    if (!AcceptsDrag(pointer)) return;
    Draggable::OnEndDrag(pointer);
    // The third child of the slots' parent gives 2. A drop on a holder of another kind keeps the
    // old index.
    if (const auto slot = LastParent.As<MergeInventorySlot>())
        _item->InventorySlotIndex = slot->GetNode().SiblingIndex();
}

void MergeInventoryDraggableItem::OnEnable() {
    _infoButton->Clicked.Add(this, &MergeInventoryDraggableItem::ShowChain);
}

void MergeInventoryDraggableItem::OnDisable() { _infoButton->Clicked.RemoveAllOf(this); }

// Views of stored pieces are not reused: the window makes new ones on every redraw.
void MergeInventoryDraggableItem::OnReturnToPool() {
    UnhookItem();
    _clickButton->Clicked.RemoveAllOf(this);
    _infoButton->Clicked.RemoveAllOf(this);
    GetNode().Destroy();
}

void MergeInventoryDraggableItem::UnhookItem() {
    if (_item) _item->OnDisposed.RemoveAllOf(this);
}

void MergeInventoryDraggableItem::Use() {
    if (!_item) return;
    // The view sends itself along so that the receiver can call CancelUse when the piece finds no
    // cell.
    ViewEventBus::Publish(EventUseMergeInventoryItem{
        .Item = _item, .InventoryItem = Handle<MergeInventoryDraggableItem>(this)});
}

void MergeInventoryDraggableItem::ShowChain() {
    if (!_item) return;
    ViewEventBus::Publish(
        EventRequestShowMergeChainPopup{.Element = _item->MergeElement, .IsForceOpen = true});
}

} // namespace Source
