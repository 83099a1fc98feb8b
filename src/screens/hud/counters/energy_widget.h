// The energy in use against the energy made, with a warning when none is to spare.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Text;
class TweenAnimation;
} // namespace Engine

namespace Source {

class EnergyWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void OnShowEnergyBuildingClicked();

private:
    void OnInit() override;
    void OnEnable() override { Refresh(); }
    void Refresh();
    void UpdateWarning();

    Handle<Text> _text;
    Handle<TweenAnimation> _warningTweenAnimation;
};

} // namespace Source
