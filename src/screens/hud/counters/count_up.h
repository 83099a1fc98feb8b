// The run of a counter from one amount to a higher one.
#pragma once

#include "core/prelude.h"
#include "engine/tween/tween.h"

namespace Source {

class CountUp {
public:
    static constexpr float UsualDuration = 0.7f;

    // Finishes the run before it. `print` hears each new whole number, and owns the run.
    void Start(float from, float to, float duration, const Action<int>& print);
    // Jumps to the end.
    void Finish() { _animationTween.Kill(true); }

private:
    Tween _animationTween;
};

} // namespace Source
