#include "cards/model/card_save_records.h"

#include "engine/data/codec.h"

namespace Source {

void PetModel::Describe(Fields& fields) {
    fields("T", CardType);
    fields("C", PetCards);
    fields("L", PetLevel);
}

void SupervisorAssignation::Describe(Fields& fields) {
    fields("LocationId", LocationId);
    fields("BuildingId", BuildingId);
    fields("CardType", CardType);
}

void CollectiblesModel::Describe(Fields& fields) {
    fields("CollectibleItems", CollectibleItems);
    fields("CollectibleChallenges", CollectibleChallenges);
}

void EggSaveData::Describe(Fields& fields) { fields("OpeningState", OpeningState); }

} // namespace Source
