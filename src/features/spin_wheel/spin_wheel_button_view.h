// The HUD's spin-wheel button, shown once the player has the stars for the wheel.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source::SpinWheel::View {

class SpinWheelButtonView : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Awake() override;
    void OnDestroy() override;
    void Show(bool isAvailable);

    Handle<Node> _holder;
};

} // namespace Source::SpinWheel::View

namespace Source {
using SpinWheel::View::SpinWheelButtonView;
}
