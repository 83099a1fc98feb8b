// A sound with the way it is played, and the pooled source that plays it.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "engine/data/media.h"

namespace Source {

// TODO(presentation): the volume, the group, and the looping and positional flags.
class AudioClipShell : public Asset {
public:
    void Describe(Fields& fields) override { fields("Clip", Clip); }

    AudioClip Clip;
};

// TODO(presentation): the engine's source, its playing and its stopping.
class AudioSourceShell : public Component, public IScenePoolObject {
public:
    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}
};

} // namespace Source
