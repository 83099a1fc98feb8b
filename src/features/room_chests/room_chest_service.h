// The chests that bought rooms offer for a while. A room whose entry in the location's balance
// names a chest size carries one from its purchase for the chest's time; the player may buy it
// for gems, and then gets a card chest and some rewards kept in the inventory. The purchase
// second is saved, so the time runs on while the player is elsewhere.
#pragma once

#include "core/services/service.h"

namespace Source {

class LocationEconomy;
class LocationView;
class RoomChestEconomyData;
class RoomChestView;
class RoomChestViewOrigin;
class RoomChestWindow;
struct EventBuildingPurchased;
struct EventLocationLoaded;
struct EventRoomChestClicked;
struct LocationModel;
struct RoomChestEconomy;

class RoomChestService : public Service {
public:
    void Init() override;

private:
    void OnProgressLoaded();
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnLocationUnloaded();
    void OnBuildingPurchased(const EventBuildingPurchased& e);
    void OnRoomChestClicked(const EventRoomChestClicked& e);
    void OnGameTimeTick(TimeSpan gameTime, float deltaTime);
    void OnPurchaseClicked(const std::string& buildingId);

    Shared<RoomChestEconomy> ChestOf(const std::string& buildingId) const;
    void CreateRoomChest(const std::string& buildingId, float secondsLeft,
                         const Shared<RoomChestEconomy>& chest);
    void RemoveRoomChest(const std::string& buildingId);
    void ClearAll();
    bool IsWindowShowing() const;

    Map<std::string, Shared<RoomChestViewOrigin>> _origins;
    Map<std::string, Handle<RoomChestView>> _views;
    List<std::string> _expired;
    Handle<RoomChestWindow> _window;
    Shared<RoomChestViewOrigin> _selected;
    Shared<LocationEconomy> _locationEconomy;
    Shared<LocationModel> _locationModel;
    Handle<LocationView> _locationView;
    Shared<RoomChestEconomyData> _economy;
};

} // namespace Source
