// Decides when and how guests arrive, with one timer for each spawn group of the location, and
// brings back those who were living in the rooms when the game was saved.
#pragma once

#include "core/services/service.h"
#include "world/model/interactable_types.h"

namespace Source {

class GameTimeService;
class GuestCharacter;
class LocationLoadService;
class RoomBuilding;
struct EventBuildingAdded;
struct GuestSpawnData;

class GuestCharactersSpawnSystem : public Service {
public:
    using ActorType = InteractableObjectActorType;

    void PreInit(EventVariable<int>&) override;
    void Init() override;

    // Single guests on foot, `delay` real seconds apart, whatever the hour and the blockers.
    void SpawnGuestsGroup(ActorType actorType, int count, float delay);
    // An arrival that is held stays due.
    void BlockGuestAutoSpawn(const void* blocker) { _autoSpawnBlockers.Add(blocker); }
    void UnblockGuestAutoSpawn(const void* blocker) { _autoSpawnBlockers.Remove(blocker); }
    // Game minutes between two arrivals at the present star progress; 0 without such a group.
    int GetCurrentRateForActor(ActorType actor, bool groupIsMount) const;

    // One guest or a pair, by the location's chances, who start at once.
    void PerformAutoSpawn(bool canMount, ActorType actorType);

private:
    // The leader comes first.
    using Party = List<Shared<GuestCharacter>>;

    void OnBuildingAdded(const EventBuildingAdded& e);
    void OnLocationLoaded();
    void OnLocationUnloaded();
    void OnGameTimeMinute(TimeSpan gameTime);
    const List<Shared<GuestSpawnData>>& Groups() const;
    void InitFirstSpawn();
    void SetupNextSpawn(const Shared<GuestSpawnData>& group);

    Shared<GuestCharacter> PerformSingleGuestAutospawn(bool canMount, ActorType actorType);
    Party PerformGuestsPairAutospawn(bool canMount, ActorType actorType);
    std::optional<std::string> PickTransport() const;

    void LoadGuestsFromProgress();
    void RestoreGuestsOf(const RoomBuilding& savedRoom, int count);
    Party SpawnLodgers(const RoomBuilding& room);

    Handle<GameTimeService> _gameTimeService;
    Handle<LocationLoadService> _locationLoadService;
    Map<Shared<GuestSpawnData>, TimeSpan> _nextSpawnForGroup;
    Set<const void*> _autoSpawnBlockers;
    List<Shared<RoomBuilding>> _buildingsToLoadGuests;
    bool _isLocationLoaded = false;
};

} // namespace Source
