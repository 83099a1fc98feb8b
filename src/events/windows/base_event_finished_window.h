// The window of an event that is over. It replays the player's final progress: the strip fills
// from nothing in three seconds while the tip counts the points up and each reached tier lights
// as the slider passes it; then it offers to claim what is left. Its argument is the event's view
// origin.
#pragma once

#include "engine/tween/tween.h"
#include "events/windows/event_progress_strip.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Source {

class BaseEventFinishedWindow : public AbstractPopupBase {
public:
    static constexpr float FinalAnimationDuration = 3;

    void Describe(Fields& fields) override;

    // Raised once each time the final animation has run to its end.
    Signal<> FinishEventComplete;
    const Shared<EventGoalStateViewOrigin>& Origin() const { return _origin; }

    // Where milestone `milestoneId` of `count` sits on the slider.
    static float MilestonePosition(int milestoneId, int count);
    // The step of the final animation at slider value `value`.
    void OnTweenSliderValue(float value);

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    virtual void UpdateState() = 0;
    virtual void OnClaimRewardsClicked() = 0;
    virtual void SetState(const std::any& state);
    void AnimateFinalRewards();

    Handle<Button> _closeButton, _claimAllButton;
    Handle<Node> _eventCompleteTopRoot;
    Handle<Text> _titleText;
    std::string _eventOverTitle = "Brewery.EventOverTitle";
    ESheet _titleESheet = ESheet::Interface;

private:
    void StopListening();
    void OnFinalAnimationEnd();

    EventProgressStrip _strip;
    Shared<EventRewardMilestone> _lastReachedMilestone;
    Shared<EventGoalStateViewOrigin> _origin;
    Tween _finalAnimation;
    Action<bool> _unclaimedListener;
};

// The finished window of a brewery or chocolate event location.
class BaseLocationEventFinishedWindow : public BaseEventFinishedWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return _popupType; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void UpdateState() override;
    void MapButtonClickCallbacks() override;
    void SetState(const std::any& state) override;
    void OnClaimRewardsClicked() override;

private:
    void OnExitClicked();
    void OnFinishEventComplete();

    PopupType _popupType = PopupType::BreweryLocationEventWindow;
    Handle<Button> _exitButton;
    Shared<LocationEventGoalStateViewOrigin> _locationOrigin;
};

} // namespace Source
