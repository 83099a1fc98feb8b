#include "host/desktop/desktop_host.h"

#include "engine/async/threads.h"
#include "engine/platform/application.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/input/screen.h"
#include "host/desktop/desktop_device.h"
#include "host/desktop/speakers.h"
#include "host/desktop/system_clock.h"

#include <csignal>

#include <SDL.h>

namespace Host {

namespace {

using FrameClock = std::chrono::steady_clock;

constexpr int UsualFrameRate = 60;
constexpr std::chrono::milliseconds MinimisedNap(50);
// A window that has shown nothing new for longer than a clock's second, and that the player has
// not touched, steps the game ten times a second: each step still takes the real time that passed,
// so the game's clocks keep their time, and input wakes it at once.
constexpr std::chrono::milliseconds StillAfter(1500);
constexpr std::chrono::milliseconds StillFrameTime(100);

std::chrono::nanoseconds TargetFrameTime() {
    const int rate = Outside<Application>().TargetFrameRate;
    return std::chrono::nanoseconds(std::chrono::seconds(1)) / (rate > 0 ? rate : UsualFrameRate);
}

// The video drivers that can sleep until an event comes.
bool CanWaitForEvents() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    return name == "x11" || name == "wayland" || name == "windows" || name == "cocoa";
}

// The desktop has a time-out of its own, so all that counts is whether the screen may sleep.
void FollowSleepTimeout() {
    const bool maySleep = Outside<Application>().SleepTimeout >= 0;
    if (maySleep == static_cast<bool>(SDL_IsScreenSaverEnabled())) return;
    maySleep ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
}

// The desktop turns by swapping the sides of the window.
class WindowTurner final : public IScreenOrientation {
public:
    explicit WindowTurner(Window& window) : _window(window) {}

    ScreenOrientation Orientation() const override {
        return Screen::Height() >= Screen::Width() ? ScreenOrientation::Portrait
                                                   : ScreenOrientation::LandscapeLeft;
    }
    void SetOrientation(ScreenOrientation orientation) override {
        _window.SetOrientation(orientation);
    }

private:
    Window& _window;
};

} // namespace

DesktopHost::DesktopHost(const HostSetup& setup, std::optional<Vec2Int> windowSize,
                         const std::string& renderer)
    : GameHost(setup, std::make_shared<SystemClock>()), _window(windowSize, renderer),
      _painter(_window.Renderer()), _input(_window), _speakers(std::make_shared<Speakers>()) {
    std::signal(SIGPIPE, SIG_IGN);
    const auto device = std::make_shared<DesktopDevice>();
    Process& process = Process::Current();
    process.Provide<IClipboard>(device);
    process.Provide<IBrowser>(device);
    process.Provide<IVibration>(device);
    process.Provide<IAudioOutput>(_speakers);
    process.Provide<IScreenOrientation>(std::make_shared<WindowTurner>(_window));
    Outside<Application>().Locale = DesktopDevice::Locale();
    FitScreen();
    _waitsForEvents = CanWaitForEvents();
    FrameLoop::Current().Drawing.Add(this, &DesktopHost::Draw);
}

// The game quits while its window is still there.
DesktopHost::~DesktopHost() { Quit(); }

void DesktopHost::Run() {
    const FrameLoop& loop = FrameLoop::Current();
    FrameClock::time_point lastFrame = FrameClock::now();
    for (TakeEvents(); !loop.IsQuitRequested(); TakeEvents()) {
        if (loop.IsPaused()) {
            MainThread::Current().Pump();
            std::this_thread::sleep_for(MinimisedNap);
            continue;
        }
        const FrameClock::time_point now = FrameClock::now();
        RunFrame(std::chrono::duration<float>(now - std::exchange(lastFrame, now)).count());
        ++_framesRun;
        _input.FollowTextFocus();
        FollowSleepTimeout();
        WaitForNextFrame(now);
    }
}

// Where the video driver cannot wait for an event, SDL would look for one every millisecond, and
// a nap would leave input waiting: the window keeps the usual pace.
void DesktopHost::WaitForNextFrame(FrameClock::time_point now) {
    if (!_waitsForEvents || now - _lastActive < StillAfter)
        return std::this_thread::sleep_until(now + TargetFrameTime());
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(now + StillFrameTime - FrameClock::now());
    if (left.count() > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count()));
}

void DesktopHost::TakeEvents() {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        switch (event.type) {
        case SDL_QUIT: FrameLoop::Current().RequestQuit(); break;
        case SDL_WINDOWEVENT: TakeWindowEvent(event); break;
        case SDL_RENDER_DEVICE_RESET: _painter.ForgetTextures(); break;
        default: _input.Relay(event); _lastActive = FrameClock::now();
        }
    }
}

void DesktopHost::TakeWindowEvent(const SDL_Event& event) {
    // What the display shows of the window may be gone, so it is painted whole.
    switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED: return _painter.RepaintWhole();
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: _painter.RepaintWhole(); return FitScreen();
    case SDL_WINDOWEVENT_MINIMIZED: return SetMinimised(true);
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: _painter.RepaintWhole(); return SetMinimised(false);
    }
}

void DesktopHost::SetMinimised(bool isMinimised) {
    _speakers->SetPaused(isMinimised);
    SetPaused(isMinimised);
}

void DesktopHost::FitScreen() { Screen::SetDisplay(_window.PixelSize(), _window.Dpi()); }

// Presents nothing when nothing changed.
void DesktopHost::Draw() {
    const std::vector<PixelRect>& painted = _painter.Repaint(_window.KeepsPixels());
    if (painted.empty()) return;
    _window.Present(painted);
    ++_framesPresented;
    _lastActive = FrameClock::now();
}

} // namespace Host
