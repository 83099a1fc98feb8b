#include "host/drawing/plain_blits.h"
#include "host/drawing/sdl_surface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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

} // namespace
} // namespace Testing
