#include "host/drawing/plain_blits.h"

#include "host/drawing/sdl_surface.h"

#include <SDL.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Host {

namespace {

constexpr std::uint32_t FourthByteBits = 0xff000000;

// A pixel in bytes of red, green, blue and alpha as one in bytes of blue, green, red and alpha.
std::uint32_t RedBlueSwapped(std::uint32_t pixel) {
    return (pixel & 0xff00ff00) | ((pixel >> 16) & 0xff) | ((pixel & 0xff) << 16);
}

// The renderer's blend of one pixel, `over` not yet swapped. Each colour's
// `d + floor((s - d) * a / 256)` is worked out as `(d * (256 - a) + s * a) / 256`, which is the
// same, since `d * 256` divides evenly, and stays within 16 bits and positive.
std::uint32_t PlainlyBlended(std::uint32_t over, std::uint32_t under) {
    const std::uint32_t alpha = over >> 24;
    if (alpha == 0) return under;
    const std::uint32_t source = RedBlueSwapped(over);
    if (alpha == 255) return source;
    std::uint32_t out = (alpha + (((under >> 24) * (255 - alpha)) >> 8)) << 24;
    for (const int shift : {0, 8, 16}) {
        const std::uint32_t s = (source >> shift) & 0xff, d = (under >> shift) & 0xff;
        out |= ((d * (256 - alpha) + s * alpha) >> 8) << shift;
    }
    return out;
}

#if defined(__SSE2__)
__m128i RedBlueSwapped(__m128i pixels) {
    const __m128i kept = _mm_and_si128(pixels, _mm_set1_epi32(static_cast<int>(0xff00ff00)));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(pixels, 16), _mm_set1_epi32(0xff));
    const __m128i blue = _mm_and_si128(_mm_slli_epi32(pixels, 16), _mm_set1_epi32(0xff0000));
    return _mm_or_si128(kept, _mm_or_si128(red, blue));
}

__m128i Chosen(__m128i mask, __m128i ifSet, __m128i otherwise) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// x / 255, truncated, in each lane, for any product of two bytes.
__m128i DividedBy255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                          8);
}

// Two pixels, swapped, over two, in 16 bits a channel: the colours as `PlainlyBlended` works them
// out, and the fourth byte as `(a * 256 + d * (255 - a)) / 256`, so that each lane is one product
// of the source and one of the pixel there, at most 65,280.
__m128i PlainlyBlendedPair(__m128i source, __m128i under) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff);
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i sourceShare =
        _mm_or_si128(_mm_and_si128(alpha, colours), _mm_set_epi16(256, 0, 0, 0, 256, 0, 0, 0));
    const __m128i underShare =
        _mm_sub_epi16(_mm_set_epi16(255, 256, 256, 256, 255, 256, 256, 256), alpha);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(source, sourceShare), _mm_mullo_epi16(under, underShare)), 8);
}
#endif

void CopyRow(const std::uint32_t* from, std::uint32_t* to, int count, bool keepsFourth) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i fourth = _mm_set1_epi32(static_cast<int>(FourthByteBits));
    for (; x + 4 <= count; x += 4) {
        __m128i pixels =
            RedBlueSwapped(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)));
        if (keepsFourth) {
            const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
            pixels = Chosen(fourth, under, pixels);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), pixels);
    }
#endif
    for (; x < count; ++x) {
        const std::uint32_t pixel = RedBlueSwapped(from[x]);
        to[x] = keepsFourth ? (pixel & ~FourthByteBits) | (to[x] & FourthByteBits) : pixel;
    }
}

// Four at a time where the processor has the instructions; four clear pixels are passed over, and
// four opaque ones copied.
void BlendRow(const std::uint32_t* from, std::uint32_t* to, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(),
                  fourth = _mm_set1_epi32(static_cast<int>(FourthByteBits));
    for (; x + 4 <= count; x += 4) {
        const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i alpha = _mm_and_si128(over, fourth);
        const __m128i isClear = _mm_cmpeq_epi32(alpha, zero);
        const __m128i isOpaque = _mm_cmpeq_epi32(alpha, fourth);
        if (_mm_movemask_epi8(isClear) == 0xffff) continue;
        const __m128i source = RedBlueSwapped(over);
        if (_mm_movemask_epi8(isOpaque) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), source);
            continue;
        }
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        const __m128i blended = _mm_packus_epi16(
            PlainlyBlendedPair(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(under, zero)),
            PlainlyBlendedPair(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(under, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         Chosen(isClear, under, Chosen(isOpaque, source, blended)));
    }
#endif
    for (; x < count; ++x) to[x] = PlainlyBlended(from[x], to[x]);
}

