// The egg in the location: cold until the player has held it, warm after.
#pragma once

#include "cards/model/egg_opening_states.h"
#include "core/pools/scene_pool_object.h"

namespace Source {

class EggView : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

    // A tap on the egg in the world.
    void OnClick();
    void UpdateStage(EggOpeningStates state);

private:
    Handle<Node> _coldStage;
    Handle<Node> _warmStage;
};

} // namespace Source
