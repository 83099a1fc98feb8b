// Small components that play effects for triggers and animations, or feed materials and gauges.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "engine/stage/collider.h"

namespace Engine {
class Image;
class ParticleSystem;
} // namespace Engine

namespace Source {

class AudioSceneSpawner;

class VFXOnTrigger : public Component, public ITriggerListener {
public:
    void Describe(Fields& fields) override;
    void OnTriggerEnter(BoxCollider&) override;

private:
    List<Handle<ParticleSystem>> _particleSystems;
};

using StringParticleDictionary = SerializableDictionary<std::string, Handle<ParticleSystem>>;
using StringSoundDictionary = SerializableDictionary<std::string, Handle<AudioSceneSpawner>>;

// The events of an animation call it by name. An unknown id plays nothing.
class AnimationEffectSystemPlayer : public Component {
public:
    void Describe(Fields& fields) override;

    void PlayParticleSystemById(const std::string& id);
    void PlaySoundById(const std::string& id);

    StringParticleDictionary ParticleSystems;
    StringSoundDictionary SoundSystems;
};

// Tells the materials where the light comes from: against this node's forward direction.
class ToonLightDirection : public Component {
private:
    void Update() override;
};

// Cross-fades the egg's gauge from cold, at 0, to warm, at 1.
class EggTemperatureAnimHelper : public Component {
public:
    void Describe(Fields& fields) override;
    void SetValue(float value);

private:
    Handle<Image> _cold;
    Handle<Image> _warm;
};

} // namespace Source
