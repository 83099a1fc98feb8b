/*
 * Shows one of two template parts by switching one on and the other off in the same call, so
 * neither widget has to remember its state.
 */
#include "screens/widgets/toggleable_widgets.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/data/codec.h"

namespace Source {

void ToggleableGraphicWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("ActiveState", ActiveState);
    fields.Required("DisabledState", DisabledState);
}

void ToggleableGraphicWidget::Set(bool active) {
    SetActiveSafe(ActiveState, active);
    SetActiveSafe(DisabledState, !active);
}

void ToggleableImageWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("ActiveImage", ActiveImage);
    fields.Required("DisabledImage", DisabledImage);
}

void ToggleableImageWidget::Set(bool active) {
    SetActiveSafe(ActiveImage, active);
    SetActiveSafe(DisabledImage, !active);
}

// The hidden image gets the sprite too, so a later Set can swap the looks without being given the
// icon again.
void ToggleableImageWidget::SetIcon(const Sprite& sprite) {
    ActiveImage->SetSprite(sprite);
    DisabledImage->SetSprite(sprite);
}

} // namespace Source
