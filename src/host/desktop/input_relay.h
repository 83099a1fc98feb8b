// Feeds the window's mouse, touch, wheel and keyboard events to the engine.
#pragma once

#include "engine/base/map.h"

union SDL_Event;

namespace Host {

using namespace Engine;

class Window;

class InputRelay {
public:
    explicit InputRelay(const Window& window) : _window(window) {}

    void Relay(const SDL_Event& event);
    // Has the system compose text only while a text field wants it.
    void FollowTextFocus();

private:
    void RelayMouseButton(const SDL_Event& event);
    void RelayFinger(const SDL_Event& event);

    const Window& _window;
    Map<std::int64_t, int> _touchIds;
    int _lastTouchId = 0;
};

} // namespace Host
