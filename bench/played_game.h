// The real game on the headless host, and the states in which it is measured.
#pragma once

#include "core/prelude.h"
#include "host/drawing/sdl_surface.h"
#include "host/headless/headless_host.h"

#include <chrono>
#include <ctime>
#include <optional>

struct SDL_Renderer;

namespace Host {
class Painter;
}

namespace Bench {

using namespace Source;

Host::HostSetup SetupIn(const std::string& dataFolder);

using Moment = std::chrono::steady_clock::time_point;

double MillisecondsSince(Moment start);
// Processor time hardly depends on what else the machine is doing.
double CpuMilliseconds(clockid_t clock);

// Paints every frame into memory, as the desktop window does, with SDL's software renderer. It
// notes how long that renderer took to compose the frames from their textures, which a graphics
// card does for the player.
class DrawnScreen final : public Object {
public:
    explicit DrawnScreen(Vec2Int size);
    ~DrawnScreen() override;

    double CompositingMilliseconds() const { return _compositing; }
    // The main thread's processor time in that composing.
    double CompositingCpuMilliseconds() const { return _compositingCpu; }
    // Making the draw lists, with the rasterising and uploading of what they show.
    double PreparingMilliseconds() const { return _preparing; }

private:
    void Paint();

    Host::Surface _canvas;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer;
    std::unique_ptr<Host::Painter> _painter;
    double _compositing = 0;
    double _compositingCpu = 0;
    double _preparing = 0;
};

// Every building of the inn in play bought, upgraded and staffed, at once.
void CompleteInnNow();

class PlayedGame {
public:
    // Returns once the HUD shows, and has been painted when the game is drawn. A game not drawn
    // here lays itself out for `display` when it is given.
    explicit PlayedGame(const std::string& dataFolder, bool isDrawn = false,
                        std::optional<Vec2Int> display = std::nullopt);

    // Every building bought, upgraded and staffed.
    void CompleteInn();
    // Adds guests until there are that many characters, staff included.
    void FillWith(int characterCount);
    void TravelTo(const std::string& locationId);
    void RunGameHours(int hours);

    Host::HeadlessHost& GetHost() { return _host; }
    // Null unless the game is drawn.
    const DrawnScreen* Screen() const { return _screen.get(); }

private:
    void RunUntil(const std::function<bool()>& condition, float seconds);

    Host::HeadlessHost _host;
    std::unique_ptr<DrawnScreen> _screen;
};

} // namespace Bench
