// One curve for each axis. A new set stays at 0.
#pragma once

#include "core/prelude.h"
#include "engine/tween/curve.h"

namespace Source {

// Samples three curves at the same time into one vector. X has to stay declared first, because the
// defaults of Y and Z read it and the braces in EaseInOut fill the axes in order.
struct AxisCurveSet {
    Curve X = Curve::EaseInOut(0, 0, 1, 0);
    Curve Y = X;
    Curve Z = X;

    static AxisCurveSet EaseInOut(float timeStart, float valueStart, float timeEnd,
                                  float valueEnd) {
        const Curve curve = Curve::EaseInOut(timeStart, valueStart, timeEnd, valueEnd);
        return {curve, curve, curve};
    }

    Vec3 Evaluate(float time) const {
        return {X.Evaluate(time), Y.Evaluate(time), Z.Evaluate(time)};
    }

    void Describe(Fields& fields) { HARTHOLD_FIELDS(fields, X, Y, Z); }
};

} // namespace Source
