// The open and close life cycle that widgets and windows share.
#pragma once

#include "core/prelude.h"

namespace Source::UI {

ENGINE_ENUM(UIElementState, Closed, Opened, TransitionClose, TransitionOpen);
ENGINE_ENUM(UITransitionTrigger, Open, Close);

constexpr bool IsOpenOrOpening(UIElementState state) {
    return state == UIElementState::Opened || state == UIElementState::TransitionOpen;
}

} // namespace Source::UI

namespace Source {
using UI::UIElementState;
using UI::UITransitionTrigger;
} // namespace Source
