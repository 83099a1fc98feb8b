/*
 * Shows or hides the button's holder node as the IsSpinWheelAvailable view variable changes,
 * listening from Awake until OnDestroy.
 */
#include "features/spin_wheel/spin_wheel_button_view.h"

#include "presentation/model/view_common_vars.h"

namespace Source::SpinWheel::View {

void SpinWheelButtonView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_holder", _holder);
}

void SpinWheelButtonView::Awake() {
    Get::ViewVars().IsSpinWheelAvailable.AddListener(this, &SpinWheelButtonView::Show, true);
}

void SpinWheelButtonView::OnDestroy() {
    // The listener points at this component, so it has to go before the component does.
    Get::ViewVars().IsSpinWheelAvailable.RemoveListenersOf(this);
}

void SpinWheelButtonView::Show(bool isAvailable) { _holder->SetActive(isAvailable); }

} // namespace Source::SpinWheel::View
