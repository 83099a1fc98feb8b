// A sound emitter, under the key by which the game asks for it.
#pragma once

#include "core/prelude.h"

namespace Source {

class AudioSceneSpawner;

struct AudioPair {
    std::string Key;
    Handle<AudioSceneSpawner> Source;

    void Describe(Fields& fields);
};

using AudioPairList = List<AudioPair>;

} // namespace Source
