// A sound with the way it is played, and the pooled source that plays it.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "engine/platform/audio.h"

namespace Source {

ENGINE_ENUM(AudioGroup, Undefined, Sfx, Music, Ambient, UI, Merge);

class AudioClipShell : public Asset {
public:
    void Describe(Fields& fields) override;

    AudioClip Clip;
    float VolumeMult = 1;
    AudioGroup Group = AudioGroup::Undefined;
    bool IsLooping = false;
    // Heard from where it is, instead of flat.
    bool Spacial3d = false;
};

class AudioSourceShell : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;

    // Unless it loops, the source goes back to its pool when the clip has ended.
    void Play(const AudioClip& clip, const AudioMixerGroup& group);

    void OnSpawnFromPool() override { GetNode().SetActive(true); }
    void OnReturnToPool() override;

    Handle<AudioSource> Source;
};

} // namespace Source
