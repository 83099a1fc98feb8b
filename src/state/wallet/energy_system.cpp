/*
 * Keeps two totals, energy made and energy used, by collecting the objects that report themselves
 * through events and summing them again at each report. The affordability checks read these
 * totals, and the view variables get a copy for display. Loading a location looks up the building
 * that makes its energy. The shortage popup and the upgrade hint that follows it both depend on
 * that name.
 */
#include "state/wallet/energy_system.h"

#include "core/events/buses.h"
#include "presentation/model/hint_click_element_type.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "state/model/balance/location_economy.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/model/confirm_window_args.h"
#include "ui/model/localization_pair.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/location_events.h"

namespace Source {

void EnergySystem::Init() {
    Subscribe(&EnergySystem::OnProducerUpdate);
    Subscribe(&EnergySystem::OnConsumerUpdate);
    Subscribe(&EnergySystem::OnLocationLoaded);
    // The event type is spelled out here and for `ExplainShortfall` because these handlers take no
    // parameter to deduce it from.
    Subscribe<EventLocationUnloaded>(&EnergySystem::OnLocationUnloaded);
    SubscribeOnView(&EnergySystem::OnShowEnergyBuilding);
    SubscribeOnView<EventRequestShowHintOnMagicPanel>(&EnergySystem::ExplainShortfall);
}

bool EnergySystem::IsEnoughEnergy(int currConsumption, int requiredConsumption) const {
    // Consumption is clamped to the total, so a budget already exceeded counts as 0 left, not as a
    // debt. With 10 made and 14 used, an upgrade from 3 to 3 passes (0 >= 0) and one from 3 to 4
    // is refused (0 >= 1).
    return _totalEnergy - Clamp(_totalConsumption, 0, _totalEnergy) >=
           requiredConsumption - currConsumption;
}

void EnergySystem::EnergyBuildingUpgraded() {
    Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->AvailableData.Set(
        EnergyTutorAvailableKey, false);
}

void EnergySystem::OnProducerUpdate(const EventEnergyGeneratingObjectUpdate& e) {
    _producers.Add(e.EnergyObject);
    // Summed afresh over the set instead of adding a difference, so an object that reports again
    // after an upgrade is counted once, at its present output.
    _totalEnergy =
        _producers.Items().Sum([](const auto& producer) { return producer->CalculateEnergy(); });
    Guarded([&] { Get::ViewVars().TotalEnergy.SetValue(_totalEnergy); });
}

void EnergySystem::OnConsumerUpdate(const EventConsumptingObjectUpdate& e) {
    _consumers.Add(e.ConsumptingObject);
    _totalConsumption = _consumers.Items().Sum(
        [](const auto& consumer) { return consumer->CalculateConsumption(); });
    Guarded([&] { Get::ViewVars().TotalConsumption.SetValue(_totalConsumption); });
}

void EnergySystem::OnLocationLoaded(const EventLocationLoaded& e) {
    const std::string& economyId = e.Economy->Energy.First()->Id;
    // The building is found through the first energy record of the economy: the slot whose
    // `EconomyId` matches gives the name. The name is replaced only once a slot is found.
    const OpenBuildingEconomy* slot = e.Economy->OpenBuildingInfo.Find(
        [&](const OpenBuildingEconomy& other) { return other.EconomyId == economyId; });
    if (!slot)
        throw KeyError(Format("No building of '{0}' has the energy record '{1}'", e.Id, economyId));
    _energyBuildingName = slot->Name;
}

void EnergySystem::OnLocationUnloaded() {
    _producers.Clear();
    _consumers.Clear();
}

// A purchase or an upgrade that energy blocks says so, as a lack of coins does, and offers the way
// to the building that makes energy.
void EnergySystem::ExplainShortfall() {
    // Until a location has loaded there is no building to lead the player to, so no popup opens.
    if (_energyBuildingName.empty()) return;
    const auto text = [](const char* key, ESheet sheet = ESheet::Interface) {
        return LocalizationPair(key, sheet).Localized();
    };
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Title = text("NotEnoughEnergy.Title"),
                          .Description = text("NotEnoughEnergy.Description"),
                          .YesButtonText = text("ButtonGo", ESheet::Common),
                          .NoButtonText = text("ButtonClose", ESheet::Common),
                          .ConfirmAction = {this, [] {
                                                // The open windows are closed before the request
                                                // goes out, and `OnShowEnergyBuilding` then answers
                                                // it with the hint.
                                                PopupManager::Instance()->CloseAllEscapables();
                                                PopupManager::Instance()->HidePopupByType(
                                                    PopupType::ManagementWindow);
                                                ViewEventBus::Publish(
                                                    EventRequestShowEnergyBuilding{});
                                            }}});
}

void EnergySystem::OnShowEnergyBuilding(const EventRequestShowEnergyBuilding& e) {
    // Requests that ask for a confirmation first are not answered here.
    if (e.NeedShowConfirmPopup) return;
    const Shared<Building> building =
        Get::Service<BuildingsSystem>()->GetBuildingById(_energyBuildingName);
    PublishOnView(
        EventRequestShowHintOnBuildingUpgrade{.BuildingId = _energyBuildingName,
                                              .UpgradeId = building->GetCheapestUpgradeId(false),
                                              .HintElementType = HintClickElementType::Disabled});
}

} // namespace Source
