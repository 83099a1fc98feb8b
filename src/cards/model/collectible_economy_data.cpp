#include "cards/model/collectible_economy_data.h"

#include "engine/data/codec.h"

namespace Source {

void CollectibleItemEconomyData::Describe(Fields& fields) {
    fields("CollectibleId", CollectibleId);
    fields("RarityType", RarityType);
    fields("AvailableDay", AvailableDay);
    fields("AvailableWeek", AvailableWeek);
    fields("DropChance", DropChance);
    fields("PlaceId", PlaceId);
}

void CollectibleChallengeItemRequirements::Describe(Fields& fields) {
    fields("CollectibleId", CollectibleId);
    fields("Count", Count);
}

void CollectibleChallengeLevelEconomy::Describe(Fields& fields) {
    fields("Level", Level);
    fields("Requirements", Requirements);
    fields("Reward", Reward);
}

void CollectibleChallengeEconomyData::Describe(Fields& fields) {
    fields("ChallengeId", ChallengeId);
    fields("Levels", Levels);
}

int CollectibleChallengeLevelEconomy::GetRequirementCount(const std::string& collectibleId) const {
    const auto* requirement =
        Requirements.Find([&](const auto& row) { return row.CollectibleId == collectibleId; });
    return requirement ? requirement->Count : 0;
}

} // namespace Source
