/*
 * Lists the fields of the landmark record and of its building steps for the codec, steps nested
 * within the landmark.
 */
#include "world/model/landmark_economy_data.h"

#include "engine/data/codec.h"

namespace Source {

void LandmarkUpgradeEconomy::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Minutes, PurchasePrice, HardCurrency, Percent);
}

void LandmarkEconomyData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ID, Name, LandmarkUpgrades, RequiredStar, SkipPrice, RewardBonus);
}

} // namespace Source
