/*
 * Names the fields of the collectible balance records for the codec, and looks up how many of one
 * collectible a challenge level asks for.
 */
#include "cards/model/collectible_economy_data.h"

#include "engine/data/codec.h"

namespace Source {

void CollectibleItemEconomyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CollectibleId, RarityType, AvailableDay, AvailableWeek, DropChance,
                    PlaceId);
}

void CollectibleChallengeItemRequirements::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CollectibleId, Count);
}

void CollectibleChallengeLevelEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Level, Requirements, Reward);
}

void CollectibleChallengeEconomyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ChallengeId, Levels);
}

// Takes the count of a single matching row; rows that repeat an id are not added up, so 2 and 3
// never give 5.
int CollectibleChallengeLevelEconomy::GetRequirementCount(const std::string& collectibleId) const {
    const auto* requirement =
        Requirements.Find([&](const auto& row) { return row.CollectibleId == collectibleId; });
    return requirement ? requirement->Count : 0;
}

} // namespace Source
