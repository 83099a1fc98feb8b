/*
 * Loading a location runs the loader, which calls back into CreateBuilding for its entries; each
 * new building is stored and its roles are published at once. When the loader returns, the
 * buildings are announced one by one and their upgrade and state signals are forwarded to the
 * event bus. Player upgrades arrive as events and must pass CanUpgrade, while the reward and
 * developer methods act on the buildings directly. Update publishes whether something can be
 * bought, using a cached list that creation, state changes and unloading mark as stale.
 */
#include "world/buildings/buildings_system.h"

#include "cards/model/card_events.h"
#include "core/text/string_utils.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/device/vibration_manager.h"
#include "services/prompts/app_rating_service.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/income_events.h"
#include "state/model/events/resource_events.h"
#include "state/progress/progress_surfing_service.h"
#include "state/wallet/currency_system.h"
#include "state/wallet/energy_system.h"
#include "world/buildings/building_factory.h"
#include "world/buildings/location_buildings_loader.h"
#include "world/buildings/service_building.h"
#include "world/buildings/utility_buildings.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

constexpr Color LogRed{1, 0, 0, 1};
constexpr Color LogMagenta{1, 0, 1, 1};

void LogPurchase(const std::string& outcome, const std::string& id) {
    Log::Info(StringUtils::AddColorTag(outcome + StringUtils::AddColorTag(id, LogRed), LogMagenta));
}

const std::string& LoadedLocationId() {
    return Get::Service<LocationLoadService>()->CurrentLocationId();
}

// Publishes `E` with the building in that role, if it has the role.
template <class Role, class E> void AnnounceRole(Building& building) {
    // The event carries the role object and not a figure, so a receiver reads the current values
    // from the building itself.
    if (const Shared<Role> role = Pin(&building).As<Role>()) ServiceEventBus::Publish(E{{}, role});
}

// The same, and again whenever `stat` is set.
template <class Role, class E> void AnnounceRole(Building& building, BuildingPrimaryStatType stat) {
    AnnounceRole<Role, E>(building);
    // The listener keeps a plain reference to the building, which works because the signal is a
    // member of that same building. Setting a stat to the value it already has publishes the event
    // too.
    building.OnPrimaryStatChanged.Add(&building,
                                      [&building, stat](BuildingPrimaryStatType changed, float) {
                                          if (changed == stat) AnnounceRole<Role, E>(building);
                                      });
}

// A building may fill several roles and is announced once for each. Consumption, generation and
// capacity are announced again when their stat is set; the other roles are published from here
// only once. This runs at creation, before the loader restores the save, so the first events show
// the building without its saved progress.
void AnnounceRoles(Building& building) {
    using enum BuildingPrimaryStatType;
    AnnounceRole<IPassiveIncomeObject, EventPassiveIncomeObjectAdded>(building);
    AnnounceRole<IPeriodicMoneySpendingObject, EventPeriodicSpendingObjectAdded>(building);
    AnnounceRole<IEnergyConsumptingObject, EventConsumptingObjectUpdate>(building, Consumption);
    AnnounceRole<IEnergyGeneratingObject, EventEnergyGeneratingObjectUpdate>(building,
                                                                             EnergyGeneration);
    AnnounceRole<IResourceIncomeObject, EventResourceIncomeObjectAdded>(building);
    AnnounceRole<IResourceSpendingObject, EventResourceSpendingObjectAdded>(building);
    AnnounceRole<IResourceStorageObject, EventResourceStorageCapacityUpdate>(building, Capacity);
}

