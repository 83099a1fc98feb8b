/*
 * Lists the fields by which each progression record is written to the save and read back.
 */
#include "features/model/feature_save_records.h"

#include "engine/data/codec.h"

namespace Source {

// The seconds left are saved with the end time, so a paused step is still paused after a restart.
void LandmarkModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, EndBuildingTime, UpgradeLevel, IsInProgressBuild,
                    IsLocationContainLandmark, IsCompleted, SkipsData, PauseBuildingSecondsLeft);
}

void ExtraCoinsLocationData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Count, NextSpawnTime, SpawnCountPerDay, ActiveDateTime);
}

void AdsBonusModel::Describe(Fields& fields) {
    // These keys are independent of the member names. Changing one would leave the value in
    // existing saves unread.
    fields("BT", BonusType);
    fields("AW", AdsWatched);
    fields("BL", BonusLevel);
}

void PiggyBankModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, BankValue, PurchasesCount, Stars, IsBeingBought);
}

void SpinData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, SpinTimestamp, SpinType, RewardIndex);
}

void SpinWheelModel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, NextFreeSpinTime, NextAdsSpinTime, AdsSpinLeft, Spins, HasExtraSpin);
}

void GamePassData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Type, CollectedReward, IsBought);
}

} // namespace Source