// The texels of a copy lie in rows far apart, and were last read a frame ago: the processor is
// asked for the rows a few ahead of the one copied, so that it waits for several at once.
constexpr int RowsAhead = 6;

void Prefetch(const unsigned char* row, int bytes) {
#if defined(__SSE2__)
    for (int at = 0; at < bytes; at += 64)
        _mm_prefetch(reinterpret_cast<const char*>(row + at), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(row + bytes - 1), _MM_HINT_T0);
#else
    (void)row, (void)bytes;
#endif
}

// The rows of a copy's picture and of the pixels under it, asked for a few ahead of the one worked
// on. The picture's are left out where there is none, as for a blend of one colour.
struct RowsFetched {
    const unsigned char *From, *To;
    int FromPitch, ToPitch, Width, Height;

    // Before row `y` is worked on; the first rows are asked for with the first.
    void Before(int y) const {
        if (y == 0) {
            for (int first = 0; first < std::min(RowsAhead, Height); ++first) Fetch(first);
        }
        if (y + RowsAhead < Height) Fetch(y + RowsAhead);
    }
    void Fetch(int y) const {
        if (From) Prefetch(From + static_cast<std::ptrdiff_t>(y) * FromPitch, Width * 4);
        Prefetch(To + static_cast<std::ptrdiff_t>(y) * ToPitch, Width * 4);
    }
};

} // namespace

// Proven against the renderer's own copies, pixel for pixel, by the tests. The pictures' format is
// SDL's RGBA32 on a little-endian processor.
bool CanBlitPlainly(std::uint32_t from, std::uint32_t to) {
    return from == SDL_PIXELFORMAT_ABGR8888 &&
           (to == SDL_PIXELFORMAT_RGB888 || to == SDL_PIXELFORMAT_ARGB8888);
}

void BlitPlainly(PlainBlit blit, std::uint32_t toFormat, const void* from, int fromPitch, void* to,
                 int toPitch, int width, int height) {
    if (width <= 0) return;
    const bool keepsFourth = !SDL_ISPIXELFORMAT_ALPHA(toFormat);
    const auto* fromRow = static_cast<const unsigned char*>(from);
    auto* toRow = static_cast<unsigned char*>(to);
    const RowsFetched fetched{fromRow, toRow, fromPitch, toPitch, width, height};
    for (int y = 0; y < height; ++y, fromRow += fromPitch, toRow += toPitch) {
        fetched.Before(y);
        const auto* source = reinterpret_cast<const std::uint32_t*>(fromRow);
        auto* target = reinterpret_cast<std::uint32_t*>(toRow);
        if (blit == PlainBlit::Copy)
            CopyRow(source, target, width, keepsFourth);
        else
            BlendRow(source, target, width);
    }
}

namespace {

// Pixels that hold every value of each byte: in the first row each byte of a pixel is its place,
// in the second the bytes run through their values in other orders, so that a byte's result that
// depends on the others shows as a difference between the rows.
constexpr int ProbedValues = 256;
constexpr std::array<std::uint32_t, 4> ProbeSteps{1, 37, 101, 167}, ProbeStarts{0, 11, 29, 53};

std::uint32_t Probed(int row, int value) {
    std::uint32_t pixel = 0;
    for (std::size_t byte = 0; byte < 4; ++byte) {
        const std::uint32_t shown =
            row == 0
                ? static_cast<std::uint32_t>(value)
                : (static_cast<std::uint32_t>(value) * ProbeSteps[byte] + ProbeStarts[byte]) & 0xff;
        pixel |= shown << (8 * byte);
    }
    return pixel;
}

struct ProbeRendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct ProbeTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

} // namespace