void AnnounceChanges(Building& building) {
    building.OnUpgrade.Add(&building, [&building](const std::string& upgradeId, int level) {
        // The level info may be null, in which case the upgrade is reported as not permanent.
        const auto reached = building.GetUpgradeLevelInfo(upgradeId);
        ServiceEventBus::Publish(
            EventBuildingUpgraded{.LocationId = LoadedLocationId(),
                                  .Building = Pin(&building),
                                  .BuildingId = building.BuildingId(),
                                  .BuildingEconomyId = building.EconomyId(),
                                  .UpgradeId = upgradeId,
                                  .Level = level,
                                  .IsPermanent = reached && reached->Info.IsPermanent});
    });
    building.OnState.Add(&building, [&building](BuildingState state) {
        ServiceEventBus::Publish(
            EventBuildingStateChanged{.BuildingId = building.BuildingId(), .State = state});
        // Energy consumers are published again on a state change too, because a receiver that
        // totals consumption may have to count an opened building differently while its
        // Consumption stat stays the same.
        AnnounceRole<IEnergyConsumptingObject, EventConsumptingObjectUpdate>(building);
    });
}

// Runs as the callback of DoUpgrade. Analytics and vibration follow each upgrade, but the audio
// event is published only when the upgrade stands at level 1, so going from 1 to 2 stays without
// it.
void CelebrateUpgrade(const Building& building, const std::string& upgradeId) {
    const char* source = Get::ViewVars().IsMaxUpgradeSelected ? "Max" : "One";
    Get::Service<AnalyticsService>()->Events->Upgrade(building.BuildingId(), upgradeId, source);
    if (building.GetBuildingType() == BuildingType::Energy) {
        Get::Service<EnergySystem>()->EnergyBuildingUpgraded();
    }
    VibrationManager::HapticVibrate();
    if (building.GetUpgradeLevel(upgradeId) != 1) return;
    ViewEventBus::Publish(EventAudioTrigger{
        .Key = upgradeId, .IsHardCurrency = building.IsHardCurrencyUpgrade(upgradeId)});
}

// A price of 0 or less never counts as affordable, and a price equal to the balance does: 500
// against 500 soft currency passes if the energy is enough. The tests stop at the first failure,
// so open buildings cost no service lookups.
bool IsAffordable(const Building& building) {
    const float price = building.PurchasePrice();
    return !building.IsOpen() && price > 0 &&
           Get::Service<EnergySystem>()->IsEnoughEnergy(ToInt(building.PurchaseEnergy())) &&
           price <= Get::Service<CurrencySystem>()->GetCurrency(CurrencyType::Soft);
}

} // namespace

