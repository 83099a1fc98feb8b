// Facts and requests about supervisors and the buildings that they serve.
#pragma once

#include "core/events/event_base.h"

namespace Source {

class Card;

// The assignments changed, or were read anew; the supervisor screens redraw.
struct EventSupervisorsUpdated : EventBase {};

// The building panel asks for the choice of a supervisor for one of the current location's
// buildings.
struct EventRequestSelectSupervisor : EventBase {
    std::string BuildingId;
};

// The choice window asks to put a supervisor into a building, or to take it out.
struct EventSupervisorAssignationChanged : EventBase {
    std::string LocationId;
    std::string BuildingId;
    Shared<Card> Supervisor;
    bool IsAssigned = false;
};

} // namespace Source
