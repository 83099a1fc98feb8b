#include "state/model/balance/feature_economies.h"

#include "engine/data/codec.h"

namespace Source {

void PiggyBankLocationCashBack::Describe(Fields& fields) {
    fields("LocationId", LocationId);
    fields("CashBackPercent", CashBackPercent);
}

void PiggyBankStarRelatedData::Describe(Fields& fields) {
    fields("StarAmount", StarAmount);
    fields("PiggyBankCap", PiggyBankCap);
}

void PrestigePiggyBankStarRelatedData::Describe(Fields& fields) {
    fields("PrestigeLevel", PrestigeLevel);
    fields("PiggyBankStarRelatedData", PiggyBankStarRelatedData);
}

void PiggyBankPurchaseProgressionData::Describe(Fields& fields) {
    fields("PurchaseCount", PurchaseCount);
    fields("IapId", IapId);
    fields("Multiplayer", Multiplayer);
    fields("TitleKey", TitleKey);
}

void PiggyBankEconomyData::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("FillPercentAllowPurchase", FillPercentAllowPurchase);
    fields("FillPercentForceShowToUser", FillPercentForceShowToUser);
    fields("AdditionalReward", AdditionalReward);
    fields("LocationCashBacks", LocationCashBacks);
    fields("FillLockedPercent", FillLockedPercent);
    fields("PiggyBankStarRelatedData", PiggyBankStarRelatedData);
    fields("PiggyBankProgressionData", PiggyBankProgressionData);
}

void RoomChestEconomy::Describe(Fields& fields) {
    CardChestData::Describe(fields);
    fields("RoomChestType", RoomChestType);
    fields("LocationType", LocationType);
    fields("Timer", Timer);
    fields("AdditionalReward", AdditionalReward);
    fields("Id", Id);
}

void RoomChestEconomyData::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("RoomChests", RoomChests);
}

void SpinWheelEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("MinRequiredStars", MinRequiredStars);
    fields("MaxSpinCount", MaxSpinCount);
    fields("FreeSpinTimeoutMinutes", FreeSpinTimeoutMinutes);
    fields("SpinTimeoutMinutes", SpinTimeoutMinutes);
    fields("RewardTimeoutMinutes", RewardTimeoutMinutes);
    fields("MaxRewardWinCount", MaxRewardWinCount);
    fields("Rewards", Rewards);
}

void InterstitialEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("MinRetentionDay", MinRetentionDay);
}

float PiggyBankEconomyData::GetPiggyBankCap(int stars, int prestigeLevel) const {
    const auto& rank = FirstOrLast(PiggyBankStarRelatedData, [&](const auto& row) {
        return row.PrestigeLevel == prestigeLevel;
    });
    const auto hasStars = [&](const auto& row) { return row.StarAmount == stars; };
    return FirstOrLast(rank.PiggyBankStarRelatedData, hasStars).PiggyBankCap;
}

PiggyBankPurchaseProgressionData PiggyBankEconomyData::StepAt(int purchaseCount) const {
    PiggyBankPurchaseProgressionData step;
    for (const auto& row : PiggyBankProgressionData) {
        if (row.PurchaseCount > purchaseCount) break;
        step = row;
    }
    return step;
}

Shared<RoomChestEconomy> RoomChestEconomyData::GetRoomChest(RoomChestType type,
                                                            LocationType locationType) const {
    return RoomChests.FirstOrDefault([&](const auto& chest) {
        return chest->RoomChestType == type && chest->LocationType == locationType;
    });
}

} // namespace Source
