/*
 * Finds records by id in the live save and adds a missing one in place, so a plain lookup can
 * change the save. The save is fetched from the storage service on each call, because that record
 * can be replaced. Building lookups go through the location lookup first, so they can make the
 * location as well. The star total and the furthest location read through a filtered view that
 * makes nothing.
 */
#include "state/progress/progress_surfing_service.h"

#include "presentation/model/location_info.h"
#include "state/progress/progress_storage_service.h"
#include "world/locations/locations_cache_system.h"

namespace Source {
namespace {

// A key that is present but holds an empty pointer gets a record too, not just a key that is
// absent.
template <class K, class T> Shared<T> GetOrMake(Map<K, Shared<T>>& records, const K& key) {
    Shared<T>& record = records.GetOrAdd(key);
    if (!record) record = Make<T>();
    return record;
}

} // namespace

void ProgressSurfingService::PreInit(EventVariable<int>&) {
    _storage = Get::Service<ProgressStorageService>();
    _locationsCache = Get::Service<LocationsCacheSystem>();
}

const Shared<PlayerProgressData>& ProgressSurfingService::Progress() const {
    return _storage->ProgressData();
}

Shared<LocationModel> ProgressSurfingService::GetOrCreateLocation(const std::string& locId) const {
    // An existing record returns here untouched; the id and type below are set only when the
    // record is made.
    if (const auto existing = Progress()->Locations.GetOr(locId)) return existing;
    const auto location = GetOrMake(Progress()->Locations, locId);
    location->Id = locId;
    // For an id the cache does not know, the type keeps its default.
    if (const auto info = _locationsCache->GetData(locId))
        location->LocationType = info->LocationType;
    return location;
}

Shared<BuildingModel> ProgressSurfingService::GetBuilding(const std::string& locId,
                                                          const std::string& buildingId,
                                                          bool createIfNull) const {
    const auto location = GetOrCreateLocation(locId);
    const auto existing = location->Buildings.GetOr(buildingId);
    // Without `createIfNull` a missing building comes back empty, though its location has been
    // made by now.
    if (existing || !createIfNull) return existing;
    const auto building = GetOrMake(location->Buildings, buildingId);
    // Read with `GetOr`, so a building without permanent upgrades does not gain an empty permanent
    // record.
    if (const auto permanent = location->PermanentItems.GetOr(buildingId))
        building->Upgrades = permanent->Upgrades;
    return building;
}

Shared<BuildingModel> ProgressSurfingService::GetPermanent(const std::string& locId,
                                                           const std::string& buildingId) const {
    return GetOrMake(GetOrCreateLocation(locId)->PermanentItems, buildingId);
}

Shared<LandmarkModel> ProgressSurfingService::GetLandmark(const std::string& locId) const {
    return locId.empty() ? nullptr : GetOrMake(Progress()->LandmarkModels, locId);
}

Shared<PetModel> ProgressSurfingService::GetPet(CardType cardType) const {
    if (const auto existing = Progress()->Pets.GetOr(cardType)) return existing;
    const auto pet = GetOrMake(Progress()->Pets, cardType);
    pet->CardType = cardType;
    return pet;
}

RewardItemState ProgressSurfingService::GetShopFreeItemState(const std::string& storeId) const {
    // Adds the state only for a store id seen for the first time, so `At` finds an entry and a
    // claimed item stays claimed.
    Progress()->ShopFreeItems.TryAdd(storeId, RewardItemState::NotClaimed);
    return Progress()->ShopFreeItems.At(storeId);
}

std::string ProgressSurfingService::GetMaxUnlockedLocationId() const {
    std::string last = "Location0";
    for (const auto& [id, location] : SavedRegularLocations()) {
        // The last purchased one wins, even past a gap: with Location0 and Location2 bought but
        // not Location1, the answer is Location2.
        if (location->IsPurchased) last = id;
    }
    return last;
}

int ProgressSurfingService::GetTotalLocationStars() const {
    return SavedRegularLocations().Values().Sum(
        [](const auto& location) { return location->Stars; });
}

Map<std::string, Shared<LocationModel>> ProgressSurfingService::SavedRegularLocations() const {
    Map<std::string, Shared<LocationModel>> locations;
    // Walks the cache, not the save, which gives the order and drops saved ids that the cache
    // lacks. The map is new, but its records are shared with the save.
    for (const auto& info : _locationsCache->CachedLocations()) {
        const auto location = Progress()->Locations.GetOr(info->Id);
        if (location && info->LocationType == LocationType::Regular)
            locations.Set(info->Id, location);
    }
    return locations;
}

} // namespace Source
