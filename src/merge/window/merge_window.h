// The merge board's screen: the grid of cells with the pieces, a panel about the selected piece,
// the guests' orders, the queue of granted pieces, the shop and inventory buttons and the event's
// milestones. It changes nothing itself: the board's services drive it, and its buttons ask them.
#pragma once

#include "engine/tween/tween.h"
#include "engine/widgets/rect_transform.h"
#include "merge/model/merge_window_types.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Grid;
class Image;
class Text;
} // namespace Engine

namespace Source {

class HudEventMilestonePanel;
class MergeFieldView;
class MergeWindowInfoPanel;
class MergeWindowOrdersPanel;

class MergeWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::MergeWindow; }
    bool IsBackButtonAvailable() const override { return true; }

    const Handle<MergeWindowInfoPanel>& InfoPanel() const { return _infoPanel; }
    const Handle<MergeFieldView>& FieldView() const { return _fieldView; }
    const Handle<MergeWindowOrdersPanel>& OrdersPanel() const { return _ordersPanel; }
    // New pieces from the queue fly from here.
    Handle<Node> RewardsQueueTransform() const;
    const Handle<RectTransform>& InventoryButton() const { return _mergeInventoryRect; }
    const Handle<Button>& RewardQueueButton() const { return _rewardQueueButton; }
    const std::string& InventoryCounterText() const;

    // None shows the orders; a piece shows the info panel about it.
    void SetSelectedItem(const Shared<MergeElement>& element, bool needHighlight,
                         MergeWindowInfoPanelState state);
    void UpdateRewardsQueue();
    void UpdateOrdersPanel(const Shared<MergeOrderList>& orders);
    void PlayPossibleMergeVfx(GridPosition index);
    void StopPossibleMergeVfx();
    bool IsPossibleMergeVfxPlaying() const;
    void ScaleInventoryView(bool increase);
    bool IsInventoryIncreased() const { return _isIncreaseInventory; }

    Handle<RectTransform> CurrencyHardRewardPoint;

private:
    void OnShow(const PopupArgument& args) override;
    void OnShowLate() override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    void UpdateInventoryCounter(int count, int slots);

    Handle<HudEventMilestonePanel> _hudEventMilestonePanel;
    Handle<Button> _closeButton;
    Handle<MergeFieldView> _fieldView;
    Handle<MergeWindowInfoPanel> _infoPanel;
    Handle<MergeWindowOrdersPanel> _ordersPanel;
    Handle<Engine::Grid> _gridLayout;
    Handle<Button> _rewardQueueButton;
    Handle<Image> _rewardQueueImage;
    Handle<Node> _possibleMergeVfx;
    Handle<Button> _mergeShopButton, _mergeInventroyButton;
    Handle<RectTransform> _mergeInventoryRect;
    Handle<Engine::Text> _inventoryCounterText;
    Handle<Node> _mergeInventoryHolder;
    float _animDuration = 0.2f;
    float _maxScaleValue = 1.2f;

    MergeWindowArgs _args;
    bool _isIncreaseInventory = false;
    Tween _scaleSequence;
};

} // namespace Source
