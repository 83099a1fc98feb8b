/*
 * Starts sounds through the audio service and keeps hold of the sources until they return to the
 * pool. The spawners choose a clip shell, at random or by id, and hand it to PlayAt, which records
 * the source it gets back. StopSound, also run on disable when so configured, releases what is
 * still recorded.
 */
#include "presentation/audio/audio_scene_spawner.h"

#include "core/pools/object_pool_extensions.h"
#include "engine/base/random.h"
#include "presentation/audio/audio_service.h"

namespace Source {

void AudioSpawnerBase::Describe(Fields& fields) {
    fields("ReleaseSoundsOnDisable", ReleaseSoundsOnDisable);
    fields.Handler("StopSound", &AudioSpawnerBase::StopSound);
}

void AudioSpawnerBase::StopSound() {
    // The list is emptied before the loop, because the release handler set in PlayAt removes
    // entries from it and would otherwise change it while it is walked.
    for (const Handle<AudioSourceShell>& source : std::exchange(_sources, {})) {
        if (source) ObjectPoolExtensions::Release(source);
    }
}

void AudioSpawnerBase::PlayAt(const Shared<AudioClipShell>& shell, Vec3 position) {
    const Handle<AudioService>& audio = Get::Service<AudioService>();
    const Handle<AudioSourceShell> source = audio ? audio->Play(shell, position) : nullptr;
    if (!source) return;
    _sources.Add(source);
    // A source that ends by itself must leave the list too, or a later StopSound would release it
    // after the pool has lent it to someone else.
    ObjectPoolExtensions::AddOnReleaseHandler(source,
                                              {this, [this, source] { _sources.Remove(source); }});
}

void AudioSpawnerBase::OnDisable() {
    if (ReleaseSoundsOnDisable) StopSound();
}

void AudioSceneSpawner::Describe(Fields& fields) {
    AudioSpawnerBase::Describe(fields);
    HARTHOLD_FIELDS(fields, Shell, RandomShells, PlayOnAwake, PlayOnEnable,
                    ExcludePreviousSoundFromRandom);
    fields.Handler("PlaySound", &AudioSceneSpawner::PlaySound);
}

void AudioSceneSpawner::PlaySound() {
    // Kept so that the next choice can exclude it.
    _lastShell = ChooseShell();
    PlayAt(_lastShell, GetNode().Position());
}

void AudioSceneSpawner::Awake() {
    if (PlayOnAwake) PlaySound();
}

void AudioSceneSpawner::OnEnable() {
    if (PlayOnEnable) PlaySound();
}

Shared<AudioClipShell> AudioSceneSpawner::ChooseShell() const {
    if (RandomShells.IsEmpty()) return Shell;
    const List<Shared<AudioClipShell>> candidates =
        RandomShells.Where([&](const Shared<AudioClipShell>& shell) {
            return !ExcludePreviousSoundFromRandom || shell != _lastShell;
        });
    // Candidates run out only when exclusion is on and every entry equals the last shell, as with
    // a list of one; that shell then repeats. With A, B and C after B, the pick is between A and
    // C.
    return candidates.IsEmpty() ? _lastShell : candidates[Random::Range(0, candidates.Count())];
}

void AudioClipPlayInfo::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Shell, CustomPoint); }

void SelectiveAudioSceneSpawner::Describe(Fields& fields) {
    AudioSpawnerBase::Describe(fields);
    fields("PlayInfos", PlayInfos);
    fields.Handler("PlaySoundById", &SelectiveAudioSceneSpawner::PlaySoundById);
}

void SelectiveAudioSceneSpawner::PlaySoundById(const std::string& id) {
    const AudioClipPlayInfo* info = PlayInfos.Find(id);
    if (!info || !info->Shell) return;
    PlayAt(info->Shell, info->CustomPoint ? info->CustomPoint->Position() : GetNode().Position());
}

} // namespace Source
