/*
 * Emits, moves and draws short-lived sprites that are independent of their node once emitted.
 * `Play` and `Stop` only switch emission; `Update` ages and moves the particles, drops the expired
 * ones and then emits new ones, so a particle is first drawn where it was emitted. `_time` runs
 * through one cycle of emission, and its being 0 is what calls for the burst.
 */
#include "engine/stage/particle_system.h"

#include "engine/base/clock.h"
#include "engine/base/process.h"
#include "engine/stage/stage.h"

#include <random>

namespace Engine {

namespace {

// Only a particle's middle is tested against the view, so this margin, in world units, keeps those
// at the edge from vanishing while partly seen.
constexpr float ParticleReach = 2;

// Looks must not use up the game's own chance.
struct ParticleNoise {
    // One default-seeded generator serves all particle systems, so its sequence is the same in
    // every run.
    std::minstd_rand Bits;
};

} // namespace

void ParticleSystem::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("Sprite", Picture);
    HARTHOLD_FIELDS(fields, Duration, Loop, PlayOnEnable, Burst, RateOverTime, ShapeScale,
                    StartColor, Lifetime, Size, Spin, Velocity, Spread, Gravity, SizeOverLife,
                    AlphaOverLife);
}

void ParticleSystem::Play(bool withChildren) {
    // Playing a system that already emits does not restart its cycle, so there is no second burst.
    if (!std::exchange(_isEmitting, true)) _time = 0;
    if (!withChildren) return;
    // The list already reaches the systems further down, so each is told to leave its own children
    // alone.
    for (const auto& system : GetNode().GetComponentsBelow<ParticleSystem>()) system->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
    // Particles already in the air live out their time; only `OnDisable` removes them at once.
    _isEmitting = false;
    if (!withChildren) return;
    for (const auto& system : GetNode().GetComponentsBelow<ParticleSystem>()) system->Stop(false);
}

// Particles move by themselves, so the system is drawn in every frame.
bool ParticleSystem::Draw(StageView& view) {
    if (!IsVisible) return false;
    for (const Particle& particle : _particles) {
        const Vec3 seen = view.ToView(particle.Position);
        if (!view.IsNearView(seen, ParticleReach)) continue;
        const float life = particle.Age / particle.Lifetime;
        const float size = particle.Size * SizeOverLife.Evaluate(life);
        const Color tint = particle.Tint.WithAlpha(particle.Tint.a * AlphaOverLife.Evaluate(life));
        view.Add(
            {&Picture, seen.XY(), {size, size}, particle.Roll, tint, 0, Order, seen.z + DepthBias},
            SharedMaterial.Get());
    }
    return false;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (PlayOnEnable) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Stop(false);
    _particles.Clear();
}

void ParticleSystem::Update() {
    if (!IsPlaying()) return;
    const float deltaTime = Clock::DeltaTime();
    for (Particle& particle : _particles) {
        particle.Age += deltaTime;
        // Velocity changes before position, so gravity already counts in this frame's move.
        particle.Velocity.y -= Gravity * deltaTime;
        particle.Position += particle.Velocity * deltaTime;
        particle.Roll += particle.Spin * deltaTime;
    }
    _particles.RemoveAll(
        [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
    // While the clock stands still, `_time` would stay at 0 and the burst would repeat in every
    // frame.
    if (_isEmitting && deltaTime > 0) AdvanceEmission(deltaTime);
}

// The burst waits for the first update, by which time a pooled effect has been put in its place.
void ParticleSystem::AdvanceEmission(float deltaTime) {
    if (_time == 0) Emit(Burst);
    // Fractions carry over between frames: at a rate of 30 and a step of 0.04 seconds, 1.2 are
    // owed, so one is emitted and 0.2 remains.
    _owed += RateOverTime * deltaTime;
    Emit(ToInt(_owed));
    _owed -= std::floor(_owed);
    _time += deltaTime;
    if (_time < Duration) return;
    // Back at 0, a looping system bursts again in its next update, and one that doesn't loop is
    // ready for the next `Play`.
    _time = 0;
    _isEmitting = Loop;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        // `PickWithin` reaches to both sides, so the shape's full size is halved, while `Spread`
        // is used as it is. The node's rotation plays no part.
        _particles.Add({.Position = GetNode().Position() + PickWithin(ShapeScale / 2),
                        .Velocity = Velocity + PickWithin(Spread),
                        .Tint = StartColor,
                        .Size = Pick(Size),
                        .Spin = Pick(Spin),
                        .Lifetime = std::max(Pick(Lifetime), 0.01f)});
    }
}

// Gives one of 1024 even steps, from `range.x` to just short of `range.y`: for {1, 3}, step 512
// gives 2.
float ParticleSystem::Pick(Vec2 range) {
    constexpr unsigned steps = 1024;
    return Lerp(range.x, range.y,
                static_cast<float>(Global<ParticleNoise>().Bits() % steps) / steps);
}

Vec3 ParticleSystem::PickWithin(Vec3 extents) {
    return extents * Vec3{Pick({-1, 1}), Pick({-1, 1}), Pick({-1, 1})};
}

} // namespace Engine
