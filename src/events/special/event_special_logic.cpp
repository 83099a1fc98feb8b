/*
 * Carries a special event from its schedule to its end. `Init` must run first, as the other
 * methods read the settings and view origin it sets up. The `Try` methods compare the given time
 * with the schedule or the saved start; when a run is over, `UpdateExpiredEvent` lets the derived
 * class begin the ending, which `EndAfterLastWindow` and `OnLastWindowClosed` carry through.
 * `_isExpiredStarted` spans that ending, which may wait for the player to close a window.
 */
#include "events/special/event_special_logic.h"

#include "events/model/live_events.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/windows/popup_manager.h"

namespace Source {

// Each token goes back to the bus that issued it. Clearing the lists makes a repeated call
// harmless.
void EventBusTokens::ReleaseTokens() {
    for (const auto& token : _subTokens) ServiceEventBus::Unsubscribe(token);
    _subTokens.Clear();
    for (const auto& token : _viewSubTokens) ViewEventBus::Unsubscribe(token);
    _viewSubTokens.Clear();
}

void EventSpecialLogicBase::Init(const Shared<SpecialEventEconomy>& specialEventEconomy,
                                 const Shared<TimeLimitedEventSettingData>& data) {
    _storageService = Get::Service<ProgressStorageService>();
    _tleSetting = data;
    _specialEventEconomy = specialEventEconomy;
    CreateViewObjects();
}

PlayerProgressData& EventSpecialLogicBase::Progress() const {
    return *_storageService->ProgressData();
}

// Any prestige level above 0 stands in for the stars, but nothing stands in for an inactive
// setting.
bool EventSpecialLogicBase::IsStarsRequirementsMet() const {
    const bool hasStars =
        Get::ViewVars().GlobalLocationStars.Value() >= _tleSetting->RequiredStars ||
        Progress().PrestigeLevel > 0;
    return hasStars && _tleSetting->IsActive;
}

// Only answers whether the event may start; it does not mark it as running. Both bounds are
// exclusive: with a start of 1000 and a duration of 500, times 1001 to 1499 pass.
bool EventSpecialLogicBase::TryActivateEvent(int unixTime) {
    if (ViewOriginBase().IsEventRunning.Value()) return false;
    const int start = _tleSetting->StartAt;
    return start < unixTime && unixTime < start + _tleSetting->Duration;
}

void EventSpecialLogicBase::EndAfterLastWindow(PopupType mainWindow, PopupType lastWindow,
                                               bool isEventExpired) {
    // Set before anything else so that `TryDeactivateEvent` does not begin the ending again while
    // the last window is open.
    _isExpiredStarted = true;
    PopupManager& popups = *PopupManager::Instance();
    if (popups.IsPopupShowed(mainWindow)) popups.HidePopupByType(mainWindow);
    _closingWindow = popups.GetPopupByType(lastWindow);
    if (_closingWindow) {
        _closeHandler =
            _closingWindow->OnClosePopup.Add(this, [this](PopupType) { OnLastWindowClosed(); });
    }
    // With nothing to claim the event ends here, and `OnLastWindowClosed` also removes the handler
    // added just above.
    if (!ViewOriginBase().IsUnclaimedRewardActive.Value()) return OnLastWindowClosed();
    PublishOnView(EventRequestShowMilestoneEventWindow{
        .EventId = EventId(), .IsForce = false, .IsEventExpired = isEventExpired});
}

void EventSpecialLogicBase::OnLastWindowClosed() {
    if (_closingWindow && _closeHandler) _closingWindow->OnClosePopup.Remove(_closeHandler);
    _closingWindow = nullptr;
    _closeHandler = {};
    // Must come before `DestroyModel`, which drops the view origin that this line writes to.
    ViewOriginBase().IsEventRunning.SetValue(false);
    DestroyModel();
    _isExpiredStarted = false;
}

// Counts from the start saved in the model, not from the schedule, so moving `StartAt` does not
// shift a run in progress. A run started at 1000 for 500 seconds expires at 1500 exactly. True
// means that the ending was triggered, not that it is complete.
bool EventSpecialLogicBase::TryDeactivateEvent(int unixTime) {
    if (!_model || _isExpiredStarted) return false;
    if (unixTime - _model->StartEventTime < _tleSetting->Duration) return false;
    UpdateExpiredEvent();
    return true;
}

void EventSpecialLogicBase::InitViewOriginData() {
    if (_model) ViewOriginBase().NumberOfWeek = _model->NumberOfWeek;
}

bool EventSpecialLogicBase::CanRevealEvent(int unixTime) {
    const EventGoalStateViewOrigin& origin = ViewOriginBase();
    const bool isRunning = origin.IsEventRunning.Value();
    const int start = isRunning && _model ? _model->StartEventTime : _tleSetting->StartAt;
    // With `NotifyAt` 800, a start of 1000 and a duration of 500, the event shows from 801 to
    // 1499. A running event stays visible even if its setting is switched off.
    return _tleSetting->NotifyAt < unixTime && unixTime < start + _tleSetting->Duration &&
           (_tleSetting->IsActive || isRunning);
}

// Counts down to the end during a run and to the start otherwise. For a start of 1000 and a
// duration of 500, a running event at 1200 has 300 left, and a waiting one at 900 has 100.
void EventSpecialLogicBase::UpdateTimer(int unixTime) {
    EventGoalStateViewOrigin& origin = ViewOriginBase();
    if (origin.IsEventRunning.Value() && _model) {
        origin.EventLeftSeconds.SetValue(
            static_cast<float>(_model->StartEventTime + _tleSetting->Duration - unixTime));
    } else {
        origin.EventLeftSeconds.SetValue(static_cast<float>(_tleSetting->StartAt - unixTime));
    }
}

void EventSpecialLogicBase::Subscribe() {
    if (_isSubscribed) return;
    _isSubscribed = true;
    OnSubscribe();
    BaseViewLogic().Subscribe();
}

void EventSpecialLogicBase::Unsubscribe() {
    // Resetting the flag lets a later `Subscribe` register everything anew.
    _isSubscribed = false;
    ReleaseTokens();
    OnUnsubscribe();
    BaseViewLogic().Unsubscribe();
}

int EventSpecialLogicBase::GetNumberOfWeek() const { return _model ? _model->NumberOfWeek : 0; }

List<Shared<EventRewardMilestone>>
EventSpecialLogicBase::GetMilestones(const IMilestoneRewardEconomy& economy) {
    EventGoalStateViewOrigin& origin = ViewOriginBase();
    const auto rewards = economy.GetMilestoneRewards(Progress().PrestigeLevel);
    List<Shared<EventRewardMilestone>> milestones;
    for (int i = 0; i < rewards.Count(); ++i) {
        const auto& entry = rewards[i];
        auto milestone = Make<EventRewardMilestone>();
        milestone->MilestoneId = entry->Milestone;
        milestone->RewardData = *entry;
        milestone->RewardItemState.ForceEvent();
        // Starts from the maximum the origin already holds, so a repeated call can raise it but
        // not lower it.
        origin.MaxMilestoneRequirement =
            std::max(origin.MaxMilestoneRequirement, entry->Requirement);
        // Takes the requirement of the entry before, so requirements 10, 30 and 60 give 0, 10 and
        // 30. `SetBars` measures each step from this value.
        if (i > 0) milestone->PreviousMilestoneRequirement = rewards[i - 1]->Requirement;
        milestones.Add(milestone);
    }
    return milestones;
}

} // namespace Source
