// A simple emitter of sprites that fly, fall, spin, shrink and fade, in world space.
#pragma once

#include "engine/stage/renderer.h"
#include "engine/tween/curve.h"

namespace Engine {

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vec3 Position, Velocity;
        Color Tint;
        float Size, Roll, Spin, Age, Lifetime;
    };

    void Describe(Fields& fields) override;

    // `withChildren` includes the systems below this one.
    void Play(bool withChildren = true);
    // Ends the emission; living particles run out.
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return _isEmitting || !_particles.IsEmpty(); }
    List<Particle>& Particles() { return _particles; }

    // "Sprite" in a template.
    Sprite Picture;
    float Duration = 1;
    bool Loop = false;
    bool PlayOnEnable = true;
    // Emitted at the start of each run, and per second during it.
    int Burst = 0;
    float RateOverTime = 0;
    // The box around the node in which particles are born.
    Vec3 ShapeScale;
    Color StartColor;
    // Each particle draws from these (least, most).
    Vec2 Lifetime{1, 1}, Size{1, 1}, Spin;
    // `Spread` adds up to that speed along each axis, either way.
    Vec3 Velocity, Spread;
    float Gravity = 0;
    Curve SizeOverLife = Curve::Linear(0, 1, 1, 1);
    Curve AlphaOverLife = Curve::EaseInOut(0.6f, 1, 1, 0);
    // Hides the particles without stopping them.
    bool IsVisible = true;

private:
    bool Draw(StageView& view) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void AdvanceEmission(float deltaTime);
    void Emit(int count);
    static float Pick(Vec2 range);
    static Vec3 PickWithin(Vec3 extents);

    List<Particle> _particles;
    bool _isEmitting = false;
    float _time = 0;
    float _owed = 0;
};

} // namespace Engine
