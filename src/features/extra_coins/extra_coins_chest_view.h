// A buried chest of coins at one of the location's spawn points. A tap digs it out: a shovel and a
// pile of what lay over it show, the claim effect follows, and the chest pays as it leaves.
#pragma once

#include "core/pools/scene_pool_object.h"

namespace Engine {
class Animator;
}

namespace Source {

class ExtraCoinsChestView : public Component, public IScenePoolObject {
public:
    static constexpr auto ActionTrigger = "Action";
    static constexpr float EffectDelay = 2;
    static constexpr float ClaimDelay = 3;

    void Describe(Fields& fields) override;
    void OnSpawnFromPool() override;
    void OnReturnToPool() override {}

    // Only the first tap of each appearance counts.
    void Claim();

    bool IsExteriorChest = true;
    int SpawnPointIndex = 0;
    bool IsClaimed() const { return _isClaimed; }

private:
    void ShowEffect();
    void Finish();

    Handle<Node> _claimEffect;
    Handle<Engine::Animator> _animator;
    Handle<Node> _shovel;
    List<Handle<Node>> _digOutObjects;
    bool _isClaimed = false;
};

} // namespace Source
