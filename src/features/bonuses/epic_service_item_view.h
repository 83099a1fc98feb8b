// The sparkle over a boosted service spot. It fades before it goes back to its pool.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "core/scene/coroutine_helper.h"

namespace Engine {
class ParticleSystem;
}

namespace Source {

class EpicServiceItemView : public Component, public IScenePoolObject {
public:
    static constexpr float FadeSeconds = 1.5f;

    void Describe(Fields& fields) override;
    void OnSpawnFromPool() override;
    void OnReturnToPool() override {}

    // Stops the particles, and gives the effect back once they have faded.
    void Fade();

private:
    Handle<Engine::ParticleSystem> _particles;
    RoutineHandle _release;
};

} // namespace Source
