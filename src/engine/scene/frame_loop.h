// The frame, and the application's focus, pause and quit. The host drives it; the engine's other
// systems join it through the signals.
#pragma once

#include "engine/base/signal.h"

#include <string>

namespace Engine {

class FrameLoop {
public:
    static FrameLoop& Current();

    // Loads the first scene and runs `startHook` between its wake and its start.
    void Start(const std::string& firstScene, const std::function<void()>& startHook);

    // Input, posted work, start of new components, fixed steps, update, routines, tweens, late
    // update, layout, drawing, end of frame, destruction.
    void Step(float realSeconds);

    // Each reaches every component that is awake, and only when the state changes.
    void SetFocused(bool isFocused);
    void SetPaused(bool isPaused);
    // Tells the components, raises `Quitting`, then destroys the scenes and stops all routines.
    void Quit();

    // Asks the host to quit after this frame.
    void RequestQuit() { _isQuitRequested = true; }
    bool IsQuitRequested() const { return _isQuitRequested; }
    // True until the game has quit.
    bool IsPlaying() const { return _isPlaying; }
    bool IsFocused() const { return _isFocused; }
    bool IsPaused() const { return _isPaused; }

    Signal<> Input;
    Signal<> FixedStepped;
    Signal<> Tweens;
    Signal<> LateUpdated;
    Signal<> Layout;
    Signal<> Drawing;
    Signal<> Quitting;

private:
    void RunFixedSteps();

    float _fixedTimeOwed = 0;
    bool _isPlaying = true;
    bool _isFocused = true;
    bool _isPaused = false;
    bool _isQuitRequested = false;
};

} // namespace Engine
