// The balance of the cards: one record for each level of each card.
#pragma once

#include "cards/model/card_bonus_type.h"
#include "cards/model/card_type.h"

namespace Source {

enum class BuildingType : int;

struct CardEconomyData {
    void Describe(Fields& fields);

    Source::CardType CardType = Source::CardType::None;
    Source::RarityType RarityType = Source::RarityType::Common;
    std::string PetName;
    int Level = 0;
    // The shards that lead to the next level; 0 on the top level.
    int Cards = 0;
    CardBonusType BonusType = CardBonusType::None;
    // The kind of building that a supervisor serves.
    Source::BuildingType BuildingType{};
    // A fraction: 0.1 is 10 %.
    float BonusValue = 0;
    // Whether a chest without a pool of its own may draw the card.
    bool InChest = false;
    float MoveSpeed = 0;
    Source::CardTypeGroup CardTypeGroup = Source::CardTypeGroup::Pet;
    List<std::string> AffectedUpgradeIds;
    // Piastres for one ordered shard; 0 when the card cannot be ordered.
    int OrderPrice = 0;
};

// The short way to write the levels of a card whose bonus grows evenly.
struct CardLadder {
    void Describe(Fields& fields);
    List<Shared<CardEconomyData>> LevelsOf(CardType card) const;

    CardEconomyData EveryLevel;
    float BonusPerLevel = 0;
    // The need of each level below the top one.
    List<int> Shards;
};

struct CardGlobalEconomyData {
    void Describe(Fields& fields);

    Source::CardType CardType = Source::CardType::None;
    // From level 0 upward.
    List<Shared<CardEconomyData>> Levels;
    // Fills `Levels` when a file gives none.
    std::optional<CardLadder> Ladder;
};

// Shards of one card, as a chest, an order or a reward hands them out.
struct CardShardPackEconomy {
    void Describe(Fields& fields);

    Source::CardType CardType = Source::CardType::None;
    Source::RarityType RarityType = Source::RarityType::Common;
    int ShardsCount = 0;
};

} // namespace Source
