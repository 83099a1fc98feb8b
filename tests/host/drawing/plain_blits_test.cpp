#include "host/drawing/plain_blits.h"
#include "host/drawing/sdl_surface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace Testing {
namespace {

using Host::PlainBlit;

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// A piece of a picture copied onto an output: its size, and where it lies in each.
struct BlitCase {
    int Width, Height, FromX, FromY, ToX, ToY;
};

// Each alpha, clear and opaque ones often, and colours and fourth bytes of noise.
std::vector<Uint32> Noise(std::size_t count, std::mt19937& random) {
    std::vector<Uint32> pixels(count);
    for (std::size_t i = 0; i < count; ++i) {
        Uint32 pixel = static_cast<Uint32>(random());
        switch (random() % 4) {
        case 0: pixel &= 0xffffff; break;
        case 1: pixel |= 0xff000000; break;
        default: break;
        }
        pixels[i] = pixel;
    }
    return pixels;
}

// Every pixel of the output, all 32 bits, is what the software renderer gives when it copies the
// texture unscaled and untinted, at odd sizes and offsets that leave tails of each length.
TEST(PlainBlitsTest, GiveWhatTheRendererGivesPixelForPixel) {
    constexpr int Side = 41;
    constexpr std::array cases{BlitCase{1, 1, 0, 0, 0, 0},   BlitCase{3, 2, 5, 1, 7, 3},
                               BlitCase{4, 4, 1, 0, 2, 9},   BlitCase{5, 3, 2, 7, 0, 0},
                               BlitCase{17, 9, 3, 4, 11, 6}, BlitCase{40, 39, 1, 2, 0, 1},
                               BlitCase{41, 41, 0, 0, 0, 0}, BlitCase{30, 20, 0, 11, 9, 21}};
    std::mt19937 random(7);
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        ASSERT_TRUE(Host::CanBlitPlainly(SDL_PIXELFORMAT_RGBA32, format));
        for (const PlainBlit blit : {PlainBlit::Copy, PlainBlit::Blend}) {
            for (const BlitCase& piece : cases) {
                SCOPED_TRACE(testing::Message()
                             << SDL_GetPixelFormatName(format) << " blit " << static_cast<int>(blit)
                             << " " << piece.Width << "x" << piece.Height << " from " << piece.FromX
                             << "," << piece.FromY << " to " << piece.ToX << "," << piece.ToY);
                const std::vector<Uint32> texels = Noise(Side * Side, random);
                const std::vector<Uint32> under = Noise(Side * Side, random);

                const Host::Surface output(
                    SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, format));
                ASSERT_TRUE(output);
                std::memcpy(output->pixels, under.data(), under.size() * 4);
                const std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
                    SDL_CreateSoftwareRenderer(output.get()));
                SDL_Texture* texture = SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                                         SDL_TEXTUREACCESS_STATIC, Side, Side);
                ASSERT_TRUE(texture);
                SDL_UpdateTexture(texture, nullptr, texels.data(), Side * 4);
                SDL_SetTextureBlendMode(texture, blit == PlainBlit::Copy ? SDL_BLENDMODE_NONE
                                                                         : SDL_BLENDMODE_BLEND);
                const SDL_Rect from{piece.FromX, piece.FromY, piece.Width, piece.Height};
                const SDL_Rect to{piece.ToX, piece.ToY, piece.Width, piece.Height};
                SDL_RenderCopy(renderer.get(), texture, &from, &to);
                SDL_RenderFlush(renderer.get());

                std::vector<Uint32> ours = under;
                Host::BlitPlainly(blit, format, texels.data() + piece.FromY * Side + piece.FromX,
                                  Side * 4, ours.data() + piece.ToY * Side + piece.ToX, Side * 4,
                                  piece.Width, piece.Height);
                const auto* theirs = static_cast<const Uint32*>(output->pixels);
                int differing = 0;
                for (int i = 0; i < Side * Side; ++i) {
                    if (ours[static_cast<std::size_t>(i)] == theirs[i]) continue;
                    if (++differing <= 3)
                        ADD_FAILURE()
                            << "at " << i % Side << "," << i / Side << ": " << std::hex
                            << ours[static_cast<std::size_t>(i)] << " instead of " << theirs[i];
                }
                EXPECT_EQ(differing, 0);
                SDL_DestroyTexture(texture);
            }
        }
    }
}

