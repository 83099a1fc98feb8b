// The names by which assets and code refer to pictures and sounds. The content build checks that
// every name in an asset exists.
#pragma once

#include "engine/data/codec.h"

namespace Engine {

// "icons/coin" is assets/art/icons/coin.svg; "emoji:🐈" is a glyph of the emoji font.
struct Sprite {
    std::string Name;
    // Which atlas last looked the name up, and what it found; copied with the name, and forgotten
    // when a name is read. A sprite is set whole, never through its name alone.
    mutable std::uint32_t FoundBy = 0;
    mutable const void* Found = nullptr;

    explicit operator bool() const { return !Name.empty(); }
    bool operator==(const Sprite& other) const { return Name == other.Name; }
    // A glyph of the emoji font rather than a drawn picture.
    bool IsEmoji() const { return Name.starts_with("emoji:"); }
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
