// Mirrors the facts of the running game into the save as they happen, so that a save written at any
// moment holds the current game.
#pragma once

#include "core/services/service.h"

namespace Source {

class LocationLoadService;
class ProgressStorageService;
class ProgressSurfingService;
struct EventBuildingStateChanged;
struct EventBuildingUpgraded;
struct EventCurrencyChanged;
struct EventLandmarkTimeSkip;
struct EventLocationStarsChanged;
struct EventTimeBonusClaimed;
struct EventTutorialModuleCompleted;
struct LocationModel;
struct PlayerProgressData;

class ProgressWritingService : public Service {
public:
    void Init() override;

    void OnVipCampaignLeftTime(float secondsLeft);

private:
    void FollowClock();
    void FollowLocations();
    void FollowBuildings();
    void FollowLandmarks();
    void FollowStock();
    void FollowPlayer();

    void OnRealTimeSecond();
    void OnStarsChanged(const EventLocationStarsChanged& e);
    void OnBuildingUpgraded(const EventBuildingUpgraded& e);
    void OnBuildingStateChanged(const EventBuildingStateChanged& e);
    void OnLandmarkTimeSkip(const EventLandmarkTimeSkip& e);
    void OnCurrencyChanged(const EventCurrencyChanged& e);
    void OnTutorialModuleCompleted(const EventTutorialModuleCompleted& e);
    void OnTimeBonusClaimed(const EventTimeBonusClaimed& e);

    PlayerProgressData& Progress() const;
    // Throws while no location is loaded.
    const std::string& CurrentLocationId() const;
    LocationModel& CurrentLocation() const;
    bool HasCurrentLocation() const;
    void Save(bool highPriority = false) const;

    Handle<ProgressSurfingService> _surfing;
    Handle<ProgressStorageService> _storage;
    Handle<LocationLoadService> _locationLoader;
};

} // namespace Source
