// What the reward window shows of one card.
#pragma once

#include "cards/model/card_view_origin.h"
#include "ui/model/localization_pair.h"

namespace Source {

struct CardRewardWindowArgs {
    Shared<Source::CardViewOrigin> CardViewOrigin;
    List<CardRewardAnimStepData> AnimationSteps;
    bool IsNewCard = false;
    LocalizationPair TitleText;
    // "2/3": the card's place among the cards of the claim.
    std::string CardCounterText;
    LocalizationPair ShardCounterText;
};

} // namespace Source
