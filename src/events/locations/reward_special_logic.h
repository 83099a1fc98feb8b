// How the points of an event location turn into milestone states and how its windows are asked
// for. An event without a leaderboard rewards by points, as the special events do; an event with a
// leaderboard rewards one bracket of places, found by ranking the player in the event's bucket.
#pragma once

#include "core/services/service.h"
#include "ui/model/popup_type.h"
#include "world/model/location_type.h"

namespace BackendApi {
class ApiEventLeaderboardService;
}

namespace Source {

class EventLeaderboardProviderService;
class LocationEventGoalStateViewOrigin;
class LocationEventRewardSystem;
class LocationSpecialLogicService;
class LocationsCacheSystem;
class PopupQueueService;
class ProgressSurfingService;
struct EventRequestShowMilestoneEventWindow;
struct EventRewardMilestone;

class RewardSpecialLogic : public Object {
public:
    RewardSpecialLogic(Handle<Source::LocationsCacheSystem> locationsCacheSystem,
                       Handle<Source::LocationEventRewardSystem> locationEventRewardSystem,
                       Handle<Source::ProgressSurfingService> progressSurfingService,
                       Handle<Source::PopupQueueService> popupQueueService);

    const Handle<Source::LocationsCacheSystem>& LocationsCacheSystem() const {
        return _locationsCacheSystem;
    }
    const Handle<Source::LocationEventRewardSystem>& LocationEventRewardSystem() const {
        return _locationEventRewardSystem;
    }
    const Handle<Source::ProgressSurfingService>& ProgressSurfingService() const {
        return _progressSurfingService;
    }
    const Handle<Source::PopupQueueService>& PopupQueueService() const {
        return _popupQueueService;
    }

    virtual void UpdateGoalProgress(LocationEventGoalStateViewOrigin& viewOrigin, float value,
                                    bool enableMinimalReward, bool sendAnalytics) = 0;
    virtual void OnShowWindowRequested(const EventRequestShowMilestoneEventWindow& e) = 0;
    virtual bool IsRewardPopupAvailable(const std::string& eventId) = 0;

    // Queues the event's window, or its finished window with `isForce`.
    void RequestPopup(const std::string& eventId, bool isForce);
    void ShowRewardPopupForLocation(const std::string& locationId, PopupType popupType,
                                    bool isForceFinish);
    PopupType GetPopupType(const std::string& eventId, bool isFinish) const;

protected:
    // Keeps the state in the location's save, under the milestone's number.
    void SaveState(const std::string& locationId, const EventRewardMilestone& milestone) const;
    void ReportTier(const LocationEventGoalStateViewOrigin& viewOrigin,
                    const EventRewardMilestone& milestone, int step, int maxStep) const;

private:
    Handle<Source::LocationsCacheSystem> _locationsCacheSystem;
    Handle<Source::LocationEventRewardSystem> _locationEventRewardSystem;
    Handle<Source::ProgressSurfingService> _progressSurfingService;
    Handle<Source::PopupQueueService> _popupQueueService;
};

class LocalEventRewardLogic : public RewardSpecialLogic {
public:
    using RewardSpecialLogic::RewardSpecialLogic;

    // Both flags are ignored: newly reached milestones are always reported.
    void UpdateGoalProgress(LocationEventGoalStateViewOrigin& viewOrigin, float value,
                            bool enableMinimalReward, bool sendAnalytics) override;
    void OnShowWindowRequested(const EventRequestShowMilestoneEventWindow& e) override;
    bool IsRewardPopupAvailable(const std::string& /*eventId*/) override { return true; }
};

class LeaderboardEventRewardLogic : public RewardSpecialLogic {
public:
    LeaderboardEventRewardLogic(Handle<Source::LocationsCacheSystem> locationsCacheSystem,
                                Handle<Source::LocationEventRewardSystem> locationEventRewardSystem,
                                Handle<Source::ProgressSurfingService> progressSurfingService,
                                Handle<Source::PopupQueueService> popupQueueService,
                                Handle<BackendApi::ApiEventLeaderboardService> leaderboards,
                                Handle<LocationSpecialLogicService> locationSpecialLogic,
                                Handle<EventLeaderboardProviderService> leaderboardProvider);

    // A milestone's requirement is a place: it rewards the places after the milestone before it,
    // down to its own.
    void UpdateGoalProgress(LocationEventGoalStateViewOrigin& viewOrigin, float value,
                            bool enableMinimalReward, bool sendAnalytics) override;
    // Completes later, once the board has been refreshed.
    void OnShowWindowRequested(const EventRequestShowMilestoneEventWindow& e) override;
    bool IsRewardPopupAvailable(const std::string& eventId) override;

    // True when the saved board is fresh, or could be refreshed.
    Task<bool> TryRequestLeaderboard(std::string eventId);
    void CloseEvent(const std::string& eventId);

private:
    Routine ShowWindowRoutine(std::string eventId, bool isForce);

    Handle<BackendApi::ApiEventLeaderboardService> _apiEventLeaderboardService;
    Handle<LocationSpecialLogicService> _locationSpecialLogic;
    Handle<EventLeaderboardProviderService> _leaderboardProviderService;
};

// Hands out the reward logic of each kind of event location, made on first demand.
class RewardSpecialLogicProvider : public Service {
public:
    void Init() override;

    Shared<RewardSpecialLogic> GetRewardSpecialLogic(LocationType locationType);
    // None for a location that the cache does not know.
    Shared<RewardSpecialLogic> GetRewardSpecialLogic(const std::string& locationId);

private:
    Map<LocationType, Shared<RewardSpecialLogic>> _rewardSpecialLogics;
    Handle<Source::ProgressSurfingService> _progressSurfingService;
    Handle<Source::LocationEventRewardSystem> _locationEventRewardSystem;
    Handle<Source::LocationsCacheSystem> _locationsCacheSystem;
    Handle<Source::PopupQueueService> _popupQueueService;
    Handle<BackendApi::ApiEventLeaderboardService> _apiEventLeaderboardService;
    Handle<LocationSpecialLogicService> _locationSpecialLogic;
    Handle<EventLeaderboardProviderService> _leaderboardProviderService;
};

} // namespace Source
