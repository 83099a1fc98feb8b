// Plays the sounds that the game asks for by key.
#pragma once

#include "core/scene/scene_singleton.h"

namespace Source {

class AudioClipShell;
class AudioSourceShell;

// TODO(presentation): the keyed sounds, and the playing through the audio service.
class AudioHandler : public SceneSingleton<AudioHandler> {
public:
    void Play(const std::string& /*key*/) {}
    // The source comes from the scene-wide pool.
    Handle<AudioSourceShell> Play(const Shared<AudioClipShell>&, Vec3 /*position*/) { return {}; }
};

} // namespace Source
