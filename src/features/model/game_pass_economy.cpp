#include "features/model/game_pass_economy.h"

#include "engine/data/codec.h"

namespace Source {

void GamePassLevelData::Describe(Fields& fields) {
    fields("Index", Index);
    fields("Requirement", Requirement);
    fields("IsFree", IsFree);
    fields("RewardArray", RewardArray);
}

void BaseGamePassEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("Data", Data);
}

} // namespace Source
