/*
 * Reads the card balance records and, where a card gives only a ladder, expands it into one full
 * record per level.
 */
#include "cards/model/card_economy_data.h"

#include "engine/data/codec.h"
#include "world/model/building_types.h"

namespace Source {

void CardEconomyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CardType, RarityType, PetName, Level, Cards, BonusType, BuildingType,
                    BonusValue, InChest, MoveSpeed, CardTypeGroup, AffectedUpgradeIds, OrderPrice);
}

void CardLadder::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, EveryLevel, BonusPerLevel, Shards);
}

// Makes one level more than there are shard needs. Shards of 5 and 10 with 0.1 per level give
// levels 0, 1 and 2, with Cards 5, 10, 0 and bonuses 0, 0.1, 0.2.
List<Shared<CardEconomyData>> CardLadder::LevelsOf(CardType card) const {
    List<Shared<CardEconomyData>> levels;
    for (int level = 0; level <= Shards.Count(); ++level) {
        const auto record = Make<CardEconomyData>(EveryLevel);
        record->CardType = card;
        record->Level = level;
        record->Cards = Shards.HasIndex(level) ? Shards[level] : 0;
        record->BonusValue = BonusPerLevel * static_cast<float>(level);
        levels.Add(record);
    }
    return levels;
}

void CardGlobalEconomyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CardType, Levels, Ladder);
    // Runs after the fields above are read, since the ladder stamps CardType on each record.
    // Levels that were given win over the ladder.
    if (fields.IsFilling() && Ladder && Levels.IsEmpty()) Levels = Ladder->LevelsOf(CardType);
}

void CardShardPackEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, CardType, RarityType, ShardsCount);
}

} // namespace Source
