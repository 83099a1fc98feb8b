// Runs the game in a window, in real time. Minimising pauses it; closing the window, SIGINT and
// SIGTERM quit it properly.
#pragma once

#include "engine/base/object.h"
#include "host/desktop/input_relay.h"
#include "host/desktop/window.h"
#include "host/drawing/painter.h"
#include "host/game_host.h"

#include <atomic>

namespace Host {

class Speakers;

class DesktopHost final : public GameHost, public Object {
public:
    // `renderer` as for `Window`.
    DesktopHost(const HostSetup& setup, std::optional<Vec2Int> windowSize,
                const std::string& renderer = {});
    ~DesktopHost();

    // Until the game quits.
    void Run();
    // Since the start; for measurements, from any thread.
    int FramesRun() const { return _framesRun; }
    int FramesPresented() const { return _framesPresented; }

private:
    void TakeEvents();
    void TakeWindowEvent(const SDL_Event& event);
    void SetMinimised(bool isMinimised);
    void FitScreen();
    void Draw();

    Window _window;
    Painter _painter;
    InputRelay _input;
    std::shared_ptr<Speakers> _speakers;
    std::atomic<int> _framesRun = 0, _framesPresented = 0;
};

} // namespace Host
