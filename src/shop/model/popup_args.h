// The arguments of the small windows that exchange, refund and present rewards.
#pragma once

#include "engine/data/media.h"
#include "ui/model/localization_pair.h"

namespace Source {

class RewardDataEntity;

struct NotEnoughPopupArgs {
    // The coins that the player lacks.
    int SCAmount = 0;
    // Takes the chosen gems and the coins that they buy.
    Action<int, int> ConfirmCallback;
};

struct RefundCurrencyData {
    std::string Description;
    Shared<Source::RewardDataEntity> RewardDataEntity;
};

struct ThankYouRewardData {
    std::string Description;
    Shared<Source::RewardDataEntity> RewardDataEntity;
    // The free item that it pays, which names the gems' claim (see `GrantCountedClaim`).
    std::string Claim;
};

struct SpecialCardPreviewWindowArgs {
    Sprite ImageSprite;
    LocalizationPair TitleLocPair;
};

} // namespace Source
