// The HUD's button for the promotion of another game.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class Button;
}

namespace Source {

class CrossPromoButtonWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void Set(bool isVisible);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnClick();

    Handle<Button> _button;
};

} // namespace Source
