// The kinds of reward, and how far the player is with claiming one.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(RewardType, SoftCurrency, HardCurrency, PetChest, Pet, SoftCurrencyInH, Manager,
            Resource, Building, Upgrade, UpgradeAllGemObjects, ResourceInH, GuestSkinUnlock,
            TripleRewardPart, PiggyBank, Token, Subscription, VipPatron, Supervisor, WeeklyOffer,
            MergeCrate, GamePass);

ENGINE_ENUM(RewardItemState, NotClaimed, CanClaim, IsClaimed);

} // namespace Source
