// The bonus of one card at one level.
#pragma once

#include "cards/model/card_economy_data.h"

namespace Source {

class CardBonus {
public:
    CardBonus(Shared<CardEconomyData> level, float minBonus)
        : MinBonus(minBonus), _level(std::move(level)) {}

    CardBonusType BonusType() const { return _level->BonusType; }
    Source::CardType CardType() const { return _level->CardType; }
    Source::CardTypeGroup CardTypeGroup() const { return _level->CardTypeGroup; }
    // A fraction: 0.25 is 25 %.
    float BonusValue() const { return _level->BonusValue; }
    const List<std::string>& AffectedUpgradeIds() const { return _level->AffectedUpgradeIds; }

    std::string GetBonusDescription() const;

    // What level 1 gives; described in place of a value of 0.
    float MinBonus;

private:
    Shared<CardEconomyData> _level;
};

} // namespace Source
