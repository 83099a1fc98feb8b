/*
 * Tears down the observable state of an event and looks up the player's own entry on its
 * leaderboard. The base Dispose goes through the event's observables and reaches into the
 * milestones for their reward states, and the location variant runs it first and then adds its
 * window state. The leaderboard lookup reads the model handed to the constructor, which may be
 * null.
 */
#include "presentation/model/event_goal_state_view_origin.h"

namespace Source {

void EventGoalStateViewOrigin::Dispose() {
    CurrentEventPoints.Dispose();
    HudPanelGoalProgress.Dispose();
    WindowGoalProgress.Dispose();
    IsUnclaimedRewardActive.Dispose();
    IsEventRunning.Dispose();
    IsEventVisible.Dispose();
    EventLeftSeconds.Dispose();
    // The milestones are reached through the list, so their reward states are disposed before the
    // list's own observable.
    for (const auto& milestone : Milestones.Value()) milestone->RewardItemState.Dispose();
    Milestones.Dispose();
    // There may be no current milestone, hence the null check. One that is also in Milestones has
    // its RewardItemState disposed a second time here.
    if (const auto& current = CurrentMilestone.Value()) current->RewardItemState.Dispose();
    CurrentMilestone.Dispose();
}

LocationEventGoalStateViewOrigin::LocationEventGoalStateViewOrigin(
    std::string locationId, Shared<TimeLimitedLocationGoalData> goalData,
    Shared<WizardryEvent::EventLeaderboardModel> leaderboardModel)
    : GoalData(std::move(goalData)), LeaderboardModel(std::move(leaderboardModel)) {
    // EventId belongs to the base class, so it cannot be set in the initializer list above.
    EventId = std::move(locationId);
}

void LocationEventGoalStateViewOrigin::Dispose() {
    EventGoalStateViewOrigin::Dispose();
    WindowState.Dispose();
}

// Takes the first entry marked IsSelf. The result is null both without a leaderboard model and
// when no entry matches, so callers must check it.
Shared<WizardryEvent::LeaderboardPosition>
LocationEventGoalStateViewOrigin::PlayerEventLeaderboardPosition() const {
    if (!LeaderboardModel) return nullptr;
    return LeaderboardModel->Leaderboard.FirstOrDefault(
        [](const auto& position) { return position->IsSelf; });
}

} // namespace Source
