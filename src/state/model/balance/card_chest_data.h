// The balance record of a card chest.
#pragma once

#include "cards/model/card_type.h"
#include "core/observables/event_variable.h"
#include "engine/data/media.h"
#include "ui/model/localization_pair.h"

namespace Source {

struct ChestRarityChanceData {
    void Describe(Fields& fields);

    Source::RarityType RarityType{};
    float Value = 0;
};

// The relative weights of the rarities for one drawn card.
struct CardChanceData {
    void Describe(Fields& fields);

    List<ChestRarityChanceData> CardsChance;
};

struct CardChestData : Described {
    void Describe(Fields& fields) override;

    LocalizationPair GetTitleLocationPair() const;
    LocalizationPair GetCardsDescriptionText() const;
    std::string GetPriceText() const;

    // In hard currency.
    int Price = 0;
    std::string StoreId;
    Source::RarityType RarityType{};
    int TotalShards = 0;
    // By rarity, the factor on a card's share of the shards.
    List<ChestRarityChanceData> CardsAmountK;
    List<CardChanceData> Cards;
    // When not empty, cards are drawn from these only.
    List<CardType> PetsPool;

    // These two are set while the game runs.
    EventVariable<bool> IsFree;
    Sprite Icon;
};

} // namespace Source
