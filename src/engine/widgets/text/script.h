// The writing systems whose letters come from fonts of their own. Digits, punctuation, spaces and
// Latin letters are common to all of them: they take the font of the text around them, so that a
// "2" inside Russian or Japanese is drawn in the same face as the letters beside it.
#pragma once

#include <cstdint>

namespace Engine {

enum class Script : std::uint8_t { Latin, Cyrillic, EastAsian };
inline constexpr int ScriptCount = 3;

// Latin for the characters that every script shares.
constexpr Script ScriptOf(char32_t code) {
    if (code < U'\u0400') return Script::Latin;
    if (code <= U'\u052F') return Script::Cyrillic;
    const bool isEastAsian =
        (code >= U'\u1100' && code <= U'\u11FF') || (code >= U'\u3040' && code <= U'\u30FF') ||
        (code >= U'\u3130' && code <= U'\u318F') || (code >= U'\u31F0' && code <= U'\u31FF') ||
        (code >= U'\u3400' && code <= U'\u9FFF') || (code >= U'\uAC00' && code <= U'\uD7AF') ||
        (code >= U'\uF900' && code <= U'\uFAFF');
    return isEastAsian ? Script::EastAsian : Script::Latin;
}

} // namespace Engine
