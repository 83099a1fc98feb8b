// Copies and blends of pictures onto pixels whose channels lie in another order, several pixels at
// a time.
#pragma once

#include <cstdint>

namespace Host {

// The software renderer copies a picture in bytes of red, green, blue and alpha onto an output
// whose bytes run blue, green, red one pixel, or one byte, at a time, to swap red and blue. These
// do the same copies, unscaled and untinted, with the same pixels as a result, all 32 bits of each.
enum class PlainBlit : std::uint8_t {
    // Blend mode none: the colours of the picture, and its alpha where the output has one; where
    // it has none, the fourth byte stays as it was.
    Copy,
    // Alpha blending: a clear pixel leaves what is there and an opaque one is copied with a full
    // fourth byte; otherwise each colour becomes `d + floor((s - d) * a / 256)`, and the fourth
    // byte, with or without alpha, `a + floor(d * (255 - a) / 256)`.
    Blend
};

// Whether `BlitPlainly` gives what the renderer gives for a texture of SDL's format `from` onto an
// output of format `to`.
bool CanBlitPlainly(std::uint32_t from, std::uint32_t to);

// `width` by `height` pixels, from rows `fromPitch` bytes apart onto rows `toPitch` bytes apart,
// for a pair of formats that `CanBlitPlainly`.
void BlitPlainly(PlainBlit blit, std::uint32_t toFormat, const void* from, int fromPitch, void* to,
                 int toPitch, int width, int height);

} // namespace Host
