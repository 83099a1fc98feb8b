#include "ui/animations/loading_circle_animation.h"

#include "engine/tween/node_tweens.h"

namespace Source::UI {

void LoadingCircleAnimation::Describe(Fields& fields) {
    fields.Required("_target", _target);
    fields("_loopDuration", _loopDuration);
    fields("_clockwise", _clockwise);
    fields("_useCustomCurve", _useCustomCurve);
    fields("_customCurve", _customCurve);
}

void LoadingCircleAnimation::OnEnable() {
    const Vec3 turn{0, 0, _clockwise ? -360.0f : 360.0f};
    _tween =
        Tweens::LocalRotateBy(_target, turn, _loopDuration).SetLoops(-1, LoopType::Incremental);
    if (_useCustomCurve) _tween.SetEase(_customCurve);
}

} // namespace Source::UI
