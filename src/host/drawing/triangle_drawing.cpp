#include "host/drawing/triangle_drawing.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Host {

using namespace Engine;

namespace {

// Past this, in whole pixels from the output's corner, the renderer's products of corners could
// outgrow its numbers.
constexpr float FarthestCorner = 4096;

using ChannelShifts = TriangleDrawing::ChannelShifts;

std::optional<ChannelShifts> ShiftsOf(std::uint32_t format) {
    if (SDL_ISPIXELFORMAT_FOURCC(format) || SDL_BYTESPERPIXEL(format) != 4) return std::nullopt;
    int bits = 0;
    Uint32 red = 0, green = 0, blue = 0, alpha = 0;
    if (SDL_PixelFormatEnumToMasks(format, &bits, &red, &green, &blue, &alpha) != SDL_TRUE)
        return std::nullopt;
    const auto shift = [](Uint32 mask) {
        const int at = std::countr_zero(mask);
        return mask != 0 && at % 8 == 0 && mask == 0xffu << at ? at : -1;
    };
    const ChannelShifts shifts{shift(red), shift(green), shift(blue), alpha ? shift(alpha) : 0,
                               alpha != 0};
    if (shifts.Red < 0 || shifts.Green < 0 || shifts.Blue < 0 || shifts.Alpha < 0)
        return std::nullopt;
    return shifts;
}

// A corner, in the renderer's fixed point of half pixels, or a whole texel.
struct Corner {
    int x, y;
};

// Of the edge from `a` to `b`, how far `c` lies to its side, in the renderer's measure.
int EdgeSide(Corner a, Corner b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Pixels whose middle lies on a top or left edge are drawn, those on the others not.
bool IsTopLeft(Corner a, Corner b, bool isClockwise) {
    if (isClockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t FloorDivided(std::int64_t value, std::int64_t by) {
    const std::int64_t quotient = value / by;
    return quotient - (value % by != 0 && (value < 0) != (by < 0));
}

// A sum that steps by the same amount from pixel to pixel, divided by a positive number and
// floored, stepped along: the quotient and remainder follow with an addition. Inside the triangle
// the weights and the values are not negative, so the floor taken here is the renderer's
// truncation there.
class SteppedQuotient {
public:
    // Of a sum's step, divided by `by`.
    static TriangleDrawing::Step StepOf(std::int64_t step, std::int64_t by) {
        const std::int64_t quotient = FloorDivided(step, by);
        return {quotient, step - quotient * by};
    }
    void Begin(std::int64_t sum, TriangleDrawing::Step step, std::int64_t by) {
        _quotient = FloorDivided(sum, by);
        _remainder = sum - _quotient * by;
        _quotientStep = step.Quotient;
        _remainderStep = step.Remainder;
        _by = by;
    }
    std::int64_t Value() const { return _quotient; }
    std::int64_t Remainder() const { return _remainder; }
    TriangleDrawing::Step Stepped() const { return {_quotientStep, _remainderStep}; }
    std::int64_t By() const { return _by; }
    void Step() { Step({_quotientStep, _remainderStep}); }
    // `count` steps either way. Each step carries one at most, so a step or two back or on, as a
    // row's first pixel moves from the row before, carries without a division.
    void Move(std::int64_t count) {
        _quotient += count * _quotientStep;
        _remainder += count * _remainderStep;
        if (_remainder >= _by && _remainder < 2 * _by) {
            ++_quotient;
            _remainder -= _by;
        } else if (_remainder < 0 && _remainder >= -_by) {
            --_quotient;
            _remainder += _by;
        } else if (_remainder < 0 || _remainder >= _by) {
            const std::int64_t carry = FloorDivided(_remainder, _by);
            _quotient += carry;
            _remainder -= carry * _by;
        }
    }
    // A step by `step` instead, as from row to row.
    void Step(TriangleDrawing::Step step) {
        _remainder += step.Remainder;
        const bool isOver = _remainder >= _by;
        _quotient += step.Quotient + isOver;
        _remainder -= isOver ? _by : 0;
    }

private:
    std::int64_t _quotient = 0, _remainder = 0, _quotientStep = 0, _remainderStep = 0, _by = 1;
};

// Of a byte times a byte.
std::uint32_t TimesByte(std::uint32_t value, std::uint32_t by) { return value * by / 255; }

// The places of the channels of the formats that most triangles are drawn in, known when the loop
// is made, so that it shifts each by a number it holds: the atlas's texels, in bytes of red, green,
// blue and alpha, onto a window's pixels without alpha, or onto a kept picture's with it.
template <int RedAt, int BlueAt, bool HasAlphaByte> struct FixedShifts {
    static constexpr int Red = RedAt, Green = 8, Blue = BlueAt, Alpha = HasAlphaByte ? 24 : 0;
    static constexpr bool HasAlpha = HasAlphaByte;
    explicit FixedShifts(const ChannelShifts&) {}
    static bool Are(const ChannelShifts& shifts) {
        return shifts.Red == Red && shifts.Green == Green && shifts.Blue == Blue &&
               shifts.Alpha == Alpha && shifts.HasAlpha == HasAlpha;
    }
};
using AtlasTexels = FixedShifts<0, 16, true>;
using WindowPixels = FixedShifts<16, 0, false>;
using KeptPixels = FixedShifts<16, 0, true>;

// What the renderer writes of the texel tinted by `tint` over the pixel there. A texel left clear
// leaves the pixel as it was, but for its fourth byte, emptied where the output has no alpha.
template <bool IsAdditive, bool TintsColour, bool TintsAlpha, typename FromShifts = ChannelShifts,
          typename ToShifts = ChannelShifts>
struct Blender {
    static constexpr bool Adds = IsAdditive, Tints = TintsColour || TintsAlpha;
    // Texels of the atlas onto pixels with blue first, blended four at a time by `BlendedFour`.
    static constexpr bool IsFixed =
        std::is_same_v<FromShifts, AtlasTexels> && !std::is_same_v<ToShifts, ChannelShifts>;
    static constexpr bool OntoAlpha = std::is_same_v<ToShifts, KeptPixels>;

    FromShifts From;
    ToShifts To;
    // 0xff where the texels have no alpha; the output's alpha byte, and its colours'.
    std::uint32_t FromOpaque, ToAlpha, ToColour;

    explicit Blender(const TriangleDrawing::Prepared& prepared)
        : From(prepared.From), To(prepared.To), FromOpaque(prepared.From.HasAlpha ? 0 : 0xff),
          ToAlpha(prepared.To.HasAlpha ? 0xffu << prepared.To.Alpha : 0),
          ToColour(0xffu << prepared.To.Red | 0xffu << prepared.To.Green |
                   0xffu << prepared.To.Blue) {}

    [[gnu::always_inline]] std::uint32_t operator()(std::uint32_t texel,
                                                    const std::array<std::uint32_t, 4>& tint,
                                                    std::uint32_t pixel) const {
        std::uint32_t alpha = (texel >> From.Alpha | FromOpaque) & 0xff;
        if constexpr (TintsAlpha) alpha = TimesByte(alpha, tint[3]);
        if (alpha == 0) return pixel & (ToColour | ToAlpha);
        std::uint32_t red = texel >> From.Red & 0xff, green = texel >> From.Green & 0xff,
                      blue = texel >> From.Blue & 0xff;
        if constexpr (TintsColour) {
            red = TimesByte(red, tint[0]);
            green = TimesByte(green, tint[1]);
            blue = TimesByte(blue, tint[2]);
        }
        if (!IsAdditive && alpha == 255)
            return red << To.Red | green << To.Green | blue << To.Blue | ToAlpha;
        if (alpha < 255) {
            red = TimesByte(red, alpha);
            green = TimesByte(green, alpha);
            blue = TimesByte(blue, alpha);
        }
        std::uint32_t underRed = pixel >> To.Red & 0xff, underGreen = pixel >> To.Green & 0xff,
                      underBlue = pixel >> To.Blue & 0xff, underAlpha = pixel >> To.Alpha & 0xff;
        if constexpr (IsAdditive) {
            underRed = std::min<std::uint32_t>(red + underRed, 255);
            underGreen = std::min<std::uint32_t>(green + underGreen, 255);
            underBlue = std::min<std::uint32_t>(blue + underBlue, 255);
        } else {
            underRed = red + TimesByte(underRed, 255 - alpha);
            underGreen = green + TimesByte(underGreen, 255 - alpha);
            underBlue = blue + TimesByte(underBlue, 255 - alpha);
            underAlpha = alpha + TimesByte(underAlpha, 255 - alpha);
        }
        // Where the output has no alpha, the fourth byte is left empty.
        return underRed << To.Red | underGreen << To.Green | underBlue << To.Blue |
               (underAlpha << To.Alpha & ToAlpha);
    }
};

bool IsNear(Vec2 position) {
    return std::abs(position.x) < FarthestCorner && std::abs(position.y) < FarthestCorner;
}

// Of the weights `w`, the sum with each times its value.
std::int64_t Weighed(const std::array<int, 3>& w, const std::array<int, 3>& values) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < 3; ++i) sum += std::int64_t{w[i]} * values[i];
    return sum;
}

// Of rows of `width` pixels, the first and the one after the last whose middle is inside the
// triangle: where each weight with its bias is not negative. A weight changes along a row by its
// step across, so each edge leaves one end of the row inside, where the weight divided by that
// step, floored, says; from row to row the weight changes by its step down, and so the quotient
// is stepped rather than divided again.
class InsideRows {
public:
    InsideRows(const std::array<int, 3>& w, const std::array<int, 3>& across,
               const std::array<int, 3>& down, const std::array<int, 3>& bias, int width)
        : _across(across), _down(down), _width(width) {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::int64_t at = std::int64_t{w[i]} + bias[i];
            _flat[i] = at;
            if (across[i] != 0) {
                const std::int64_t by = std::abs(across[i]);
                _ends[i].Begin(at, SteppedQuotient::StepOf(down[i], by), by);
            }
        }
    }
    std::pair<int, int> Row() const {
        std::int64_t first = 0, end = _width;
        for (std::size_t i = 0; i < 3; ++i) {
            if (_across[i] > 0) {
                first = std::max(first, -_ends[i].Value());
            } else if (_across[i] < 0) {
                end = std::min(end, _ends[i].Value() + 1);
            } else if (_flat[i] < 0) {
                return {0, 0};
            }
        }
        return {static_cast<int>(first), static_cast<int>(std::max(first, end))};
    }
    void Down() {
        for (std::size_t i = 0; i < 3; ++i) {
            if (_across[i] != 0)
                _ends[i].Step();
            else
                _flat[i] += _down[i];
        }
    }

private:
    std::array<int, 3> _across, _down;
    int _width;
    std::array<std::int64_t, 3> _flat{};
    std::array<SteppedQuotient, 3> _ends;
};

// A run of pixels inside the triangle, and the texels that it reads.
struct Span {
    const std::uint32_t* Texels;
    std::ptrdiff_t TexelPitch;
    std::uint32_t* Pixels;
    int Count;
};

// The texel of each pixel along a span, from the quotients of its first pixel's place across and
// down: where it lies among the texels, stepped by the quotients' steps and each one carried, so
// that no pixel multiplies its row by the pitch.
class TexelWalk {
public:
    TexelWalk(const SteppedQuotient& x, const SteppedQuotient& y, std::ptrdiff_t pitch)
        : _at(y.Value() * pitch + x.Value()), _pitch(pitch), _x(x.Remainder()), _y(y.Remainder()),
          _xStep(x.Stepped()), _yStep(y.Stepped()), _by(x.By()),
          _step(_yStep.Quotient * pitch + _xStep.Quotient) {}
    std::ptrdiff_t At() const { return _at; }
    void Step() {
        _x += _xStep.Remainder;
        _y += _yStep.Remainder;
        const bool isAcross = _x >= _by, isDown = _y >= _by;
        _x -= isAcross ? _by : 0;
        _y -= isDown ? _by : 0;
        _at += _step + isAcross + (isDown ? _pitch : 0);
    }

private:
    std::ptrdiff_t _at, _pitch;
    std::int64_t _x, _y;
    TriangleDrawing::Step _xStep, _yStep;
    std::int64_t _by;
    std::ptrdiff_t _step;
};

#if defined(__SSE2__)
// x / 255, truncated, in each lane, for any product of two bytes: the upper half of x * 0x8081
// shifted down by 7, which errs from it by less than 1 / 255 of a unit up to 65025.
__m128i ProductOver255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Of two texels, red first, over two pixels, blue first, each channel in 16 bits: what `Blender`
// writes, but for the pixels' fourth bytes where they have no alpha, and, where the texels are
// added, for the pixels themselves, which are added afterwards. `tint` holds the triangle's tint
// in the pixels' order for both. With the same products truncated, a texel's alpha of 255 or 0
// gives what `Blender` takes a short way to.
template <typename Blend> __m128i BlendedPair(__m128i texels, __m128i under, __m128i tint) {
    constexpr int RedBlueSwapped = 0xc6;
    __m128i over = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texels, RedBlueSwapped), RedBlueSwapped);
    if constexpr (Blend::Tints) over = ProductOver255(_mm_mullo_epi16(over, tint));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(over, 0xff), 0xff);
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    if constexpr (Blend::Adds) {
        // The alpha's own lane is left 0, so that the pixel's fourth byte stays.
        return ProductOver255(_mm_mullo_epi16(over, _mm_and_si128(alpha, colours)));
    } else {
        // The alpha's own lane is kept by multiplying it by 255.
        const __m128i times =
            _mm_or_si128(_mm_and_si128(alpha, colours), _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
        return _mm_add_epi16(
            ProductOver255(_mm_mullo_epi16(over, times)),
            ProductOver255(_mm_mullo_epi16(under, _mm_sub_epi16(_mm_set1_epi16(255), alpha))));
    }
}

