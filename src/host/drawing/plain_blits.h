// Copies and blends of pictures onto pixels whose channels lie in another order, several pixels at
// a time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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

// A picture whose pixels are all the same, tinted and copied onto an output as the renderer copies
// it, makes each byte of each pixel there anew from that byte alone: the dim shade behind a window
// is one, blended over all that moves beneath it in every frame. What the renderer makes of every
// value of each byte is found once, by having it copy the picture onto pixels that hold each value,
// and then looked up, several times faster than the renderer works each pixel out; where each
// byte's results lie on a line of the renderer's blends, as the shade's do, they are worked out
// from it instead, four pixels at a time.
class UniformBlend {
public:
    // Of the renderer's copy of a picture whose pixels are all `picture`, tinted by `tint` and
    // with SDL's blend mode `blendMode`, onto pixels of `format`; nothing where a byte of the
    // renderer's result depends on more than the same byte beneath, or the renderer fails.
    static std::optional<UniformBlend> Measure(std::uint32_t picture, std::uint32_t tint,
                                               int blendMode, std::uint32_t format);

    // Onto `width` by `height` pixels of rows `pitch` bytes apart.
    void Apply(void* to, int pitch, int width, int height) const;

private:
    // Finds, for each byte, the numbers of the form that `Apply` works four pixels at a time in.
    void FindLines();

    // Of each byte of a pixel, what each of its values becomes, in its place.
    std::array<std::array<std::uint32_t, 256>, 4> _bytes{};
    // Where each byte's value `v` becomes, for every value, as the renderer's blends of a picture
    // of one pixel make it, `High + (v * Times + Low) / 256`, or `High + v * Times / 255` where the
    // blend divides by 255, truncated: of each byte, in order.
    enum class Line : std::uint8_t { None, By256, By255 };
    Line _line = Line::None;
    std::array<std::uint16_t, 4> _times{}, _low{}, _high{};
};

// A picture tinted, or added, as the renderer copies it onto an output: each colour and the alpha
// multiplied by the tint's, then, to blend or add, the colours by the alpha, each product divided
// by 255 and truncated; blended, `s + (255 - a) * d / 255`, and so the alpha where the output has
// one; added, `min(s + d, 255)`. Where the output has no alpha its fourth byte becomes 0. The
// renderer works each pixel out one at a time, taking each channel apart; this does the same,
// several times faster. Each is made only once a probe of the renderer's own copy agrees with it.
class TintedBlit {
public:
    // Of the renderer's copy of a picture in SDL's RGBA32 tinted by `tint` (red in the first
    // byte) with SDL's blend mode `blendMode`, onto pixels of `format`; nothing where it differs
    // from what this would make of the probe, or the renderer fails.
    static std::optional<TintedBlit> Measure(std::uint32_t tint, int blendMode,
                                             std::uint32_t format);

    // `width` by `height` pixels, from rows `fromPitch` bytes apart onto rows `toPitch` bytes
    // apart.
    void Apply(const void* from, int fromPitch, void* to, int toPitch, int width, int height) const;

    // A picture copied often with the same tint is tinted once: `Prepare` makes each pixel of it as
    // `Apply` makes it before it meets the pixel beneath (tinted, in the output's order of
    // channels, and, to blend or add, its colours multiplied by its alpha), into `width` by
    // `height` pixels side by side; `ApplyPrepared` then gives what `Apply` gives of the picture.
    void Prepare(const void* from, int fromPitch, std::uint32_t* to, int width, int height) const;
    void ApplyPrepared(const std::uint32_t* from, int fromPitch, void* to, int toPitch, int width,
                       int height) const;
    // The same for two blits that prepare the same pixels. Where all of a picture's pixels are
    // opaque, a blit that blends prepares what one with blend mode none does.
    std::uint64_t Identity() const { return _identity; }

private:
    TintedBlit() = default;

    std::uint64_t _identity = 0;

    // Of each channel of the picture, in the order red, green, blue, alpha, what the tint makes of
    // each value.
    std::array<std::array<std::uint8_t, 256>, 4> _tinted{};
    int _mode = 0;
    bool _hasAlpha = false;
    // Red in the output's third byte, as in ARGB8888, or in its first.
    bool _isRedHigh = true;
};

} // namespace Host
