// Swells a button when it is clicked. Each curve gives the scale that is added on its axis, so it
// should start and end at 0. Unless the template says otherwise, it has the first button below it.
#pragma once

#include "core/effects/axis_curve_set.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Engine {
class Button;
}

namespace Source::UI {

class ButtonPumpOnClick : public Component {
public:
    void Describe(Fields& fields) override;

    Handle<Node> Target;
    AxisCurveSet Curves;
    float Duration = 1;

private:
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;
    void Pump();

    Handle<Button> _button;
    Tween _sequence;
};

} // namespace Source::UI
