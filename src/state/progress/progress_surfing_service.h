// Reaches into the live save, making the records that are missing. Nothing here asks for a save.
#pragma once

#include "core/services/service.h"
#include "state/model/save/player_progress_data.h"

namespace Source {

class LocationsCacheSystem;
class ProgressStorageService;

class ProgressSurfingService : public Service {
public:
    void PreInit(EventVariable<int>&) override;

    const Shared<PlayerProgressData>& Progress() const;
    Shared<LocationModel> GetOrCreateLocation(const std::string& locId) const;
    // A new record starts with the building's permanent upgrades.
    Shared<BuildingModel> GetBuilding(const std::string& locId, const std::string& buildingId,
                                      bool createIfNull) const;
    Shared<BuildingModel> GetPermanent(const std::string& locId,
                                       const std::string& buildingId) const;
    // Empty for the empty id.
    Shared<LandmarkModel> GetLandmark(const std::string& locId) const;
    Shared<PetModel> GetPet(CardType cardType) const;
    RewardItemState GetShopFreeItemState(const std::string& storeId) const;

    // These two leave event locations out.
    std::string GetMaxUnlockedLocationId() const;
    int GetTotalLocationStars() const;

private:
    // In the order of the locations.
    Map<std::string, Shared<LocationModel>> SavedRegularLocations() const;

    Handle<ProgressStorageService> _storage;
    Handle<LocationsCacheSystem> _locationsCache;
};

} // namespace Source
