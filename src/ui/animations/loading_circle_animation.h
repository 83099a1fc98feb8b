// Spins a node for as long as it is enabled.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Source::UI {

class LoadingCircleAnimation : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override { _tween.Kill(); }

    Handle<Node> _target;
    float _loopDuration = 2;
    bool _clockwise = false;
    bool _useCustomCurve = false;
    Curve _customCurve;
    Tween _tween;
};

} // namespace Source::UI
