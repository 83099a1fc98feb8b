/*
 * Finds dirty rooms in two ways: a scan when work starts, and an event when a room's state
 * changes. _roomToClean holds the one room taken, and no other is taken until onEnd clears it. The
 * base AI does the walk and the timing and reports back to onEnd, which sends the cleaner to the
 * post again.
 */
#include "characters/employees/employee_character_cleaning_ai.h"

#include "world/buildings/service_building.h"
#include "world/interactables/interactable_object.h"
#include "world/model/events/building_events.h"
#include "world/rooms/room_buildings_system.h"
#include "world/rooms/room_dirtiness_service.h"

namespace Source {

namespace {

constexpr float FallbackCleaningSeconds = 3;

} // namespace

EmployeeCharacterCleaningAI::EmployeeCharacterCleaningAI(EmployeeCharacter& character,
                                                         EmployeeCharacterAI& baseAi)
    : CharacterAIModule(character), _baseAi(&baseAi) {
    Subscribe(&EmployeeCharacterCleaningAI::OnRoomDirtyState);
}

void EmployeeCharacterCleaningAI::TryCleanAnyRoom() {
    if (_baseAi->State() != EmployeeCharacterState::Working || !_baseAi->CurrentWorkPlace) return;
    for (const Shared<RoomBuilding>& room : Get::Service<RoomBuildingsSystem>()->Rooms()) {
        // A room whose point cannot be taken leaves _roomToClean empty, so the scan goes on to the
        // next.
        if (!_roomToClean) TryCleanRoom(room);
    }
}

void EmployeeCharacterCleaningAI::OnRoomDirtyState(const EventRoomDirtyStateChanged& e) {
    // Unlike the scan, this does not ask for the state Working, so a cleaner can be called away on
    // the walk back to the post.
    if (_baseAi->CurrentWorkPlace && !_baseAi->IsLeaving() && !_roomToClean) TryCleanRoom(e.Room);
}

bool EmployeeCharacterCleaningAI::TryCleanRoom(const Shared<RoomBuilding>& room) {
    if (!room->IsDirty()) return false;
    Shared<InteractableObject> point;
    // The base AI is the occupant, so the point must be freed with _baseAi too.
    const auto result = _baseAi->TryOccupy(room, InteractableObjectActionType::Cleaning, point);
    if (result != InteractableObjectOccupyResult::SuccessfullyOccupied || !point) return false;
    _baseAi->Flags = EmployeeCharacterFlags::DrivingCleaningTruck;
    _roomToClean = room;
    GoCleanRoom(point, room);
    return true;
}

void EmployeeCharacterCleaningAI::GoCleanRoom(const Shared<InteractableObject>& targetIntObj,
                                              const Shared<RoomBuilding>& room) {
    const auto onEnd = [this, targetIntObj, room](bool isCleaned) {
        _roomToClean = nullptr;
        // A cleaner who was sent home on the way leaves the room to another.
        if (!isCleaned) return targetIntObj->Free(_baseAi);
        _baseAi->GoToWorkPlace({this, &EmployeeCharacterCleaningAI::TryCleanAnyRoom});
        Get::Service<RoomDirtinessService>()->CleanRoom(room);
        _baseAi->Flags = {};
    };
    // The duration is read before the walk; a later change of the stat counts from the next room.
    _baseAi->InteractWith(targetIntObj, CleaningDuration(), {this, onEnd});
}

float EmployeeCharacterCleaningAI::CleaningDuration() const {
    const ServiceBuilding& job = *Character->JobBuilding.Value();
    if (const auto duration = job.GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration))
        return *duration;
    Log::Error("No ServiceDuration stat found for building '" + job.BuildingId() + "'");
    return FallbackCleaningSeconds;
}

} // namespace Source
