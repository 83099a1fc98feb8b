// Clamping and rounding of numbers, and a tween that reports steps instead of values.
#pragma once

#include "core/prelude.h"
#include "engine/tween/tween.h"

namespace Source::FloatExtensions {

using Engine::Clamp;
using Engine::Clamp01;

// Into [0, 360).
float ClampToDegrees(float f);
constexpr float ClampBottom(float f, float minimum) { return f < minimum ? minimum : f; }
constexpr float ClampTop(float f, float maximum) { return f > maximum ? maximum : f; }
// To the nearest multiple of `round`; halves go to the even one.
float RoundTo(float f, float round);

// `handler` gets the change since its last call, so that several tweens can add to one value.
Tween DoBlendable(float from, float to, float duration, const Action<float>& handler);

} // namespace Source::FloatExtensions
