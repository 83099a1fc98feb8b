// What the widgets and windows know of one card. Only the card writes it.
#pragma once

#include "cards/model/card_type.h"
#include "engine/data/media.h"
#include "presentation/model/view_origin.h"
#include "ui/model/localization_pair.h"

namespace Source {

class CardViewOrigin : public ViewOrigin {
public:
    Source::RarityType RarityType = Source::RarityType::Common;
    Sprite IconSprite;
    LocalizationPair CardName;
    LocalizationPair CardTitle;
    Source::CardType CardType = Source::CardType::None;
    Source::CardTypeGroup CardTypeGroup = Source::CardTypeGroup::Pet;
    // In the language of the moment of the call.
    std::function<std::string()> BonusDescription;
    float MoveSpeed = 0;
    int OrderPrice = 0;

    EventVariable<int> Level;
    EventVariable<float> LevelProgress;
    EventVariable<std::string> LevelProgressText;
    // The shards still needed for the top level.
    int CardsToMax = 0;
};

// One step of an addition of shards, as the reward window replays it.
struct CardRewardAnimStepData {
    int Level = 0;
    int MaxCards = 0;
    int OldCards = 0;
    int AddedCards = 0;
    int AddedToken = 0;

    bool operator==(const CardRewardAnimStepData&) const = default;
};

} // namespace Source
