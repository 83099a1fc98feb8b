// The anglers' resort: an event location ranked on a board by the fish it has in stock. While it is
// loaded it notes which collectible fish its open piers can yield, turns each catch into a draw of
// one of them and a world effect, and keeps the name that the player gives the resort.
#pragma once

#include "events/locations/location_special_logic.h"
#include "events/locations/user_event_name_logic.h"

namespace Data {
class InstallationDataStorageService;
}

namespace Source {

class CollectibleItemViewOrigin;
class CollectibleService;
class LocationEconomy;
class LocationsCacheSystem;
class PopupQueueService;
class ProgressStorageService;
struct EventFishingActionSuccess;
struct EventSaveSchoolName;
struct LocationInfo;
struct LocationModel;

class FishingLocationSpecialLogic : public LocationSpecialLogic {
public:
    static constexpr const char* UserFishingResortName = "UserFishingResortName";
    static constexpr const char* PregeneratedResortNameKey = "PregeneratedResortName";
    static constexpr const char* MinUserEventNameLengthKey = "MinResortNameLengthKey";
    static constexpr const char* MaxUserEventNameLengthKey = "MaxResortNameLengthKey";
    // The collectibles that the piers could yield, joined by commas; the offline credit of an
    // event that ended while the player was away reads it.
    static constexpr const char* FishingEventFishIds = "FishingEventFishIds";

    // The first of `pool` whose running sum of drop chances reaches `roll`, or none.
    static Shared<CollectibleItemViewOrigin>
    DrawCatch(const List<Shared<CollectibleItemViewOrigin>>& pool, float roll);

    void OnLocationStart(const std::string& locationId) override;
    // The fish in stock, not those sold.
    float GetProgressValue() override;
    bool CheckStartPreCondition() override { return true; }
    void ProcessFinishLocation() override;
    bool IsRewardAvailable(const std::string& locationId) override;
    int GetMaxStep(const EventGoalStateViewOrigin& /*origin*/) override { return -1; }
    int GetStartStep() override { return -1; }
    // The player's place on the board.
    int GetStep(const LocationEventGoalStateViewOrigin& origin) override;
    std::string GetRandomUserEventName() override;
    std::optional<std::string> GetEventName() override;

    void OpenResortNameWindow();
    UserLocationNameWindowArgs GetResortNameWindowArgs();
    bool IsTutorCompleted(const std::string& locationId) const;

protected:
    void OnInit() override;
    void OnSubscribe(const EventLocationLoaded& e) override;

private:
    void OnEventLocationLoad(const EventLocationLoaded& e);
    void OnSaveResortName(const EventSaveSchoolName& e);
    void OnSuccessfulFishingAction(const EventFishingActionSuccess& e);
    void UpdateLocationAvailableFish();
    void CreateNameLogic();

    Handle<CollectibleService> _collectibleService;
    Handle<ProgressStorageService> _progressStorageService;
    Handle<Data::InstallationDataStorageService> _installationDataStorage;
    Handle<PopupQueueService> _popupQueue;
    Handle<LocationsCacheSystem> _locationsCacheSystem;
    Shared<LocationEconomy> _locationEconomy;
    Shared<UserEventNameLogic> _userEventNameLogic;
    Shared<LocationModel> _model;
    Shared<LocationInfo> _info;
};

} // namespace Source
