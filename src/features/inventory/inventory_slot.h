// A place for one tile of the inventory. With `_hideAmount`, the slot shows the item's amount in
// place of the tile.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "features/drag_and_drop/drag_holder.h"
#include "ui/elements/view_subscriber.h"

namespace Engine {
class Text;
}

namespace Source {

struct EventUseInventoryItem;

class InventorySlot : public DragHolder, public IScenePoolObject, public UI::ViewSubscriber {
public:
    void Describe(Fields& fields) override;

    void Snap(Handle<Draggable> draggable) override;
    void Drop() override;
    void SetAmount(std::int64_t value);

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}

private:
    void OnDestroy() override { ReleaseAllSubscriptions(); }
    void OnItemUsed(const EventUseInventoryItem& e);

    bool _hideAmount = false;
    Handle<Text> _amountText;
};

} // namespace Source
