/*
 * Plays particle systems and sounds, points the materials' light and blends two images, each in
 * answer to a trigger, an animation event, a frame update or a direct call.
 */
#include "core/effects/effect_components.h"

#include "engine/base/process.h"
#include "engine/stage/particle_system.h"
#include "engine/widgets/image.h"
#include "presentation/audio/audio_scene_spawner.h"

namespace Source {

void VFXOnTrigger::Describe(Fields& fields) { fields("_particleSystems", _particleSystems); }

void VFXOnTrigger::OnTriggerEnter(BoxCollider&) {
    for (const Handle<ParticleSystem>& system : _particleSystems) system->Play();
}

void AnimationEffectSystemPlayer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ParticleSystems, SoundSystems);
    // Animation events find the methods by these strings, so changing one cuts off the animations
    // that name it.
    fields.Handler("PlayParticleSystemById", &AnimationEffectSystemPlayer::PlayParticleSystemById);
    fields.Handler("PlaySoundById", &AnimationEffectSystemPlayer::PlaySoundById);
}

void AnimationEffectSystemPlayer::PlayParticleSystemById(const std::string& id) {
    if (const Handle<ParticleSystem> system = ParticleSystems.GetOr(id)) system->Play();
}

void AnimationEffectSystemPlayer::PlaySoundById(const std::string& id) {
    if (const Handle<AudioSceneSpawner> spawner = SoundSystems.GetOr(id)) spawner->PlaySound();
}

void ToonLightDirection::Update() {
    // A light shining straight down, (0, -1, 0), gives (0, 1, 0). The value is global, so of
    // several such nodes the last to update wins.
    Global<MaterialGlobals>().Vectors.Set("_LightDir", -GetNode().Forward());
}

void EggTemperatureAnimHelper::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _cold, _warm);
}

void EggTemperatureAnimHelper::SetValue(float value) {
    // The two alphas add up to 1: a value of 0.25 gives warm 0.25 and cold 0.75.
    _warm->SetAlpha(value);
    _cold->SetAlpha(1 - value);
}

} // namespace Source
