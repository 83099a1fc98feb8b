/*
 * Moves one vehicle and mirrors its state into ViewOrigin for the view. Update steps Movement,
 * then copies the position, the movement and the parking place. When a move ends, the callback of
 * GoTo first sets the state to Idle and then calls the caller's; LeaveLocation puts Destroy in
 * between if the exit was reached.
 */
#include "world/vehicles/transport.h"

#include "world/buildings/buildings_system.h"
#include "world/buildings/utility_buildings.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/interactables/view_guard.h"

namespace Source {

Transport::Transport(int transportId, const TransportEconomyData& data, Vec3 spawnPos,
                     Handle<TransportView> view)
    : TransportId(transportId), SeatsCount(data.SeatsCount), View(std::move(view)),
      Movement(Make<WaypointMovement>(spawnPos, data.MovementSpeed)) {
    ViewOrigin->Id = transportId;
    ViewOrigin->Position.SetValue(spawnPos);
}

void Transport::Update(float deltaTime, float /*totalTime*/) {
    Movement->Update(deltaTime);
    // The step above may finish a departure and destroy the vehicle, so the flag is read after it;
    // the origin of a destroyed vehicle is no longer written.
    if (!_isDestroyed) GuardView([this] { UpdateViewOrigin(); });
}

void Transport::UpdateViewOrigin() {
    ViewOrigin->Position.SetValue(Position().Value());
    ViewOrigin->IsMoving.SetValue(IsMoving());
    ViewOrigin->CurrentParkingPlace.SetValue(_currentParkingPlace ? _currentParkingPlace->View
                                                                  : nullptr);
}

void Transport::Destroy() {
    // The flag goes up before the signal, so a listener that calls Destroy again returns here.
    if (std::exchange(_isDestroyed, true)) return;
    OnDestroy();
    ViewOrigin->Destroy();
}

void Transport::GoTo(Vec3 pos, const Action<bool>& callback) {
    const auto onEnd = [this, callback](bool isSuccess) {
        _stateMachine.Switch(TransportState::Idle);
        callback(isSuccess);
    };
    // Set before the move starts: if the move ended inside the call, Moving would otherwise
    // overwrite the callback's Idle.
    _stateMachine.Switch(TransportState::Moving);
    Movement->GoTo(pos, {this, onEnd});
}

void Transport::LeaveLocation(Vec3 exitPosition, const Action<bool>& callback) {
    const auto onEnd = [this, callback](bool isSuccess) {
        if (isSuccess) Destroy();
        callback(isSuccess);
    };
    LeaveParkingPlace();
    GoTo(exitPosition, {this, onEnd});
}

void Transport::AutoPlaceOnParking() {
    const auto parking = Get::Service<BuildingsSystem>()->GetBuildingOfType<ParkingBuilding>();
    Shared<InteractableObject> place;
    Shared<InteractableObjectQueue> queue;
    Get::Service<InteractableObjectsSystem>()->TryOccupy(
        this, parking, InteractableObjectActorType::Guest, InteractableObjectActionType::Generic,
        true, nullptr, place, queue);
    if (!place) return;
    TeleportWithoutInvoke(place->Position());
    Park(place);
}

void Transport::LeaveParkingPlace() {
    // The field is already empty when Free runs; with no place held, nothing happens.
    if (const auto place = std::exchange(_currentParkingPlace, nullptr)) place->Free(this);
}

} // namespace Source
