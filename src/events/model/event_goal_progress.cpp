/*
 * Works out which milestone a goal is heading for and turns the player's value into two bar
 * lengths on the view origin. A caller passes the milestone found here on to `SetBars`, which
 * reads the count from `origin.Milestones`, so that list must be filled beforehand.
 */
#include "events/model/event_goal_progress.h"

namespace Source::EventGoalProgress {

// Relies on requirements in ascending order. The comparison is strict, so with requirements 10 and
// 20 a value of 10 already gives the second milestone.
Shared<EventRewardMilestone> FindCurrentMilestone(const List<Shared<EventRewardMilestone>>& list,
                                                  float value) {
    if (list.IsEmpty()) return nullptr;
    const auto next = list.FirstOrDefault([&](const auto& milestone) {
        return static_cast<float>(milestone->RewardData.Requirement) > value;
    });
    return next ? next : list.Last();
}

void SetBars(EventGoalStateViewOrigin& origin, const EventRewardMilestone& current, float value) {
    const auto previous = static_cast<float>(current.PreviousMilestoneRequirement);
    const auto requirement = static_cast<float>(current.RewardData.Requirement);
    // A step without width counts as reached, not as a division by zero.
    const float hudProgress =
        requirement > previous ? (value - previous) / (requirement - previous) : 1.0f;
    origin.HudPanelGoalProgress.SetValue(hudProgress);

    const auto count = static_cast<float>(origin.Milestones.Value().Count());
    const auto k = static_cast<float>(current.MilestoneId);
    const float step = 2.0f / (2.0f * count - 1.0f);
    const float upper = step * (k - 1.0f) + step / 2.0f;
    // With three milestones `step` is 0.4: the first fills 0 to 0.2, the second 0.2 to 0.6, the
    // third 0.6 to 1. This needs ids that count from 1 in list order.
    const float lower = std::max(upper - step, current.MilestoneId == 1 ? 0.0f : step / 2.0f);
    origin.WindowGoalProgress.SetValue(lower + hudProgress * (upper - lower));
}

bool HasClaimableMilestone(const EventGoalStateViewOrigin& origin) {
    return origin.Milestones.Value().Any([](const auto& milestone) {
        return milestone->RewardItemState.Value() == RewardItemState::CanClaim;
    });
}

} // namespace Source::EventGoalProgress
