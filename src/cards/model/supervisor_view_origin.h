// What the supervisor screens know of one supervisor card: the card, and where it serves.
#pragma once

#include "core/prelude.h"

namespace Source {

class Card;
struct SupervisorAssignation;

struct SupervisorViewOrigin {
    Shared<Source::Card> Card;
    // Empty while the card serves nowhere.
    Shared<SupervisorAssignation> Assignation;
};

} // namespace Source

namespace Source {

// What the choice window of one building shows.
struct SelectSupervisorWindowArgs {
    std::string LocationId;
    std::string BuildingId;
    Shared<SupervisorViewOrigin> AssignedSupervisor;
    // The window takes entries out of this list as it draws.
    List<Shared<SupervisorViewOrigin>> Supervisors;
};

} // namespace Source
