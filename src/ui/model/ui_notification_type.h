// The kinds of badge that tell the player that something waits behind a button.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(UINotificationType, NewDailyGems, NewDailyChest, New14dStampReward, LandmarkUnlocked,
            LandmarkComplete, PetCardUnlocked, NextLocationAvailable, LandmarkAnotherLocation,
            NewInventoryItem, PiggyBankReadyForPurchase = 10, CollectibleChallengeRewardAvailable,
            Prestige, MergeOrderReadyToComplete = 15, NewSupportMessage, FreeSpinAvailable,
            MergeShopNotification, AllHartholdPass);

} // namespace Source
