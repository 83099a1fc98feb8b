// Spins a node for as long as it is enabled.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

#include <optional>

namespace Source::UI {

class LoadingCircleAnimation : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override { _tween.Kill(); }
    // Of a turn in steps, shows the last whole step reached.
    void TurnTo(float degrees);

    Handle<Node> _target;
    float _loopDuration = 2;
    bool _clockwise = false;
    bool _useCustomCurve = false;
    Curve _customCurve;
    // When above 0, the node turns in steps of this many degrees, and is shown turned by at most
    // `_symmetry`, after which its picture looks the same again: a large picture then shows few
    // angles, each exactly as before, which the painter draws once and keeps.
    float _angleStep = 0;
    float _symmetry = 360;
    Tween _tween;
    // The rotation that a turn in steps starts from, and the angle last shown.
    std::optional<Quat> _rest;
    float _shown = -1;
};

} // namespace Source::UI
