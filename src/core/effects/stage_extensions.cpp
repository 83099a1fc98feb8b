/*
 * Sets properties of particle systems, sprites and animators, and lifts the middle of curves. The
 * animator setters first ask HasParameterOfType, which infers parameters from what the
 * controller's states test, so a name that no state tests is quietly ignored.
 */
#include "core/effects/stage_extensions.h"

namespace Source {

inline namespace EngineObjectExtensions {

void SetPlaying(ParticleSystem& ps, bool playing, bool withChildren) {
    playing ? ps.Play(withChildren) : ps.Stop(withChildren);
}

void SetEmissionRateOverTime(ParticleSystem& ps, float rate) { ps.RateOverTime = rate; }

void SetCurrentParticlesVelocity(ParticleSystem& ps, Vec3 velocity) {
    // Touches only the particles alive now; those born later are not affected.
    for (ParticleSystem::Particle& particle : ps.Particles()) particle.Velocity = velocity;
}

void DestroyAllParticles(ParticleSystem& ps) { ps.Particles().Clear(); }

void SetColor(ParticleSystem& ps, Color c) { ps.StartColor = c; }

void SetAlpha(SpriteRenderer& renderer, float alpha) {
    renderer.SetTint(renderer.Tint.WithAlpha(alpha));
}

bool HasParameterOfType(const Animator& animator, const std::string& name,
                        AnimatorParameterKind kind) {
    using enum AnimatorParameterKind;
    return animator.Controller && animator.Controller->States.Any([&](const AnimatorState& state) {
        // Without the test for an empty name, it would match every state whose Trigger is empty.
        if (kind == Trigger) return !name.empty() && state.Trigger == name;
        const Json* value = state.When.Find(name);
        // A comparison with true means Bool, with 3 Int and with 0.5 Float. A parameter that is
        // compared only with 3 is therefore not available to SetFloatIfAvailable.
        return value && kind == (value->IsBool() ? Bool : value->IsInteger() ? Int : Float);
    });
}

void SetTriggerIfAvailable(Animator& animator, const std::string& name) {
    if (HasParameterOfType(animator, name, AnimatorParameterKind::Trigger))
        animator.SetTrigger(name);
}

void ResetTriggerIfAvailable(Animator& animator, const std::string& name) {
    if (!HasParameterOfType(animator, name, AnimatorParameterKind::Trigger)) return;
    animator.ResetTrigger(name);
    animator.SetTrigger(name);
}

void SetFloatIfAvailable(Animator& animator, const std::string& name, float value) {
    if (HasParameterOfType(animator, name, AnimatorParameterKind::Float))
        animator.SetFloat(name, value);
}

void SetBoolIfAvailable(Animator& animator, const std::string& name, bool b) {
    if (HasParameterOfType(animator, name, AnimatorParameterKind::Bool)) animator.SetBool(name, b);
}

Curve OffsetInnerKeys(Curve curve, float offset) {
    // Values of 0, 0.5 and 1 with an offset of 2 become 0, 2.5 and 1. With fewer than three keys
    // there is no inner key, and nothing changes.
    for (int i = 1; i < curve.Keys.Count() - 1; ++i) curve.Keys[i].Value += offset;
    return curve;
}

} // namespace EngineObjectExtensions

} // namespace Source
