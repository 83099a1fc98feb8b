// Keeps one live item for each location, filled from the save and kept current from events, and
// mirrors the items into the lists that the screens show.
#pragma once

#include "core/services/service.h"
#include "world/model/global_location_item.h"

namespace Source {

class BaseLocationItemViewOrigin;
class LocationLoadService;
class LocationsCacheSystem;
struct EventCurrencyChanged;
struct EventLocationLoaded;
struct LocationInfo;
struct PlayerProgressData;

class LocationsSystem : public Service {
public:
    void Init() override;

    // None for an unknown id.
    Shared<GlobalLocationItem> GetLocation(const std::string& id) const;
    // In design order.
    List<Shared<GlobalLocationItem>> Locations() const { return _locations.Values(); }
    void ForeachLocation(
        const std::function<void(const std::string&, const Shared<GlobalLocationItem>&)>& action)
        const;
    int TotalStars() const;

    // Rebuilds every item and view origin.
    void InitializeSystem(const PlayerProgressData& data);
    // Gives every regular location a fresh saved model that keeps only its permanent items. The
    // caller rebuilds the registry and loads a location afterwards.
    void ResetLocations();

private:
    void AddItem(const LocationInfo& info);
    void AnnounceViewLists();
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnCurrencyChanged(const EventCurrencyChanged& e);
    void StampVisit(const std::string& id);
    void UpdateAvailability(int globalStars);
    void UpdateIncomeEndTimes();
    void UpdateCurrentIncomeEndTime();
    Shared<GlobalLocationItem> CurrentLocation() const;
    Routine CountDownIncome();

    Handle<LocationsCacheSystem> _cache;
    Handle<LocationLoadService> _locationLoadService;
    Map<std::string, Shared<GlobalLocationItem>> _locations;
    std::optional<int> _announcedStars;
};

} // namespace Source
