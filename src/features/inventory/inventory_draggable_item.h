// The tile that shows one item of the inventory, and opens the item's window when tapped. Tiles
// come from the pool but are never reused: `OnReturnToPool` destroys them.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "features/drag_and_drop/draggable.h"
#include "ui/elements/view_subscriber.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class TutorialElement;
struct EventUseInventoryItem;
struct InventoryItem;
struct RewardItemData;
class TimeLimitedBoosterWidget;

class InventoryDraggableItem : public Draggable,
                               public IScenePoolObject,
                               public UI::ViewSubscriber {
public:
    void Describe(Fields& fields) override;

    const Shared<InventoryItem>& GetInventoryItem() const { return _item; }
    void SetInventoryItem(Shared<InventoryItem> item);
    virtual void SetIcon(const RewardItemData& data);
    void SetAmountVisible(bool state) { _amountParent->SetActive(state); }

    // A tile that cannot move leaves the drag to the list around it.
    bool AcceptsDrag(const PointerEvent&) const override { return IsDraggable && !IsLock; }
    void OnBeginDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent& pointer) override;

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override;

    bool IsLock = false;
    bool IsDraggable = true;

protected:
    void Awake() override;
    void OnDestroy() override { ReleaseAllSubscriptions(); }

    Handle<Image> _icon;

private:
    void UnhookItem();
    void ShowAmount();
    void ShowBadge(bool isNew) { _notification->SetActive(isNew); }
    void OnItemUsed(const EventUseInventoryItem& e);
    void OpenItemWindow();

    Handle<Image> _backgroundImage;
    Handle<Node> _notification;
    Handle<Node> _amountParent;
    Handle<Text> _amountText;
    Handle<TutorialElement> _tutorialElement;

    Shared<InventoryItem> _item;
};

// The tile of some time of income or production, which shows a booster in place of the icon.
class InventoryDraggableItemInHour : public InventoryDraggableItem {
public:
    void SetIcon(const RewardItemData& data) override;
    void OnReturnToPool() override;

private:
    void ReleaseBooster();

    Handle<TimeLimitedBoosterWidget> _booster;
};

namespace InventoryDraggableItemFactory {

// The tile that suits the item's reward, already showing the item.
Handle<InventoryDraggableItem> CreateInventoryDraggableItem(const Shared<InventoryItem>& item);

} // namespace InventoryDraggableItemFactory

} // namespace Source
