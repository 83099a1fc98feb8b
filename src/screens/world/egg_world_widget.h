// The ring over the egg in the location, which fills while the egg warms.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
}

namespace Source {

class EggWorldWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    Handle<Node> InteractionProgressObject;
    Handle<Image> InteractionProgressImage;

private:
    void OnEnable() override;
    void OnDisable() override;
    void ShowProgress(float progress);
};

} // namespace Source
