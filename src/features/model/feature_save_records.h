// What the save keeps of the progression features.
#pragma once

#include "core/prelude.h"
#include "features/model/ads_bonus_type.h"
#include "features/model/game_pass_type.h"
#include "features/model/spin_type.h"

namespace Source {

struct LandmarkModel {
    static constexpr int FreeSkipKey = 0;
    static constexpr int HardSkipKey = 1;

    void Describe(Fields& fields);

    DateTime EndBuildingTime;
    int UpgradeLevel = 0;
    bool IsInProgressBuild = false;
    bool IsLocationContainLandmark = false;
    bool IsCompleted = false;
    // Minutes of construction skipped, under one of the two keys above.
    Map<int, int> SkipsData;
    int PauseBuildingSecondsLeft = 0;
};

struct ExtraCoinsLocationData {
    void Describe(Fields& fields);

    int Count = 0;
    DateTime NextSpawnTime;
    int SpawnCountPerDay = 0;
    // When the current day's count began.
    DateTime ActiveDateTime;
};

struct AdsBonusModel {
    void Describe(Fields& fields);

    AdsBonusType BonusType{};
    int AdsWatched = 0;
    int BonusLevel = 1;
};

struct PiggyBankModel {
    void Describe(Fields& fields);

    float BankValue = 0;
    int PurchasesCount = 0;
    // The star total at the last update of the capacity.
    int Stars = 0;
    // A purchase of this bank was asked of the store and has not been paid out: the store names
    // only the product, which buys whichever bank the player stands at.
    bool IsBeingBought = false;
};

struct SpinData {
    void Describe(Fields& fields);

    DateTime SpinTimestamp;
    SpinWheel::Data::SpinType SpinType{};
    int RewardIndex = 0;
};

struct SpinWheelModel {
    void Describe(Fields& fields);

    DateTime NextFreeSpinTime;
    DateTime NextAdsSpinTime;
    int AdsSpinLeft = 0;
    List<SpinData> Spins;
    bool HasExtraSpin = false;
};

struct GamePassData {
    void Describe(Fields& fields);

    GamePassType Type{};
    List<int> CollectedReward;
    bool IsBought = false;
};

} // namespace Source