// The picture is held as the painter holds its scaled pictures, in a streaming texture of SDL's
// RGBA32, and copied whole and unscaled, as the painter copies a part of one.
std::optional<UniformBlend> UniformBlend::Measure(std::uint32_t picture, std::uint32_t tint,
                                                  int blendMode, std::uint32_t format) {
    const Surface probe(SDL_CreateRGBSurfaceWithFormat(0, ProbedValues, 2, 32, format));
    if (!probe || probe->format->BytesPerPixel != 4 || SDL_MUSTLOCK(probe.get()))
        return std::nullopt;
    const std::unique_ptr<SDL_Renderer, ProbeRendererDeleter> renderer(
        SDL_CreateSoftwareRenderer(probe.get()));
    const std::unique_ptr<SDL_Texture, ProbeTextureDeleter> texture(
        renderer ? SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                     SDL_TEXTUREACCESS_STREAMING, ProbedValues, 2)
                 : nullptr);
    if (!texture) return std::nullopt;
    const std::vector<std::uint32_t> pictures(ProbedValues * 2, picture);
    const auto rowOf = [&](int row) {
        return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(probe->pixels) +
                                                static_cast<std::ptrdiff_t>(row) * probe->pitch);
    };
    for (int row = 0; row < 2; ++row)
        for (int value = 0; value < ProbedValues; ++value) rowOf(row)[value] = Probed(row, value);
    const auto byteOf = [](std::uint32_t value, std::size_t byte) {
        return (value >> (8 * byte)) & 0xff;
    };
    if (SDL_UpdateTexture(texture.get(), nullptr, pictures.data(), ProbedValues * 4) != 0 ||
        SDL_SetTextureBlendMode(texture.get(), static_cast<SDL_BlendMode>(blendMode)) != 0 ||
        SDL_SetTextureColorMod(texture.get(), static_cast<Uint8>(byteOf(tint, 0)),
                               static_cast<Uint8>(byteOf(tint, 1)),
                               static_cast<Uint8>(byteOf(tint, 2))) != 0 ||
        SDL_SetTextureAlphaMod(texture.get(), static_cast<Uint8>(byteOf(tint, 3))) != 0 ||
        SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr) != 0 ||
        SDL_RenderFlush(renderer.get()) != 0)
        return std::nullopt;
    UniformBlend blend;
    for (int value = 0; value < ProbedValues; ++value) {
        for (std::size_t byte = 0; byte < 4; ++byte)
            blend._bytes[byte][static_cast<std::size_t>(value)] =
                rowOf(0)[value] & (0xffu << (8 * byte));
    }
    for (int value = 0; value < ProbedValues; ++value) {
        const std::uint32_t under = Probed(1, value);
        std::uint32_t expected = 0;
        for (std::size_t byte = 0; byte < 4; ++byte)
            expected |= blend._bytes[byte][byteOf(under, byte)];
        if (rowOf(1)[value] != expected) return std::nullopt;
    }
    blend.FindLines();
    return blend;
}

// A blend gives each byte `(d * (256 - a) + s * a) / 256`, or `s + d * (255 - a) / 255`,
// truncated. The first's slope is about its rise over the values; the second's is its rise. Each
// is taken only where it gives every value's result.
void UniformBlend::FindLines() {
    const auto result = [&](std::size_t byte, int value) {
        return static_cast<int>((_bytes[byte][static_cast<std::size_t>(value)] >> (8 * byte)) &
                                0xff);
    };
    const auto isBy255 = [&] {
        for (std::size_t byte = 0; byte < 4; ++byte) {
            const int rise = result(byte, 255) - result(byte, 0);
            if (rise < 0) return false;
            for (int value = 0; value < 256; ++value) {
                if (result(byte, value) != result(byte, 0) + value * rise / 255) return false;
            }
            _times[byte] = static_cast<std::uint16_t>(rise);
            _low[byte] = 0;
            _high[byte] = static_cast<std::uint16_t>(result(byte, 0));
        }
        return true;
    };
    const auto isBy256 = [&] {
        for (std::size_t byte = 0; byte < 4; ++byte) {
            const int rise = result(byte, 255) - result(byte, 0);
            if (rise < 0) return false;
            const int slope = (rise * 256 + 127) / 255;
            bool isFound = false;
            for (int times = std::max(slope - 2, 0); times <= std::min(slope + 2, 256) && !isFound;
                 ++times) {
                // Each value bounds the sum added before the division.
                int least = 0, most = 65535;
                for (int value = 0; value < 256 && least <= most; ++value) {
                    least = std::max(least, result(byte, value) * 256 - value * times);
                    most = std::min(most, result(byte, value) * 256 + 255 - value * times);
                }
                if (least > most) continue;
                _times[byte] = static_cast<std::uint16_t>(times);
                _low[byte] = static_cast<std::uint16_t>(least & 0xff);
                _high[byte] = static_cast<std::uint16_t>(least >> 8);
                isFound = true;
            }
            if (!isFound) return false;
        }
        return true;
    };
    _line = isBy255() ? Line::By255 : isBy256() ? Line::By256 : Line::None;
}