// Four texels onto four pixels, as `Blender` blends each.
template <typename Blend> __m128i BlendedFour(__m128i texels, __m128i under, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    __m128i drawn = _mm_packus_epi16(
        BlendedPair<Blend>(_mm_unpacklo_epi8(texels, zero), _mm_unpacklo_epi8(under, zero), tint),
        BlendedPair<Blend>(_mm_unpackhi_epi8(texels, zero), _mm_unpackhi_epi8(under, zero), tint));
    if constexpr (Blend::Adds) drawn = _mm_adds_epu8(drawn, under);
    if constexpr (!Blend::OntoAlpha) drawn = _mm_and_si128(drawn, _mm_set1_epi32(0xffffff));
    return drawn;
}

// Four pixels at a time, their texels read one by one and blended together, and the last one to
// three one by one. The texels' reads are most of the time: a walk of four pixels side by side in
// one register was no faster.
template <typename Blend>
void DrawSpanFours(const Blend& blend, const Span& span, TexelWalk& walk,
                   const std::array<std::uint32_t, 4>& tint) {
    const auto lane = [&](std::size_t c) { return static_cast<short>(tint[c]); };
    const __m128i tints =
        _mm_set_epi16(lane(3), lane(0), lane(1), lane(2), lane(3), lane(0), lane(1), lane(2));
    int i = 0;
    for (; i + 4 <= span.Count; i += 4) {
        std::array<std::uint32_t, 4> texels;
        for (std::uint32_t& texel : texels) {
            texel = span.Texels[walk.At()];
            walk.Step();
        }
        __m128i* pixels = reinterpret_cast<__m128i*>(span.Pixels + i);
        _mm_storeu_si128(
            pixels,
            BlendedFour<Blend>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels.data())),
                               _mm_loadu_si128(pixels), tints));
    }
    for (; i < span.Count; ++i) {
        span.Pixels[i] = blend(span.Texels[walk.At()], tint, span.Pixels[i]);
        walk.Step();
    }
}
#endif

