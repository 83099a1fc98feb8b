#include "state/model/balance/location_records.h"

#include "engine/data/codec.h"

namespace Source {

void OpenBuildingEconomy::Describe(Fields& fields) {
    fields("Name", Name);
    fields("EconomyId", EconomyId);
    fields("IconId", IconId);
    fields("IsOpenOnStart", IsOpenOnStart);
    fields("RoomChestType", RoomChestType);
    fields("TeamType", TeamType);
    fields("ID", ID);
}

void PassiveCoefData::Describe(Fields& fields) {
    fields("Cleaners", Cleaners);
    fields("MarketingType", MarketingType);
    fields("FinalCoef", FinalCoef);
}

void ActiveCoefData::Describe(Fields& fields) {
    PassiveCoefData::Describe(fields);
    fields("Employees", Employees);
}

void InteractableObjectEconomy::Describe(Fields& fields) {
    fields("Name", Name);
    fields("ActorType", ActorType);
    fields("ActionType", ActionType);
    fields("CustomInteractionDuration", CustomInteractionDuration);
    fields("Weight", Weight);
    fields("ID", ID);
}

void InteractablePlaceEconomy::Describe(Fields& fields) {
    fields("Name", Name);
    fields("EconomyId", EconomyId);
    fields("OriginBuildingId", OriginBuildingId);
    fields("OriginBuildingUpgradeId", OriginBuildingUpgradeId);
    fields("OriginBuildingUpgradeRequiredLevel", OriginBuildingUpgradeRequiredLevel);
}

void SpawnRate::Describe(Fields& fields) {
    fields("LocationProgress", LocationProgress);
    fields("SpawnTime", SpawnTime);
}

void GuestSpawnData::Describe(Fields& fields) {
    fields("ActorType", ActorType);
    fields("IsMount", IsMount);
    fields("SpawnRates", SpawnRates);
    fields("CurrentSpawnRate", CurrentSpawnRate);
}

} // namespace Source
