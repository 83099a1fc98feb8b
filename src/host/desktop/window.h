// The game's resizable window, and its renderer.
#pragma once

#include "engine/base/math.h"
#include "engine/platform/device.h"

#include <memory>

struct SDL_Renderer;
struct SDL_Window;

namespace Host {

using namespace Engine;

class Window {
public:
    // Without a size it is as tall a portrait as fits. Throws when there is no display.
    explicit Window(std::optional<Vec2Int> size);

    SDL_Renderer* Renderer() const { return _renderer.get(); }
    // On a dense display there are more pixels than the points in which the mouse moves.
    Vec2Int PixelSize() const;
    Vec2 PixelsPerPoint() const;
    float Dpi() const;
    // Swaps the sides when the window's longer side lies the other way.
    void SetOrientation(ScreenOrientation orientation);

private:
    struct Video {
        Video();
        ~Video();
    };

    Video _video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer;
};

} // namespace Host
