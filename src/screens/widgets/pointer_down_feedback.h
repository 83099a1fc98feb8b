// Tints a graphic while it is pressed, whatever the time scale. A template binds `Select` and
// `Deselect` to the pointer's events.
#pragma once

#include "core/prelude.h"
#include "engine/tween/tween.h"
#include "engine/widgets/graphic.h"

namespace Source {

class PointerDownFeedback : public Component {
public:
    struct ColorBlock {
        Color NormalColor = Color::White();
        Color SelectedColor{0.96f, 0.96f, 0.96f, 1};
        float FadeDuration = 0.1f;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void Select() { FadeTo(_colors.SelectedColor); }
    void Deselect() { FadeTo(_colors.NormalColor); }

private:
    void OnLoaded() override;
    void OnEnable() override;
    void FadeTo(Color color);

    // The graphic on the same node, unless the template names another.
    Handle<Graphic> _targetGraphic;
    ColorBlock _colors;
    Tween _fade;
};

} // namespace Source
