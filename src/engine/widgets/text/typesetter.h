// Breaks rich text into lines and places its characters.
#pragma once

#include "engine/widgets/geometry.h"
#include "engine/widgets/text/markup.h"
#include "engine/widgets/text/script.h"

namespace Engine {

// As fractions of the font size.
inline constexpr float LineHeight = 1.2f;
inline constexpr float LineDescent = 0.24f;

struct PlacedCharacter {
    // Into `RichText::Characters`.
    int Index;
    // The start of its baseline; y is up, so lines have negative positions.
    Vec2 Position;
    float Advance;
    float Size;
    // The script of its paragraph, whose font draws it if the scripts share it.
    Script Around = Script::Latin;

    Rect Cell() const {
        return {Position.x, Position.y - Size * LineDescent, Advance, Size * LineHeight};
    }
};

struct TextBlock {
    List<PlacedCharacter> Characters;
    Vec2 Size;
    int LineCount = 0;
    // True when a word had to be cut because no line could hold it.
    bool HasCutWord = false;
};

struct TextFrame {
    Vec2 Size;
    Anchor Alignment = Anchor::TopLeft;
    bool Wraps = true;
    float LineSpacing = 1;
};

// Lines break at spaces, after hyphens, soft hyphens and the slashes of a path, and between
// Japanese characters; never between a number and the unit after it. A paragraph's script is that
// of its first letter that is not Latin, or else the text's.
TextBlock Typeset(const RichText& text, const TextFrame& frame, float scale = 1);
// Whole words, inside the frame.
bool FitsFrame(const TextBlock& block, const TextFrame& frame);
// At the largest scale from `minScale` to 1 at which the text fits the frame.
TextBlock TypesetToFit(const RichText& text, const TextFrame& frame, float minScale);

} // namespace Engine
