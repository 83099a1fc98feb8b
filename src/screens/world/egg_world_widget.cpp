/*
 * Shows the egg's opening progress as a filling image by listening to a shared view variable while
 * the widget is enabled. Each progress value decides both whether the ring is visible and how full
 * it is.
 */
#include "screens/world/egg_world_widget.h"

#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void EggWorldWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("InteractionProgressObject", InteractionProgressObject);
    fields.Required("InteractionProgressImage", InteractionProgressImage);
}

void EggWorldWidget::OnEnable() {
    Get::ViewVars().EggOpeningProgress01.AddListener(this, &EggWorldWidget::ShowProgress, true);
}

void EggWorldWidget::OnDisable() {
    UIElement::OnDisable();
    Get::ViewVars().EggOpeningProgress01.RemoveListenersOf(this);
}

void EggWorldWidget::ShowProgress(float progress) {
    const bool isOpening = Get::ViewVars().EggOpeningState.Value() == EggOpeningStates::Opening;
    // Both bounds are strict: 0.4 shows the ring while the egg is opening, but 0 and 1 hide it.
    InteractionProgressObject->SetActive(isOpening && progress > 0 && progress < 1);
    InteractionProgressImage->SetFillAmount(progress);
}

} // namespace Source