// Four pixels at a time where each byte's results lie on a line, in sixteen bits a byte: a
// product of a byte and at most 256, with less than 256 added, stays within them, and so does
// what dividing one of two bytes by 255 adds to it.
void UniformBlend::Apply(void* to, int pitch, int width, int height) const {
    auto* row = static_cast<unsigned char*>(to);
#if defined(__SSE2__)
    const auto lanes = [](const std::array<std::uint16_t, 4>& of) {
        const auto lane = [&](std::size_t byte) { return static_cast<short>(of[byte]); };
        return _mm_set_epi16(lane(3), lane(2), lane(1), lane(0), lane(3), lane(2), lane(1),
                             lane(0));
    };
    const __m128i times = lanes(_times), low = lanes(_low), high = lanes(_high),
                  zero = _mm_setzero_si128();
    const auto blended = [&](__m128i bytes) {
        const __m128i product = _mm_mullo_epi16(bytes, times);
        return _mm_add_epi16(_line == Line::By255 ? DividedBy255(product)
                                                  : _mm_srli_epi16(_mm_add_epi16(product, low), 8),
                             high);
    };
#endif
    const RowsFetched fetched{nullptr, row, 0, pitch, width, height};
    for (int y = 0; y < height; ++y, row += pitch) {
        fetched.Before(y);
        auto* pixel = reinterpret_cast<std::uint32_t*>(row);
        int x = 0;
#if defined(__SSE2__)
        for (; _line != Line::None && x + 4 <= width; x += 4) {
            const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + x),
                             _mm_packus_epi16(blended(_mm_unpacklo_epi8(under, zero)),
                                              blended(_mm_unpackhi_epi8(under, zero))));
        }
#endif
        for (; x < width; ++x) {
            const std::uint32_t under = pixel[x];
            pixel[x] = _bytes[0][under & 0xff] | _bytes[1][(under >> 8) & 0xff] |
                       _bytes[2][(under >> 16) & 0xff] | _bytes[3][under >> 24];
        }
    }
}

namespace {

// x / 255, truncated, for any product of two bytes.
inline std::uint32_t DividedBy255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Of a probe of the renderer's tinted copy: every alpha in each row, with colours and pixels
// beneath that run through their values in other orders.
constexpr int TintProbeWidth = 256, TintProbeHeight = 8;

std::uint32_t TintProbePicture(int x, int y) {
    const auto byte = [&](int step, int start) {
        return static_cast<std::uint32_t>((x * step + y * 89 + start) & 0xff);
    };
    return byte(37, 5) | byte(101, 17) << 8 | byte(167, 71) << 16 |
           static_cast<std::uint32_t>((x + y * 131) & 0xff) << 24;
}

std::uint32_t TintProbeUnder(int x, int y) {
    const auto byte = [&](int step, int start) {
        return static_cast<std::uint32_t>((x * step + y * 53 + start) & 0xff);
    };
    return byte(211, 3) | byte(59, 41) << 8 | byte(13, 97) << 16 | byte(149, 7) << 24;
}

} // namespace

