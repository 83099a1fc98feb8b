// Guest rooms. A room is taken whole by one party; a dormitory fills bed by bed.
#pragma once

#include "core/events/buses.h"
#include "world/buildings/building.h"

namespace Source {

struct EventRoomCapacityChanged;

// Here one guest is enough to make the whole room occupied. IsOccupied, Occupancy and Capacity are
// virtual, so SetOccupied and SetGuestsCount work for both kinds of room without knowing which one
// they serve.
class RoomBuilding : public GenericBuilding<RoomBuildingEconomy, RoomBuildingViewOrigin>,
                     public IPassiveIncomeObject {
public:
    RoomBuilding(BuildingSite site, Shared<RoomBuildingEconomy> economy, TeamType teamType);

    BuildingType GetBuildingType() const override { return BuildingType::Rooms; }
    TeamType GetTeamType() const { return _teamType; }
    void LoadFromModel(const Shared<BuildingModel>& model) override;
    void TryRecalculatePetBonus() override;
    void Destroy() override { _subscriptions.Release(); }
    float GetPassiveIncomePerGameHour(bool ignoreBonuses) const override;

    bool IsDirty() const { return _isDirty; }
    void SetDirtyState(bool isDirty);

    int GuestsCount() const { return _guestsCount; }
    virtual bool IsOccupied() const { return _guestsCount > 0; }
    // Counts places, not people: one guest in a room for four gives 4.
    virtual int Occupancy() const { return IsOccupied() ? Capacity() : 0; }
    virtual int Capacity() const { return BuildingEconomy().RoomCapacity; }
    // Does nothing to an occupied room.
    void SetOccupied(int guestsCount);
    virtual void FreeRoom();

    // Raised by SetDirtyState before the view origin gets the new value.
    Signal<bool> OnDirtyState;
    // Both with the old and the new value.
    Signal<int, int> OnOccupationChanged;
    // A dormitory raises it on each capacity event for its building, even if the number stays the
    // same.
    Signal<int, int> OnCapacityChanged;

protected:
    virtual void OnSleepInteractableObjectsCount(const EventRoomCapacityChanged& /*e*/) {}
    // Stores the count unchecked, so callers must keep it between 0 and Capacity.
    void SetGuestsCount(int count);

private:
    void Initialize() override;
    Shared<BuildingViewOrigin> CreateViewOrigin() const override;
    void InitBaseStats() override;
    void InitEconomy() override;
    void CalculatePurchasePrice();

    Subscriptions _subscriptions;
    TeamType _teamType;
    bool _isDirty = false;
    int _guestsCount = 0;
};

class DormitoryRoomBuilding : public RoomBuilding {
public:
    using RoomBuilding::RoomBuilding;

    // Occupied means full here. With 3 guests in 4 beds, SetOccupied still accepts more.
    bool IsOccupied() const override { return GuestsCount() >= Capacity(); }
    int Occupancy() const override { return GuestsCount(); }
    int Capacity() const override { return _sleepingPlaces; }
    // Loses one guest.
    void FreeRoom() override;

private:
    void OnSleepInteractableObjectsCount(const EventRoomCapacityChanged& e) override;

    // Stays 0 until the first capacity event. Until then 0 guests already count as full, so
    // SetOccupied does nothing.
    int _sleepingPlaces = 0;
};

} // namespace Source