// With the quotients of its first pixel: its texel's place, and, unless the tint is the same for
// the whole triangle, its tint. Copies, so that they stay in registers.
template <bool IsUniform, typename Blend>
void DrawSpan(const Blend& blend, const Span& span, SteppedQuotient x, SteppedQuotient y,
              std::array<SteppedQuotient, 4> tinted, std::array<std::uint32_t, 4> tint) {
    TexelWalk walk(x, y, span.TexelPitch);
#if defined(__SSE2__)
    if constexpr (IsUniform && Blend::IsFixed) {
        DrawSpanFours(blend, span, walk, tint);
        return;
    }
#endif
    for (int i = 0; i < span.Count; ++i) {
        if constexpr (!IsUniform) {
            for (std::size_t c = 0; c < 4; ++c) {
                tint[c] = static_cast<std::uint32_t>(tinted[c].Value());
                tinted[c].Step();
            }
        }
        span.Pixels[i] = blend(span.Texels[walk.At()], tint, span.Pixels[i]);
        walk.Step();
    }
}

// Each row's span of the part of the triangle within `drawn`, whose first pixel's weights are
// `row`, with a blender of the triangle's kind.
template <bool IsUniform, typename Blend>
void DrawRows(const TriangleDrawing::Prepared& prepared, const Blend& blend,
              const PixelSheet& texels, Vec2Int texelsAt, const PixelRect& drawn,
              const std::array<int, 3>& row, const PixelSheet& onto) {
    const std::array<std::uint32_t, 4> tint{static_cast<std::uint32_t>(prepared.Values[2][0]),
                                            static_cast<std::uint32_t>(prepared.Values[3][0]),
                                            static_cast<std::uint32_t>(prepared.Values[4][0]),
                                            static_cast<std::uint32_t>(prepared.Values[5][0])};
    constexpr std::size_t Count = IsUniform ? 2 : 6;
    // Each value's quotient at the first pixel inside the row before, moved down a row and then
    // along it to the first inside this one: the first moves by a pixel or two from row to row.
    std::array<SteppedQuotient, Count> at;
    std::array<TriangleDrawing::Step, Count> down;
    for (std::size_t value = 0; value < Count; ++value) {
        std::int64_t step = 0;
        for (std::size_t i = 0; i < 3; ++i)
            step += std::int64_t{prepared.Down[i]} * prepared.Values[value][i];
        down[value] = SteppedQuotient::StepOf(step, prepared.Area);
        const int from = value == 0 ? texelsAt.x : value == 1 ? texelsAt.y : 0;
        at[value].Begin(Weighed(row, prepared.Values[value]) -
                            std::int64_t{from} * std::int64_t{prepared.Area},
                        prepared.Steps[value], prepared.Area);
    }
    InsideRows inside(row, prepared.Across, prepared.Down, prepared.Bias, drawn.Width);
    int atColumn = 0;
    std::array<SteppedQuotient, 4> tinted;
    for (int line = 0; line < drawn.Height; ++line) {
        const auto [first, end] = inside.Row();
        inside.Down();
        if (first < end) {
            for (SteppedQuotient& quotient : at) quotient.Move(first - atColumn);
            atColumn = first;
            if constexpr (!IsUniform) std::copy(at.begin() + 2, at.end(), tinted.begin());
            std::uint32_t* pixels =
                onto.Pixels + static_cast<std::ptrdiff_t>(drawn.y + line) * onto.Pitch + drawn.x;
            const Span span{texels.Pixels, texels.Pitch, pixels + first, end - first};
            DrawSpan<IsUniform>(blend, span, at[0], at[1], tinted, tint);
        }
        for (std::size_t value = 0; value < Count; ++value) at[value].Step(down[value]);
    }
}

