// What a guest's speech bubble is about.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(SpeechBubbleType, Default, NotEnoughWorkers, NotEnoughPlace, NotEnoughResource,
            RoomIsDirty, NoFreeRooms, NoParkingPlaces, SuccesfullyRegistered, EnjoyingService,
            ServicesAreQuick, NotEnoughBeer, NotEnoughBread);

} // namespace Source
