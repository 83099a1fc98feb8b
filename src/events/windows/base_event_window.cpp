/*
 * Runs the progress window of a live event from the view origin passed as its argument. Showing it
 * binds the strip and the countdown, fills and scrolls the milestones, then asks the subclass for
 * its look through UpdateState, which the location form answers by calling SetState. The countdown
 * listener keeps the timer text current and, where the base state is in use, asks for the look
 * again when time left appears or runs out. Hiding removes the listeners and gives the milestone
 * widgets back. The location form's visit, exit and claim clicks leave as events on ViewEventBus.
 */
#include "events/windows/base_event_window.h"

#include "core/events/buses.h"
#include "core/text/time_span_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "events/model/live_events.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void BaseEventWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    _strip.Describe(fields);
    HARTHOLD_FIELDS(fields, _titleESheet, _eventScoringTitle, _supervisorMilestonesKey,
                    _milestonesColor, _closeButton, _timerRoot, _timerText, _titleText,
                    _supervisorWidget, _milestonesText);
}

void BaseEventWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _origin = EventOriginOf<EventGoalStateViewOrigin>(args);
    if (!_origin) throw ArgumentError("An event window needs the event's view origin");
    // Emptied before the countdown listener is added, because that listener runs at once: a value
    // kept from an earlier showing could make it call UpdateState before the strip is filled.
    _stateHadTimeLeft.reset();

    // Listen has to come before UpdateMilestones, since it makes the widget pool that the strip's
    // Fill dereferences.
    _strip.Listen(_origin, Showing());
    _leftSecondsListener = _origin->EventLeftSeconds.AddListener(
        Showing(), [this](float seconds) { OnLeftSecondsChanged(seconds); }, true);

    UpdateMilestones(_origin->Milestones.Value());
    // Scrolling follows the fill, so that the layout is rebuilt with the new milestone widgets in
    // place.
    _strip.ScrollTo(_origin->WindowGoalProgress.Value());
    UpdateState();
    UpdateSupervisorReward(_origin->SupervisorReward.Value(),
                           _origin->SupervisorMilestones.Value());
}

void BaseEventWindow::OnHide() {
    AbstractPopupBase::OnHide();
    StopListening();
    _strip.Clear();
}

void BaseEventWindow::StopListening() {
    _strip.StopListening();
    // The origin is null until an OnShow has found one, and then there is no listener to remove.
    if (_origin) _origin->EventLeftSeconds.RemoveListener(_leftSecondsListener);
}

void BaseEventWindow::MapButtonClickCallbacks() {
    if (_closeButton) MapButton(_closeButton, {this, [this] { HandleCloseButton(); }});
}

void BaseEventWindow::UpdateMilestones(const List<Shared<EventRewardMilestone>>& milestones) {
    _strip.Fill(milestones);
}

void BaseEventWindow::UpdateSupervisorReward(const Shared<Card>& supervisor,
                                             const List<int>& milestones) {
    // Without a supervisor the card and the milestones text are left as they are.
    if (!supervisor) return;
    if (_supervisorWidget) _supervisorWidget->SetSupervisor(supervisor);
    if (_milestonesText) {
        _milestonesText->SetText(SupervisorMilestonesText(
            Lang::Get(_supervisorMilestonesKey, ESheet::Interface),
            Lang::Get(MilestonesSeparatorKey, ESheet::Interface), _milestonesColor, milestones));
    }
}

// A negative time left is shown as zero. If the base state was set with 0 seconds left, a tick of
// 3600 differs from the stored false and calls UpdateState; once SetState has stored true, a tick
// of 3599 changes only the text.
void BaseEventWindow::OnLeftSecondsChanged(float seconds) {
    const bool isRunning = _origin->IsEventRunning.Value();
    SetTimer(
        LocalizationPair(isRunning ? "Brewery.EventEnds" : "Brewery.EventStarts", ESheet::Interface,
                         TimeSpanUtils::TimeSpanToHhMmLocalized(
                             TimeSpan::FromSeconds(static_cast<double>(std::max(0.0f, seconds))))));
    // A window shown in the very second its event starts, before the event's clock has run, would
    // keep the look of an event that is over: no timer, and the claim offered with nothing to
    // claim. It looks again once the time left comes or goes.
    if (_stateHadTimeLeft && *_stateHadTimeLeft != (seconds > 0)) UpdateState();
}

void BaseEventWindow::SetTimer(const LocalizationPair& localizePair) {
    if (_timerText) Get::LocalizationUtils().SetLocalizeText(_timerText, localizePair);
}

