// A running triple reward card as the views see it, and what its window is shown with.
#pragma once

#include "core/observables/event_variable.h"

namespace Source {

struct TripleRewardsCardPartEconomy;

class TripleRewardsCardViewOrigin {
public:
    std::string Id;
    // Seconds; copied from the save at every pass of the timer.
    int TimeLeft = 0;
    // The ids of the opened parts, in the order in which they were opened.
    EventVariable<List<std::string>> OpenSteps;
    List<Shared<TripleRewardsCardPartEconomy>> Parts;
};

struct TripleRewardsCardWindowArgs {
    std::string Id;
    // Empty for a card that is not running: the window then only shows what it holds.
    Shared<TripleRewardsCardViewOrigin> ViewOrigin;
};

} // namespace Source
