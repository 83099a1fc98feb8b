// One guest: their room, their car and their party. What they do is decided by their AI, to which
// most commands are passed on.
#pragma once

#include "characters/base_character.h"
#include "characters/model/guest_action_result.h"
#include "characters/model/guest_character_state.h"
#include "world/model/interactable_types.h"

namespace Source {

class GuestCharacterAI;
class GuestCharacterSkin;
class ICharacterView;
class RoomBuilding;
class Transport;

class GuestCharacter : public BaseCharacter<GuestCharacterViewOrigin> {
public:
    GuestCharacter(int id, Vec3 startPos, InteractableObjectActorType actorType);

    void Update(float deltaTime, float totalTime) override;
    void Destroy() override;
    // Also while carried by a car or by the guest whom they follow.
    bool IsMoving() const override;

    GuestCharacterAI& GetAI() const { return *_ai; }
    GuestCharacterState State() const;
    const Handle<GuestCharacterView>& CurrentView() const { return _currentView; }
    void SetCurrentView(const Handle<ICharacterView>& view);
    const List<Handle<GuestCharacter>>& Companions() const { return _companions; }
    void SetCompanions(List<Handle<GuestCharacter>> companions);
    int PartySize() const { return _companions.Count() + 1; }
    void SetRoomTeamType(Source::TeamType teamType, const Handle<GuestCharacterSkin>& skin);

    // Without a working building of that service, the callback never runs.
    void TryGoServiceInteraction(BuildingServiceType serviceType,
                                 const Action<GuestActionResult>& callback) const;
    void GoToHomeRoom(const Action<>& callback) const;
    void GoToPos(Vec3 pos, const Action<bool>& callback) const;
    void LeaveLocation() const;
    void Wait(float seconds, const Action<>& callback) const;
    Signal<>& OnNextReachHomeRoom() const;
    Signal<Shared<RoomBuilding>>& OnNextCheckin() const;

    // A pending walk reports failure, success and failure respectively.
    void StopMovement() const { Movement->Stop(true); }
    void TryTeleport(Vec3 teleportPoint) const { Movement->Teleport(teleportPoint, true); }
    void TryTeleportHome() const;

    void ToggleDecisionAI(bool active) { IsDecisionAiActive = active; }
    void CheckoutFromRoom();
    void TriggerNervous(BuildingServiceType serviceType) const;

    // Walks to the car first.
    void UseTransport(const Shared<Transport>& transport, const Action<bool>& callback);
    void UseTransportInstantly(Shared<Transport> transport);
    void ExitTransport();

    // None before check-in and after check-out. A pair's follower keeps it to the end.
    EventVariable<Shared<RoomBuilding>> HomeRoom;
    // The car in which the guest sits, and the one with which they came.
    EventVariable<Shared<Transport>> CurrentTransport;
    EventVariable<Shared<Transport>> OwnedTransport;
    EventVariable<Handle<GuestCharacter>> TargetToGoBeside;
    Source::TeamType TeamType{};
    // The tutorial switches it off to lead a guest by hand.
    bool IsDecisionAiActive = true;

    // Raised once.
    Signal<Shared<RoomBuilding>> OnCheckout;
    // Raised whenever a walk to a car ends, however it does.
    Signal<> OnTransportMounted;

private:
    void UpdateViewOrigin() override;
    void RideAlong(Vec3 position) const { Movement->TeleportWithoutInvoke(position); }

    Shared<GuestCharacterAI> _ai;
    // Follows the mind's state as it switches, so that each frame's view need not reach the mind.
    bool _isSleeping = false;
    List<Handle<GuestCharacter>> _companions;
    Handle<GuestCharacterView> _currentView;
};

} // namespace Source
