/*
 * Declares sample windows for the building menus, each tying a popup type to a function that makes
 * the arguments it opens with. The functions look views up when they are called and not when the
 * samples are constructed, so the map's views need to exist only by then. Most samples take a
 * building of the map as it is. The storage and production menus instead dress the laundry's view
 * in an origin filled in by hand.
 */
#include "core/services/get.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/building_menu_args.h"
#include "presentation/model/view_common_vars.h"
#include "support/window_samples.h"
#include "ui/model/popup_type.h"

namespace Testing {
namespace {

BuildingMenuArgs MenuOf(const std::string& buildingId) {
    return {.View = Get::ViewVars().BuildingViews.At(buildingId)};
}

// Only event locations produce and store, so the laundry's view is lent an origin of that kind.
BuildingMenuArgs MenuOfLaundryAs(const Shared<BuildingViewOrigin>& origin,
                                 BuildingPrimaryStatType stat) {
    const BuildingMenuArgs args = MenuOf("Laundry");
    // The old origin is held and read before SetOrigin replaces it on the view. Its upgrades and
    // their levels are carried over together, because the menu looks up each upgrade by id in
    // both.
    const Shared<BuildingViewOrigin> laundry = args.View->Origin();
    origin->BuildingId = laundry->BuildingId;
    origin->UpgradeLevels = laundry->UpgradeLevels;
    origin->UpgradeIcons = laundry->UpgradeIcons;
    for (const auto& [id, level] : laundry->Upgrades) origin->Upgrades.Add(id, level);
    origin->State.SetValue(BuildingState::Open);
    origin->PrimaryStats.Add(BuildingPrimaryStatType::Consumption, 3);
    origin->PrimaryStats.Add(stat, 150);
    // Set last, so the view receives an origin that is already filled. The view belongs to the
    // map, so the laundry keeps this origin after the arguments are returned.
    args.View->SetOrigin(origin);
    return args;
}

const WindowSample Room(PopupType::RoomBuildingMenu, [] { return MenuOf("Room1"); });
const WindowSample Reception(PopupType::ServiceBuildingMenu, [] { return MenuOf("Reception"); });
// The extra name tells this sample from the one above, which has the same popup type.
const WindowSample ReceptionStaff(PopupType::ServiceBuildingMenu, "Staff", [] {
    BuildingMenuArgs args = MenuOf("Reception");
    args.OpenEmployeesPanel = true;
    return args;
});
// The bar's panel carries the same name as the management window's list.
const WindowSample Bar(PopupType::ServiceBuildingMenu, "Bar", [] { return MenuOf("Bar"); });
const WindowSample Parking(PopupType::ParkingBuildingMenu, [] { return MenuOf("Parking"); });
const WindowSample Windmill(PopupType::EnergyBuildingMenu, [] { return MenuOf("Windmill"); });

const WindowSample Cellar(PopupType::StorageBuildingMenu, [] {
    return MenuOfLaundryAs(Make<StorageBuildingViewOrigin>(ResourceType::Beer),
                           BuildingPrimaryStatType::Capacity);
});

const WindowSample Brewery(PopupType::ProductionBuildingMenu, [] {
    const auto origin = Make<ProductionBuildingViewOrigin>();
    origin->ServiceType = BuildingServiceType::Production;
    origin->ResourceType = origin->ResourceGenerationType = ResourceType::Beer;
    origin->WorkingHours = {{8, 0}, {20, 0}};
    origin->EmployeeHirePrice = 120;
    origin->MaxEmployees.SetValue(4);
    origin->CurrentEmployees.SetValue(2);
    origin->EmployeeSalary.SetValue(600);
    // Kept in step by hand with the values above: two employees at 600 each make 1200. Two of the
    // four places stay free.
    origin->EmployeeTotalSalary.SetValue(1200);
    origin->BoostFromEmployees.SetValue(0.256f);
    BuildingMenuArgs args = MenuOfLaundryAs(origin, BuildingPrimaryStatType::ProductionAmount);
    args.OpenEmployeesPanel = true;
    return args;
});

} // namespace
} // namespace Testing
