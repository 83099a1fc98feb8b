/*
 * Shows how a finished event ended by replaying its progress along the milestone strip. OnShow
 * binds the event's origin, fills the strip and asks for the state; SetState chooses the buttons
 * and starts the replay. Each step of the tween moves the strip, counts the points up and lights
 * the tier just reached, and the end of the tween brings the claim button back and raises
 * FinishEventComplete. The event location's form puts its own window state in charge of the
 * buttons and uses that signal to settle its exit button.
 */
#include "events/windows/base_event_finished_window.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "events/model/live_events.h"
#include "events/windows/base_event_window.h"
#include "ui/localization/localization_utils.h"

#include <cmath>

namespace Source {

void BaseEventFinishedWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields, _closeButton, _claimAllButton, _eventCompleteTopRoot, _titleText);
    _strip.Describe(fields);
    HARTHOLD_FIELDS(fields, _eventOverTitle, _titleESheet);
}

void BaseEventFinishedWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _origin = EventOriginOf<EventGoalStateViewOrigin>(args);
    if (!_origin) throw ArgumentError("A finished event's window needs the event's view origin");
    _lastReachedMilestone = nullptr;

    _strip.Listen(_origin, Showing());
    _unclaimedListener = _origin->IsUnclaimedRewardActive.AddListener(
        Showing(),
        [this](bool isWaiting) {
            // This governs only whether the button can be pressed. Whether it is seen is decided
            // by the replay, which hides it until the end.
            if (_claimAllButton) _claimAllButton->SetInteractable(isWaiting);
        },
        true);

    // The strip needs its widgets before UpdateState, because the replay starts by resetting each
    // of them.
    _strip.Fill(_origin->Milestones.Value());
    _strip.ScrollTo(_origin->WindowGoalProgress.Value());
    UpdateState();
}

void BaseEventFinishedWindow::OnHide() {
    AbstractPopupBase::OnHide();
    // The tween's callback moves the strip and looks up its widgets, so it must end before the
    // strip is cleared.
    _finalAnimation.Kill();
    _finalAnimation = nullptr;
    StopListening();
    _strip.Clear();
}

void BaseEventFinishedWindow::StopListening() {
    _strip.StopListening();
    if (_origin) _origin->IsUnclaimedRewardActive.RemoveListener(_unclaimedListener);
}

void BaseEventFinishedWindow::MapButtonClickCallbacks() {
    if (_closeButton) MapButton(_closeButton, {this, [this] { HandleCloseButton(); }});
    if (_claimAllButton) MapButton(_claimAllButton, {this, [this] { OnClaimRewardsClicked(); }});
}

void BaseEventFinishedWindow::SetState(const std::any& /*state*/) {
    // The passed state is ignored here; the choice rests on unclaimed rewards alone. The
    // overriding form reads it.
    const bool isWaiting = _origin->IsUnclaimedRewardActive.Value();
    if (_claimAllButton) _claimAllButton->SetInteractable(isWaiting);
    if (_titleText)
        Get::LocalizationUtils().SetLocalizeText(_titleText, {_eventOverTitle, _titleESheet});
    if (_eventCompleteTopRoot) _eventCompleteTopRoot->SetActive(true);
    // While rewards wait, the close button is hidden, which leaves claiming as the way on.
    if (_closeButton) _closeButton->GetNode().SetActive(!isWaiting);
    AnimateFinalRewards();
}

void BaseEventFinishedWindow::AnimateFinalRewards() {
    if (_claimAllButton) _claimAllButton->GetNode().SetActive(false);
    // Tiers already reached or claimed go dark first, so that the replay can light them again with
    // their effect.
    for (const auto& widget : _strip.Widgets())
        widget->SetStateForFinalAnimation(RewardItemState::NotClaimed);
    // Forgotten so that the first tier passed counts as new, even if an earlier replay ended on
    // that same tier.
    _lastReachedMilestone = nullptr;
    _finalAnimation.Kill();
    _finalAnimation = Tweens::Value(0, _origin->WindowGoalProgress.Value(), FinalAnimationDuration,
                                    {this, [this](float value) { OnTweenSliderValue(value); }})
                          .SetEase(Ease::InOutSine)
                          .OnComplete({this, &BaseEventFinishedWindow::OnFinalAnimationEnd});
}

void BaseEventFinishedWindow::OnFinalAnimationEnd() {
    _finalAnimation = nullptr;
    // Asked again at the end, since the rewards may have been claimed while the replay ran.
    if (_claimAllButton && _origin->IsUnclaimedRewardActive.Value())
        _claimAllButton->GetNode().SetActive(true);
    // Draws the progress as it is now, which may differ from the end value the tween was given at
    // its start.
    OnTweenSliderValue(_origin->WindowGoalProgress.Value());
    // Comes last, so that listeners find the claim button and the strip in their final state.
    FinishEventComplete();
}

