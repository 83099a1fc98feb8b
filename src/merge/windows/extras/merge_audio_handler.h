// The board's sounds: a piece given, a merge (one sound per level reached), an order ready.
#pragma once

#include "core/scene/scene_singleton.h"

namespace Source {

class AudioSceneSpawner;

class MergeAudioHandler : public SceneSingleton<MergeAudioHandler> {
public:
    void Describe(Fields& fields) override;

    void PlaySpawn();
    void PlayOrderComplete();
    // Above the list, the last sound plays.
    void PlayMerge(int level);

private:
    Handle<AudioSceneSpawner> _spawn;
    Handle<AudioSceneSpawner> _orderComplete;
    // Merging into level 1 first.
    List<Handle<AudioSceneSpawner>> _mergeSounds;
};

} // namespace Source
