// The balance record of a location's landmark, which is built in timed steps.
#pragma once

#include "features/model/feature_type.h"

namespace Source {

struct LandmarkUpgradeEconomy {
    // Real time.
    float Minutes = 0;
    int PurchasePrice = 0;
    bool HardCurrency = false;
    // This step's share of the whole construction.
    float Percent = 0;

    void Describe(Fields& fields);
    bool operator==(const LandmarkUpgradeEconomy&) const = default;
};

using LandmarkUpgradesList = List<LandmarkUpgradeEconomy>;

struct LandmarkEconomyData {
    int ID = 0;
    std::string Name;
    LandmarkUpgradesList LandmarkUpgrades;
    // Stars of all locations together.
    int RequiredStar = 0;
    int SkipPrice = 0;
    FeatureChecker::FeatureType RewardBonus{};

    void Describe(Fields& fields);
};

} // namespace Source