// Drawn by a loop made for the triangle's kind: its tint the same everywhere or not, blended or
// added, its colours and its alpha tinted or not.
template <bool IsUniform, bool IsAdditive, bool TintsColour>
void DrawRowsOfKind(const TriangleDrawing::Prepared& prepared, const PixelSheet& texels,
                    Vec2Int texelsAt, const PixelRect& drawn, const std::array<int, 3>& row,
                    const PixelSheet& onto) {
    const auto draw = [&]<typename From, typename To>() {
        if (prepared.TintsAlpha) {
            DrawRows<IsUniform>(prepared,
                                Blender<IsAdditive, TintsColour, true, From, To>(prepared), texels,
                                texelsAt, drawn, row, onto);
        } else {
            DrawRows<IsUniform>(prepared,
                                Blender<IsAdditive, TintsColour, false, From, To>(prepared), texels,
                                texelsAt, drawn, row, onto);
        }
    };
    if (AtlasTexels::Are(prepared.From) && WindowPixels::Are(prepared.To))
        draw.template operator()<AtlasTexels, WindowPixels>();
    else if (AtlasTexels::Are(prepared.From) && KeptPixels::Are(prepared.To))
        draw.template operator()<AtlasTexels, KeptPixels>();
    else
        draw.template operator()<ChannelShifts, ChannelShifts>();
}

