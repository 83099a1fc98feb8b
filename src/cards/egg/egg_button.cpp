/*
 * Follows the shared egg state while the button is enabled and asks for the egg window through an
 * event.
 */
#include "cards/egg/egg_button.h"

#include "cards/model/egg_events.h"
#include "core/events/buses.h"
#include "engine/widgets/image.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void EggButton::Describe(Fields& fields) {
    fields.Required("_icon", _icon);
    HARTHOLD_FIELDS(fields, _coldSprite, _warmSprite);
    fields.Handler("OpenEggWindow", &EggButton::OpenEggWindow);
}

void EggButton::OpenEggWindow() { ViewEventBus::Publish(EventEggShowPopup{}); }

void EggButton::OnEnable() {
    Get::ViewVars().EggOpeningState.AddListener(this, &EggButton::ShowState, true);
}

void EggButton::OnDisable() { Get::ViewVars().EggOpeningState.RemoveListenersOf(this); }

void EggButton::ShowState(EggOpeningStates state) {
    // Only an egg that has not been held yet looks cold; Opening, TapToCrack and Opened share the
    // warm sprite.
    _icon->SetSprite(state == EggOpeningStates::TapAndHold ? _coldSprite : _warmSprite);
}

} // namespace Source
