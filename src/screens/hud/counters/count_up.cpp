/*
 * Tweens a float and prints only when its whole number changes.
 */
#include "screens/hud/counters/count_up.h"

namespace Source {

void CountUp::Start(float from, float to, float duration, const Action<int>& print) {
    Finish();
    // The starting number counts as printed: a run from 10 prints nothing until it leaves 10.
    const auto step = [print, printed = ToInt(from)](float value) mutable {
        if (ToInt(value) == printed) return;
        printed = ToInt(value);
        print(printed);
    };
    _animationTween =
        Tweens::Value(from, to, duration, {print.GetOwner(), step}).SetEase(Ease::InOutSine);
}

} // namespace Source
