// Runs the game in a window, in real time. Minimising pauses it; closing the window, SIGINT and
// SIGTERM quit it properly.
#pragma once

#include "engine/base/object.h"
#include "host/desktop/input_relay.h"
#include "host/desktop/window.h"
#include "host/drawing/painter.h"
#include "host/game_host.h"

#include <atomic>
#include <chrono>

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
    // Until the next frame is due; `now` is when the last one began.
    void WaitForNextFrame(std::chrono::steady_clock::time_point now);

    Window _window;
    Painter _painter;
    InputRelay _input;
    std::shared_ptr<Speakers> _speakers;
    std::atomic<int> _framesRun = 0, _framesPresented = 0;
    // When the window last showed something new, or the player last touched it.
    std::chrono::steady_clock::time_point _lastActive = std::chrono::steady_clock::now();
    bool _waitsForEvents = false;
};

} // namespace Host
