// Helpers for particle systems, sprites, animators and curves.
#pragma once

#include "core/prelude.h"
#include "engine/stage/animator.h"
#include "engine/stage/particle_system.h"

namespace Source {

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };

inline namespace EngineObjectExtensions {

void SetPlaying(ParticleSystem& ps, bool playing, bool withChildren = true);
void SetEmissionRateOverTime(ParticleSystem& ps, float rate);
void SetCurrentParticlesVelocity(ParticleSystem& ps, Vec3 velocity);
void DestroyAllParticles(ParticleSystem& ps);
// Of the particles that are yet to be born.
void SetColor(ParticleSystem& ps, Color c);
void SetAlpha(SpriteRenderer& renderer, float alpha);

// A parameter's kind is that of the values which the controller's states compare it with.
bool HasParameterOfType(const Animator& animator, const std::string& name,
                        AnimatorParameterKind kind);
void SetTriggerIfAvailable(Animator& animator, const std::string& name);
// Resets the trigger and then sets it again.
void ResetTriggerIfAvailable(Animator& animator, const std::string& name);
void SetFloatIfAvailable(Animator& animator, const std::string& name, float value);
void SetBoolIfAvailable(Animator& animator, const std::string& name, bool b);

// Raises every key but the first and the last.
Curve OffsetInnerKeys(Curve curve, float offset);

} // namespace EngineObjectExtensions

} // namespace Source
