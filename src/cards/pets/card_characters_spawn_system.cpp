/*
 * Times the appearance of pets and leaves their creation to CardCharactersSystem. A loaded
 * location replaces the waypoints, clears the pets still out, fills the place up to the limit and
 * starts the timer. From then on a check every real second compares game time with the stored
 * spawn time and lets one more pet in when there is room.
 */
#include "cards/pets/card_characters_spawn_system.h"

#include "cards/pets/card_characters_system.h"
#include "characters/pets/card_character.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/base/random.h"
#include "presentation/locations/location_view.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"
#include "world/navigation/map_waypoint.h"
#include "world/navigation/waypoints_container.h"

namespace Source {

void CardCharactersSpawnSystem::Init() {
    _gameTimeService = Get::Service<GameTimeService>();
    _cardCharactersSystem = Get::Service<CardCharactersSystem>();
    _locationLoadService = Get::Service<LocationLoadService>();
    Subscribe(&CardCharactersSpawnSystem::OnLocationLoaded);
    _gameTimeService->OnRealTimeSecond.Add(this, &CardCharactersSpawnSystem::OnRealTimeSecond);
}

// With 3 owned pets the limit is 3, with 8 it is PetLimit, 5.
int CardCharactersSpawnSystem::MaxPetCount() const {
    return std::min(_cardCharactersSystem->AvailablePets.Count(), PetLimit);
}

void CardCharactersSpawnSystem::OnLocationLoaded(const EventLocationLoaded& e) {
    _movementPoints.Clear();
    // A location without a waypoints container leaves the list empty, and its pets then start from
    // the pets' way in.
    if (e.View && e.View->WaypointsContainer)
        _movementPoints = e.View->WaypointsContainer->PetsWaypoints;
    _cardCharactersSystem->DestroySpawnedPets();
    PreSpawn();
    SetNextSpawnTime();
}

void CardCharactersSpawnSystem::PreSpawn() {
    const int count = MaxPetCount();
    for (int i = 0; i < count; ++i) {
        std::optional<Vec3> position;
        // Stays empty without a usable waypoint, which makes SpawnPet fall back to the pets' way
        // in.
        if (!_movementPoints.IsEmpty()) {
            const Handle<MapWaypoint>& point =
                _movementPoints[Random::Range(0, _movementPoints.Count())];
            if (point) position = point->Position();
        }
        if (const auto pet = _cardCharactersSystem->SpawnPet(position))
            pet->SetMovementPositions(_movementPoints);
    }
}

void CardCharactersSpawnSystem::SetNextSpawnTime() {
    const Vec2Int interval = Get::Settings().Gameplay->GuestsSpawnIntervalMinutes;
    // The upper bound is exclusive, as the index draw in PreSpawn shows: an interval of 3 to 5
    // gives 3 or 4 minutes. Equal or reversed bounds give the lower field, x.
    const int minutes =
        interval.y > interval.x ? Random::Range(interval.x, interval.y) : interval.x;
    _nextSpawnTime = _gameTimeService->GameTime() + TimeSpan::FromMinutes(minutes);
}

void CardCharactersSpawnSystem::OnRealTimeSecond() {
    if (!_locationLoadService->IsLocationLoaded()) return;
    if (_gameTimeService->GameTime() < _nextSpawnTime) return;
    // At the limit the time stays, so the next pet comes as soon as one has left.
    if (_cardCharactersSystem->SpawnedPets.Count() >= MaxPetCount()) return;
    // The timer restarts before the attempt, so a spawn that fails waits a whole interval instead
    // of being tried again each second.
    SetNextSpawnTime();
    if (const auto pet = _cardCharactersSystem->SpawnPet())
        pet->SetMovementPositions(_movementPoints);
}

} // namespace Source
