// A guest's vehicle: it drives on the waypoint graph, parks, and is destroyed when it has left.
#pragma once

#include "characters/generic_state_machine.h"
#include "characters/movement/waypoint_movement.h"
#include "presentation/model/transport_view_origin.h"
#include "world/model/transport_economy_data.h"

namespace Source {

class InteractableObject;
class TransportView;

class Transport : public Object {
public:
    Transport(int transportId, const TransportEconomyData& data, Vec3 spawnPos,
              Handle<TransportView> view);

    void Update(float deltaTime, float totalTime);
    // A second call does nothing: the view may serve another vehicle by then.
    void Destroy();
    bool IsDestroyed() const { return _isDestroyed; }

    const EventVariable<Vec3>& Position() const { return Movement->CurrentPosition(); }
    bool IsMoving() const { return Movement->IsMoving(); }
    TransportState State() const { return _stateMachine.State(); }

    // The callbacks are told whether the move reached its end.
    void GoTo(Vec3 pos, const Action<bool>& callback);
    // Gives up the parking place, and destroys the vehicle on arrival.
    void LeaveLocation(Vec3 exitPosition, const Action<bool>& callback);
    void Teleport(Vec3 pos) { Movement->Teleport(pos, false); }
    void TeleportWithoutInvoke(Vec3 pos) { Movement->TeleportWithoutInvoke(pos); }

    const Shared<InteractableObject>& CurrentParkingPlace() const { return _currentParkingPlace; }
    // The caller has occupied the place for this vehicle.
    void Park(Shared<InteractableObject> obj) { _currentParkingPlace = std::move(obj); }
    // Jumps onto a random free place, if there is one.
    void AutoPlaceOnParking();
    void LeaveParkingPlace();

    const int TransportId;
    const int SeatsCount;
    const Handle<TransportView> View;
    const Shared<TransportViewOrigin> ViewOrigin = Make<TransportViewOrigin>();
    const Shared<IMovement> Movement;
    Signal<> OnDestroy;

private:
    void UpdateViewOrigin();

    GenericStateMachine<TransportState> _stateMachine;
    Shared<InteractableObject> _currentParkingPlace;
    bool _isDestroyed = false;
};

} // namespace Source
