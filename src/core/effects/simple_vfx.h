// A pooled particle effect that plays once when taken and then gives itself back.
#pragma once

#include "core/pools/scene_pool_object.h"

namespace Engine {
class BoxCollider;
class ParticleSystem;
} // namespace Engine

namespace Source {

class SimpleVFX : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    // The first of `ParticleSystems`; empty when there is none.
    Handle<ParticleSystem> MainSystem() const;

    void OnSpawnFromPool() override;
    void OnReturnToPool() override {}

    // Those on and below the node, unless the template lists them.
    List<Handle<ParticleSystem>> ParticleSystems;
};

namespace EffectUtils {
// Has the particles born all over the collider's box.
void IncreaseToColliderSize(SimpleVFX& vfx, const BoxCollider& collider);
} // namespace EffectUtils

} // namespace Source
