/*
 * Takes a guest through arrival and departure: exit position, gate, parking, check-in and
 * check-out. A successful gate or parking visit calls `InitAction`, which runs the start list
 * again, and each action then finds from the guest's last target, transport or room that its part
 * is done. Visits end in callbacks, so an action answers true when its step has been set going,
 * not when it is finished. Money is paid in the callbacks or at completion, and a guest who cannot
 * go on is generally sent out of the location.
 */
#include "characters/behaviour/stay_actions.h"

#include "characters/guests/guest_character_ai.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "presentation/locations/location_view.h"
#include "state/wallet/currency_system.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/buildings/service_buildings_system.h"
#include "world/buildings/utility_buildings.h"
#include "world/locations/location_load_service.h"
#include "world/rooms/room_buildings_system.h"
#include "world/vehicles/transport.h"

namespace Source::Behaviour {

namespace {

constexpr float PauseBeforeParkingSeconds = 0.5f;

// Both calls are needed: the first changes the wallet, the second only shows the amount over the
// guest.
void Pay(const GuestCharacter& guest, float amount, const std::string& item) {
    Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Soft, amount, "Income", {item},
                                                   CoinsOperationType::Earn, true);
    guest.ProduceIncomeAnimation(amount, false);
}

Shared<ParkingBuilding> FindParking() {
    return Get::Service<BuildingsSystem>()->GetBuildingOfType<ParkingBuilding>();
}

Shared<ServiceBuilding> FindReception() {
    const auto reception =
        Get::Service<ServiceBuildingsSystem>()->GetBuilding(BuildingServiceType::Reception);
    if (!reception) Log::Error("Reception not found");
    return reception;
}

// The sign is triggered while the guest is still here, before the leaving starts.
void TurnAwayFromParking(GuestCharacterAI& guest) {
    guest.Character->ViewOrigin->TriggerNoParkingPlaces();
    guest.LeaveLocation();
}

void CompleteParking(GuestCharacterAI& guest, Transport& car, const ParkingBuilding& parking) {
    const auto& place = guest.CurrentInteractTarget;
    // The target may already be cleared when the callback runs; its previous value is then the
    // place just reached.
    car.Park(place.Value() ? place.Value() : place.PreviousValue());
    Pay(*guest.Character, parking.GetActiveIncome(false), "CharacterIncome(Parking)");
    // Must come before `InitAction`: the list run there would find the guest still in the car and
    // start parking again.
    guest.ParkTransport();
    guest.InitAction();
}

// Needs a clean room with space for the whole party: a party of 3 can take a room for 4 but not
// one for 2. If there is none the guest leaves, and no bonus is paid, since that follows the
// check-in.
void TakeRoom(GuestCharacterAI& guest) {
    const int partySize = guest.Character->PartySize();
    const auto fits = [partySize](const RoomBuilding& room) {
        return !room.IsDirty() && room.Capacity() >= partySize;
    };
    Shared<RoomBuilding> room;
    if (!Get::Service<RoomBuildingsSystem>()->TryOccupyRoom(fits, partySize, room)) {
        return guest.LeaveLocation();
    }
    guest.CompleteCheckin(room);
    AITryCheckIn::CheckinBonus(*guest.Character);
}

} // namespace

// Asks for the owned car and not the current one, so a guest counts as a car owner even when not
// driving. A location view must already be loaded. Since it answers false, the list goes on, but
// it has to stand before the actions that may end the list.
bool AISetNewExitPosition::TryExecute(GuestCharacterAI& guest) const {
    const bool ownsCar = static_cast<bool>(guest.Character->OwnedTransport.Value());
    const LocationView& location = *Get::Service<LocationLoadService>()->CurrentLocationView();
    guest.ExitPosition = location.GetSpawnPosition(guest.InteractableObjectActorType, ownsCar)
                             .ExitPosition->Position();
    return false;
}

// ---- The gate

void AIUseGate::Describe(Fields& fields) { fields("UseGateWithoutMount", UseGateWithoutMount); }

// When the list runs again after the gate, the last target is the gate itself, which makes this
// action step aside. Without that test the guest would queue at the gate again and again.
bool AIUseGate::TryExecute(GuestCharacterAI& guest) const {
    const bool needsGate = UseGateWithoutMount || guest.Character->CurrentTransport.Value();
    const Shared<InteractableObject>& last = guest.LastInteractTarget;
    const bool hasPassed = last && last->ActionType == InteractableObjectActionType::ParkingGate;
    if (!needsGate || guest.HomeRoom() || hasPassed) return false;
    UseGate(guest);
    return true;
}

