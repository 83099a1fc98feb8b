// Decides when and where the player's pets come out: as many as may be out at once when a location
// loads, and one more through the pets' way in each time the spawn timer runs out.
#pragma once

#include "core/services/service.h"

namespace Source {

class CardCharactersSystem;
class GameTimeService;
class LocationLoadService;
class MapWaypoint;
struct EventLocationLoaded;

class CardCharactersSpawnSystem : public Service {
public:
    static constexpr int PetLimit = 5;

    void Init() override;

    int MaxPetCount() const;
    TimeSpan NextSpawnTime() const { return _nextSpawnTime; }

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void PreSpawn();
    void SetNextSpawnTime();
    void OnRealTimeSecond();

    TimeSpan _nextSpawnTime;
    List<Handle<MapWaypoint>> _movementPoints;
    Handle<GameTimeService> _gameTimeService;
    Handle<CardCharactersSystem> _cardCharactersSystem;
    Handle<LocationLoadService> _locationLoadService;
};

} // namespace Source
