// The balance assets of the piggy bank, the room chests, the spin wheel and the interstitials.
#pragma once

#include "features/model/room_chest_type.h"
#include "state/model/balance/card_chest_data.h"
#include "state/model/balance/economy_file.h"
#include "state/model/rewards/reward_array.h"
#include "world/model/location_type.h"

namespace Source {

struct PiggyBankLocationCashBack {
    void Describe(Fields& fields);

    std::string LocationId;
    float CashBackPercent = 0;
};

struct PiggyBankStarRelatedData {
    void Describe(Fields& fields);

    int StarAmount = 0;
    float PiggyBankCap = 0;
};

struct PrestigePiggyBankStarRelatedData {
    void Describe(Fields& fields);

    int PrestigeLevel = 0;
    List<Source::PiggyBankStarRelatedData> PiggyBankStarRelatedData;
};

// What holds from a number of purchases on. The defaults hold before the first row.
struct PiggyBankPurchaseProgressionData {
    void Describe(Fields& fields);

    int PurchaseCount = 0;
    std::string IapId = "piggy_bank";
    float Multiplayer = 0;
    std::string TitleKey = "PiggyBankWindow.Title";
};

class PiggyBankEconomyData : public EconomyFile {
public:
    void Describe(Fields& fields) override;

    // An unlisted prestige level or number of stars takes the last that is listed.
    float GetPiggyBankCap(int stars, int prestigeLevel) const;
    float GetPiggyBankPurchasesMultiplayer(int count) const { return StepAt(count).Multiplayer; }
    std::string GetPiggyBankPurchasesId(int count) const { return StepAt(count).IapId; }
    std::string GetPiggyBankTitle(int count) const { return StepAt(count).TitleKey; }

    float FillPercentAllowPurchase = 0;
    float FillPercentForceShowToUser = 0;
    Shared<RewardArray> AdditionalReward = Make<RewardArray>();
    List<PiggyBankLocationCashBack> LocationCashBacks;
    float FillLockedPercent = 1;
    List<PrestigePiggyBankStarRelatedData> PiggyBankStarRelatedData;
    List<PiggyBankPurchaseProgressionData> PiggyBankProgressionData;

private:
    PiggyBankPurchaseProgressionData StepAt(int purchaseCount) const;
};

struct RoomChestEconomy : CardChestData {
    void Describe(Fields& fields) override;

    Source::RoomChestType RoomChestType{};
    Source::LocationType LocationType{};
    // Seconds until a room's chest is ready.
    int Timer = 0;
    Shared<RewardArray> AdditionalReward = Make<RewardArray>();
    int Id = 0;
};

class RoomChestEconomyData : public EconomyFile {
public:
    void Describe(Fields& fields) override;
    Shared<RoomChestEconomy> GetRoomChest(RoomChestType type, LocationType locationType) const;

    List<Shared<RoomChestEconomy>> RoomChests;
};

class SpinWheelEconomy : public EconomyFile {
public:
    void Describe(Fields& fields) override;

    int MinRequiredStars = 0;
    int MaxSpinCount = 0;
    int FreeSpinTimeoutMinutes = 0;
    int SpinTimeoutMinutes = 0;
    int RewardTimeoutMinutes = 0;
    int MaxRewardWinCount = 0;
    // The wheel's sectors.
    List<Shared<RewardArray>> Rewards;
};

class InterstitialEconomy : public EconomyFile {
public:
    void Describe(Fields& fields) override;

    int MinRetentionDay = 0;
};

} // namespace Source
