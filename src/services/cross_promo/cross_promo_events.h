// What the promotion's button and window ask of the promotion.
#pragma once

#include "core/events/event_base.h"

namespace Source::CrossPromo {

// The HUD's promotion button was pressed.
struct EventOpenCrossPromoWindow : EventBase {};

// The window's install button was pressed.
struct EventCrossPromoAccepted : EventBase {};

} // namespace Source::CrossPromo
