// What the logic of a vehicle tells its view.
#pragma once

#include "core/observables/event_variable.h"
#include "presentation/model/view_origin.h"

namespace Source {

class InteractableObjectView;

class TransportViewOrigin : public ViewOrigin {
public:
    void Destroy() { OnDestroy(); }

    int Id = 0;
    EventVariable<bool> IsMoving;
    EventVariable<Vec3> Position;
    EventVariable<Handle<InteractableObjectView>> CurrentParkingPlace;
    Signal<> OnDestroy;
};

} // namespace Source
