/*
 * Checks an upgrade request and passes it on, and remembers the player's choice of the maximum
 * upgrade toggle. The checks run from tier to energy to currency, each ending the request with its
 * own answer to the view or the game. The upgrade itself is left to whoever handles
 * `EventRequestBuildingUpgrade`.
 */
#include "state/wallet/building_upgrade_service.h"

#include "presentation/audio/audio_handler.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "state/model/events/currency_events.h"
#include "state/statistics/game_statistic_service.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"

namespace Source {

namespace {

// Fetched anew on each call, since a cloud copy can replace the record that holds the map.
Map<std::string, bool>& SavedFlags() {
    return Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->AvailableData;
}

} // namespace

void BuildingUpgradeService::Init() {
    SubscribeOnView(&BuildingUpgradeService::OnUpgradeRequest);
    EventVariable<bool>& toggle = Get::ViewVars().IsMaxUpgradeSelected;
    // The stored choice is set before the listener is attached, so restoring it is not written
    // back as a change.
    toggle.SetValue(SavedFlags().GetOr(_maxUpgradeSelectedKey));
    toggle.AddListener(this, &BuildingUpgradeService::RememberMaxUpgradeToggle, false);
}

void BuildingUpgradeService::OnUpgradeRequest(const EventRequestTryingBuildingUpgrade& e) {
    const Shared<Building> building =
        Get::Service<BuildingsSystem>()->GetBuildingById(e.BuildingId);
    if (!building) return;
    // With no tier left in this upgrade, the panel is pointed at the building's cheapest one
    // instead.
    if (!building->HasTierToUpgrade(e.UpgradeId)) {
        return PublishOnView(
            EventActivateBuildingUpgradePanel{.UpgradeId = building->GetCheapestUpgradeId(false)});
    }
    if (!building->IsEnoughEnergy(e.UpgradeId))
        return PublishOnView(EventRequestShowHintOnMagicPanel{});

    // `IsEnoughCurrency` fills in the shortage. The source names the level being bought: upgrade
    // "a" at level 4 gives "a_5".
    if (int coinsLacking = 0; !building->IsEnoughCurrency(e.UpgradeId, coinsLacking)) {
        return Publish(EventRequestNotEnoughCurrency{
            .CurrencyType = building->IsHardCurrencyUpgrade(e.UpgradeId) ? CurrencyType::Hard
                                                                         : CurrencyType::Soft,
            .CurrencyLacking = coinsLacking,
            .OpenFrom = "Upgrade",
            .Source = Format("{0}_{1}", e.UpgradeId, building->GetUpgradeLevel(e.UpgradeId) + 1)});
    }
    Publish(EventRequestBuildingUpgrade{.BuildingId = e.BuildingId, .UpgradeId = e.UpgradeId});
    AudioHandler::Instance()->Play("sfx_ui_coinSpend");
    // Reached only when every check has passed; a refused request never calls it.
    e.ConfirmCallback();
}

void BuildingUpgradeService::RememberMaxUpgradeToggle(bool isSelected) {
    // No write is asked for here: the choice goes to disk with the next write of the statistics.
    SavedFlags().Set(_maxUpgradeSelectedKey, isSelected);
}

} // namespace Source