// A picture of noise, tinted, faded or both, copied onto noise with each blend mode and onto each
// output format, at an odd width: the painter's copy is the renderer's, all 32 bits of each pixel.
// So is the copy of a part of the picture tinted once beforehand. Untinted, the renderer blends
// otherwise, and the probe has to find that out.
TEST(PlainBlitsTest, ATintedCopyIsTheRenderersOwn) {
    constexpr int Side = 39;
    // Bytes of red, green, blue and alpha, the first one lowest.
    constexpr std::array tints{0x990f1a2bu, 0xff80c0ffu, 0x40ffffffu, 0x00ffffffu, 0xfffffffeu};
    std::mt19937 random(13);
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                                SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_ABGR8888}) {
        for (const SDL_BlendMode mode :
             {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE, SDL_BLENDMODE_ADD}) {
            for (const Uint32 tint : tints) {
                SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " mode "
                                                << mode << std::hex << " tint " << tint);
                const std::optional<Host::TintedBlit> blit =
                    Host::TintedBlit::Measure(tint, mode, format);
                ASSERT_TRUE(blit);
                const std::vector<Uint32> texels = Noise(Side * Side, random);
                const std::vector<Uint32> under = Noise(Side * Side, random);
                const Host::Surface output(
                    SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, format));
                ASSERT_TRUE(output);
                std::memcpy(output->pixels, under.data(), under.size() * 4);
                const std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
                    SDL_CreateSoftwareRenderer(output.get()));
                SDL_Texture* texture = SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                                         SDL_TEXTUREACCESS_STREAMING, Side, Side);
                ASSERT_TRUE(texture);
                SDL_UpdateTexture(texture, nullptr, texels.data(), Side * 4);
                SDL_SetTextureBlendMode(texture, mode);
                SDL_SetTextureColorMod(texture, tint & 0xff, (tint >> 8) & 0xff,
                                       (tint >> 16) & 0xff);
                SDL_SetTextureAlphaMod(texture, tint >> 24);
                const SDL_Rect from{2, 1, 31, 27}, to{5, 9, 31, 27};
                SDL_RenderCopy(renderer.get(), texture, &from, &to);
                SDL_RenderFlush(renderer.get());

                std::vector<Uint32> ours = under;
                blit->Apply(texels.data() + from.y * Side + from.x, Side * 4,
                            ours.data() + to.y * Side + to.x, Side * 4, to.w, to.h);
                // And from the picture tinted once, as it is kept, of which a part is copied.
                std::vector<std::uint32_t> prepared(Side * Side);
                blit->Prepare(texels.data(), Side * 4, prepared.data(), Side, Side);
                std::vector<Uint32> fromPrepared = under;
                blit->ApplyPrepared(prepared.data() + from.y * Side + from.x, Side * 4,
                                    fromPrepared.data() + to.y * Side + to.x, Side * 4, to.w, to.h);
                const auto* theirs = static_cast<const Uint32*>(output->pixels);
                for (const std::vector<Uint32>* made : {&ours, &fromPrepared}) {
                    int differing = 0;
                    for (int i = 0; i < Side * Side; ++i) {
                        const Uint32 pixel = (*made)[static_cast<std::size_t>(i)];
                        if (pixel == theirs[i]) continue;
                        if (++differing <= 3)
                            ADD_FAILURE() << (made == &ours ? "" : "prepared, ") << "at "
                                          << i % Side << "," << i / Side << ": " << std::hex
                                          << pixel << " instead of " << theirs[i];
                    }
                    EXPECT_EQ(differing, 0);
                }
                SDL_DestroyTexture(texture);
            }
        }
    }
    EXPECT_FALSE(Host::TintedBlit::Measure(0xffffffff, SDL_BLENDMODE_BLEND, SDL_PIXELFORMAT_RGB888))
        << "untinted, the renderer rounds otherwise";
}

