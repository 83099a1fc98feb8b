// Easing: the named eases, and curves through keys.
#pragma once

#include "engine/data/codec.h"

namespace Engine {

ENGINE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
            InOutCubic, InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic,
            OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce);

// The fraction of a change that is reached at the fraction `t` of its time.
float Evaluate(Ease ease, float t);

struct Keyframe {
    float Time = 0, Value = 0, InTangent = 0, OutTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

// A smooth line through keys, level before the first and after the last. In an asset: a list of
// [time, value] or [time, value, in, out], the name of an ease, or a constant.
struct Curve {
    static Curve EaseInOut(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                           float valueEnd = 1);
    static Curve Linear(float timeStart = 0, float valueStart = 0, float timeEnd = 1,
                        float valueEnd = 1);
    static Curve Of(Ease ease);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    bool operator==(const Curve&) const = default;

    List<Keyframe> Keys;
};

ENGINE_VALUE_CODEC(Curve);

} // namespace Engine
