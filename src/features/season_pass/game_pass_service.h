// The season passes, which reward the growth of the player's stars along a ladder of levels. The
// service hands the passes' events to the pass of their type.
#pragma once

#include "core/services/service.h"
#include "features/model/game_pass_type.h"

namespace Source {

class GamePassViewOrigin;
class IGamePassLogic;
struct EventBoughtGamePass;
struct EventClaimGamePassReward;
struct EventRemoveGamePass;
struct EventShowGamePassByType;

class GamePassService : public Service {
public:
    GamePassService();
    ~GamePassService() override;

    void PreInit(EventVariable<int>& lockInteger) override;

    const Shared<GamePassViewOrigin>& GetViewOrigin(GamePassType type) const;
    // True when a level reached has a reward still to claim.
    bool CanAnyClaim(GamePassType type) const;

private:
    void OnProgressLoaded();
    void OnBoughtGamePass(const EventBoughtGamePass& e);
    void OnRemoveGamePass(const EventRemoveGamePass& e);
    void OnShowGamePassByType(const EventShowGamePassByType& e);
    void OnClaimGamePassReward(const EventClaimGamePassReward& e);
    IGamePassLogic& PassOf(GamePassType type) const;

    std::vector<std::unique_ptr<IGamePassLogic>> _gamePasses;
};

} // namespace Source
