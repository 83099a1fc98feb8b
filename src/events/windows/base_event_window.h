// The progress window of a live event: its title, a countdown, the strip of milestones under a
// slider, the tip that follows the points and, for events that hand out a supervisor, that card
// and the milestones that pay it. Its argument is the event's view origin.
#pragma once

#include "events/windows/event_progress_strip.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Source {

class EventSupervisorWidget;

// The view origin that a window of a live event was given, as the kind it needs; none when the
// argument is missing or of another kind.
template <class T> Shared<T> EventOriginOf(const PopupArgument& args) {
    if (const auto* exact = args.TryAs<Shared<T>>()) return *exact;
    if (const auto* base = args.TryAs<Shared<EventGoalStateViewOrigin>>()) return base->As<T>();
    if (const auto* location = args.TryAs<Shared<LocationEventGoalStateViewOrigin>>())
        return location->As<T>();
    return nullptr;
}

class BaseEventWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    void UpdateMilestones(const List<Shared<EventRewardMilestone>>& milestones);
    void UpdateSupervisorReward(const Shared<Card>& supervisor, const List<int>& milestones);
    const Shared<EventGoalStateViewOrigin>& Origin() const { return _origin; }

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;

    virtual void UpdateState() = 0;
    virtual void SetTimer(const LocalizationPair& localizePair);
    // The base shows the timer while time is left, and the close button while time is left or no
    // reward waits.
    virtual void SetState(const std::any& state);

    Handle<Button> _closeButton;
    Handle<Node> _timerRoot;
    Handle<Text> _timerText, _titleText;
    ESheet _titleESheet = ESheet::Interface;
    std::string _eventScoringTitle = "Brewery.EventScoringTitle";

private:
    void OnLeftSecondsChanged(float seconds);
    void StopListening();

    // What parts the numbers of those milestones: ", " in most languages, "、" in Japanese.
    static constexpr auto MilestonesSeparatorKey = "Event.MilestonesSeparator";
    std::string _supervisorMilestonesKey = "Event.MilestonesWithReward";
    std::string _milestonesColor = "<color=#FFB800>";

    EventProgressStrip _strip;
    Handle<EventSupervisorWidget> _supervisorWidget;
    Handle<Text> _milestonesText;

    Shared<EventGoalStateViewOrigin> _origin;
    Action<float> _leftSecondsListener;
    // Whether time was left when the base state was last set; empty while the window's own
    // state does not follow the time left.
    std::optional<bool> _stateHadTimeLeft;
};

// The window of a brewery or chocolate event location: visit, leave or claim, by the state the
// event was in when the window opened.
class BaseLocationEventWindow : public BaseEventWindow {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return _popupType; }

protected:
    void OnShow(const PopupArgument& args) override;
    void UpdateState() override;
    void SetTimer(const LocalizationPair& localizePair) override;
    void MapButtonClickCallbacks() override;
    void SetState(const std::any& state) override;

private:
    void OnVisitClicked();
    void OnExitClicked();
    void OnClaimClicked();

    PopupType _popupType = PopupType::BreweryLocationEventWindow;
    Handle<Button> _visitButton, _exitButton, _claimButton;
    Handle<Text> _bottomTimerText;
    Shared<LocationEventGoalStateViewOrigin> _locationOrigin;
};

} // namespace Source
