/*
 * Wraps angles, rounds to steps and turns a tween's values into differences.
 */
#include "core/utilities/float_extensions.h"

namespace Source::FloatExtensions {

float ClampToDegrees(float f) {
    constexpr float fullTurn = 360;
    const float angle = std::fmod(f, fullTurn);
    // The remainder keeps the sign of its input: -450 leaves -90, which becomes 270.
    return angle < 0 ? angle + fullTurn : angle;
}

float RoundTo(float f, float round) {
    const float stepsPerUnit = 1 / round;
    return Round(f * stepsPerUnit) / stepsPerUnit;
}

Tween DoBlendable(float from, float to, float duration, const Action<float>& handler) {
    const auto report = [handler, last = from](float value) mutable {
        // Remembering the last value makes the reported steps add up to the distance covered from
        // the start: values 2 and 5 from 0 report 2 and 3.
        handler(value - std::exchange(last, value));
    };
    return Tweens::Value(from, to, duration, {handler.GetOwner(), report});
}

} // namespace Source::FloatExtensions
