/*
 * Recounts the free parking places from scratch on each of three events (a building upgraded, a
 * point's occupation changed, a location loaded) and writes the result to a shared view variable,
 * so no running count can drift.
 */
#include "world/interactables/parking_places_calculation_service.h"

#include "presentation/model/view_common_vars.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/utility_buildings.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

void ParkingPlacesCalculationService::Init() {
    constexpr auto recalculate = &ParkingPlacesCalculationService::Recalculate;
    Subscribe<EventBuildingUpgraded>(recalculate);
    Subscribe<EventInteractableObjectOccupationChanged>(recalculate);
    Subscribe<EventLocationLoaded>(recalculate);
}

void ParkingPlacesCalculationService::Recalculate() {
    const auto parking = Get::Service<BuildingsSystem>()->GetBuildingOfType<ParkingBuilding>();
    // The actor type is left open, but the action type has to be named, since the count is 0
    // without one.
    Get::ViewVars().FreeParkingPlaces.SetValue(
        Get::Service<InteractableObjectsSystem>()->GetFreePlacesCount(
            parking, std::nullopt, InteractableObjectActionType::Generic));
}

} // namespace Source
