// The windows of the event locations that rank the player against others: the event window with
// its ranking and rewards tabs, and the window in which such an event ends. Each is given the
// event location's view origin.
#pragma once

#include "events/leaderboards/leaderboard_widgets.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class CardItemWidget;
class CollectibleItemWidget;
class CollectibleService;
class GroupedToggle;

// Holds what both event windows share. It doesn't override Type() itself; the subclasses do, and
// the origin is protected so that they can read it as well.
class LeaderboardLocationEventWindowBase : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    bool IsLeaderboardTabLocked() const { return _isLeaderboardTabLocked; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    Shared<LocationEventGoalStateViewOrigin> _origin;

private:
    // Two tabs need just one flag: true stands for the leaderboard, false for the rewards.
    Routine SelectTabNextFrame(bool isLeaderboard);
    void OnLeftSecondsChanged(float seconds);

    Handle<LeaderboardPanelBase> _leaderboardPanel;
    Handle<EventRewardsPanel> _rewardsPanel;
    Handle<Button> _closeButton, _exitButton;
    Handle<UILeaderboardButton> _visitButton;
    Handle<Node> _timerRoot;
    Handle<Text> _timerText;
    Handle<GroupedToggle> _leaderboardTab, _rewardsTab;
    // Kept as a field because removing a listener later takes the same Action that was added. Its
    // float matches the parameter of OnLeftSecondsChanged.
    Action<float> _leftSecondsListener;
    bool _isLeaderboardTabLocked = false;
};

// Overrides Describe and OnShow, which the base also defines, so the base's fields and set-up
// depend on these overrides calling the base versions.
class FishingLocationEventWindow : public LeaderboardLocationEventWindowBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::FishingLocationEventWindow; }

protected:
    void OnShow(const PopupArgument& args) override;

private:
    Handle<Text> _titleText;
    List<Handle<CollectibleItemWidget>> _collectibleWidgets;
    Handle<CollectibleService> _collectibleService;
};

// Differs from its base by the popup type alone, so a change to the base reaches this window
// unfiltered.
class WizardryLocationEventWindow : public LeaderboardLocationEventWindowBase {
public:
    PopupType Type() const override { return PopupType::WizardryLocationEventWindow; }
};

// Common body of the two finished windows below, which add just their popup types.
class LeaderboardEventFinishedWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

private:
    void OnClaimAllClicked();
    void OnExitClicked();

    Handle<Button> _exitButton, _claimAllButton;
    Handle<Node> _rewardElementsContainer, _supervisorRewardHolder;
    Handle<EventRewardElement> _rewardElementTemplate;
    Handle<LeaderboardPlaceWidget> _playerPlace;
    Handle<Text> _supervisorAmountText, _titleText;
    Handle<CardItemWidget> _supervisorCard;
    std::string _eventOverTitle;
    std::string _supervisorCardsAmount;

    Shared<LocationEventGoalStateViewOrigin> _origin;
    // Optional because a pool is built from a container and a template, and those handles are not
    // yet filled when the window is constructed.
    std::optional<UIPool<EventRewardElement>> _pool;
    // The braces give a defined zero value until a state is assigned.
    LocationEventWindowState _state{};
    // Empty means that there is no reward milestone, which is distinct from a milestone with an
    // empty reward.
    std::optional<MilestoneRewardData> _rewardMilestone;
};

class FishingEventFinishedWindow : public LeaderboardEventFinishedWindow {
public:
    PopupType Type() const override { return PopupType::FishingEventFinishedWindow; }
};

class WizardryEventFinishedWindow : public LeaderboardEventFinishedWindow {
public:
    PopupType Type() const override { return PopupType::WizardryEventFinishedWindow; }
};

} // namespace Source
