#include "cards/model/card_economy_data.h"

#include "engine/data/codec.h"
#include "world/model/building_types.h"

namespace Source {

void CardEconomyData::Describe(Fields& fields) {
    fields("CardType", CardType);
    fields("RarityType", RarityType);
    fields("PetName", PetName);
    fields("Level", Level);
    fields("Cards", Cards);
    fields("BonusType", BonusType);
    fields("BuildingType", BuildingType);
    fields("BonusValue", BonusValue);
    fields("InChest", InChest);
    fields("MoveSpeed", MoveSpeed);
    fields("CardTypeGroup", CardTypeGroup);
    fields("AffectedUpgradeIds", AffectedUpgradeIds);
    fields("OrderPrice", OrderPrice);
}

void CardLadder::Describe(Fields& fields) {
    fields("EveryLevel", EveryLevel);
    fields("BonusPerLevel", BonusPerLevel);
    fields("Shards", Shards);
}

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
    fields("CardType", CardType);
    fields("Levels", Levels);
    fields("Ladder", Ladder);
    if (fields.IsFilling() && Ladder && Levels.IsEmpty()) Levels = Ladder->LevelsOf(CardType);
}

void CardShardPackEconomy::Describe(Fields& fields) {
    fields("CardType", CardType);
    fields("RarityType", RarityType);
    fields("ShardsCount", ShardsCount);
}

} // namespace Source
