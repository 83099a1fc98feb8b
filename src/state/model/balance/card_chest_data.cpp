#include "state/model/balance/card_chest_data.h"

#include "engine/data/codec.h"

namespace Source {

void ChestRarityChanceData::Describe(Fields& fields) {
    fields("RarityType", RarityType);
    fields("Value", Value);
}

void CardChanceData::Describe(Fields& fields) { fields("CardsChance", CardsChance); }

void CardChestData::Describe(Fields& fields) {
    fields("Price", Price);
    fields("StoreId", StoreId);
    fields("RarityType", RarityType);
    fields("TotalShards", TotalShards);
    fields("CardsAmountK", CardsAmountK);
    fields("Cards", Cards);
    fields("PetsPool", PetsPool);
}

LocalizationPair CardChestData::GetTitleLocationPair() const {
    return {Format("Pet_chest{0}_name", static_cast<int>(RarityType)), ESheet::Interface};
}

LocalizationPair CardChestData::GetCardsDescriptionText() const {
    const bool isHalloween = RarityType == Source::RarityType::Halloween;
    return {isHalloween ? "Shop.ContainsHalloweenCards" : "Shop.ContainsAtLeast",
            ESheet::Interface};
}

std::string CardChestData::GetPriceText() const {
    return IsFree.Value() ? "FREE" : Format("<sprite=3>{0}", Price);
}

} // namespace Source
