/*
 * Moves a pet between idle points in a cycle of travelling and resting, driven by game clock ticks
 * and by the end of each walk. A point is reserved through its IsOccupied flag, which is shared by
 * all pets, so each way out of the cycle goes through ReleasePoint. Once enough rests have begun,
 * the pet walks to the exit and is destroyed there.
 */
#include "characters/pets/pet_character_ai.h"

#include "characters/movement/stroll.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/misc_extensions.h"
#include "presentation/locations/location_view.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/navigation/map_waypoint.h"

namespace Source {

namespace {

// Whole seconds; the limit itself is excluded.
constexpr int ShortestRest = 6;
constexpr int RestLimit = 10;

Handle<MapWaypointParam_PetsIdlePoint> IdlePointOf(const Handle<MapWaypoint>& waypoint) {
    return waypoint ? waypoint->GetParam<MapWaypointParam_PetsIdlePoint>() : nullptr;
}

Handle<Node> PetExit() {
    const auto& location = Get::Service<LocationLoadService>()->CurrentLocationView();
    return ValueOf(location->SpawnPointData, &SpawPointData::ActorType,
                   InteractableObjectActorType::Pet, &SpawPointData::ExitPosition);
}

} // namespace

PetCharacterAI::PetCharacterAI(CardCharacter& character) : CharacterAIModule(character) {
    Get::Service<GameTimeService>()->OnGameTimeTick.Add(this, &PetCharacterAI::OnGameTimeTick);
}

void PetCharacterAI::Destroy() {
    // Frees the reserved spot for other pets; a destroyed pet would otherwise keep it occupied.
    ReleasePoint();
    Get::Service<GameTimeService>()->OnGameTimeTick.Remove(this, &PetCharacterAI::OnGameTimeTick);
    _movementPoints.Clear();
    CharacterAIModule::Destroy();
}

void PetCharacterAI::SetMovementPoints(const List<Handle<MapWaypoint>>& points) {
    // Later code reads the idle point of each entry unchecked and relies on this filter.
    _movementPoints = points.Where([](const auto& point) { return !!IdlePointOf(point); });
}

void PetCharacterAI::OnGameTimeTick(TimeSpan, float deltaTime) {
    // Rests are counted as they begin, and the test is strict: with a setting of 3, the pet leaves
    // on the first tick after its fourth arrival, without sitting out that rest.
    if (_idleCount > Get::Settings().Gameplay->PetIdlePointLivingCount && !_isLeaving)
        return LeaveLocation();
    if (State() != PetCharacterState::Idle) return;
    _idleDuration -= deltaTime;
    // When no spot was free, the duration stays at or below zero, so the search is repeated on the
    // next idle tick.
    if (_idleDuration <= 0) PickNextPoint();
}

void PetCharacterAI::PickNextPoint() {
    if (_movementPoints.IsEmpty()) return;
    ReleasePoint();
    _targetMapWaypoint =
        MiscExtensions::GetRandom(_movementPoints, [this](const Handle<MapWaypoint>& point) {
            // The pet's own spot has just been released and would pass as free, so it is ruled out
            // by position.
            return !IsSamePlace(point->Position(), Character->Position()) &&
                   !IdlePointOf(point)->IsOccupied;
        });
    if (!_targetMapWaypoint) return;
    // Reserved at departure, not on arrival, so that two pets do not head for the same spot.
    IdlePointOf(_targetMapWaypoint)->IsOccupied = true;
    GoTo(_targetMapWaypoint->Position(), {this, &PetCharacterAI::DoIdle});
}

void PetCharacterAI::DoIdle() {
    _stateMachine.Switch(PetCharacterState::Idle);
    // Gives 6, 7, 8 or 9 seconds.
    _idleDuration = static_cast<float>(Random::Range(ShortestRest, RestLimit));
    ++_idleCount;
}

// Where the location has no way out for pets, the pet vanishes on the spot.
void PetCharacterAI::LeaveLocation() {
    ReleasePoint();
    _isLeaving = true;
    const Handle<Node> exit = PetExit();
    if (!exit) return Character->Destroy();
    GoTo(exit->Position(), {this, [this] { Character->Destroy(); }});
}

void PetCharacterAI::ReleasePoint() {
    // The target is cleared as it is read, so a second release does nothing and cannot free a spot
    // that another pet has taken since.
    if (const auto point = IdlePointOf(std::exchange(_targetMapWaypoint, nullptr)))
        point->IsOccupied = false;
}

void PetCharacterAI::GoTo(Vec3 position, const Action<>& onArrival) {
    _stateMachine.Switch(PetCharacterState::Traveling);
    Character->Movement->GoTo(position, {this, [onArrival](bool hasArrived) {
                                             if (hasArrived) onArrival();
                                         }});
}

} // namespace Source
