// The rows of a location's balance tables.
#pragma once

#include "features/model/room_chest_type.h"
#include "world/model/building_economy.h"
#include "world/model/interactable_types.h"

namespace Source {

// One building slot.
struct OpenBuildingEconomy {
    void Describe(Fields& fields);

    // The building's id in the location.
    std::string Name;
    // Several slots may share one balance record.
    std::string EconomyId;
    std::string IconId;
    bool IsOpenOnStart = false;
    Source::RoomChestType RoomChestType{};
    Source::TeamType TeamType{};
    int ID = 0;
};

// A slot together with its balance record, which is empty when no table holds it.
struct LocationBuilding {
    std::string Id;
    std::string IconId;
    Shared<BaseBuildingEconomy> Economy;
    bool IsOpenOnStart = true;
    Source::RoomChestType RoomChestType{};
    Source::TeamType TeamType{};
};

struct PassiveCoefData {
    void Describe(Fields& fields);

    int Cleaners = 0;
    int MarketingType = 0;
    float FinalCoef = 0;
};

struct ActiveCoefData : PassiveCoefData {
    void Describe(Fields& fields);

    int Employees = 0;
};

struct InteractableObjectEconomy {
    void Describe(Fields& fields);

    std::string Name;
    List<InteractableObjectActorType> ActorType;
    InteractableObjectActionType ActionType{};
    // Negative for no duration of its own.
    float CustomInteractionDuration = 0;
    float Weight = 0;
    int ID = 0;
};

struct InteractablePlaceEconomy {
    void Describe(Fields& fields);

    std::string Name;
    // The `Name` of the kind of object that stands here.
    std::string EconomyId;
    std::string OriginBuildingId;
    // Empty when the place needs no upgrade.
    std::string OriginBuildingUpgradeId;
    int OriginBuildingUpgradeRequiredLevel = 0;
};

struct SpawnRate {
    void Describe(Fields& fields);

    // The star progress from which the row applies.
    float LocationProgress = 0;
    // Game minutes between spawns.
    int SpawnTime = 0;
};

struct GuestSpawnData {
    void Describe(Fields& fields);

    InteractableObjectActorType ActorType{};
    // The group arrives with a vehicle.
    bool IsMount = false;
    // In ascending order of progress.
    List<SpawnRate> SpawnRates;
    int CurrentSpawnRate = 0;
};

} // namespace Source
