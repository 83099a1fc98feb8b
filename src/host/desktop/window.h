// The game's resizable window, and its renderer: the graphics card's, or SDL's software renderer
// where the only OpenGL draws in software too, since that is the cheapest there.
#pragma once

#include "engine/base/math.h"
#include "engine/drawing/draw_damage.h"
#include "engine/platform/device.h"

#include <functional>
#include <memory>
#include <span>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace Host {

using namespace Engine;

// The renderer that a window asks for: "software", the name of one of SDL's render drivers, or
// empty for SDL's own choice, which is the graphics card's. `choice` is the player's, as for
// `Window`; `sdlsChoice` is SDL_RENDER_DRIVER's, or null; `glRasteriser` names what draws for
// OpenGL, and is empty without OpenGL.
std::string ChooseRenderer(const std::string& choice, const char* sdlsChoice,
                           const std::function<std::string()>& glRasteriser);

class Window {
public:
    // Without a size it is as tall a portrait as fits. `renderer` is "software", the name of one of
    // SDL's render drivers, or empty to choose. Throws when there is no display, and for a renderer
    // that does not exist.
    explicit Window(std::optional<Vec2Int> size, const std::string& renderer = {});

    SDL_Renderer* Renderer() const { return _renderer.get(); }
    // A software renderer's picture stays in memory between frames.
    bool KeepsPixels() const { return _keepsPixels; }
    // Shows what was painted in these areas; a graphics card shows the whole picture anew.
    void Present(std::span<const PixelRect> areas);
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
    bool _keepsPixels;
};

} // namespace Host