std::optional<TintedBlit> TintedBlit::Measure(std::uint32_t tint, int blendMode,
                                              std::uint32_t format) {
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888 &&
        format != SDL_PIXELFORMAT_BGR888 && format != SDL_PIXELFORMAT_ABGR8888)
        return std::nullopt;
    if (blendMode != SDL_BLENDMODE_NONE && blendMode != SDL_BLENDMODE_BLEND &&
        blendMode != SDL_BLENDMODE_ADD)
        return std::nullopt;
    TintedBlit blit;
    // Blending and adding prepare the same pixels.
    blit._identity = std::uint64_t{tint} | std::uint64_t{format} << 32 |
                     std::uint64_t{blendMode == SDL_BLENDMODE_NONE} << 63;
    blit._mode = blendMode;
    blit._hasAlpha = SDL_ISPIXELFORMAT_ALPHA(format);
    blit._isRedHigh = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    // The renderer multiplies the colours only when the tint's are not all full, and so the alpha.
    const bool isColoured = (tint & 0xffffff) != 0xffffff, isFaded = tint >> 24 != 0xff;
    for (std::size_t channel = 0; channel < 4; ++channel) {
        const std::uint32_t by = (tint >> (8 * channel)) & 0xff;
        const bool isTinted = channel < 3 ? isColoured : isFaded;
        for (std::uint32_t value = 0; value < 256; ++value)
            blit._tinted[channel][value] =
                static_cast<std::uint8_t>(isTinted ? DividedBy255(value * by) : value);
    }

    const Surface probe(
        SDL_CreateRGBSurfaceWithFormat(0, TintProbeWidth, TintProbeHeight, 32, format));
    if (!probe || probe->format->BytesPerPixel != 4 || SDL_MUSTLOCK(probe.get()))
        return std::nullopt;
    const std::unique_ptr<SDL_Renderer, ProbeRendererDeleter> renderer(
        SDL_CreateSoftwareRenderer(probe.get()));
    const std::unique_ptr<SDL_Texture, ProbeTextureDeleter> texture(
        renderer ? SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                     SDL_TEXTUREACCESS_STREAMING, TintProbeWidth, TintProbeHeight)
                 : nullptr);
    if (!texture) return std::nullopt;
    std::vector<std::uint32_t> picture(TintProbeWidth * TintProbeHeight),
        expected(TintProbeWidth * TintProbeHeight);
    for (int y = 0; y < TintProbeHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(probe->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * probe->pitch);
        for (int x = 0; x < TintProbeWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * TintProbeWidth + x);
            picture[at] = TintProbePicture(x, y);
            row[x] = expected[at] = TintProbeUnder(x, y);
        }
    }
    const auto byteOf = [&](int byte) { return static_cast<Uint8>((tint >> (8 * byte)) & 0xff); };
    if (SDL_UpdateTexture(texture.get(), nullptr, picture.data(), TintProbeWidth * 4) != 0 ||
        SDL_SetTextureBlendMode(texture.get(), static_cast<SDL_BlendMode>(blendMode)) != 0 ||
        SDL_SetTextureColorMod(texture.get(), byteOf(0), byteOf(1), byteOf(2)) != 0 ||
        SDL_SetTextureAlphaMod(texture.get(), byteOf(3)) != 0 ||
        SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr) != 0 ||
        SDL_RenderFlush(renderer.get()) != 0)
        return std::nullopt;
    blit.Apply(picture.data(), TintProbeWidth * 4, expected.data(), TintProbeWidth * 4,
               TintProbeWidth, TintProbeHeight);
    for (int y = 0; y < TintProbeHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const unsigned char*>(probe->pixels) +
            static_cast<std::ptrdiff_t>(y) * probe->pitch);
        if (!std::equal(row, row + TintProbeWidth,
                        expected.begin() + static_cast<std::ptrdiff_t>(y * TintProbeWidth)))
            return std::nullopt;
    }
    return blit;
}

namespace {

#if defined(__SSE2__)
// Two pixels in 16 bits a channel, the alpha in the fourth lane of each: the colours multiplied by
// the alpha, which multiplying by a full alpha leaves as they are.
__m128i Premultiplied(__m128i pixels) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xff), 0xff);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i by = Chosen(alphaLanes, _mm_set1_epi16(255), alpha);
    return DividedBy255(_mm_mullo_epi16(pixels, by));
}

// Of two pixels so premultiplied over two beneath, `s + (255 - a) * d / 255` in each lane.
__m128i BlendedOver(__m128i over, __m128i under) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(over, 0xff), 0xff);
    return _mm_add_epi16(
        over, DividedBy255(_mm_mullo_epi16(under, _mm_sub_epi16(_mm_set1_epi16(255), alpha))));
}
#endif

} // namespace

