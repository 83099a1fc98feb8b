#include "events/locations/location_special_logic.h"

#include "events/locations/brewery_location_special_logic.h"
#include "events/locations/wizardry_location_special_logic.h"

namespace Source {

Shared<LocationSpecialLogic> LocationSpecialLogic::Create(LocationType type) {
    switch (type) {
    // One case per kind of event location, each returning its own logic.
    // TODO(events): the fishing logic.
    case LocationType::BreweryEvent: return Make<BreweryLocationSpecialLogic>();
    case LocationType::ChocolateEvent: return Make<ChocolateLocationSpecialLogic>();
    case LocationType::WizardryEvent: return Make<WizardryLocationSpecialLogic>();
    default: return nullptr;
    }
}

} // namespace Source