void BuildingsSystem::Init() {
    Subscribe(&BuildingsSystem::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>(&BuildingsSystem::OnLocationUnloaded);
    Subscribe<EventPetBonusUpdated>(&BuildingsSystem::OnPetBonusUpdated);
    Subscribe<EventRequestBuildingUpgrade>(
        [this](const auto& e) { TryUpgradeBuilding(e.BuildingId, e.UpgradeId); });
}

void BuildingsSystem::Update(float /*deltaTime*/, float /*totalTime*/) {
    // The exchange sets the flag and returns its old value, so the list is rebuilt only in the
    // first update after the flag was cleared. Affordability is still tested on each update,
    // because money and energy change without clearing the flag.
    if (!std::exchange(_isNotOpenGathered, true))
        _notOpen =
            Buildings().Where([](const Shared<Building>& building) { return !building->IsOpen(); });
    const bool isAnyAffordable =
        _notOpen.Any([](const Shared<Building>& building) { return IsAffordable(*building); });
    Guarded([&] { Get::ViewVars().IsBuyBuildingAvailable.SetValue(isAnyAffordable); });
}

// Listening starts after the loading, so restoring the save announces no change.
void BuildingsSystem::OnLocationLoaded(const EventLocationLoaded& e) {
    // The loader has to finish first, since it fills both maps that the loop reads. Receivers of
    // the first EventBuildingAdded can therefore already look up the location's other buildings.
    LocationBuildingsLoader::Load(*this, *e.Economy, *e.View, e.Model);
    for (const Shared<Building>& building : Buildings()) {
        const std::string& id = building->BuildingId();
        Publish(EventBuildingAdded{
            .Id = id, .Building = building, .BuildingView = _buildingViews.GetOr(id)});
        AnnounceChanges(*building);
    }
    // Published after the loop, so a receiver can rely on the single announcements having gone
    // out.
    Publish(EventLocationBuildingsLoaded{});
}

void BuildingsSystem::OnLocationUnloaded() {
    // Buildings are destroyed while the map still holds them. The cached list must be cleared as
    // well, because its shared pointers would keep the old location's buildings alive.
    for (const Shared<Building>& building : Buildings()) building->Destroy();
    _buildings.Clear();
    _notOpen.Clear();
    _isNotOpenGathered = false;
    _buildingViews.Clear();
}

void BuildingsSystem::OnPetBonusUpdated() {
    for (const Shared<Building>& building : Buildings()) building->TryRecalculatePetBonus();
}

Shared<Building> BuildingsSystem::CreateBuilding(const std::string& id,
                                                 const Shared<BaseBuildingEconomy>& economy,
                                                 const Handle<BuildingView>& view,
                                                 TeamType teamType) {
    // Tested before the factory runs, so the first building with an id stays in place and no
    // second one is made. The caller gets null, as it does for a record of unknown kind.
    if (_buildings.Contains(id)) {
        Log::Error("BuildingId " + id + " already exists in building system. Duplicate denied.");
        return nullptr;
    }
    const Shared<Building> building = BuildingFactory::CreateBuilding(id, economy, view, teamType);
    if (!building) {
        Log::Error("Couldn't create building. Id: " + id);
        return nullptr;
    }
    // The building is stored before its roles are announced, so a receiver of those events can
    // find it by id. The view may be null and is stored all the same.
    _buildings.Add(id, building);
    _buildingViews.Set(id, view);
    _isNotOpenGathered = false;
    // Only clears the flag; the list is rebuilt in the next Update, so opening ten buildings in
    // one frame costs one pass instead of ten.
    building->OnState.Add(this, [this](BuildingState) { _isNotOpenGathered = false; });
    AnnounceRoles(*building);
    return building;
}

Shared<Building> BuildingsSystem::GetBuildingById(const std::string& buildingId) const {
    return _buildings.GetOr(buildingId);
}

List<Shared<Building>>
BuildingsSystem::GetBuildingsByEconomyId(const std::string& economyId) const {
    return Buildings().Where(
        [&](const auto& building) { return building->EconomyId() == economyId; });
}

List<Shared<Building>> BuildingsSystem::BuildingsOfClass(const std::type_info& type) const {
    return Buildings().Where([&](const Shared<Building>& entry) {
        // For a reference to a polymorphic class, typeid gives the object's actual class, so an
        // instance of a derived class does not match its base.
        const Building& building = *entry;
        return typeid(building) == type;
    });
}

void BuildingsSystem::ForeachBuilding(
    const std::function<void(const std::string&, const Shared<Building>&)>& action) const {
    if (!action) return;
    // Buildings() returns its list by value, so an action that creates a building does not disturb
    // this loop, and the new building is not visited.
    for (const Shared<Building>& building : Buildings()) action(building->BuildingId(), building);
}

// An unknown id is logged as an error, while an upgrade that CanUpgrade refuses ends silently.
void BuildingsSystem::TryUpgradeBuilding(const std::string& buildingId,
                                         const std::string& upgradeId) {
    const Shared<Building> building = GetBuildingById(buildingId);
    if (!building) {
        return Log::Error(StringUtils::AddColorTag(
            Format("Building '{0}' not found. Couldn't upgrade '{1}'", buildingId, upgradeId),
            LogRed));
    }
    if (!building->CanUpgrade(upgradeId)) return;
    const Handle<Building> upgraded = building;
    // The celebration is handed over as a callback, which leaves its timing to DoUpgrade. The
    // capture copies the upgrade id, because the reference parameter may be gone by the time the
    // callback runs.
    building->DoUpgrade(upgradeId, {upgraded, [=] { CelebrateUpgrade(*upgraded, upgradeId); }});
}

// Several buildings can share one economy id, and each call takes the first that is not open, in
// order of creation. With three of them and the first open, two calls open the other two and a
// third call only logs a failure.
void BuildingsSystem::BuyBuilding(const std::string& economyId) {
    const Shared<Building> building = GetBuildingsByEconomyId(economyId).FirstOrDefault(
        [](const auto& candidate) { return !candidate->IsOpen(); });
    if (!building) return LogPurchase("Unsuccessful building purchase ", economyId);

    const std::string& id = building->BuildingId();
    // Takes the same route as restoring a save: the progress service supplies the model, with true
    // where the loader passes IsOpenOnStart, and the building loads itself from it.
    building->LoadFromModel(
        Get::Service<ProgressSurfingService>()->GetBuilding(LoadedLocationId(), id, true));
    // The price is reported as 0 because nothing was charged.
    Get::Service<AnalyticsService>()->Events->Build(id, CurrencyType::Soft, 0);
    Publish(EventBuildingPurchased{.BuildingId = id, .EconomyId = economyId});
    Get::Service<AppRatingService>()->BuildTrigger(id);
    LogPurchase("Successful building purchase ", id);
}

// Only the first building with that economy id is touched, whether it is open or not.
void BuildingsSystem::TryUpgradeBuildingWithEconomyId(const std::string& economyId,
                                                      const std::string& upgradeId, int amount,
                                                      bool /*force*/) {
    const List<Shared<Building>> buildings = GetBuildingsByEconomyId(economyId);
    if (buildings.IsEmpty()) return Log::Info("Building not found! " + economyId);
    buildings.First()->SetUpgradesFullById(upgradeId, amount);
}

// Visits closed buildings as well as open ones, and passes over upgrades that are not bought with
// hard currency.
void BuildingsSystem::TryUpgradeAllGemObjects(int amount, bool /*force*/) {
    for (const Shared<Building>& building : Buildings()) {
        for (const std::string& upgradeId : building->Upgrades().Keys()) {
            if (!building->IsHardCurrencyUpgrade(upgradeId)) continue;
            if (amount >= 1) building->SetUpgradesFullById(upgradeId);
            Log::Info("Successful upgrade " + upgradeId);
        }
    }
}

// Opens the buildings directly, so unlike BuyBuilding it publishes no purchase event and sends no
// build analytics from here.
void BuildingsSystem::BuyAllBuildings() {
    for (const Shared<Building>& building : Buildings()) building->Open();
}

// Closed buildings are left alone here, whereas FullyUpgradeBuildingById does not check whether
// its building is open.
void BuildingsSystem::FullyUpgradeAllBuildings() {
    for (const Shared<Building>& building : Buildings()) {
        if (building->IsOpen()) building->SetAllUpgradesFull();
    }
}

void BuildingsSystem::HireAllEmployees() {
    for (const Shared<Building>& building : Buildings()) {
        const auto service = building.As<ServiceBuilding>();
        // The cast gives null for buildings that are not service buildings, so they are passed
        // over together with the closed ones.
        if (!service || !service->IsOpen()) continue;
        service->SetTargetEmployeesCount(service->MaxEmployeeCount(), true);
    }
}

void BuildingsSystem::FullyUpgradeBuildingById(const std::string& buildingId) {
    if (const auto building = GetBuildingById(buildingId)) building->SetAllUpgradesFull();
}

void BuildingsSystem::UpgradeAllInBuildingById(const std::string& buildingId) {
    const Shared<Building> building = GetBuildingById(buildingId);
    if (!building) return;
    for (const std::string& upgradeId : building->Upgrades().Keys()) {
        if (!building->HasTierToUpgrade(upgradeId)) continue;
        // The argument is the level to reach, not the number of levels to add: an upgrade at level
        // 3 is sent 4. Upgrades without a further tier were skipped above.
        building->SetUpgradesFullById(upgradeId, building->GetUpgradeLevel(upgradeId) + 1);
    }
}

} // namespace Source
