// Facts and requests about guests, employees and the rich visitor.
#pragma once

#include "core/events/event_base.h"
#include "world/model/building_types.h"

namespace Source {

class GuestCharacter;
class ICharacter;
class ICharacterView;
class RoomBuilding;

struct EventCharacterSpawned : EventBase {
    Shared<ICharacter> Character;
    Handle<ICharacterView> View;
};

struct EventGuestCharacterCheckin : EventBase {
    Shared<RoomBuilding> HomeRoom;
    Shared<GuestCharacter> Character;
};

struct EventGuestCharacterCheckout : EventBase {
    Shared<RoomBuilding> HomeRoom;
    Shared<GuestCharacter> Character;
};

struct EventEmployeesResigned : EventBase {
    BuildingServiceType ServiceType{};
    int Count = 0;
};

struct EventRichGuyCharacterGotToTarget : EventBase {};

struct EventRichGuyCharacterStoppedOffering : EventBase {};

struct EventRichGuyOfferExecuted : EventBase {};

struct EventRichGuySkippedByUser : EventBase {};

// Holds the rich visitor back while his window is open.
struct EventRequestBlockRichGuyLeaving : EventBase {
    const void* BlockSource = nullptr;
    bool IsBlocked = false;
};

} // namespace Source
