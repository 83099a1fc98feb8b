// The arithmetic of a goal's progress bars, shared by the special events and the event locations.
#pragma once

#include "presentation/model/event_goal_state_view_origin.h"

namespace Source::EventGoalProgress {

// The first milestone that `value` has not reached, or the last one once all are reached; none
// without milestones.
Shared<EventRewardMilestone> FindCurrentMilestone(const List<Shared<EventRewardMilestone>>& list,
                                                  float value);

// Sets both bars for `value` towards `current`. The HUD's bar runs from the milestone before to the
// current one, and passes 1 beyond the last. On the window's bar milestone k of n stands at
// (2k - 1) / (2n - 1) of its length.
void SetBars(EventGoalStateViewOrigin& origin, const EventRewardMilestone& current, float value);

bool HasClaimableMilestone(const EventGoalStateViewOrigin& origin);

} // namespace Source::EventGoalProgress
