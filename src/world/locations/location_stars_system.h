// Counts the loaded location's stars from the share of its upgrade levels that has been bought,
// and announces changes of them and of the total over all locations.
#pragma once

#include "core/services/service.h"

namespace Source {

class BuildingView;
class BuildingsSystem;
class LocationLoadService;
class LocationsSystem;
struct EventLocationLoaded;
struct LocationModel;

class LocationStarsSystem : public Service {
public:
    static constexpr char GlobalStarsChangedSFX[] = "sfx_ui_star";

    void Init() override;
    void OnStart() override { _isSoundAllowed = true; }

    int GlobalStarsCount() const { return _globalStarsCount; }
    // The most that the bought regular locations can give.
    int GlobalMaxStarsCount() const { return _globalMaxStarsCount; }

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnBuildingUpgraded();
    void Recalculate();
    float CalculateProgress() const;
    int StarsFor(float progress) const;
    void ShowNewStarWindow(int globalStars);
    void OnNewStarWindowClosed();

    Handle<BuildingsSystem> _buildingsSystem;
    Handle<LocationsSystem> _locationsSystem;
    Handle<LocationLoadService> _locationLoadService;
    Shared<LocationModel> _currentLocation;
    // The building whose menu gave way to the new-star window.
    Handle<BuildingView> _lastMenuBuilding;
    int _globalStarsCount = 0;
    int _globalMaxStarsCount = 0;
    bool _isSoundAllowed = false;
};

} // namespace Source
