/*
 * Opens the SDL window and picks the renderer that draws in it. Video comes up first, then the
 * window, then the renderer, which may first probe OpenGL through a hidden window to learn whether
 * a graphics card or software does the drawing. Whether the renderer turned out to be software
 * then decides how each frame is presented. Failures on this way are thrown as errors, so a
 * constructed window has a renderer.
 */
#include "host/desktop/window.h"

#include "engine/base/text.h"

#include <SDL.h>

namespace Host {

namespace {

constexpr int ShortestSide = 100;
constexpr int UsualHeight = 960;

// Nine tenths of the usable height at most, in the proportion 9 to 16: a room 1080 high gives 540
// by 960, and one 768 high gives 388 by 691.
Vec2Int PortraitThatFits() {
    // The height set here stands if SDL cannot tell the display's bounds, which gives 486 by 864.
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

// Looks for the kinds anywhere in the name, in lower case, because drivers add versions and
// processor details around them.
bool IsSoftwareRasteriser(std::string name) {
    name = ToLower(name);
    const List<std::string_view> kinds = {"llvmpipe", "softpipe",    "swrast",      "software",
                                          "lavapipe", "swiftshader", "basic render"};
    return kinds.Any([&](std::string_view kind) { return name.find(kind) != std::string::npos; });
}

// Asks a hidden window's OpenGL who draws; empty without OpenGL.
std::string GlRasteriser() {
    constexpr unsigned GlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* said = getString ? getString(GlRenderer) : nullptr;
        // Copied before the context is deleted, since the string belongs to OpenGL.
        if (said) name = reinterpret_cast<const char*>(said);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

int DriverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    throw ArgumentError(Format("There is no renderer {0}", name));
}

// The software renderer presents through shared memory: through a texture, SDL would draw the
// whole window again in OpenGL for each frame.
SDL_Renderer* CreateRenderer(SDL_Window* window, const std::string& choice) {
    const std::string name =
        ChooseRenderer(choice, SDL_GetHint(SDL_HINT_RENDER_DRIVER), GlRasteriser);
    if (name == "software") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // An index of -1 lets SDL choose, and SDL then follows its own driver hint if there is one.
    const int index = name.empty() ? -1 : DriverIndex(name);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_PRESENTVSYNC);
    // A renderer asked for by name is not replaced: its failure goes back as null, and the
    // window's constructor throws. Only an automatic choice falls back on software.
    if (renderer || index >= 0) return renderer;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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

// Without a graphics card, the only OpenGL is a rasteriser in software, which costs more than SDL's
// own, or there is none at all. An SDL_RENDER_DRIVER in the environment chooses as it does for
// every SDL program, and then the probe is not asked.
std::string ChooseRenderer(const std::string& choice, const char* sdlsChoice,
                           const std::function<std::string()>& glRasteriser) {
    if (!choice.empty()) return choice;
    // For a driver other than software the answer is empty, not its name: SDL reads the same hint
    // itself when it chooses.
    if (sdlsChoice) return std::string_view(sdlsChoice) == "software" ? "software" : "";
    const std::string rasteriser = glRasteriser();
    return rasteriser.empty() || IsSoftwareRasteriser(rasteriser) ? "software" : "";
}

Window::Video::Video() {
    // Touches and the mouse each arrive once, as themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The hints above are set before video starts, so that they hold from the first event.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && !ShowsNothing()) return;
    // The destructor does not run for a constructor that throws, so video is shut down here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Error("There is no display to open the window on; harthold-drive plays without one");
}

Window::Video::~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

// `_video` is declared before the other members and so starts first, which the display query and
// the window need. Destruction runs the other way: renderer, window, video.
Window::Window(std::optional<Vec2Int> size, const std::string& renderer)
    : _window(CreateSdlWindow(size.value_or(PortraitThatFits())), SDL_DestroyWindow),
      _renderer(CreateRenderer(_window.get(), renderer), SDL_DestroyRenderer) {
    if (!_renderer) throw Error(Format("Cannot draw in the window: {0}", SDL_GetError()));
    // Asked of the renderer itself, as SDL may have ended up with software without being told to.
    _keepsPixels = IsSoftware(_renderer.get());
}

void Window::Present(std::span<const PixelRect> areas) {
    if (!_keepsPixels) return SDL_RenderPresent(Renderer());
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const PixelRect& area : areas) rects.push_back({area.x, area.y, area.Width, area.Height});
    // SDL queues drawing commands; they must reach the window's surface before its areas are
    // shown.
    SDL_RenderFlush(Renderer());
    SDL_UpdateWindowSurfaceRects(_window.get(), rects.data(), static_cast<int>(rects.size()));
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
    // An output 1080 pixels wide in a window of 540 points gives 2.
    return {static_cast<float>(pixels.x) / static_cast<float>(points.x),
            static_cast<float>(pixels.y) / static_cast<float>(points.y)};
}

float Window::Dpi() const {
    // Stays 0 when SDL does not know the display's density.
    float dpi = 0;
    SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window.get()), &dpi, nullptr, nullptr);
    return dpi;
}

void Window::SetOrientation(ScreenOrientation orientation) {
    Vec2Int points;
    SDL_GetWindowSize(_window.get(), &points.x, &points.y);
    // A square window counts as portrait.
    const bool isPortrait = points.y >= points.x;
    if (isPortrait == (orientation == ScreenOrientation::Portrait)) return;
    SDL_SetWindowSize(_window.get(), points.y, points.x);
}

} // namespace Host