void AIUseGate::UseGate(GuestCharacterAI& guest) {
    const Shared<ParkingBuilding> parking = FindParking();
    if (!parking) return guest.LeaveLocation();
    const auto onEnd = [&guest](GuestActionResult result) {
        // Any result but success sends the guest away, an interruption included.
        result == GuestActionResult::Success ? guest.InitAction() : guest.LeaveLocation();
    };
    GuestVisit visit{.Building = parking,
                     .ActionType = InteractableObjectActionType::ParkingGate,
                     .Callback = {&guest, onEnd}};
    // The queue is optional. Where there is one, the request carries the position of its last
    // place; otherwise that field keeps its default.
    if (const auto gateQueue = Get::Service<InteractableObjectsSystem>()->GetParkingGateQueue()) {
        visit.CustomQueueTailPos = gateQueue->GetLastQueuePlacePosition();
    }
    guest.TryQueueInteract(visit);
}

// ---- Parking

bool AIParkTransport::TryExecute(GuestCharacterAI& guest) const {
    if (!guest.Character->CurrentTransport.Value() || guest.HomeRoom()) return false;
    // Answers true at once although parking begins only after the pause, so no later action of the
    // list, such as the check-in, starts meanwhile.
    guest.Wait(PauseBeforeParkingSeconds, {&guest, [&guest] { ParkTransport(guest); }});
    return true;
}

void AIParkTransport::ParkTransport(GuestCharacterAI& guest) {
    const Shared<ParkingBuilding> parking = FindParking();
    if (!parking) return TurnAwayFromParking(guest);
    // Captured now, so the callback parks the car that the visit began with, whatever the guest's
    // current transport is by then.
    const Handle<Transport> car = guest.Character->CurrentTransport.Value();
    const auto onEnd = [&guest, car, parking](GuestActionResult result) {
        if (result == GuestActionResult::Success) return CompleteParking(guest, *car, *parking);
        if (result != GuestActionResult::NoResourceToInteract) TurnAwayFromParking(guest);
    };
    // The car, not the guest, occupies the place, and the place is not freed at the end of the
    // visit: the guest walks on while the car stays.
    guest.TryQueueInteract({.Building = parking,
                            .Callback = {&guest, onEnd},
                            .Occupier = car,
                            .FreeObjectAfterInteract = false});
}

// ---- Checking in

bool AITryCheckIn::TryExecute(GuestCharacterAI& guest) const {
    if (guest.HomeRoom()) return false;
    TryCheckIn(guest);
    // Ends the list even when no reception was found and nothing was started.
    return true;
}

void AITryCheckIn::TryCheckIn(GuestCharacterAI& guest) {
    const Shared<ServiceBuilding> reception = FindReception();
    if (!reception) return;
    const auto onEnd = [&guest](GuestActionResult result) {
        if (result == GuestActionResult::Success) return TakeRoom(guest);
        // A result that is neither a success nor a refusal changes nothing here; the guest is not
        // sent away for it.
        if (WasTurnedAway(result)) guest.LeaveLocation();
    };
    guest.TryQueueInteract(
        {.Building = reception, .Callback = {&guest, onEnd}, .UsingRandomInteractable = false});
}

void AITryCheckIn::CheckinBonus(const GuestCharacter& character) {
    Pay(character, Get::Settings().Economy->CheckinIncome, "CharacterCheckin");
}

// ---- Checking out

void AITryCheckOut::Describe(Fields& fields) { fields("ForceCheckout", ForceCheckout); }

// Runs only for a guest who is due to leave. There are three ways to the same end: at once when
// forced, at once when the reception is not working, or through a visit to its queue.
bool AITryCheckOut::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan) const {
    if (!guest.NeedCheckout()) return false;
    if (ForceCheckout) {
        CompleteCheckout(guest);
        return true;
    }
    const Shared<ServiceBuilding> reception = FindReception();
    // The turn is taken all the same, so a guest due to check out begins nothing else in this
    // minute.
    if (!reception) return true;

    const auto onEnd = [&guest](GuestActionResult result) {
        // A guest turned away at the desk still checks out, so a full reception cannot hold the
        // room. Only an interrupted visit leaves the stay open.
        if (result != GuestActionResult::Interrupted) CompleteCheckout(guest);
    };
    guest.RiseGoToCheckOut();
    if (reception->IsWorking()) {
        guest.TryQueueInteract(
            {.Building = reception, .Callback = {&guest, onEnd}, .UsingRandomInteractable = false});
    } else {
        CompleteCheckout(guest);
    }
    return true;
}

// A guest without a room frees nothing and pays nothing, but still leaves.
void AITryCheckOut::CompleteCheckout(GuestCharacterAI& guest) {
    if (const Shared<RoomBuilding> home = guest.HomeRoom()) {
        // The room is held in `home` and its id read before the guest gives it up in the next
        // call.
        Get::Service<RoomBuildingsSystem>()->FreeRoom(home->BuildingId());
        guest.Character->CheckoutFromRoom();
        Pay(*guest.Character, Get::Settings().Economy->CheckoutIncome, "CharacterCheckout");
    }
    guest.LeaveLocation();
}

} // namespace Source::Behaviour
