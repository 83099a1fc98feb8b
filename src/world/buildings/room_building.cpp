/*
 * Keeps the guest count, dirty flag and purchase price of a room and mirrors them into its view
 * origin. Guest changes go through SetGuestsCount, which signals the occupancy before the view
 * value is set. The price is worked out again on building events and bonus changes. A dormitory
 * reuses these paths but counts single guests and learns its capacity from an event.
 */
#include "world/buildings/room_building.h"

#include "state/model/save/location_model.h"
#include "world/buildings/card_bonuses.h"
#include "world/model/events/building_events.h"
#include "world/rooms/room_buildings_system.h"

namespace Source {

RoomBuilding::RoomBuilding(BuildingSite site, Shared<RoomBuildingEconomy> economy,
                           TeamType teamType)
    : GenericBuilding(std::move(site), std::move(economy)), _teamType(teamType) {}

void RoomBuilding::Initialize() {
    Building::Initialize();
    Origin().TeamType = _teamType;
    // The price depends on the other rooms too, so a change in one building makes each room work
    // out its price again.
    _subscriptions.Add(ServiceEventBus::Subscribe<EventBuildingStateChanged>(
        {this, &RoomBuilding::CalculatePurchasePrice}));
    _subscriptions.Add(ServiceEventBus::Subscribe<EventBuildingAdded>(
        {this, &RoomBuilding::CalculatePurchasePrice}));
    // Bound through the base class, but the call is virtual: plain rooms ignore the event and
    // dormitories handle it in their override.
    _subscriptions.Add(ServiceEventBus::Subscribe<EventRoomCapacityChanged>(
        {this, &RoomBuilding::OnSleepInteractableObjectsCount}));
}

Shared<BuildingViewOrigin> RoomBuilding::CreateViewOrigin() const {
    return Make<RoomBuildingViewOrigin>();
}

void RoomBuilding::InitBaseStats() {
    Building::InitBaseStats();
    AddBaseStat(BuildingPrimaryStatType::Income, BuildingEconomy().BaseIncome);
}

void RoomBuilding::InitEconomy() {
    Building::InitEconomy();
    Origin().RoomCapacity = BuildingEconomy().RoomCapacity;
    Origin().IsDormitory = BuildingEconomy().IsDormitory;
    CalculatePurchasePrice();
}

// Each open room of this record makes the next one dearer.
void RoomBuilding::CalculatePurchasePrice() {
    const List<int>& prices = BuildingEconomy().PurchasePrices;
    // A record without prices leaves the purchase price as it was.
    if (prices.IsEmpty()) return;
    const int owned = Get::Service<RoomBuildingsSystem>()->GetTotalCapacity(
        [this](const RoomBuilding& room) { return room.EconomyId() == EconomyId(); });
    // The count is an index held at the last entry: with three prices, 0 picks the first and 5
    // still picks the third.
    const auto price = static_cast<float>(prices[std::min(owned, prices.Count() - 1)]);
    SetPurchasePrice(price * (1 - CardBonuses::Of(CardBonusType::BuildingPriceCost)));
}

void RoomBuilding::LoadFromModel(const Shared<BuildingModel>& model) {
    Building::LoadFromModel(model);
    if (model) SetDirtyState(model->IsDirty);
}

void RoomBuilding::TryRecalculatePetBonus() {
    Building::TryRecalculatePetBonus();
    CalculatePurchasePrice();
}

float RoomBuilding::GetPassiveIncomePerGameHour(bool ignoreBonuses) const {
    return IsOpen() && Occupancy() > 0 ? IncomePerGameHour(ignoreBonuses) : 0;
}

void RoomBuilding::SetDirtyState(bool isDirty) {
    // Stops here when the flag already has this value, so listeners hear real changes only.
    if (std::exchange(_isDirty, isDirty) == isDirty) return;
    OnDirtyState(isDirty);
    Guarded([&] { Origin().IsDirty.SetValue(isDirty); });
}

void RoomBuilding::SetOccupied(int guestsCount) {
    // A party of 3 sent to a dormitory with 4 of 6 beds taken gives 6 guests; the surplus is
    // dropped.
    if (!IsOccupied()) SetGuestsCount(Clamp(_guestsCount + guestsCount, 0, Capacity()));
}

void RoomBuilding::FreeRoom() {
    if (_guestsCount > 0) SetGuestsCount(0);
}

void RoomBuilding::SetGuestsCount(int count) {
    // Must be read before the count changes, because Occupancy is derived from it.
    const int oldOccupancy = Occupancy();
    _guestsCount = count;
    OnOccupationChanged(oldOccupancy, Occupancy());
    Guarded([&] { Origin().IsOccupied.SetValue(count > 0); });
}

void DormitoryRoomBuilding::FreeRoom() {
    if (GuestsCount() > 0) SetGuestsCount(GuestsCount() - 1);
}

void DormitoryRoomBuilding::OnSleepInteractableObjectsCount(const EventRoomCapacityChanged& e) {
    // The event reaches each room, so those of other buildings are filtered out.
    if (e.BuildingId != BuildingId()) return;
    const int oldCapacity = std::exchange(_sleepingPlaces, e.SleepInteractableObjectsCount);
    OnCapacityChanged(oldCapacity, Capacity());
}

} // namespace Source
