/*
 * Describes the stored fields of a keyed emitter; only the emitter is required.
 */
#include "core/audio/audio_pair.h"

#include "engine/data/codec.h"
#include "presentation/audio/audio_scene_spawner.h"

namespace Source {

void AudioPair::Describe(Fields& fields) {
    fields("Key", Key);
    fields.Required("Source", Source);
}

} // namespace Source
