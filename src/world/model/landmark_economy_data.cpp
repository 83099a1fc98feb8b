#include "world/model/landmark_economy_data.h"

#include "engine/data/codec.h"

namespace Source {

void LandmarkUpgradeEconomy::Describe(Fields& fields) {
    fields("Minutes", Minutes);
    fields("PurchasePrice", PurchasePrice);
    fields("HardCurrency", HardCurrency);
    fields("Percent", Percent);
}

void LandmarkEconomyData::Describe(Fields& fields) {
    fields("ID", ID);
    fields("Name", Name);
    fields("LandmarkUpgrades", LandmarkUpgrades);
    fields("RequiredStar", RequiredStar);
    fields("SkipPrice", SkipPrice);
    fields("RewardBonus", RewardBonus);
}

} // namespace Source
