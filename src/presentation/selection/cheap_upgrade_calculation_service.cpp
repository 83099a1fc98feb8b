/*
 * Answers a request for the next goal with the first of several steps that applies. A location
 * with the most stars leads to the list of locations, and open windows take one step back. After
 * that comes a hint on the cheapest upgrade in the open buildings, and last the management window
 * with a hint on the cheapest closed building. Only prices are compared, not what the player owns,
 * and nothing is kept between requests.
 */
#include "presentation/selection/cheap_upgrade_calculation_service.h"

#include "presentation/model/hint_click_element_type.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "screens/model/locations_open_type.h"
#include "state/model/save/location_model.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/locations/locations_system.h"

namespace Source {

namespace {

using Hint = EventRequestShowHintOnBuildingUpgrade;

// One level priced in hard currency rules out the whole upgrade, even while its other levels cost
// coins.
bool CostsGems(const BuildingViewOrigin& origin, const std::string& upgradeId) {
    return origin.UpgradeLevels.At(upgradeId).Any(
        [](const auto& level) { return level->Info.HardCurrency; });
}

std::optional<Hint> CheapestUpgrade() {
    std::optional<Hint> best;
    int lowest = INT32_MAX;
    for (const Shared<Building>& building : Get::Service<BuildingsSystem>()->Buildings()) {
        if (!building->IsOpen()) continue;
        const BuildingViewOrigin& origin = *building->GetViewOrigin();
        for (const auto& [id, level] : origin.Upgrades) {
            if (origin.IsUpgradeMaxLevel(id) || CostsGems(origin, id)) continue;
            const int cost = origin.GetBuildingUpgradeCostForLevel(id, level);
            // The first of equals wins: with costs 50, 30 and 30 the second upgrade is kept.
            if (cost >= lowest) continue;
            lowest = cost;
            best = Hint{.BuildingId = building->BuildingId(),
                        .UpgradeId = id,
                        .HintElementType = HintClickElementType::BuyUpgrade,
                        .HintElementPostfix = NameOf(origin.GetBuildingViewType())};
        }
    }
    // Empty when no open building has an upgrade left that coins can buy, which sends `OnRequest`
    // on to the buildings.
    return best;
}

std::optional<Hint> CheapestBuilding() {
    std::optional<Hint> best;
    int lowest = INT32_MAX;
    for (const Shared<Building>& building : Get::Service<BuildingsSystem>()->Buildings()) {
        const BuildingViewOrigin& origin = *building->GetViewOrigin();
        if (building->IsOpen() || origin.BuildingPurchasePrice >= static_cast<float>(lowest))
            continue;
        lowest = ToInt(origin.BuildingPurchasePrice.Value());
        const bool isRoom = origin.GetBuildingViewType() == BuildingViewType::Room;
        // Unlike the hint on an upgrade, this one carries no building id: the kind of element and
        // the economy id have to identify the target.
        best = Hint{.HintElementType =
                        isRoom ? HintClickElementType::BuyRoom : HintClickElementType::BuyService,
                    .HintElementPostfix = building->EconomyId()};
    }
    return best;
}

} // namespace

void CheapUpgradeCalculationService::Init() {
    SubscribeOnView<EventRequestShowCheapUpgrade>(&CheapUpgradeCalculationService::OnRequest);
}

void CheapUpgradeCalculationService::OnRequest() {
    PopupManager& windows = *PopupManager::Instance();
    const auto location =
        Get::Service<LocationsSystem>()->GetLocation(Get::ViewVars().CurrentLocationId);
    if (location->CurrentStars == LocationModel::MaxStars)
        return windows.ShowPopup(PopupType::LocationsWindow, OpenType::LastOpen);
    // The step back uses up this request, so a hint has to wait for a later one, when no such
    // window is left.
    if (!windows.GetIsBackPopups().IsEmpty()) return windows.OnBackButtonPress();
    if (const std::optional<Hint> upgrade = CheapestUpgrade()) return PublishOnView(*upgrade);

    // The window opens even if each building is already open and no hint follows.
    windows.ShowPopup(PopupType::ManagementWindow, std::string());
    if (const std::optional<Hint> building = CheapestBuilding()) PublishOnView(*building);
}

} // namespace Source
