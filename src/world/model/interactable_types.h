// Who uses an interaction point, what for, and what they are told when they ask for one.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(InteractableObjectActorType, Guest, Employee, BreweryGuest, BreweryCart, Pet,
            FishingGuest);

ENGINE_ENUM(InteractableObjectActionType, Generic, Sleep, Cleaning, ParkingGate, Entertainment);

// `Perform` is for the head of the line, who may go on to take a point.
ENGINE_ENUM(InteractableObjectQueueResult, MoveNext, Perform, QueueDenied);

ENGINE_ENUM(InteractableObjectOccupyResult, SuccessfullyOccupied, NoAvailableObjects,
            NoAvailableResources, NotFound);

} // namespace Source
