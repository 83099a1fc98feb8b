// The screen, in pixels counted from its lower left corner. It is 1080 x 1920 until the host says
// otherwise.
#pragma once

#include "engine/base/math.h"
#include "engine/base/signal.h"

namespace Engine::Screen {

int Width();
int Height();
Vec2 Size();
// The part that no notch or rounded corner covers.
Rect SafeArea();
// Dots per inch; 0 when unknown.
float Dpi();
// Has the game count in fewer pixels than the display has, until the display changes.
void SetResolution(int width, int height);
Signal<>& Resized();

// For hosts. The safe area defaults to the whole display.
void SetDisplay(Vec2Int pixels, float dpi = 0, std::optional<Rect> safeArea = std::nullopt);
Vec2Int DisplaySize();
// Between screen points and display pixels counted from the upper left corner.
Vec2 FromDisplay(Vec2 pixel);
Vec2 ToDisplay(Vec2 screenPoint);

} // namespace Engine::Screen