void BaseEventWindow::SetState(const std::any& /*state*/) {
    const bool hasTime = _origin->EventLeftSeconds.Value() > 0;
    // Storing this arms the check in OnLeftSecondsChanged. A subclass whose SetState does not call
    // the base leaves it empty, and the countdown then does not call UpdateState.
    _stateHadTimeLeft = hasTime;
    if (_timerRoot) _timerRoot->SetActive(hasTime);
    if (_titleText)
        Get::LocalizationUtils().SetLocalizeText(_titleText, {_eventScoringTitle, _titleESheet});
    if (_closeButton)
        _closeButton->GetNode().SetActive(hasTime || !_origin->IsUnclaimedRewardActive.Value());
}

// The event location's form.

void BaseLocationEventWindow::Describe(Fields& fields) {
    BaseEventWindow::Describe(fields);
    HARTHOLD_FIELDS(fields, _popupType, _visitButton, _exitButton, _claimButton, _bottomTimerText);
}

void BaseLocationEventWindow::OnShow(const PopupArgument& args) {
    // Set before the base OnShow, which calls UpdateState, and that reads _locationOrigin.
    _locationOrigin = EventOriginOf<LocationEventGoalStateViewOrigin>(args);
    if (!_locationOrigin) throw ArgumentError("An event location's window needs its view origin");
    BaseEventWindow::OnShow(args);
}

void BaseLocationEventWindow::UpdateState() { SetState(_locationOrigin->WindowState.Value()); }

void BaseLocationEventWindow::SetTimer(const LocalizationPair& localizePair) {
    BaseEventWindow::SetTimer(localizePair);
    if (_bottomTimerText) Get::LocalizationUtils().SetLocalizeText(_bottomTimerText, localizePair);
}

// Replaces the base state instead of extending it, so the buttons follow the event's window state
// and not the seconds left.
void BaseLocationEventWindow::SetState(const std::any& state) {
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing; the origin's present state is used then.
    const auto* windowState = std::any_cast<LocationEventWindowState>(&state);
    const LocationEventWindowState current =
        windowState ? *windowState : _locationOrigin->WindowState.Value();
    const Shared<EventRewardMilestone>& milestone = _locationOrigin->CurrentMilestone.Value();
    // With 10 milestones this is true when the current one has MilestoneId 10 and its reward can
    // be claimed; a null milestone gives false. The claim button then takes the place of visit or
    // exit even while the event is still on.
    const bool isFinalWaiting =
        milestone && milestone->MilestoneId == _locationOrigin->Milestones.Value().Count() &&
        milestone->RewardItemState.Value() == RewardItemState::CanClaim;
    const bool isOn = current == LocationEventWindowState::EventStartedAndIsOn;
    const bool isOff = current == LocationEventWindowState::EventStartedAndIsOff;

    if (_timerRoot) _timerRoot->SetActive(isOn || isOff);
    if (_visitButton) _visitButton->GetNode().SetActive(isOff && !isFinalWaiting);
    if (_exitButton) _exitButton->GetNode().SetActive(isOn && !isFinalWaiting);
    if (_claimButton) {
        _claimButton->GetNode().SetActive(
            current == LocationEventWindowState::EventFinishedWithRewardsLeft || isFinalWaiting);
    }
    if (_titleText)
        Get::LocalizationUtils().SetLocalizeText(_titleText,
                                                 {_eventScoringTitle, ESheet::Interface});
    // Unlike in the base, the close button stays available while a reward waits.
    if (_closeButton) _closeButton->GetNode().SetActive(true);
}

void BaseLocationEventWindow::MapButtonClickCallbacks() {
    BaseEventWindow::MapButtonClickCallbacks();
    if (_visitButton) MapButton(_visitButton, {this, &BaseLocationEventWindow::OnVisitClicked});
    if (_exitButton) MapButton(_exitButton, {this, &BaseLocationEventWindow::OnExitClicked});
    if (_claimButton) MapButton(_claimButton, {this, &BaseLocationEventWindow::OnClaimClicked});
}

void BaseLocationEventWindow::OnVisitClicked() {
    ViewEventBus::Publish(
        EventEventWindowTravelClicked{.LocationId = _locationOrigin->EventId, .PopupType = Type()});
}

void BaseLocationEventWindow::OnExitClicked() {
    ViewEventBus::Publish(EventEventWindowTravelClicked{.LocationId = "", .PopupType = Type()});
}

void BaseLocationEventWindow::OnClaimClicked() {
    // The leaderboard's finished window publishes the same event with IsLeaderboardEvent set to
    // true.
    ViewEventBus::Publish(EventCompleteEventClicked{
        .LocationId = _locationOrigin->EventId, .PopupType = Type(), .IsLeaderboardEvent = false});
    Hide();
}

} // namespace Source