// Of the kinds that the triangle's set-up names.
template <bool IsUniform>
void DrawRowsOfKind(const TriangleDrawing::Prepared& prepared, const PixelSheet& texels,
                    Vec2Int texelsAt, const PixelRect& drawn, const std::array<int, 3>& row,
                    const PixelSheet& onto) {
    const auto draw = [&]<bool IsAdditive, bool TintsColour>() {
        DrawRowsOfKind<IsUniform, IsAdditive, TintsColour>(prepared, texels, texelsAt, drawn, row,
                                                           onto);
    };
    if (prepared.IsAdditive) {
        if (prepared.TintsColour)
            draw.template operator()<true, true>();
        else
            draw.template operator()<true, false>();
    } else if (prepared.TintsColour) {
        draw.template operator()<false, true>();
    } else {
        draw.template operator()<false, false>();
    }
}

} // namespace

bool TriangleDrawing::CanDraw(std::uint32_t texels, std::uint32_t onto) {
    return ShiftsOf(texels) && ShiftsOf(onto);
}

// False where the renderer's numbers would leave their range, or it would read past the texels.
bool TriangleDrawing::Prepare(const PixelSheet& texels, const DrawVertex* triangle, bool isAdditive,
                              std::uint32_t onto, Prepared& prepared) {
    const std::optional<ChannelShifts> from = ShiftsOf(texels.Format), to = ShiftsOf(onto);
    if (!from || !to) return false;
    std::array<Corner, 3> at, texel;
    std::array<Pixel, 3> tints;
    for (std::size_t i = 0; i < 3; ++i) {
        const DrawVertex& vertex = triangle[i];
        if (!IsNear(vertex.Position) || !(vertex.Uv.x >= 0 && vertex.Uv.x <= 1) ||
            !(vertex.Uv.y >= 0 && vertex.Uv.y <= 1))
            return false;
        at[i] = {static_cast<int>(vertex.Position.x) * 2, static_cast<int>(vertex.Position.y) * 2};
        texel[i] = {static_cast<int>(vertex.Uv.x * static_cast<float>(texels.Size.x)),
                    static_cast<int>(vertex.Uv.y * static_cast<float>(texels.Size.y))};
        tints[i] = vertex.Tint;
    }
    prepared = {};
    prepared.TexelsSize = texels.Size;
    const auto [d0, d1, d2] = at;
    const int cross = EdgeSide(d0, d1, d2.x, d2.y);
    prepared.Area = std::abs(cross);
    if (cross == 0) return true;

    // The renderer takes texels up to the largest corners', so the largest are one less.
    const auto [minX, maxX] = std::minmax({texel[0].x, texel[1].x, texel[2].x});
    const auto [minY, maxY] = std::minmax({texel[0].y, texel[1].y, texel[2].y});
    for (Corner& corner : texel) {
        if (maxX > minX && corner.x == maxX) --corner.x;
        if (maxY > minY && corner.y == maxY) --corner.y;
        if (corner.x < 0 || corner.y < 0 || corner.x >= texels.Size.x || corner.y >= texels.Size.y)
            return false;
        const std::int64_t times = static_cast<std::int64_t>(std::max(corner.x, corner.y)) *
                                   static_cast<std::int64_t>(prepared.Area);
        if (times > std::numeric_limits<int>::max()) return false;
    }

    const auto [texelsLeft, texelsRight] = std::minmax({texel[0].x, texel[1].x, texel[2].x});
    const auto [texelsTop, texelsBottom] = std::minmax({texel[0].y, texel[1].y, texel[2].y});
    prepared.Texels = {texelsLeft, texelsTop, texelsRight - texelsLeft + 1,
                       texelsBottom - texelsTop + 1};

    const auto [left, right] = std::minmax({d0.x, d1.x, d2.x});
    const auto [top, bottom] = std::minmax({d0.y, d1.y, d2.y});
    prepared.Around = {left / 2, top / 2, (right - left) / 2, (bottom - top) / 2};

    const bool isClockwise = cross > 0;
    const int sign = isClockwise ? 1 : -1;
    const std::array<std::pair<Corner, Corner>, 3> edges{{{d1, d2}, {d2, d0}, {d0, d1}}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [start, end] = edges[i];
        prepared.Row[i] =
            sign * EdgeSide(start, end, prepared.Around.x * 2 + 1, prepared.Around.y * 2 + 1);
        prepared.Across[i] = sign * (start.y - end.y) * 2;
        prepared.Down[i] = sign * (end.x - start.x) * 2;
        prepared.Bias[i] = IsTopLeft(start, end, isClockwise) ? 0 : -1;
    }

    // A texel's place is the weighed sum of the corners' texels, and so is a tint of the corners'.
    for (std::size_t i = 0; i < 3; ++i) {
        prepared.Values[0][i] = texel[i].x;
        prepared.Values[1][i] = texel[i].y;
        prepared.Values[2][i] = tints[i].r;
        prepared.Values[3][i] = tints[i].g;
        prepared.Values[4][i] = tints[i].b;
        prepared.Values[5][i] = tints[i].a;
    }
    for (std::size_t value = 0; value < prepared.Values.size(); ++value) {
        std::int64_t step = 0;
        for (std::size_t i = 0; i < 3; ++i)
            step += std::int64_t{prepared.Across[i]} * prepared.Values[value][i];
        prepared.Steps[value] = SteppedQuotient::StepOf(step, prepared.Area);
    }
    prepared.IsUniform = tints[0] == tints[1] && tints[1] == tints[2];
    const auto isAll = [&](auto channel) {
        return std::ranges::all_of(tints, [&](Pixel tint) { return tint.*channel == 255; });
    };
    prepared.From = *from;
    prepared.To = *to;
    prepared.IsAdditive = isAdditive;
    prepared.TintsColour = !isAll(&Pixel::r) || !isAll(&Pixel::g) || !isAll(&Pixel::b);
    prepared.TintsAlpha = !isAll(&Pixel::a);
    return true;
}

