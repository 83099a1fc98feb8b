// The player's progress in one live event, as its windows and HUD buttons show it.
#pragma once

#include "events/model/event_reward_milestone.h"
#include "events/model/event_save_records.h"

namespace Source {

class Card;
struct TimeLimitedLocationGoalData;

ENGINE_ENUM(LocationEventWindowState, EventNotStarted, EventStartedAndIsOn, EventStartedAndIsOff,
            EventFinishedNoRewardsLeft, EventFinishedWithRewardsLeft);

class EventGoalStateViewOrigin : public Object {
public:
    // Drops the listeners of the observable members, and of the milestones' reward states.
    virtual void Dispose();

    // For an event location, the location's id.
    std::string EventId;
    EventVariable<int> CurrentEventPoints;
    // From the previous milestone to the current one.
    EventVariable<float> HudPanelGoalProgress;
    EventVariable<bool> IsUnclaimedRewardActive;
    // Along the whole ladder.
    EventVariable<float> WindowGoalProgress;
    EventVariable<bool> IsEventRunning;
    EventVariable<bool> IsEventVisible;
    EventVariable<float> EventLeftSeconds;
    // The last one once all are reached.
    EventVariable<Shared<EventRewardMilestone>> CurrentMilestone;
    EventVariable<List<Shared<EventRewardMilestone>>> Milestones;
    EventVariable<Shared<Card>> SupervisorReward;
    // The ids of the milestones that give that supervisor.
    EventVariable<List<int>> SupervisorMilestones;
    int MaxMilestoneRequirement = 0;
    int NumberOfWeek = 0;
};

class LocationEventGoalStateViewOrigin : public EventGoalStateViewOrigin {
public:
    LocationEventGoalStateViewOrigin(std::string locationId,
                                     Shared<TimeLimitedLocationGoalData> goalData,
                                     Shared<WizardryEvent::EventLeaderboardModel> leaderboardModel);

    void Dispose() override;
    // None when the player is not on the leaderboard.
    Shared<WizardryEvent::LeaderboardPosition> PlayerEventLeaderboardPosition() const;

    Shared<TimeLimitedLocationGoalData> GoalData;
    EventVariable<LocationEventWindowState> WindowState;
    Shared<WizardryEvent::EventLeaderboardModel> LeaderboardModel;
    // The leaderboard answered when the window was last asked for.
    bool HasServerConnection = false;
    EventVariable<int> PlayerPosition;
};

} // namespace Source
