// The bonus features that landmarks unlock, and the states of their gate.
#pragma once

#include "core/prelude.h"

namespace Source::FeatureChecker {

ENGINE_ENUM(FeatureType, Default = 0, LandmarkChest = 1, Pinata = 2, Pets = 3, ExtraCoins = 4,
            EpicService = 5, IncomeBoost = 7, Egg = 8, EpicSpender = 9,
            AdditionalExtraChestIncome = 10);

ENGINE_ENUM(FeatureStatusType, Locked = 0, Unlocked = 1, LockedByProgress = 2, OnMaintenance = 3);

} // namespace Source::FeatureChecker

namespace Source {
using FeatureChecker::FeatureStatusType;
using FeatureChecker::FeatureType;
} // namespace Source
