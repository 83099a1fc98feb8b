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

void CardGlobalEconomyData::Describe(Fields& fields) {
    fields("CardType", CardType);
    fields("Levels", Levels);
}

void CardShardPackEconomy::Describe(Fields& fields) {
    fields("CardType", CardType);
    fields("RarityType", RarityType);
    fields("ShardsCount", ShardsCount);
}

} // namespace Source
