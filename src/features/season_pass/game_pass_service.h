// The season passes, which reward the growth of the player's stars.
#pragma once

#include "core/services/service.h"
#include "features/model/game_pass_type.h"

namespace Source {

// TODO(features): the season pass itself: its ladder, claims, purchase, windows and the handling
// of `EventRemoveGamePass` and `EventShowGamePassByType`.
class GamePassService : public Service {
public:
    // True when a level reached has a reward still to claim.
    bool CanAnyClaim(GamePassType /*type*/) const { return false; }
};

} // namespace Source
