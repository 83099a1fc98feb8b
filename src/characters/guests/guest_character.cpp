/*
 * Ties a guest's movement, view and mind together. Walks, waits, visits and departure are passed
 * on to `_ai`, while teleports, check-out and the seat in a car are handled here. The view learns
 * of the point in use from a listener, and of sleep, car and leader from the copy made in
 * `UpdateViewOrigin`. A seated guest is moved by a listener on the car's position, so the seat
 * should change only through `UseTransportInstantly` and `ExitTransport`, which add and remove it.
 */
#include "characters/guests/guest_character.h"

#include "characters/guests/guest_character_ai.h"
#include "characters/views/guest_character_view.h"
#include "world/buildings/room_building.h"
#include "world/interactables/view_guard.h"
#include "world/vehicles/transport.h"

namespace Source {

GuestCharacter::GuestCharacter(int id, Vec3 startPos, InteractableObjectActorType actorType)
    : BaseCharacter(id, startPos) {
    _ai = Make<GuestCharacterAI>(*this, actorType);
    // The guest leaves by the place where they appeared.
    _ai->ExitPosition = startPos;
    _ai->StateMachine.OnTransition.Add(this, [this](GuestCharacterState, GuestCharacterState next) {
        _isSleeping = next == GuestCharacterState::Sleeping;
    });
    const auto showPoint = [this](const Shared<InteractableObject>& point) {
        GuardView(
            [&] { ViewOrigin->CurrentInteractedObject.SetValue(point ? point->View : nullptr); });
    };
    _ai->CurrentInteractTarget.AddListener(this, showPoint, true);
    // Started last, so that a state or point set during the start already reaches the listeners
    // above.
    _ai->Start();
}

// The mind has a step of its own only while the guest follows a companion, and a crowd of guests
// is spared reaching it every frame.
void GuestCharacter::Update(float deltaTime, float totalTime) {
    BaseCharacter::Update(deltaTime, totalTime);
    if (TargetToGoBeside.Value()) _ai->Update(deltaTime, totalTime);
}

void GuestCharacter::UpdateViewOrigin() {
    BaseCharacter::UpdateViewOrigin();
    const Shared<Transport>& car = CurrentTransport;
    const Handle<GuestCharacter>& leader = TargetToGoBeside;
    ViewOrigin->IsSleeping.SetValue(_isSleeping);
    ViewOrigin->CurrentTransport.SetValue(car ? car->View : nullptr);
    ViewOrigin->TargetToGoBeside.SetValue(leader ? leader->CurrentView() : nullptr);
}

void GuestCharacter::Destroy() {
    // Holds the guest until the end of this method: the base may let go of the last other owner,
    // and `_ai` is still needed after it.
    const auto self = Pin(this);
    BaseCharacter::Destroy();
    _ai->Destroy();
}

bool GuestCharacter::IsMoving() const {
    const Shared<Transport>& car = CurrentTransport;
    const Handle<GuestCharacter>& leader = TargetToGoBeside;
    // The question climbs from follower to leader, so guests must not follow each other in a ring.
    return BaseCharacter::IsMoving() || (car && car->IsMoving()) || (leader && leader->IsMoving());
}

GuestCharacterState GuestCharacter::State() const { return _ai->State(); }

void GuestCharacter::SetCurrentView(const Handle<ICharacterView>& view) {
    _currentView = view.As<GuestCharacterView>();
}

void GuestCharacter::SetCompanions(List<Handle<GuestCharacter>> companions) {
    _companions = std::move(companions);
}

void GuestCharacter::SetRoomTeamType(Source::TeamType teamType,
                                     const Handle<GuestCharacterSkin>& skin) {
    TeamType = teamType;
    _currentView->SetRobe(skin);
}

// ---- Commands

void GuestCharacter::TryGoServiceInteraction(BuildingServiceType serviceType,
                                             const Action<GuestActionResult>& callback) const {
    _ai->TryService(serviceType, InteractableObjectActionType::Generic, callback, true);
}

void GuestCharacter::GoToHomeRoom(const Action<>& callback) const { _ai->GoToHomeRoom(callback); }

void GuestCharacter::GoToPos(Vec3 pos, const Action<bool>& callback) const {
    _ai->GoTo(pos, callback, true);
}

void GuestCharacter::LeaveLocation() const { _ai->LeaveLocation(); }

void GuestCharacter::Wait(float seconds, const Action<>& callback) const {
    _ai->Wait(seconds, callback);
}

Signal<>& GuestCharacter::OnNextReachHomeRoom() const { return _ai->OnNextReachHomeRoom; }

Signal<Shared<RoomBuilding>>& GuestCharacter::OnNextCheckin() const { return _ai->OnNextCheckin; }

void GuestCharacter::TryTeleportHome() const {
    if (const Shared<RoomBuilding>& home = HomeRoom) Movement->Teleport(home->Position(), false);
}

void GuestCharacter::CheckoutFromRoom() {
    // Raised before the room is cleared, as the listeners are given that room.
    OnCheckout.RaiseOnce(HomeRoom);
    HomeRoom.SetValue(nullptr);
}

void GuestCharacter::TriggerNervous(BuildingServiceType serviceType) const {
    Guarded([&] { ViewOrigin->TriggerNervous(serviceType); });
}

// ---- Cars

void GuestCharacter::UseTransport(const Shared<Transport>& transport,
                                  const Action<bool>& callback) {
    const auto board = [this, transport, callback](bool hasArrived) {
        // Listeners run before the guest is seated, and so find `CurrentTransport` still empty,
        // also after a walk that succeeded.
        OnTransportMounted();
        if (hasArrived) UseTransportInstantly(transport);
        callback(hasArrived);
    };
    // Must come before the walk: `GoTo` sends the car instead of the guest while they sit in one.
    ExitTransport();
    GoToPos(transport->Position(), {this, board});
}

// Taken by value, because a caller may pass this guest's own `CurrentTransport`, which
// `ExitTransport` empties before the new car is stored.
void GuestCharacter::UseTransportInstantly(Shared<Transport> transport) {
    ExitTransport();
    CurrentTransport.SetValue(transport);
    transport->Position().AddListener(this, &GuestCharacter::RideAlong, true);
}

void GuestCharacter::ExitTransport() {
    const Shared<Transport> car = CurrentTransport;
    // Does nothing on foot, so boarding can call it without a check.
    if (!car) return;
    // Otherwise the car would go on dragging the guest along after they got out.
    car->Position().RemoveListener(this, &GuestCharacter::RideAlong);
    CurrentTransport.SetValue(nullptr);
}

} // namespace Source
