// Widgets that show one of two looks.
#pragma once

#include "engine/widgets/image.h"
#include "ui/elements/ui_element.h"

namespace Source {

class ToggleableGraphicWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(bool active);

    Handle<Graphic> ActiveState;
    Handle<Graphic> DisabledState;
};

class ToggleableImageWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(bool active);
    // For both looks.
    void SetIcon(const Sprite& sprite);

    Handle<Image> ActiveImage;
    Handle<Image> DisabledImage;
};

} // namespace Source
