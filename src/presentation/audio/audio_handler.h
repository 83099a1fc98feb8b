// Plays the sounds that the game asks for by key.
#pragma once

#include "core/audio/audio_pair.h"
#include "core/scene/scene_singleton.h"

namespace Source {

class AudioClipShell;
class AudioSceneSpawner;
class AudioSourceShell;
struct EventAudioTrigger;

class AudioHandler : public SceneSingleton<AudioHandler> {
public:
    void Describe(Fields& fields) override;

    // A key without a sound plays nothing.
    void Play(const std::string& key);
    Handle<AudioSourceShell> Play(const Shared<AudioClipShell>& shell, Vec3 position);
    void PlayMissClick();

private:
    void Init() override;
    void OnAudioTrigger(const EventAudioTrigger& e);

    Handle<AudioSceneSpawner> _missClick;
    Handle<AudioSceneSpawner> _isHardCurrencyAudioSceneSpawner;
    List<AudioPair> _audioPairList;
};

} // namespace Source
