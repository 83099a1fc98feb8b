// What the logic of an interaction point tells its scene view.
#pragma once

#include "core/observables/event_variable.h"
#include "presentation/model/view_origin.h"

namespace Source {

class InteractableObjectViewOrigin : public ViewOrigin {
public:
    // Someone holds the point, perhaps while still walking to it.
    EventVariable<bool> IsOccupied;
    // Someone is using it right now.
    EventVariable<bool> IsInteracted;
    EventVariable<bool> IsActive;
};

} // namespace Source
