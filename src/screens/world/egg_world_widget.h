// The ring that fills while the egg opens.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
}

namespace Source {

// TODO(cards): put World/EggWidget over the egg.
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
