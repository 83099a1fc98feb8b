#pragma once

#include "core/events/event_base.h"

namespace Engine {
class Node;
}

namespace Source {

struct FishingBuildingEconomy;

// A guest has fished, and may have caught one of the building's collectibles.
struct EventFishingActionSuccess : EventBase {
    Shared<Source::FishingBuildingEconomy> FishingBuildingEconomy;
    // The guest's view.
    Handle<Node> Transform;
};

} // namespace Source
