// The names by which assets and code refer to pictures and sounds. The content build checks that
// every name in an asset exists.
#pragma once

#include "engine/data/codec.h"

namespace Engine {

// "icons/coin" is assets/art/icons/coin.svg; "emoji:🐈" is a glyph of the emoji font.
struct Sprite {
    std::string Name;

    explicit operator bool() const { return !Name.empty(); }
    bool operator==(const Sprite&) const = default;
};

// The name of a recipe in assets/sounds/.
struct AudioClip {
    std::string Name;

    explicit operator bool() const { return !Name.empty(); }
    bool operator==(const AudioClip&) const = default;
};

ENGINE_VALUE_CODEC(Sprite);
ENGINE_VALUE_CODEC(AudioClip);

} // namespace Engine
