#include "events/locations/location_special_logic.h"

namespace Source {

Shared<LocationSpecialLogic> LocationSpecialLogic::Create(LocationType type) {
    switch (type) {
    // One case per kind of event location, each returning its own logic.
    default: return Make<LocationSpecialLogic>();
    }
}

} // namespace Source
