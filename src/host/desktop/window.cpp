#include "host/desktop/window.h"

#include "engine/base/text.h"

#include <SDL.h>

namespace Host {

namespace {

constexpr int ShortestSide = 100;
constexpr int UsualHeight = 960;

Vec2Int PortraitThatFits() {
    SDL_Rect room{.h = UsualHeight};
    SDL_GetDisplayUsableBounds(0, &room);
    const int height = std::min(UsualHeight, room.h * 9 / 10);
    return {height * 9 / 16, height};
}

// SDL falls back on a driver that shows nothing, which only someone who asked for it wants.
bool ShowsNothing() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
}

SDL_Window* CreateSdlWindow(Vec2Int size) {
    SDL_Window* window =
        SDL_CreateWindow("Harthold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) throw Error(Format("Cannot open the window: {0}", SDL_GetError()));
    SDL_SetWindowMinimumSize(window, ShortestSide, ShortestSide);
    return window;
}

} // namespace

Window::Video::Video() {
    // Touches and the mouse each arrive once, as themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && !ShowsNothing()) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Error("There is no display to open the window on; harthold-drive plays without one");
}

Window::Video::~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

Window::Window(std::optional<Vec2Int> size)
    : _window(CreateSdlWindow(size.value_or(PortraitThatFits())), SDL_DestroyWindow),
      _renderer(SDL_CreateRenderer(_window.get(), -1, 0), SDL_DestroyRenderer) {
    if (!_renderer) throw Error(Format("Cannot draw in the window: {0}", SDL_GetError()));
}

Vec2Int Window::PixelSize() const {
    Vec2Int size;
    SDL_GetRendererOutputSize(Renderer(), &size.x, &size.y);
    return size;
}

Vec2 Window::PixelsPerPoint() const {
    Vec2Int points;
    SDL_GetWindowSize(_window.get(), &points.x, &points.y);
    const Vec2Int pixels = PixelSize();
    return {static_cast<float>(pixels.x) / static_cast<float>(points.x),
            static_cast<float>(pixels.y) / static_cast<float>(points.y)};
}

float Window::Dpi() const {
    float dpi = 0;
    SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window.get()), &dpi, nullptr, nullptr);
    return dpi;
}

void Window::SetOrientation(ScreenOrientation orientation) {
    Vec2Int points;
    SDL_GetWindowSize(_window.get(), &points.x, &points.y);
    const bool isPortrait = points.y >= points.x;
    if (isPortrait == (orientation == ScreenOrientation::Portrait)) return;
    SDL_SetWindowSize(_window.get(), points.y, points.x);
}

} // namespace Host
