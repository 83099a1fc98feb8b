// The merge inventory's slots and the views of its stored pieces.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "features/drag_and_drop/drag_holder.h"
#include "features/drag_and_drop/draggable.h"
#include "ui/elements/view_subscriber.h"

namespace Engine {
class Button;
class Image;
class TweenAnimation;
} // namespace Engine

namespace Source {

struct MergeInventoryItem;

// A holder in the window's row that can be locked. The lock is only checked when a piece is
// snapped in, so locking does not push out a piece already there.
class MergeInventorySlot : public DragHolder, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;

    bool IsLocked() const { return _isLocked; }
    void SetLocked(bool isLocked);
    // A locked slot takes nothing.
    void Snap(Handle<Draggable> draggable) override;

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}

private:
    Handle<Node> _lockImage;
    bool _isLocked = false;
};

// The view of one stored piece. It listens for the item's disposal, so a change of item has to go
// through SetInventoryItem, which moves the listener too.
class MergeInventoryDraggableItem : public Draggable,
                                    public IScenePoolObject,
                                    public UI::ViewSubscriber {
public:
    void Describe(Fields& fields) override;

    const Shared<MergeInventoryItem>& Item() const { return _item; }
    void SetInventoryItem(Shared<MergeInventoryItem> item);
    // Shakes the piece: there was no free cell for it.
    void CancelUse();

    // Both flags must allow it. The window clears IsDraggable on the views it makes, so there a
    // piece answers to taps only.
    bool AcceptsDrag(const PointerEvent&) const override { return IsDraggable && !IsLock; }
    void OnBeginDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent& pointer) override;

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override;

    bool IsLock = false;
    bool IsDraggable = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { ReleaseAllSubscriptions(); }

private:
    void UnhookItem();
    void Use();
    void ShowChain();

    Handle<Image> _icon;
    Handle<Button> _infoButton;
    Handle<Button> _clickButton;
    List<Handle<TweenAnimation>> _cancelAnimations;

    // Empty until SetInventoryItem; the button handlers return early in that case.
    Shared<MergeInventoryItem> _item;
};

} // namespace Source