void TintedBlit::Apply(const void* from, int fromPitch, void* to, int toPitch, int width,
                       int height) const {
    const auto* fromRow = static_cast<const unsigned char*>(from);
    auto* toRow = static_cast<unsigned char*>(to);
    const int redShift = _isRedHigh ? 16 : 0, blueShift = _isRedHigh ? 0 : 16;
    const bool blends = _mode == SDL_BLENDMODE_BLEND, adds = _mode == SDL_BLENDMODE_ADD;
#if defined(__SSE2__)
    // The tint in the lanes where the channels lie once the picture's are in the output's order.
    const auto by = [&](std::size_t channel) { return static_cast<short>(_tinted[channel][255]); };
    const short red = by(0), green = by(1), blue = by(2), alpha = by(3);
    const __m128i tint = _isRedHigh
                             ? _mm_set_epi16(alpha, red, green, blue, alpha, red, green, blue)
                             : _mm_set_epi16(alpha, blue, green, red, alpha, blue, green, red);
    const __m128i zero = _mm_setzero_si128(),
                  fourth = _mm_set1_epi32(static_cast<int>(FourthByteBits));
    const __m128i shown = _hasAlpha ? _mm_set1_epi32(-1) : _mm_set1_epi32(0xffffff);
#endif
    const RowsFetched fetched{fromRow, toRow, fromPitch, toPitch, width, height};
    for (int y = 0; y < height; ++y, fromRow += fromPitch, toRow += toPitch) {
        fetched.Before(y);
        const auto* source = reinterpret_cast<const std::uint32_t*>(fromRow);
        auto* target = reinterpret_cast<std::uint32_t*>(toRow);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
            if (_isRedHigh) over = RedBlueSwapped(over);
            const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + x));
            // Four clear pixels blended or added leave the colours beneath.
            if (_mode != SDL_BLENDMODE_NONE &&
                _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(over, fourth), zero)) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x),
                                 _mm_and_si128(under, shown));
                continue;
            }
            __m128i low = DividedBy255(_mm_mullo_epi16(_mm_unpacklo_epi8(over, zero), tint));
            __m128i high = DividedBy255(_mm_mullo_epi16(_mm_unpackhi_epi8(over, zero), tint));
            __m128i drawn;
            if (blends || adds) {
                low = Premultiplied(low);
                high = Premultiplied(high);
            }
            if (blends) {
                drawn = _mm_packus_epi16(BlendedOver(low, _mm_unpacklo_epi8(under, zero)),
                                         BlendedOver(high, _mm_unpackhi_epi8(under, zero)));
            } else if (adds) {
                drawn = Chosen(fourth, under, _mm_adds_epu8(_mm_packus_epi16(low, high), under));
            } else {
                drawn = _mm_packus_epi16(low, high);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm_and_si128(drawn, shown));
        }
#endif
        for (; x < width; ++x) {
            const std::uint32_t over = source[x], under = target[x];
            std::uint32_t r = _tinted[0][over & 0xff], g = _tinted[1][(over >> 8) & 0xff],
                          b = _tinted[2][(over >> 16) & 0xff];
            const std::uint32_t a = _tinted[3][over >> 24];
            std::uint32_t alpha = a;
            if (blends || adds) {
                if (a < 255) {
                    r = DividedBy255(r * a);
                    g = DividedBy255(g * a);
                    b = DividedBy255(b * a);
                }
                const std::uint32_t dr = (under >> redShift) & 0xff, dg = (under >> 8) & 0xff,
                                    db = (under >> blueShift) & 0xff, da = under >> 24;
                if (blends) {
                    const std::uint32_t through = 255 - a;
                    r += DividedBy255(through * dr);
                    g += DividedBy255(through * dg);
                    b += DividedBy255(through * db);
                    alpha = a + DividedBy255(through * da);
                } else {
                    r = std::min<std::uint32_t>(r + dr, 255);
                    g = std::min<std::uint32_t>(g + dg, 255);
                    b = std::min<std::uint32_t>(b + db, 255);
                    alpha = da;
                }
            }
            target[x] = r << redShift | g << 8 | b << blueShift | (_hasAlpha ? alpha << 24 : 0);
        }
    }
}

