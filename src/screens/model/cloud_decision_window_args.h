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
    // The cloud copy is the player of a provider account just linked, and this device's progress
    // is its own account's: the question says that the other one stays with its account.
    bool IsAccountLink = false;
};

} // namespace Source
