#include "features/model/feature_save_records.h"

#include "engine/data/codec.h"

namespace Source {

void LandmarkModel::Describe(Fields& fields) {
    fields("EndBuildingTime", EndBuildingTime);
    fields("UpgradeLevel", UpgradeLevel);
    fields("IsInProgressBuild", IsInProgressBuild);
    fields("IsLocationContainLandmark", IsLocationContainLandmark);
    fields("IsCompleted", IsCompleted);
    fields("SkipsData", SkipsData);
    fields("PauseBuildingSecondsLeft", PauseBuildingSecondsLeft);
}

void ExtraCoinsLocationData::Describe(Fields& fields) {
    fields("Count", Count);
    fields("NextSpawnTime", NextSpawnTime);
    fields("SpawnCountPerDay", SpawnCountPerDay);
    fields("ActiveDateTime", ActiveDateTime);
}

void AdsBonusModel::Describe(Fields& fields) {
    fields("BT", BonusType);
    fields("AW", AdsWatched);
    fields("BL", BonusLevel);
}

void PiggyBankModel::Describe(Fields& fields) {
    fields("BankValue", BankValue);
    fields("PurchasesCount", PurchasesCount);
    fields("Stars", Stars);
}

void SpinData::Describe(Fields& fields) {
    fields("SpinTimestamp", SpinTimestamp);
    fields("SpinType", SpinType);
    fields("RewardIndex", RewardIndex);
}

void SpinWheelModel::Describe(Fields& fields) {
    fields("NextFreeSpinTime", NextFreeSpinTime);
    fields("NextAdsSpinTime", NextAdsSpinTime);
    fields("AdsSpinLeft", AdsSpinLeft);
    fields("Spins", Spins);
    fields("HasExtraSpin", HasExtraSpin);
}

void GamePassData::Describe(Fields& fields) {
    fields("Type", Type);
    fields("CollectedReward", CollectedReward);
    fields("IsBought", IsBought);
}

} // namespace Source
