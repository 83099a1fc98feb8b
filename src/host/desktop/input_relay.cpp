/*
 * Turns SDL events into calls on the engine's input feed, converting positions on the way. The
 * mouse arrives in window points and fingers as shares of the window; both leave in the engine's
 * screen coordinates. Fingers get small ids of their own, kept from press to release.
 */
#include "host/desktop/input_relay.h"

#include "engine/platform/device.h"
#include "engine/widgets/controls/text_field.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/input/screen.h"
#include "host/desktop/window.h"

#include <SDL.h>

namespace Host {

namespace {

// Points become pixels before `FromDisplay`: at two pixels per point, (100, 50) goes in as (200,
// 100).
Vec2 MousePoint(const Window& window, int x, int y) {
    const Vec2 point{static_cast<float>(x), static_cast<float>(y)};
    return Screen::FromDisplay(point * window.PixelsPerPoint());
}

void RelayKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        // A held key repeats, and one press must go back only once.
        if (!key.repeat) Input::Feed::Back();
        break;
    case SDLK_BACKSPACE: Input::Feed::Type("\b"); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: Input::Feed::Type("\n"); break;
    case SDLK_v:
        if (key.keysym.mod & KMOD_CTRL) Input::Feed::Type(Outside<IClipboard>().Text());
        break;
    }
}

} // namespace

void InputRelay::Relay(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return RelayMouseButton(event);
    case SDL_MOUSEMOTION:
        return Input::Feed::Move(MousePoint(_window, event.motion.x, event.motion.y));
    case SDL_MOUSEWHEEL: return Input::Feed::Wheel(event.wheel.preciseY);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return RelayFinger(event);
    case SDL_KEYDOWN: return RelayKey(event.key);
    case SDL_TEXTINPUT: return Input::Feed::Type(event.text.text);
    }
}

void InputRelay::FollowTextFocus() {
    const bool isWanted = static_cast<bool>(TextField::Focused());
    if (isWanted == static_cast<bool>(SDL_IsTextInputActive())) return;
    isWanted ? SDL_StartTextInput() : SDL_StopTextInput();
}

void InputRelay::RelayMouseButton(const SDL_Event& event) {
    if (event.button.button != SDL_BUTTON_LEFT) return;
    const Vec2 point = MousePoint(_window, event.button.x, event.button.y);
    event.type == SDL_MOUSEBUTTONDOWN ? Input::Feed::Press(point) : Input::Feed::Release(point);
}

void InputRelay::RelayFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    // SDL measures a finger's height from the top, as a share of the window, and the engine from
    // the bottom: 0.25 becomes 0.75.
    const Vec2 point = Vec2{finger.x, 1 - finger.y} * Screen::Size();
    if (event.type == SDL_FINGERDOWN) {
        _touchIds.Set(finger.fingerId, ++_lastTouchId);
        return Input::Feed::Press(point, _lastTouchId);
    }
    const int* id = _touchIds.Find(finger.fingerId);
    // A finger whose press was not relayed has no id, so its moves and release are dropped.
    if (!id) return;
    if (event.type == SDL_FINGERMOTION) return Input::Feed::Move(point, *id);
    // The release comes before the removal, since `id` points into the map.
    Input::Feed::Release(point, *id);
    _touchIds.Remove(finger.fingerId);
}

} // namespace Host
