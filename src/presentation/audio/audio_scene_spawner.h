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

} // namespace Source