// The clip's first pixel takes the weights where the renderer would set them up for that clip:
// they change by the same steps from pixel to pixel wherever they start. The weights of a pixel
// add up to the triangle's size, so a texel's place counted from `texelsAt` is its quotient less
// that texel's, exactly.
void TriangleDrawing::Draw(const Prepared& prepared, const PixelSheet& texels, Vec2Int texelsAt,
                           const PixelRect& clip, const PixelSheet& onto) {
    if (prepared.Area == 0) return;
    const PixelRect drawn =
        prepared.Around.Intersection(clip).Intersection({0, 0, onto.Size.x, onto.Size.y});
    if (drawn.IsEmpty()) return;
    std::array<int, 3> row;
    const std::int64_t across = drawn.x - prepared.Around.x, down = drawn.y - prepared.Around.y;
    for (std::size_t i = 0; i < 3; ++i) {
        row[i] = static_cast<int>(prepared.Row[i] + across * prepared.Across[i] +
                                  down * prepared.Down[i]);
    }
    if (prepared.IsUniform)
        DrawRowsOfKind<true>(prepared, texels, texelsAt, drawn, row, onto);
    else
        DrawRowsOfKind<false>(prepared, texels, texelsAt, drawn, row, onto);
}

bool TriangleDrawing::Draw(const PixelSheet& texels, const DrawVertex* triangle, bool isAdditive,
                           const PixelRect& clip, const PixelSheet& onto) {
    Prepared prepared;
    if (!Prepare(texels, triangle, isAdditive, onto.Format, prepared)) return false;
    Draw(prepared, texels, {}, clip, onto);
    return true;
}

} // namespace Host
