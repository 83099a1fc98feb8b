// The tags of rich text: <b>, <i>, <u>, <s>, <color=#RRGGBB[AA]> or <#RRGGBB> or <color=red>,
// <size=40> or <size=80%> or <size=+4>, <link=id>, <nobr>, <br>, <sprite=3> and
// <sprite name="icons/coin">. Anything else between angle brackets is shown as it stands.
//
// Numbered sprites are listed in the resource "InlineSprites": {"3": "icons/coin"}.
#pragma once

#include "engine/data/media.h"

namespace Engine {

struct TextStyle {
    float Size = 40;
    bool IsBold = false;
    // A factor on the height of a line.
    float LineSpacing = 1;
};

// What the tags say about a run of characters.
struct TextSpan {
    float Size = 0;
    std::optional<Color> Tint;
    bool IsBold = false;
    bool IsItalic = false;
    bool IsUnderlined = false;
    bool IsStruck = false;
    bool IsUnbreakable = false;
    std::optional<std::string> Link;
    // Set for the one character that stands for an inline sprite.
    Sprite Icon;
};

struct RichText {
    static constexpr char32_t IconCharacter = U'\uFFFC';

    struct Character {
        char32_t Code;
        int Span;
    };

    static RichText Parse(std::string_view text, const TextStyle& style);
    static RichText Literal(std::string_view text, const TextStyle& style);

    List<Character> Characters;
    List<TextSpan> Spans;
};

} // namespace Engine
