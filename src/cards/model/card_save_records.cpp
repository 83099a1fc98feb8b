/*
 * Names the fields of the save records for the codec; PetModel gives its keys T, C and L by hand,
 * so renaming its members does not change those keys.
 */
#include "cards/model/card_save_records.h"

#include "engine/data/codec.h"

namespace Source {

void PetModel::Describe(Fields& fields) {
    fields("T", CardType);
    fields("C", PetCards);
    fields("L", PetLevel);
}

void SupervisorAssignation::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationId, BuildingId, CardType);
}

void CollectiblesModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CollectibleItems, CollectibleChallenges);
}

void EggSaveData::Describe(Fields& fields) { fields("OpeningState", OpeningState); }

} // namespace Source