float BaseEventFinishedWindow::MilestonePosition(int milestoneId, int count) {
    // Ids count from 1. The strip is taken as 2 * count - 1 half steps, with the first tier after
    // one of them and each further tier two later. For 3 tiers the positions are 0.2, 0.6 and 1.
    return static_cast<float>(2 * milestoneId - 1) / static_cast<float>(2 * count - 1);
}

void BaseEventFinishedWindow::OnTweenSliderValue(float value) {
    _strip.MoveTo(value);

    const float final = _origin->WindowGoalProgress.Value();
    // Scales the points by the share of the replay done: with a final progress of 0.6 and 900
    // points, a value of 0.3 shows 450. A final progress of 0 makes this 0 / 0, which the finite
    // check below turns into 0.
    const double points = static_cast<double>(value) / static_cast<double>(final) *
                          static_cast<double>(_origin->CurrentEventPoints.Value());
    _strip.SetTipPoints(std::isfinite(points) ? static_cast<int>(points) : 0);

    const auto& milestones = _origin->Milestones.Value();
    Shared<EventRewardMilestone> reached;
    for (const auto& milestone : milestones) {
        // Stopping at the first tier beyond the value relies on the milestones being in ascending
        // id order. With 3 tiers, a value of 0.65 has reached the second.
        if (MilestonePosition(milestone->MilestoneId, milestones.Count()) > value) break;
        reached = milestone;
    }
    // Most steps of the tween pass no new tier; without this check the tier's effect would start
    // again at each of them.
    if (!reached || reached == _lastReachedMilestone) return;
    _strip.SetTipMilestone(reached->MilestoneId);
    _lastReachedMilestone = reached;
    for (const auto& widget : _strip.Widgets()) {
        if (widget->MilestoneId() != reached->MilestoneId) continue;
        // The tier takes its real state here, so one that was claimed gets its claimed mark back
        // and not just the reached colour.
        widget->SetStateForFinalAnimation(reached->RewardItemState.Value());
        break;
    }
}

// The event location's form.

void BaseLocationEventFinishedWindow::Describe(Fields& fields) {
    BaseEventFinishedWindow::Describe(fields);
    HARTHOLD_FIELDS(fields, _popupType, _exitButton);
}

void BaseLocationEventFinishedWindow::OnShow(const PopupArgument& args) {
    // Must be set before the base OnShow, which calls UpdateState, and the override there reads
    // _locationOrigin.
    _locationOrigin = EventOriginOf<LocationEventGoalStateViewOrigin>(args);
    if (!_locationOrigin) throw ArgumentError("An event location's window needs its view origin");
    BaseEventFinishedWindow::OnShow(args);
    FinishEventComplete.Add(Showing(), [this] { OnFinishEventComplete(); });
}

void BaseLocationEventFinishedWindow::OnHide() { BaseEventFinishedWindow::OnHide(); }

void BaseLocationEventFinishedWindow::UpdateState() {
    SetState(_locationOrigin->WindowState.Value());
}

void BaseLocationEventFinishedWindow::SetState(const std::any& state) {
    const auto* windowState = std::any_cast<LocationEventWindowState>(&state);
    // A state of another type, or none, falls back to the origin's current one.
    const LocationEventWindowState current =
        windowState ? *windowState : _locationOrigin->WindowState.Value();
    const bool isLeft = current == LocationEventWindowState::EventFinishedWithRewardsLeft;
    const bool isDone = current == LocationEventWindowState::EventFinishedNoRewardsLeft;
    // The three buttons exclude each other here: claim while rewards are left, exit when none are,
    // close in any other state. The replay started below hides the claim button again until it
    // ends.
    if (_claimAllButton) _claimAllButton->GetNode().SetActive(isLeft);
    if (_exitButton) _exitButton->GetNode().SetActive(isDone);
    if (_titleText)
        Get::LocalizationUtils().SetLocalizeText(_titleText, {_eventOverTitle, ESheet::Interface});
    if (_closeButton) _closeButton->GetNode().SetActive(!isLeft && !isDone);
    AnimateFinalRewards();
}

void BaseLocationEventFinishedWindow::OnFinishEventComplete() {
    if (_exitButton) {
        // Reads the state anew after the replay. The exit button now shows in every state but the
        // one with rewards left, which is wider than the test in SetState.
        _exitButton->GetNode().SetActive(_locationOrigin->WindowState.Value() !=
                                         LocationEventWindowState::EventFinishedWithRewardsLeft);
    }
}

void BaseLocationEventFinishedWindow::MapButtonClickCallbacks() {
    BaseEventFinishedWindow::MapButtonClickCallbacks();
    if (_exitButton)
        MapButton(_exitButton, {this, &BaseLocationEventFinishedWindow::OnExitClicked});
}

void BaseLocationEventFinishedWindow::OnClaimRewardsClicked() {
    ViewEventBus::Publish(EventCompleteEventClicked{
        .LocationId = _locationOrigin->EventId, .PopupType = Type(), .IsLeaderboardEvent = false});
}

void BaseLocationEventFinishedWindow::OnExitClicked() {
    ViewEventBus::Publish(EventEventWindowTravelClicked{.LocationId = "", .PopupType = Type()});
}

} // namespace Source
