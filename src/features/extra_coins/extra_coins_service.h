// Buried chests of coins that a landmark unlocks. They turn up over time at the spawn points of the
// loaded regular location, a few at once and a few a day; each pays a share of a day's income when
// it is dug out. Time away is caught up chest by chest, up to both limits.
#pragma once

#include "core/services/service.h"
#include "state/model/balance/global_records.h"

namespace Source {

class ExtraCoinsChestView;
class LocationView;
struct EventExtraCoinsClaimed;
struct EventLocationLoaded;
struct ExtraCoinsLocationData;

class ExtraCoinsService : public Service {
public:
    void Init() override;

    // The chests in the scene, by their point's index.
    const Map<int, Handle<ExtraCoinsChestView>>& LiveChests() const { return _chests; }

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnLocationUnloaded();
    void OnClaimed(const EventExtraCoinsClaimed& e);
    void Setup();
    void UpdateTime();
    bool IsFeatureOn() const;
    ExtraCoinsLocationData& GetOrCreateData();
    // False when every point holds a chest already.
    bool SpawnAtFreePoint();
    void SpawnAt(int index);

    ExtraCoinsData _data;
    Handle<LocationView> _locationView;
    std::string _locationId;
    Map<int, Handle<ExtraCoinsChestView>> _chests;
    bool _listensToClock = false;
};

} // namespace Source
