// Plays a sound at its place in the scene.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

class AudioClipShell;

// TODO(presentation): the described fields and the playing.
class AudioSceneSpawner : public Component {
public:
    void PlaySound() {}

    Shared<AudioClipShell> Shell;
};

// TODO(presentation): the entries by id, and the playing.
class SelectiveAudioSceneSpawner : public Component {
public:
    void PlaySoundById(const std::string& /*id*/) {}
    void StopSound() {}
};

} // namespace Source
