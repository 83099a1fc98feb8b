/*
 * Copies pictures into lists of 32-bit pixels without gaps between rows, so that they can be
 * compared element by element.
 */
#include "support/painted_pixels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Testing {

std::vector<Uint32> PaintedApart(SDL_Renderer* renderer, Engine::Vec2Int size, Uint32 format,
                                 const std::function<void()>& paint) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
    SDL_Texture* apart =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    // The test is marked failed but runs on, with a list of the full size, all zeros.
    if (!apart) {
        ADD_FAILURE() << SDL_GetError();
        return pixels;
    }
    SDL_SetRenderTarget(renderer, apart);
    paint();
    // Read while the texture is still the target. A row is four bytes a pixel, so the format must
    // be one of 32 bits.
    SDL_RenderReadPixels(renderer, nullptr, format, pixels.data(), size.x * 4);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(apart);
    return pixels;
}

std::vector<Uint32> PixelsOf(const SDL_Surface& surface) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(surface.w) *
                               static_cast<std::size_t>(surface.h));
    // Row by row, as rows may be padded: with a width of 3 and a pitch of 16, each copy takes 12
    // bytes and skips 4.
    for (int y = 0; y < surface.h; ++y) {
        std::memcpy(pixels.data() + static_cast<std::ptrdiff_t>(y) * surface.w,
                    static_cast<const char*>(surface.pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface.pitch,
                    static_cast<std::size_t>(surface.w) * 4);
    }
    return pixels;
}

} // namespace Testing
