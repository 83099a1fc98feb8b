/*
 * Names the chest's stored fields for the codec and chooses the texts for its title, contents and
 * price.
 */
#include "state/model/balance/card_chest_data.h"

#include "engine/data/codec.h"

namespace Source {

void ChestRarityChanceData::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, RarityType, Value); }

void CardChanceData::Describe(Fields& fields) { fields("CardsChance", CardsChance); }

void CardChestData::Describe(Fields& fields) {
    // IsFree and Icon are left out, so they are not part of the stored record.
    HARTHOLD_FIELDS(fields, Price, StoreId, RarityType, TotalShards, CardsAmountK, Cards, PetsPool);
}

LocalizationPair CardChestData::GetTitleLocationPair() const {
    // The enum's number is part of the key, so renumbering RarityType would change which title is
    // found.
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
