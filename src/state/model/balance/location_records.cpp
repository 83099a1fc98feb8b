/*
 * Lists, for each row type of a location's tables, the fields that the codec handles, so a member
 * left out here takes no part in it.
 */
#include "state/model/balance/location_records.h"

#include "engine/data/codec.h"

namespace Source {

void OpenBuildingEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Name, EconomyId, IconId, IsOpenOnStart, RoomChestType, TeamType, ID);
}

void PassiveCoefData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Cleaners, MarketingType, FinalCoef);
}

void ActiveCoefData::Describe(Fields& fields) {
    // Describe is not virtual in these structs, and this one hides the base's. Without the
    // explicit call, the row would lose Cleaners, MarketingType and FinalCoef.
    PassiveCoefData::Describe(fields);
    fields("Employees", Employees);
}

void InteractableObjectEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Name, ActorType, ActionType, CustomInteractionDuration, Weight, ID);
}

void InteractablePlaceEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Name, EconomyId, OriginBuildingId, OriginBuildingUpgradeId,
                    OriginBuildingUpgradeRequiredLevel);
}

void SpawnRate::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, LocationProgress, SpawnTime); }

void GuestSpawnData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ActorType, IsMount, SpawnRates, CurrentSpawnRate);
}

} // namespace Source
