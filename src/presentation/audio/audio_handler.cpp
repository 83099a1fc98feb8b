/*
 * Routes sound requests to whatever plays them. Once Init has subscribed, an audio trigger goes to
 * the hard currency spawner or is looked up by key among the pairs, while a clip shell goes
 * straight to the audio service.
 */
#include "presentation/audio/audio_handler.h"

#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/audio/audio_service.h"
#include "presentation/model/view_events.h"

namespace Source {

void AudioHandler::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _missClick, _isHardCurrencyAudioSceneSpawner);
    fields("_audioPairList", _audioPairList);
}

void AudioHandler::Play(const std::string& key) {
    const AudioPair* pair =
        _audioPairList.Find([&](const AudioPair& other) { return other.Key == key; });
    if (pair) pair->Source->PlaySound();
}

Handle<AudioSourceShell> AudioHandler::Play(const Shared<AudioClipShell>& shell, Vec3 position) {
    return Get::Service<AudioService>()->Play(shell, position);
}

void AudioHandler::PlayMissClick() { _missClick->PlaySound(); }

void AudioHandler::Init() {
    ViewEventBus::Subscribe(EventHandlerOf(this, &AudioHandler::OnAudioTrigger));
}

void AudioHandler::OnAudioTrigger(const EventAudioTrigger& e) {
    // For hard currency the event's key is not read, so it may be left empty.
    e.IsHardCurrency ? _isHardCurrencyAudioSceneSpawner->PlaySound() : Play(e.Key);
}

} // namespace Source
