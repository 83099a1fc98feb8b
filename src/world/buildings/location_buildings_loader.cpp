/*
 * Builds a location from its balance data: each listed entry becomes a building, is tied to the
 * view with the same id, and takes over its saved progress. The landmark follows through its own
 * service. Views are struck off a working list as they are matched, so whatever remains at the end
 * has no building and is logged.
 */
#include "world/buildings/location_buildings_loader.h"

#include "features/landmarks/landmark_service.h"
#include "presentation/buildings/building_view.h"
#include "presentation/buildings/landmark_building_view.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/balance/location_economy.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/landmark_building.h"

namespace Source::LocationBuildingsLoader {

namespace {

using Views = List<Handle<BuildingView>>;

void MapBuildingEconomyWithView(BuildingsSystem& buildings, const LocationBuilding& slot,
                                const Shared<LocationModel>& location, Views& unbound) {
    const Handle<BuildingView> view = unbound.FirstOrDefault(
        [&](const auto& other) { return other && other->BuildingId == slot.Id; });
    // The building is created even without a view, so a missing view is logged but does not cost
    // the location its building or its progress.
    const auto building = buildings.CreateBuilding(slot.Id, slot.Economy, view, slot.TeamType);
    // The view is bound before the save is loaded, so it is already attached when the restored
    // values arrive.
    if (building && view) view->SetOrigin(building->GetViewOrigin());
    if (building && location) {
        building->LoadFromModel(Get::Service<ProgressSurfingService>()->GetBuilding(
            location->Id.value_or(""), slot.Id, slot.IsOpenOnStart));
    }
    if (!view) return Log::Error("No matching view for building " + slot.Id);
    unbound.Remove(view);
}

void MapLandmarkView(const Shared<LandmarkEconomyData>& economy, const LocationView& locView,
                     const Shared<LocationModel>& location) {
    // The landmark is created whether or not the location has a view for it or a model; each of
    // the two is connected only if present.
    const auto landmark = Get::Service<LandmarkService>()->CreateBuilding(economy);
    if (locView.LandmarkBuildingView) {
        locView.LandmarkBuildingView->SetOrigin(landmark->GetViewOrigin());
    }
    if (!location) return;
    const auto progress = Get::Service<ProgressStorageService>()->ProgressData();
    landmark->LoadFromModel(progress->LandmarkModels.GetOr(location->Id.value_or("")));
}

void ReportUnbound(const Views& unbound) {
    std::string ids;
    for (const Handle<BuildingView>& view : unbound) {
        // Empty handles are skipped, so a list holding nothing else logs no error.
        if (view) ids += view->BuildingId + " | ";
    }
    if (!ids.empty()) Log::Error("Not loaded views: " + ids);
}

} // namespace

void Load(BuildingsSystem& buildings, LocationEconomy& locEco, const LocationView& locView,
          const Shared<LocationModel>& locModel) {
    // This is a copy, so removing matched views leaves the location view's own list intact.
    Views unbound = locView.BuildingViews;
    List<std::string>& order = Get::ViewVars().BuildingsOrderListFromEconomy;
    order.Clear();
    // The order of these entries becomes the order of creation, which also decides which of
    // several equal buildings BuyBuilding opens first.
    for (const OpenBuildingEconomy& entry : locEco.OpenBuildingInfo) {
        const Shared<LocationBuilding> slot = locEco.GetLocationBuilding(entry.Name);
        // An entry without a slot or a record is logged and left out of the order list, and
        // loading goes on with the next one.
        if (!slot || !slot->Economy) {
            Log::Error("Could not load building from id " + entry.Name);
            continue;
        }
        // Set before the building is created, so the record already carries its icon when the
        // building receives it.
        slot->Economy->IconId = slot->IconId;
        MapBuildingEconomyWithView(buildings, *slot, locModel, unbound);
        order.Add(entry.Name);
    }
    if (const auto landmark = locEco.GetLandmark()) MapLandmarkView(landmark, locView, locModel);
    ReportUnbound(unbound);
}

} // namespace Source::LocationBuildingsLoader
