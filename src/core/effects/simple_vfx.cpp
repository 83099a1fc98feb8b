/*
 * Plays the first particle system when the effect leaves the pool, and releases the effect once
 * that system's duration has passed.
 */
#include "core/effects/simple_vfx.h"

#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "engine/stage/collider.h"
#include "engine/stage/particle_system.h"

namespace Source {

void SimpleVFX::Describe(Fields& fields) { fields("ParticleSystems", ParticleSystems); }

void SimpleVFX::OnLoaded() {
    if (ParticleSystems.IsEmpty())
        ParticleSystems = GetNode().GetComponentsBelow<ParticleSystem>(Inactive::Include);
}

Handle<ParticleSystem> SimpleVFX::MainSystem() const {
    return ParticleSystems.IsEmpty() ? nullptr : ParticleSystems.First();
}

void SimpleVFX::OnSpawnFromPool() {
    const Handle<ParticleSystem> system = MainSystem();
    if (system) system->Play();
    // The main system alone sets the wait, however long the others run. Without one the wait is 0,
    // so the effect still goes back.
    CoroutineExtensions::After(this, system ? system->Duration : 0,
                               {this, [this] { ObjectPoolExtensions::Release(this); }});
}

void EffectUtils::IncreaseToColliderSize(SimpleVFX& vfx, const BoxCollider& collider) {
    // Uses the size of the bounds in world space, and gives every system the same one in place of
    // its own scale.
    for (const Handle<ParticleSystem>& system : vfx.ParticleSystems)
        system->ShapeScale = collider.WorldBounds().Size;
}

} // namespace Source
