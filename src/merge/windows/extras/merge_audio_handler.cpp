/*
 * Each board sound goes through its own spawner wired in the scene; for a merge, the level reached
 * picks the spawner from a list.
 */
#include "merge/windows/extras/merge_audio_handler.h"

#include "engine/data/codec.h"
#include "presentation/audio/audio_scene_spawner.h"

namespace Source {

void MergeAudioHandler::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _spawn, _orderComplete);
    fields("_mergeSounds", _mergeSounds);
}

void MergeAudioHandler::PlaySpawn() { _spawn->PlaySound(); }

void MergeAudioHandler::PlayOrderComplete() { _orderComplete->PlaySound(); }

void MergeAudioHandler::PlayMerge(int level) {
    if (_mergeSounds.IsEmpty()) return;
    // Needs a filled list, as an upper bound of -1 would lie below the lower one. With three
    // sounds, level 5 gives 4, clamped to 2.
    const int index = std::clamp(level - 1, 0, _mergeSounds.Count() - 1);
    _mergeSounds[index]->PlaySound();
}

} // namespace Source