// Each pixel as `Apply` works it out before it reads the pixel beneath.
void TintedBlit::Prepare(const void* from, int fromPitch, std::uint32_t* to, int width,
                         int height) const {
    const auto* fromRow = static_cast<const unsigned char*>(from);
    const int redShift = _isRedHigh ? 16 : 0, blueShift = _isRedHigh ? 0 : 16;
    const bool multiplies = _mode == SDL_BLENDMODE_BLEND || _mode == SDL_BLENDMODE_ADD;
    for (int y = 0; y < height; ++y, fromRow += fromPitch, to += width) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(fromRow);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t over = source[x];
            std::uint32_t r = _tinted[0][over & 0xff], g = _tinted[1][(over >> 8) & 0xff],
                          b = _tinted[2][(over >> 16) & 0xff];
            const std::uint32_t a = _tinted[3][over >> 24];
            if (multiplies && a < 255) {
                r = DividedBy255(r * a);
                g = DividedBy255(g * a);
                b = DividedBy255(b * a);
            }
            to[x] = r << redShift | g << 8 | b << blueShift | a << 24;
        }
    }
}

// What `Apply` does once it has the picture's pixel: with the channels already in the output's
// order, blending treats all four bytes alike.
void TintedBlit::ApplyPrepared(const std::uint32_t* from, int fromPitch, void* to, int toPitch,
                               int width, int height) const {
    const auto* fromRow = reinterpret_cast<const unsigned char*>(from);
    auto* toRow = static_cast<unsigned char*>(to);
    const bool blends = _mode == SDL_BLENDMODE_BLEND, adds = _mode == SDL_BLENDMODE_ADD;
    const std::uint32_t shownBits = _hasAlpha ? 0xffffffff : 0xffffff;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(),
                  fourth = _mm_set1_epi32(static_cast<int>(FourthByteBits));
    const __m128i shown = _mm_set1_epi32(static_cast<int>(shownBits));
#endif
    const RowsFetched fetched{fromRow, toRow, fromPitch, toPitch, width, height};
    for (int y = 0; y < height; ++y, fromRow += fromPitch, toRow += toPitch) {
        fetched.Before(y);
        const auto* source = reinterpret_cast<const std::uint32_t*>(fromRow);
        auto* target = reinterpret_cast<std::uint32_t*>(toRow);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i over = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
            const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + x));
            __m128i drawn = over;
            if (blends || adds) {
                // Four clear pixels leave the colours beneath, and four opaque ones blended hide
                // them.
                const __m128i alpha = _mm_and_si128(over, fourth);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x),
                                     _mm_and_si128(under, shown));
                    continue;
                }
                if (blends && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, fourth)) == 0xffff) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x),
                                     _mm_and_si128(over, shown));
                    continue;
                }
                if (blends) {
                    drawn = _mm_packus_epi16(
                        BlendedOver(_mm_unpacklo_epi8(over, zero), _mm_unpacklo_epi8(under, zero)),
                        BlendedOver(_mm_unpackhi_epi8(over, zero), _mm_unpackhi_epi8(under, zero)));
                } else {
                    drawn = Chosen(fourth, under, _mm_adds_epu8(over, under));
                }
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), _mm_and_si128(drawn, shown));
        }
#endif
        for (; x < width; ++x) {
            const std::uint32_t over = source[x], under = target[x];
            std::uint32_t drawn = over;
            if (blends) {
                const std::uint32_t through = 255 - (over >> 24);
                drawn = 0;
                for (const int shift : {0, 8, 16, 24})
                    drawn |= (((over >> shift) & 0xff) +
                              DividedBy255(through * ((under >> shift) & 0xff)))
                             << shift;
            } else if (adds) {
                drawn = under & FourthByteBits;
                for (const int shift : {0, 8, 16})
                    drawn |= std::min<std::uint32_t>(
                                 ((over >> shift) & 0xff) + ((under >> shift) & 0xff), 255)
                             << shift;
            }
            target[x] = drawn & shownBits;
        }
    }
}

} // namespace Host
