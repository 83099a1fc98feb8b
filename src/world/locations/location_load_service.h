// Loads one location at a time into the scene. The load is announced over several frames; until it
// has ended, the current id, settings, balance data and view are set but `IsLocationLoaded` is not.
#pragma once

#include "core/services/service.h"
#include "world/model/building_types.h"

namespace Source {

class LocationEconomy;
class LocationView;
struct LocationInfo;
struct LocationModel;

class LocationLoadService : public Service {
public:
    // `hideLoading` runs once the location stands, and not at all when the load fails (false).
    bool LoadLocation(std::string id, Action<> hideLoading, Shared<LocationModel> model);
    void UnloadLocation();

    // Empty while none is loaded.
    const std::string& CurrentLocationId() const { return _currentLocationId; }
    const Handle<LocationView>& CurrentLocationView() const { return _currentLocationView; }
    // These two keep their values after an unload.
    const Shared<LocationEconomy>& CurrentLocationEconomy() const { return _currentEconomy; }
    const Shared<LocationInfo>& CurrentLocationInfo() const { return _currentLocationInfo; }
    const List<BuildingServiceType>& GetServiceBuildingTypes() const { return _serviceTypes; }

    bool IsLocationLoaded() const { return _isLocationLoaded; }
    // Every building of the balance data exists.
    bool IsLocationBuilt() const;

private:
    void UpdateSavedModel(const Shared<LocationModel>& model) const;
    void PrepareFirstVisit(LocationModel& model) const;
    void FinishLoading(bool isFirstVisit, const Action<>& hideLoading);

    std::string _currentLocationId;
    Handle<LocationView> _currentLocationView;
    Shared<LocationEconomy> _currentEconomy;
    Shared<LocationInfo> _currentLocationInfo;
    List<BuildingServiceType> _serviceTypes;
    bool _isLocationLoaded = false;
};

} // namespace Source
