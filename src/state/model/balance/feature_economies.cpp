/*
 * Picks rows from the tables of the piggy bank and the room chests; the spin wheel and the
 * interstitials only describe their fields here. The piggy bank uses two kinds of lookup: its cap
 * needs an exact match or else takes the last row, while its purchase steps hold until the next
 * one begins.
 */
#include "state/model/balance/feature_economies.h"

#include "engine/data/codec.h"

namespace Source {

void PiggyBankLocationCashBack::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationId, CashBackPercent);
}

void PiggyBankStarRelatedData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, StarAmount, PiggyBankCap);
}

void PrestigePiggyBankStarRelatedData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, PrestigeLevel, PiggyBankStarRelatedData);
}

void PiggyBankPurchaseProgressionData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, PurchaseCount, IapId, Multiplayer, TitleKey);
}

void PiggyBankEconomyData::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    HARTHOLD_FIELDS(fields, FillPercentAllowPurchase, FillPercentForceShowToUser, AdditionalReward,
                    LocationCashBacks, FillLockedPercent, PiggyBankStarRelatedData,
                    PiggyBankProgressionData);
}

void RoomChestEconomy::Describe(Fields& fields) {
    CardChestData::Describe(fields);
    HARTHOLD_FIELDS(fields, RoomChestType, LocationType, Timer, AdditionalReward, Id);
}

void RoomChestEconomyData::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("RoomChests", RoomChests);
}

void SpinWheelEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    HARTHOLD_FIELDS(fields, MinRequiredStars, MaxSpinCount, FreeSpinTimeoutMinutes,
                    SpinTimeoutMinutes, RewardTimeoutMinutes, MaxRewardWinCount, Rewards);
}

void InterstitialEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    fields("MinRetentionDay", MinRetentionDay);
}

// The prestige level picks a table and the stars are then sought in that table alone. The fallback
// is the last row, not the nearest lower one: with rows for 1 and 3 stars, 2 stars take the row
// for 3.
float PiggyBankEconomyData::GetPiggyBankCap(int stars, int prestigeLevel) const {
    const auto& rank = FirstOrLast(PiggyBankStarRelatedData, [&](const auto& row) {
        return row.PrestigeLevel == prestigeLevel;
    });
    const auto hasStars = [&](const auto& row) { return row.StarAmount == stars; };
    return FirstOrLast(rank.PiggyBankStarRelatedData, hasStars).PiggyBankCap;
}

// Keeps the last row whose count has been reached. With rows at 0, 3 and 10, five purchases give
// the row at 3. The rows must ascend by count, as the first larger one ends the search.
PiggyBankPurchaseProgressionData PiggyBankEconomyData::StepAt(int purchaseCount) const {
    PiggyBankPurchaseProgressionData step;
    for (const auto& row : PiggyBankProgressionData) {
        if (row.PurchaseCount > purchaseCount) break;
        step = row;
    }
    return step;
}

// Both the type and the location must match; the result is null when no chest has that pair.
Shared<RoomChestEconomy> RoomChestEconomyData::GetRoomChest(RoomChestType type,
                                                            LocationType locationType) const {
    return RoomChests.FirstOrDefault([&](const auto& chest) {
        return chest->RoomChestType == type && chest->LocationType == locationType;
    });
}

} // namespace Source
