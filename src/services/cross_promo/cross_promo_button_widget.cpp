/*
 * Turns a press of the button into an event on the view bus and listens only between enable and
 * disable; the service that receives the event decides whether a window opens.
 */
#include "services/cross_promo/cross_promo_button_widget.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "services/cross_promo/cross_promo_events.h"

namespace Source {

void CrossPromoButtonWidget::Describe(Fields& fields) { fields.Required("_button", _button); }

void CrossPromoButtonWidget::Set(bool isVisible) { GetNode().SetActive(isVisible); }

void CrossPromoButtonWidget::OnEnable() {
    _button->Clicked.Add(this, &CrossPromoButtonWidget::OnClick);
}

void CrossPromoButtonWidget::OnDisable() {
    // The handle may be empty by now, for instance when the button was destroyed before this
    // widget.
    if (_button) _button->Clicked.RemoveAllOf(this);
}

void CrossPromoButtonWidget::OnClick() {
    ViewEventBus::Publish(CrossPromo::EventOpenCrossPromoWindow{});
}

} // namespace Source
