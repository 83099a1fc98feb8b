// The enumerations that classify buildings and their stats.
#pragma once

#include "core/prelude.h"

namespace Source {

// A closed building is one that has not been bought.
ENGINE_ENUM(BuildingState, Closed, Open);

ENGINE_ENUM(BuildingType, Rooms, Reception, Food, Drinks, Cleaning, Parking, Entertainment,
            SpaService, FitnessService, Energy, Production = 51, Storage, Export, Classroom);

ENGINE_ENUM(BuildingServiceType, Reception, Restaraunt, Bar, Cleaning, Bath, Coliseum, Fishing,
            Diving, Fitness, AngryGoose, InquisitionSpa, Spa, Pottery, DragonHunt, FishingDiving,
            FishingBig, Beach, Surfing, Kayaking, Maze, Gym, Production = 51, Storage, Export,
            Classroom, ClassroomBeastCare, ClassroomAlchemy, ClassroomSpells);

ENGINE_ENUM(BuildingPrimaryStatType, Income, Consumption, BonusServiceSpeed, ParkingPlaces,
            EnergyGeneration, ParkingDuration, ProductionAmount, Capacity);

ENGINE_ENUM(BuildingSecondaryStatType, ServiceDuration, CleaningsPerDay);

// The team to which a room of the wizardry event belongs.
ENGINE_ENUM(TeamType, None, Varnhold, Tembrook, Quillrun, Ossendale);

} // namespace Source