// A picture all of one pixel, tinted and copied onto noise with each blend mode, onto the window's
// formats, the screenshot's and one with its colours the other way round: the bytes made are the
// renderer's, all 32 bits of each pixel, also where the tint leaves the picture untouched, clear
// or opaque, and where the renderer blends a see-through picture untinted, dividing by 256 rather
// than 255.
TEST(PlainBlitsTest, AUniformPictureBlendsAsTheRendererBlendsIt) {
    constexpr int Side = 37;
    struct Copy {
        Uint32 Picture, Tint;
        SDL_BlendMode Mode;
    };
    // Bytes of red, green, blue and alpha, the first one lowest.
    constexpr std::array copies{Copy{0xffffffff, 0x990f1a2b, SDL_BLENDMODE_BLEND},
                                Copy{0xffffffff, 0x550f1a2b, SDL_BLENDMODE_BLEND},
                                Copy{0xffffffff, 0xffffffff, SDL_BLENDMODE_BLEND},
                                Copy{0x80402010, 0xc0ff80ff, SDL_BLENDMODE_BLEND},
                                Copy{0xb1126fad, 0xffffffff, SDL_BLENDMODE_BLEND},
                                Copy{0xff3060c0, 0x00ffffff, SDL_BLENDMODE_BLEND},
                                Copy{0xffffffff, 0x7f2cff90, SDL_BLENDMODE_ADD},
                                Copy{0xffffffff, 0xff2c3fac, SDL_BLENDMODE_NONE}};
    std::mt19937 random(11);
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                                SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_ABGR8888}) {
        for (const Copy& copy : copies) {
            SCOPED_TRACE(testing::Message()
                         << SDL_GetPixelFormatName(format) << std::hex << " picture "
                         << copy.Picture << " tint " << copy.Tint << " mode " << copy.Mode);
            const std::optional<Host::UniformBlend> blend =
                Host::UniformBlend::Measure(copy.Picture, copy.Tint, copy.Mode, format);
            ASSERT_TRUE(blend);
            const std::vector<Uint32> under = Noise(Side * Side, random);
            const Host::Surface output(SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, format));
            ASSERT_TRUE(output);
            std::memcpy(output->pixels, under.data(), under.size() * 4);
            const std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(
                SDL_CreateSoftwareRenderer(output.get()));
            SDL_Texture* texture = SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                                     SDL_TEXTUREACCESS_STREAMING, Side, Side);
            ASSERT_TRUE(texture);
            const std::vector<Uint32> picture(Side * Side, copy.Picture);
            SDL_UpdateTexture(texture, nullptr, picture.data(), Side * 4);
            SDL_SetTextureBlendMode(texture, copy.Mode);
            SDL_SetTextureColorMod(texture, copy.Tint & 0xff, (copy.Tint >> 8) & 0xff,
                                   (copy.Tint >> 16) & 0xff);
            SDL_SetTextureAlphaMod(texture, copy.Tint >> 24);
            // A part of it, as the painter copies the part of a shade that an area shows.
            const SDL_Rect part{3, 5, 29, 23};
            SDL_RenderCopy(renderer.get(), texture, &part, &part);
            SDL_RenderFlush(renderer.get());

            std::vector<Uint32> ours = under;
            blend->Apply(ours.data() + part.y * Side + part.x, Side * 4, part.w, part.h);
            const auto* theirs = static_cast<const Uint32*>(output->pixels);
            int differing = 0;
            for (int i = 0; i < Side * Side; ++i) {
                if (ours[static_cast<std::size_t>(i)] == theirs[i]) continue;
                if (++differing <= 3)
                    ADD_FAILURE() << "at " << i % Side << "," << i / Side << ": " << std::hex
                                  << ours[static_cast<std::size_t>(i)] << " instead of "
                                  << theirs[i];
            }
            EXPECT_EQ(differing, 0);
            SDL_DestroyTexture(texture);
        }
    }
}

} // namespace
} // namespace Testing
