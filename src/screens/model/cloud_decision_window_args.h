// Both records between which the player chooses, and who hears the choice.
#pragma once

#include "online/model/cloud_decision_result.h"
#include "state/model/save/player_progress_data.h"

namespace Source {

class CloudDecisionWindowArgs {
public:
    // May be empty.
    Action<CloudDecisionResult> ResultAction;
    PlayerProgressData LocalProgress;
    PlayerProgressData CloudProgress;
};

} // namespace Source
