// What the player did since the last frame. Positions are screen points (see screen.h). The mouse
// counts as a touch while its button is down, and the primary pointer is the first finger down.
#pragma once

#include "engine/base/enum.h"
#include "engine/base/math.h"

namespace Engine {

ENGINE_ENUM(TouchPhase, Began, Moved, Stationary, Ended);

struct Touch {
    int Id = 0;
    Vec2 Position;
    // Since the last frame.
    Vec2 Delta;
    TouchPhase Phase = TouchPhase::Began;
};

namespace Input {

Vec2 PointerPosition();
bool IsPointerHeld();
// True for the one frame in which it happened.
bool WasPointerPressed();
bool WasPointerReleased();
bool WasBackPressed();

// Oldest first. A touch is listed for the last time in the frame in which it ends.
const List<Touch>& Touches();
int TouchCount();
// In notches; positive is away from the player.
float Wheel();
// '\b' is a backspace and '\n' the enter key.
const std::string& TypedText();

// For hosts. What is fed shows in the next frame; a release that comes with its own press waits
// one frame more, so that no tap is lost.
namespace Feed {

void Press(Vec2 position, int touchId = 0);
// Without a press, this is the mouse hovering.
void Move(Vec2 position, int touchId = 0);
void Release(Vec2 position, int touchId = 0);
void Wheel(float notches);
void Back();
// Takes back a back press fed for the next frame, for what the host shows over the game: true when
// there was one.
bool TakeBack();
void Type(std::string_view text);

} // namespace Feed

} // namespace Input

} // namespace Engine
