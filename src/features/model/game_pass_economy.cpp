/*
 * Maps the pass ladder to its balance file, with the fields of the base class first.
 */
#include "features/model/game_pass_economy.h"

#include "engine/data/codec.h"

namespace Source {

void GamePassLevelData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Index, Requirement, IsFree, RewardArray);
}

void BaseGamePassEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("Data", Data);
}

} // namespace Source
