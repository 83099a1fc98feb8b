/*
 * Holds a tile and, with `_hideAmount`, takes over the display of its amount. `Snap` hides the
 * tile's own number and starts listening for used items, while `Drop` reverses both.
 */
#include "features/inventory/inventory_slot.h"

#include "core/text/big_numbers_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/text.h"
#include "features/inventory/inventory_draggable_item.h"
#include "features/model/feature_events.h"
#include "features/model/inventory_item.h"

namespace Source {

void InventorySlot::Describe(Fields& fields) {
    DragHolder::Describe(fields);
    fields("_hideAmount", _hideAmount);
    fields.Optional("_amountText", _amountText);
}

void InventorySlot::Snap(Handle<Draggable> draggable) {
    DragHolder::Snap(draggable);
    const auto tile = draggable.As<InventoryDraggableItem>();
    // The base class may not have taken the tile, so the slot checks what it really holds before
    // hiding the number.
    if (!_hideAmount || !tile || SnapObject() != draggable) return;
    tile->SetAmountVisible(false);
    SetAmount(tile->GetInventoryItem()->Amount());
    // An earlier tile may have been destroyed without a `Drop`.
    ReleaseAllSubscriptions();
    SubscribeOnView(&InventorySlot::OnItemUsed, false);
}

void InventorySlot::Drop() {
    // Looked up before the base class lets go of the tile, since its own number has to be shown
    // again.
    const auto tile = SnapObject().As<InventoryDraggableItem>();
    if (_hideAmount && tile) {
        tile->SetAmountVisible(true);
        SetAmount(0);
        ReleaseAllSubscriptions();
    }
    DragHolder::Drop();
}

void InventorySlot::SetAmount(std::int64_t value) {
    // The text is optional, so a slot without one skips the update.
    if (_amountText) _amountText->SetText(BigNumbersUtils::GetNumberWithLiteralAppendix(value));
}

void InventorySlot::OnItemUsed(const EventUseInventoryItem& e) { SetAmount(e.Item->Amount()); }

} // namespace Source
