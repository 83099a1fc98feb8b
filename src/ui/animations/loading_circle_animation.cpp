/*
 * Turns the target without end, either smoothly by relative turns or, with a positive step, in
 * jumps worked out from a running angle.
 */
#include "ui/animations/loading_circle_animation.h"

#include "engine/tween/node_tweens.h"

#include <cmath>

namespace Source::UI {

void LoadingCircleAnimation::Describe(Fields& fields) {
    fields.Required("_target", _target);
    HARTHOLD_FIELDS(fields, _loopDuration, _clockwise, _useCustomCurve, _customCurve, _angleStep,
                    _symmetry);
}

void LoadingCircleAnimation::OnEnable() {
    if (_angleStep > 0) {
        // Taken at the first enabling only: later the node may still show an angle, which would
        // then become the new start.
        if (!_rest) _rest = _target->LocalRotation();
        _shown = -1;
        _tween = Tweens::Value(0, 360, _loopDuration, {this, &LoadingCircleAnimation::TurnTo})
                     .SetLoops(-1, LoopType::Restart);
    } else {
        const Vec3 turn{0, 0, _clockwise ? -360.0f : 360.0f};
        _tween =
            Tweens::LocalRotateBy(_target, turn, _loopDuration).SetLoops(-1, LoopType::Incremental);
    }
    if (_useCustomCurve) _tween.SetEase(_customCurve);
}

void LoadingCircleAnimation::TurnTo(float degrees) {
    const float symmetry = _symmetry > 0 ? _symmetry : 360;
    // With a step of 30 and a symmetry of 90, 130 degrees floors to 120 and is shown as 30.
    const float shown = std::fmod(std::floor(degrees / _angleStep) * _angleStep, symmetry);
    if (shown == _shown || !_target) return;
    _shown = shown;
    _target->SetLocalRotation(*_rest * Quat::Euler({0, 0, _clockwise ? -shown : shown}));
}

} // namespace Source::UI
