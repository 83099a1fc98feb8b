/*
 * Turns an event's score into claimable milestones and queues the event's window with a matching
 * state. UpdateGoalProgress writes points and milestone states to the view origin and passes each
 * state it changes to SaveState. RequestPopup queues a callback that picks the window state only
 * when it runs, from what the origin says by then. With a leaderboard, a coroutine first refreshes
 * the board and updates the milestones, and asks for the window after that. The provider keeps one
 * logic per location type, built from services that its Init must have fetched before.
 */
#include "events/locations/reward_special_logic.h"

#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/locations/location_event_reward_system.h"
#include "events/locations/location_event_system.h"
#include "events/model/event_goal_progress.h"
#include "events/model/event_utils.h"
#include "events/model/live_events.h"
#include "online/api_event_leaderboard_service.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_surfing_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/locations/location_special_logic_service.h"
#include "world/locations/locations_cache_system.h"

namespace Source {
namespace {

// A milestone may name a location of its own, which then wins over the event's id. The pointer
// cast gives null for other kinds of milestone, so those fall back to the event's id, as does a
// milestone whose location is empty.
std::string LocationIdOf(const EventRewardMilestone& milestone,
                         const LocationEventGoalStateViewOrigin& origin) {
    const auto* located = dynamic_cast<const EventLocationRewardMilestone*>(&milestone);
    return located && !located->LocationId.empty() ? located->LocationId : origin.EventId;
}

} // namespace

// The shared part.

RewardSpecialLogic::RewardSpecialLogic(
    Handle<Source::LocationsCacheSystem> locationsCacheSystem,
    Handle<Source::LocationEventRewardSystem> locationEventRewardSystem,
    Handle<Source::ProgressSurfingService> progressSurfingService,
    Handle<Source::PopupQueueService> popupQueueService)
    : _locationsCacheSystem(std::move(locationsCacheSystem)),
      _locationEventRewardSystem(std::move(locationEventRewardSystem)),
      _progressSurfingService(std::move(progressSurfingService)),
      _popupQueueService(std::move(popupQueueService)) {}

// A location that the cache does not know is treated as a regular one, so callers get a type in
// either case and need no null check.
PopupType RewardSpecialLogic::GetPopupType(const std::string& eventId, bool isFinish) const {
    const auto info = _locationsCacheSystem->GetData(eventId);
    const LocationType type = info ? info->LocationType : LocationType::Regular;
    return isFinish ? EventUtils::GetFinishedEventPopupType(type)
                    : EventUtils::GetEventPopupTypeByLocationType(type);
}

// The window type is settled here, when the request is made, while the window state is worked out
// later in the callback. The callback keeps its own copies of the id, type and flag, because the
// caller's string may be gone by the time the queue runs it.
void RewardSpecialLogic::RequestPopup(const std::string& eventId, bool isForce) {
    const PopupType window = GetPopupType(eventId, isForce);
    if (isForce) {
        _locationEventRewardSystem->GetOrCreateFinishPopup(window, true);
    } else {
        _locationEventRewardSystem->GetOrCreateEventPopup(window, true);
    }
    _popupQueueService->RequestPopupShow(
        window, {},
        {this, [this, eventId, window,
                isForce] { ShowRewardPopupForLocation(eventId, window, isForce); }},
        0);
}

// Runs from the popup queue, possibly long after the request, so it looks up the origin again and
// judges the event as it stands now. Without an origin the HUD is still refreshed, but no window
// is shown.
void RewardSpecialLogic::ShowRewardPopupForLocation(const std::string& locationId,
                                                    PopupType popupType, bool isForceFinish) {
    _locationEventRewardSystem->UpdateHud();
    const Shared<LocationEventGoalStateViewOrigin> origin =
        _locationEventRewardSystem->GetViewOrigin(locationId);
    if (!origin) return;

    // Rewards count as left only if the origin has an unclaimed one and the reward system also
    // still offers it for this location. Being a lambda, it reads both at the moment of the call.
    const auto finishedState = [&] {
        return origin->IsUnclaimedRewardActive.Value() &&
                       _locationEventRewardSystem->IsEventRewardAvailable(locationId)
                   ? LocationEventWindowState::EventFinishedWithRewardsLeft
                   : LocationEventWindowState::EventFinishedNoRewardsLeft;
    };
    // Running is tested before visible, so an event that is both counts as started. One that is
    // neither is taken as finished.
    if (origin->IsEventRunning.Value()) {
        const bool isHere = Get::ViewVars().CurrentLocationId.Value() == locationId;
        origin->WindowState.SetValue(isHere ? LocationEventWindowState::EventStartedAndIsOn
                                            : LocationEventWindowState::EventStartedAndIsOff);
    } else if (origin->IsEventVisible.Value()) {
        origin->WindowState.SetValue(LocationEventWindowState::EventNotStarted);
    } else {
        origin->WindowState.SetValue(finishedState());
    }

    const Shared<EventGoalStateViewOrigin> argument = origin;
    // A forced finish overrides the state chosen above, so the finished window never shows an
    // event as running even if the origin still says so.
    if (isForceFinish) {
        origin->WindowState.SetValue(finishedState());
        const Handle<IPopup> window =
            _locationEventRewardSystem->GetOrCreateFinishPopup(popupType, false);
        // A window that is already on screen is not opened a second time. It shares the origin,
        // whose state was set before this point.
        if (window && !window->IsShowed()) PopupManager::Instance()->ShowPopup(popupType, argument);
        return;
    }
    const Handle<IPopup> window =
        _locationEventRewardSystem->GetOrCreateEventPopup(popupType, false);
    if (window && !window->IsShowed()) PopupManager::Instance()->ShowPopup(popupType, argument);
}

// Does nothing when the save has no record of the location or the record has no time-limited data.
// The key is RewardData.Milestone, not the MilestoneId that the logic by points reports as its
// step.
void RewardSpecialLogic::SaveState(const std::string& locationId,
                                   const EventRewardMilestone& milestone) const {
    const auto location = _progressSurfingService->Progress()->Locations.GetOr(locationId);
    if (!location || !location->TimeLimitedData) return;
    location->TimeLimitedData->RewardItemStates.Set(milestone.RewardData.Milestone,
                                                    milestone.RewardItemState.Value());
}

// The points are read from the view origin, so UpdateGoalProgress has to store the new value there
// before it reports a tier. The week is looked up by the event's id even when the milestone names
// another location.
void RewardSpecialLogic::ReportTier(const LocationEventGoalStateViewOrigin& viewOrigin,
                                    const EventRewardMilestone& milestone, int step,
                                    int maxStep) const {
    Get::Service<AnalyticsService>()->Events->EventTierUpdate(
        LocationIdOf(milestone, viewOrigin), step, maxStep,
        _locationEventRewardSystem->GetNumberOfWeek(viewOrigin.EventId),
        viewOrigin.CurrentEventPoints.Value(),
        EventLeaderboardModelExtensions::GetBucketAnalyticSource(viewOrigin.LeaderboardModel));
}

// By points.

void LocalEventRewardLogic::UpdateGoalProgress(LocationEventGoalStateViewOrigin& viewOrigin,
                                               float value, bool /*enableMinimalReward*/,
                                               bool /*sendAnalytics*/) {
    // Stored before the loop, because ReportTier sends the points it finds in the origin.
    viewOrigin.CurrentEventPoints.SetValue(static_cast<int>(value));
    const auto& milestones = viewOrigin.Milestones.Value();
    for (const auto& milestone : milestones) {
        // Only unclaimed milestones move on, so repeated calls neither report a milestone twice
        // nor reopen a claimed one, and a falling value takes nothing back. With requirements 10,
        // 25 and 50 and a value of 30, the first two become claimable and the third stays as it
        // is.
        if (milestone->RewardItemState.Value() != RewardItemState::NotClaimed) continue;
        if (static_cast<float>(milestone->RewardData.Requirement) > value) continue;
        milestone->RewardItemState.SetValue(RewardItemState::CanClaim);
        ReportTier(viewOrigin, *milestone, milestone->MilestoneId, milestones.Count());
        SaveState(viewOrigin.EventId, *milestone);
    }

    const auto current = EventGoalProgress::FindCurrentMilestone(milestones, value);
    if (!current) return;
    viewOrigin.CurrentMilestone.SetValue(current);
    // Checked after the loop, so that the milestones just made claimable are counted. The forced
    // event comes last, when the states and the bars are both up to date.
    LocationEventRewardSystem()->CheckUnclaimedRewards(viewOrigin);
    EventGoalProgress::SetBars(viewOrigin, *current, value);
    viewOrigin.CurrentMilestone.ForceEvent();
}

// Queues the window at once, with the milestone states that the last UpdateGoalProgress left;
// there is no board to wait for.
void LocalEventRewardLogic::OnShowWindowRequested(const EventRequestShowMilestoneEventWindow& e) {
    RequestPopup(e.EventId, e.IsForce);
}

// By place.

LeaderboardEventRewardLogic::LeaderboardEventRewardLogic(
    Handle<Source::LocationsCacheSystem> locationsCacheSystem,
    Handle<Source::LocationEventRewardSystem> locationEventRewardSystem,
    Handle<Source::ProgressSurfingService> progressSurfingService,
    Handle<Source::PopupQueueService> popupQueueService,
    Handle<BackendApi::ApiEventLeaderboardService> leaderboards,
    Handle<LocationSpecialLogicService> locationSpecialLogic,
    Handle<EventLeaderboardProviderService> leaderboardProvider)
    : RewardSpecialLogic(std::move(locationsCacheSystem), std::move(locationEventRewardSystem),
                         std::move(progressSurfingService), std::move(popupQueueService)),
      _apiEventLeaderboardService(std::move(leaderboards)),
      _locationSpecialLogic(std::move(locationSpecialLogic)),
      _leaderboardProviderService(std::move(leaderboardProvider)) {}

// Works in three steps: find the player's place, give exactly one bracket the claimable state,
// then publish that bracket as the current milestone. Without a usable board it changes the states
// only if enableMinimalReward is set.
void LeaderboardEventRewardLogic::UpdateGoalProgress(LocationEventGoalStateViewOrigin& viewOrigin,
                                                     float value, bool enableMinimalReward,
                                                     bool sendAnalytics) {
    viewOrigin.CurrentEventPoints.SetValue(static_cast<int>(value));
    const auto& milestones = viewOrigin.Milestones.Value();
    // The state is saved on every call, while the report also depends on sendAnalytics.
    const auto set = [&](EventRewardMilestone& milestone, RewardItemState state, bool report) {
        milestone.RewardItemState.SetValue(state);
        if (report && sendAnalytics) {
            ReportTier(viewOrigin, milestone, LocationEventRewardSystem()->GetStep(viewOrigin),
                       LocationEventRewardSystem()->GetMaxStep(viewOrigin));
        }
        SaveState(viewOrigin.EventId, milestone);
    };

    // Once the bracket of this run is paid, neither a fresh board (late, or ranking the player
    // elsewhere) nor a lost one opens another: the place is still shown, the states stay.
    const auto location = ProgressSurfingService()->Progress()->Locations.GetOr(viewOrigin.EventId);
    // An event without a saved location counts as unpaid. Before the scope operator the name means
    // the class, not the accessor of the same name that is called elsewhere in this method.
    const bool isPaid = location && LocationEventRewardSystem::IsRunRewardClaimed(*location);
    const auto closePaid = [&] {
        LocationEventRewardSystem()->CheckUnclaimedRewards(viewOrigin);
        viewOrigin.CurrentMilestone.ForceEvent();
    };

    Shared<EventRewardMilestone> shown;
    // A bucket that does not rank the player has no place for them: it would give place 0, the
    // best bracket.
    const auto& board = viewOrigin.LeaderboardModel;
    if (board && EventLeaderboardModelExtensions::IsLeaderboardHasServerConnection(board) &&
        board->Leaderboard.Any([](const auto& position) { return position->IsSelf; })) {
        const DateTime end = DateTimeUtils::UnixTimeToDateTime(board->EndDate);
        // The player is ranked by the points passed in, not by the score that the board holds for
        // them, so points the server has not seen yet still count. Other players' scores are
        // corrected up to the end of the event.
        const int own = static_cast<int>(value);
        auto ranking = board->Leaderboard;
        ranking.SortBy([&](const auto& position) {
            // Negated keys put the highest score first. The 64-bit type keeps the negation of the
            // lowest int from overflowing. With 40 points against 55 and 30, the order is 55, 40,
            // 30, so the player has index 1 and place 2.
            return -std::int64_t{
                position->IsSelf ? own
                                 : EventLeaderboardModelExtensions::GetScoresWithOfflineCorrection(
                                       *position, end)};
        });
        int place = 1 + ranking.FindIndex([](const auto& position) { return position->IsSelf; });
        viewOrigin.PlayerPosition.SetValue(place);
        if (isPaid) return closePaid();

        auto ascending = milestones;
        ascending.SortBy([](const auto& milestone) { return milestone->RewardData.Requirement; });
        // A place beyond the last bracket is pulled back to it, so every ranked player gets a
        // bracket. With requirements 1, 3 and 10, place 25 becomes 10. The position shown to the
        // player was set above and keeps the real place.
        if (!ascending.IsEmpty()) place = std::min(place, ascending.Last()->RewardData.Requirement);

        bool isFound = false;
        // Requires ascending order, since the first requirement not below the place is the
        // player's bracket. With requirements 1, 3 and 10 and place 2, the first becomes
        // unclaimed, the second claimable, and the third is marked claimed so that it cannot be
        // paid as well.
        for (const auto& milestone : ascending) {
            if (isFound) {
                set(*milestone, RewardItemState::IsClaimed, false);
            } else if (milestone->RewardData.Requirement < place) {
                set(*milestone, RewardItemState::NotClaimed, false);
            } else {
                isFound = true;
                // A bracket that is already claimable is left alone, so updates that do not move
                // the player to another bracket send no second report.
                if (milestone->RewardItemState.Value() != RewardItemState::CanClaim)
                    set(*milestone, RewardItemState::CanClaim, true);
            }
        }
        shown = milestones.FirstOrDefault([](const auto& milestone) {
            return milestone->RewardItemState.Value() == RewardItemState::CanClaim;
        });
        // Reached only when the event has no milestones, because the clamped place otherwise
        // always finds a bracket.
        if (!shown) return;
    } else {
        // The finished window without a usable board grants the last bracket.
        if (isPaid) return closePaid();
        // While the event is still on, a missing board leaves the states as they were; only a
        // caller that asks for the minimal reward goes further.
        if (!enableMinimalReward || milestones.IsEmpty()) return;
        // The last bracket is the one with the greatest requirement, wherever it stands in the
        // list: of 1, 3 and 10 it is 10.
        for (const auto& milestone : milestones) {
            if (!shown || milestone->RewardData.Requirement > shown->RewardData.Requirement)
                shown = milestone;
        }
        for (const auto& milestone : milestones) {
            const bool isLast = milestone->RewardData.Requirement == shown->RewardData.Requirement;
            set(*milestone, isLast ? RewardItemState::CanClaim : RewardItemState::NotClaimed,
                isLast);
        }
    }

    viewOrigin.CurrentMilestone.SetValue(shown);
    LocationEventRewardSystem()->CheckUnclaimedRewards(viewOrigin);
    viewOrigin.CurrentMilestone.ForceEvent();
}

// All conditions must hold: the location is cached, its starting tutorial module is completed, and
// the player has scored at least one point.
bool LeaderboardEventRewardLogic::IsRewardPopupAvailable(const std::string& eventId) {
    const auto info = LocationsCacheSystem()->GetData(eventId);
    if (!info) return false;
    const auto& completed = ProgressSurfingService()->Progress()->CompletedTutorModules;
    if (!completed.Contains(info->StartTutorialModuleId)) return false;
    const auto origin = LocationEventRewardSystem()->GetViewOrigin(eventId);
    return origin && origin->CurrentEventPoints.Value() > 0;
}

void LeaderboardEventRewardLogic::OnShowWindowRequested(
    const EventRequestShowMilestoneEventWindow& e) {
    Run(this, ShowWindowRoutine(e.EventId, e.IsForce));
}

// The id is taken by value because the coroutine outlives the event that asked for the window. A
// failed refresh stops only a finished event whose board had a connection; a running event still
// gets its window.
Routine LeaderboardEventRewardLogic::ShowWindowRoutine(std::string eventId, bool isForce) {
    const bool isFinished = isForce;
    // Asked before the refresh, so it describes the board as it was when the window was requested.
    const bool isConnected = _leaderboardProviderService->IsLeaderboardHasServerConnection(eventId);
    const bool isFresh = co_await TryRequestLeaderboard(eventId);
    // The board was online but its final ranking could not be fetched, so the run is closed
    // instead of paying a bracket from stale places. A finished event that had no connection goes
    // on and may get the last bracket below.
    if (isFinished && isConnected && !isFresh) {
        CloseEvent(eventId);
        co_return;
    }

    const auto origin = LocationEventRewardSystem()->GetViewOrigin(eventId);
    // A finished run without an origin has no window whose closing could remove it, so it is
    // closed here.
    if (!origin) {
        if (isFinished) CloseEvent(eventId);
        co_return;
    }
    origin->HasServerConnection =
        co_await _apiEventLeaderboardService->CheckLeaderboardAvailableAsync(origin->EventId);

    const auto info = LocationsCacheSystem()->GetData(eventId);
    const LocationType type = info ? info->LocationType : LocationType::Regular;
    // The milestones are updated before the window is queued, so that it opens on the new states.
    // Passing isFinished as the minimal reward flag keeps the last bracket from being granted
    // while the event is still on.
    UpdateGoalProgress(*origin, _locationSpecialLogic->GetProgressValue(type), isFinished, true);
    RequestPopup(eventId, isForce);
}

// Only renews a board that the provider already has; without one it returns false and sends no
// request. Success is judged by asking the provider again after the update, not by the board
// fetched before it.
Task<bool> LeaderboardEventRewardLogic::TryRequestLeaderboard(std::string eventId) {
    const auto board = _leaderboardProviderService->GetLeaderboard(eventId);
    if (!board) co_return false;
    if (EventLeaderboardModelExtensions::IsLeaderboardUpToDate(*board)) co_return true;
    co_await _apiEventLeaderboardService->UpdateLeaderboardAsync(eventId, false);
    const auto updated = _leaderboardProviderService->GetLeaderboard(eventId);
    if (updated && EventLeaderboardModelExtensions::IsLeaderboardUpToDate(*updated)) co_return true;
    Log::Error("Update leaderboard failed");
    co_return false;
}

// Drops the waiting run first, then publishes the travel event with the type of the finished
// window.
void LeaderboardEventRewardLogic::CloseEvent(const std::string& eventId) {
    Get::Service<LocationEventSystem>()->RemoveExpiredEventLocation(eventId);
    ViewEventBus::Publish(
        EventEventWindowTravelClicked{.LocationId = "", .PopupType = GetPopupType(eventId, true)});
}

// The provider.

void RewardSpecialLogicProvider::Init() {
    // These handles are passed to each logic when it is made, so no logic may be requested before
    // this has run.
    Service::Init();
    _progressSurfingService = Get::Service<Source::ProgressSurfingService>();
    _locationEventRewardSystem = Get::Service<Source::LocationEventRewardSystem>();
    _locationsCacheSystem = Get::Service<Source::LocationsCacheSystem>();
    _popupQueueService = Get::Service<Source::PopupQueueService>();
    _apiEventLeaderboardService = Get::Service<BackendApi::ApiEventLeaderboardService>();
    _locationSpecialLogic = Get::Service<LocationSpecialLogicService>();
    _leaderboardProviderService = Get::Service<EventLeaderboardProviderService>();
}

// Locations of the same type share one logic. That works because the logics hold only services and
// take the event's id or origin with each call.
Shared<RewardSpecialLogic> RewardSpecialLogicProvider::GetRewardSpecialLogic(LocationType type) {
    // A reference to the map's own entry, so assigning the new logic below also stores it for
    // later calls.
    Shared<RewardSpecialLogic>& logic = _rewardSpecialLogics.GetOrAdd(type);
    if (logic) return logic;
    if (BackendApi::ApiEventLeaderboardService::IsLeaderboardLocation(type)) {
        logic = Make<LeaderboardEventRewardLogic>(
            _locationsCacheSystem, _locationEventRewardSystem, _progressSurfingService,
            _popupQueueService, _apiEventLeaderboardService, _locationSpecialLogic,
            _leaderboardProviderService);
    } else {
        logic = Make<LocalEventRewardLogic>(_locationsCacheSystem, _locationEventRewardSystem,
                                            _progressSurfingService, _popupQueueService);
    }
    return logic;
}

// Callers must check for null here, whereas the overload by type always returns a logic.
Shared<RewardSpecialLogic>
RewardSpecialLogicProvider::GetRewardSpecialLogic(const std::string& locationId) {
    const auto info = _locationsCacheSystem->GetData(locationId);
    if (!info) return nullptr;
    return GetRewardSpecialLogic(info->LocationType);
}

} // namespace Source
