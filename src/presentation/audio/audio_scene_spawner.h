// Components that play sounds at their place in the scene.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

class AudioClipShell;
class AudioSourceShell;

// Remembers the sources it started, so that it can stop them.
class AudioSpawnerBase : public Component {
public:
    void Describe(Fields& fields) override;

    void StopSound();

    bool ReleaseSoundsOnDisable = true;

protected:
    void PlayAt(const Shared<AudioClipShell>& shell, Vec3 position);

private:
    void OnDisable() override;

    List<Handle<AudioSourceShell>> _sources;
};

// Plays its sound, or a random one of several.
class AudioSceneSpawner : public AudioSpawnerBase {
public:
    void Describe(Fields& fields) override;

    void PlaySound();

    Shared<AudioClipShell> Shell;
    List<Shared<AudioClipShell>> RandomShells;
    bool PlayOnAwake = false;
    bool PlayOnEnable = true;
    bool ExcludePreviousSoundFromRandom = false;

private:
    void Awake() override;
    void OnEnable() override;
    Shared<AudioClipShell> ChooseShell() const;

    Shared<AudioClipShell> _lastShell;
};

struct AudioClipPlayInfo {
    void Describe(Fields& fields);

    Shared<AudioClipShell> Shell;
    Handle<Node> CustomPoint;
};

// Plays one of several named sounds.
class SelectiveAudioSceneSpawner : public AudioSpawnerBase {
public:
    void Describe(Fields& fields) override;

    void PlaySoundById(const std::string& id);

    Map<std::string, AudioClipPlayInfo> PlayInfos;
};

} // namespace Source
