// What drawing needs from the host: pictures turned into pixels, and textures to keep them in.
#pragma once

#include "engine/drawing/bitmap.h"
#include "engine/widgets/text/script.h"

#include <string>

namespace Engine {

// Sizes are in pixels.
struct GlyphShape {
    char32_t Code = 0;
    bool IsBold = false;
    int Size = 0;
    // When not 0, the glyph's outline of this width is drawn instead of the glyph.
    int Outline = 0;
    // The script of the text around it, whose font draws a character that the scripts share.
    Script Around = Script::Latin;
};

struct GlyphBitmap {
    // White.
    Bitmap Picture;
    // Of the upper left corner, from the start of the baseline, with y up.
    Vec2 Offset;
};

// A picture that cannot be made comes back empty. The three that make pictures may run on several
// threads at once, while the main thread waits for them.
class IRasterDevice {
public:
    virtual ~IRasterDevice() = default;

    virtual Bitmap RenderSvg(const std::string& svg, int width) = 0;
    // A square.
    virtual Bitmap RenderEmoji(const std::string& emoji, int side) = 0;
    virtual GlyphBitmap RenderGlyph(const GlyphShape& glyph) = 0;
    // The same answer for a character every time.
    virtual bool IsEmoji(char32_t code) = 0;

    virtual int CreateTexture(Vec2Int size) = 0;
    virtual void Upload(int texture, Vec2Int at, const Bitmap& bitmap) = 0;
    virtual void DropTextures() = 0;
};

} // namespace Engine
