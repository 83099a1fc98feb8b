// The balance data of one merge event: the start board, one level table per piece sub-type, the
// orders, the tutorial's first-time drops, the merge shop's offers and the named constants.
#pragma once

#include "merge/model/merge_reward_entity.h"
#include "merge/model/merge_shop_item_model.h"
#include "merge/model/merge_spawn_data.h"
#include "state/model/balance/event_economies.h"

namespace Source {

class MergeElement;

// What every level record has. The texts are for the designers: the game builds its own from
// the piece's kind and level.
struct MergeElementEconomy {
    virtual ~MergeElementEconomy() = default;
    void Describe(Fields& fields);

    int Level = 0;
    std::string Name;
    std::string Description;
    std::string NameLocKey;
    std::string DescrLocKey;
    // Not read by the game.
    int SellPrice = 0;
};

struct MergeItemEconomyLevel : MergeElementEconomy {
    void Describe(Fields& fields);

    // 0 to 1.
    float BubbleChance = 0;
    int BubbleCost = 0;
    // Gems to unlock a locked item.
    int LockedCost = 0;
};

struct MergeIncomeBoosterEconomyLevel : MergeElementEconomy {
    void Describe(Fields& fields);

    float BubbleChance = 0;
    int BubbleCost = 0;
};

// The level records of pieces that give other pieces. The first-time drops come one per spawn,
// in list order, before the weighted table is used; unset means none.
struct MergeDroppingEconomyLevel : MergeElementEconomy {
    void Describe(Fields& fields);

    int MaxCount = 0;
    List<MergeDropData> DropData;
    std::optional<List<MergeDropData>> FtueDropData = List<MergeDropData>();
};

struct MergeSpawnerEconomyLevel : MergeDroppingEconomyLevel {
    void Describe(Fields& fields);

    // Seconds per charge.
    int RefillRate = 0;
    // Gems to refill at once.
    int ResetCost = 0;
    int LockedCost = 0;
};

struct MergeBoxEconomyLevel : MergeDroppingEconomyLevel {};

struct MergeChestEconomyLevel : MergeDroppingEconomyLevel {
    void Describe(Fields& fields);

    // Seconds.
    int OpenTime = 0;
    int OpenCost = 0;
};

// The level table of one sub-type. Levels are 1-based.
class MergeElementLevelsEconomy {
public:
    virtual ~MergeElementLevelsEconomy() = default;

    virtual int LevelsCount() const = 0;
    // Throws for a level outside the table; empty when the record is no `T`.
    template <class T> Shared<T> GetLevelEconomy(int level) const {
        return LevelRecord(level).template As<T>();
    }

protected:
    virtual Shared<MergeElementEconomy> LevelRecord(int level) const = 0;
};

template <class SubType, class LevelRecordType>
class MergeKindEconomy : public MergeElementLevelsEconomy {
public:
    using LevelType = LevelRecordType;

    int LevelsCount() const override { return Levels.Count(); }
    void Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Type, Levels); }

    SubType Type{};
    List<Shared<LevelRecordType>> Levels;

protected:
    Shared<MergeElementEconomy> LevelRecord(int level) const override { return Levels[level - 1]; }
};

class MergeItemEconomy final : public MergeKindEconomy<MergeItemType, MergeItemEconomyLevel> {};
class MergeSpawnerEconomy final
    : public MergeKindEconomy<MergeSpawnerType, MergeSpawnerEconomyLevel> {};
class MergeBoxEconomy final : public MergeKindEconomy<MergeBoxType, MergeBoxEconomyLevel> {};
class MergeChestEconomy final : public MergeKindEconomy<MergeChestType, MergeChestEconomyLevel> {};
class MergeIncomeBoosterEconomy final
    : public MergeKindEconomy<MergeIncomeBoosterType, MergeIncomeBoosterEconomyLevel> {};

// A first-time drop table that the tutorial hands to a spawner.
struct MergeFtueSpawnEconomy {
    void Describe(Fields& fields);

    std::string SpawnTableId;
    List<MergeDropData> DropData;
};

// One item that an order asks for.
struct MergeOrderTaskEconomy {
    void Describe(Fields& fields);

    MergeItemType ItemType{};
    int Level = 0;
};

struct MergeOrderEconomy {
    void Describe(Fields& fields);

    int OrderId = 0;
    std::string GuestName;
    std::string GuestIcon;
    // Added to the event's goal when the order is completed.
    int EventPoints = 0;
    List<MergeOrderTaskEconomy> Tasks;
    Shared<Source::MergeRewardArray> RewardArray = Make<Source::MergeRewardArray>();
};

struct ShopItemTierData {
    void Describe(Fields& fields);

    ShopItemTier shopItemTier{};
    int ItemAmount = 0;
};

struct MergeShopItem {
    void Describe(Fields& fields);

    Source::MergeElementType MergeElementType{};
    Source::ShopItemTier ShopItemTier{};
    // A sub-type value name.
    std::string ItemType;
    int Level = 0;
    float Chance = 0;
    int BuyCount = 0;
    int Price = 0;
    Shared<Source::MergeRewardArray> RewardArray = Make<Source::MergeRewardArray>();
};

struct MergeShopChestEconomy {
    void Describe(Fields& fields);

    Source::MergeChestType MergeChestType{};
    int Price = 0;
    Shared<Source::MergeRewardArray> RewardArray = Make<Source::MergeRewardArray>();
};

// Energy rewards of spawners placed in a location. Nothing drives those yet; the records keep
// balance data that carries them readable.
struct MergeEnergyData {
    void Describe(Fields& fields);

    std::string LocationId;
    float Chance = 0;
    Shared<Source::MergeRewardArray> RewardArray = Make<Source::MergeRewardArray>();
};

class MergeEconomy : public SpecialEventEconomy {
public:
    void Describe(Fields& fields) override;

    // The element's own copy of its kind's record, which shares nothing with the balance data.
    // A spawner, box or chest also gets its first-time drops at its current level: the table
    // that its id names, none when no table has that id, or an empty list without an id. Empty
    // for bubbles and empty cells.
    Shared<MergeElementLevelsEconomy> GetElementEconomy(const MergeElement& element) const;
    // The first entry for the location, or else the last; empty when there is none.
    const MergeEnergyData* GetEnergyData(const std::string& id) const;
    // The most gems that any one purchase on the board can cost: a refill of energy, an offer or
    // a chest of the shop, a new roll of offers, or what a piece costs to unlock, refill, open or
    // pop. 0 when nothing costs gems.
    int MostPurchaseCost() const;
    void SanityCheck() const {}

    // The start board, in the form of the save file's grid.
    std::string StartFieldJson;
    List<Shared<MergeItemEconomy>> Items;
    List<Shared<MergeSpawnerEconomy>> Spawners;
    List<Shared<MergeBoxEconomy>> Boxes;
    List<Shared<MergeChestEconomy>> Chests;
    List<Shared<MergeIncomeBoosterEconomy>> IncomeBoosters;
    List<MergeOrderEconomy> Orders;
    List<MergeFtueSpawnEconomy> FtueSpawns;
    List<MergeDropData> ExternalSpawn;
    List<MergeEnergyData> DropEnergyData;
    List<Source::ShopItemTierData> ShopItemTierData;
    List<MergeShopItem> MergeShopEconomy;
    List<MergeShopChestEconomy> MergeShopChestData;
};

// The keys of the merge event's constants, and of its analytics.
namespace MergeConstants {
inline constexpr const char* Economy_EnergyMax = "EnergyMax";
inline constexpr const char* Economy_EnergyRefillRate = "EnergyRefillRate";
inline constexpr const char* Economy_EnergyPurchaseCosts = "EnergyPurchaseCosts";
inline constexpr const char* Economy_EnergyPerAd = "EnergyPerAd";
inline constexpr const char* Economy_BubbleTime = "BubbleTime";
inline constexpr const char* Economy_BubbleAdsCount = "BubbleAdsCount";
inline constexpr const char* Economy_BubbleAdsResetTime = "BubbleAdsResetTime";
inline constexpr const char* Economy_HintDelayTime = "HintDelayTime";
inline constexpr const char* Merge_ShopRefreshTime = "MergeShopRefreshTime";
inline constexpr const char* Merge_ShopRefreshCost = "MergeShopRefreshCost";
inline constexpr const char* Merge_InventoryStartSlotsAmount = "MergeInventoryStartSlotsAmount";
inline constexpr const char* Merge_MaxInventorySlotsAmount = "MergeMaxInventorySlotsAmount";
inline constexpr const char* Merge_InventorySlotCosts = "MergeInventorySlotCosts";
inline constexpr const char* MergeMaxLevelElementPoints = "MergeMaxLevelElementPoints";

inline constexpr const char* Analytics_HC_MergeItemUnlock = "MergeItemUnlock";
inline constexpr const char* Analytics_HC_MergeSpawnerUnlock = "MergeSpawnerUnlock";
inline constexpr const char* Analytics_HC_MergeSpawnerSpeedUp = "MergeSpawnerSpeedUp";
inline constexpr const char* Analytics_HC_MergeChestSpeedUp = "MergeChestSpeedUp";
inline constexpr const char* Analytics_HC_MergeBubblePop = "MergeBubblePop";
inline constexpr const char* Analytics_HC_MergeEnergyPurchasePrefix = "MergeEnergyPurchase_";
inline constexpr const char* Analytics_RV_MergeBubblePop = "MergeBubblePop";
inline constexpr const char* Analytics_RV_RefreshShopItems = "RefreshShopItems";

// The constant as a whole number; empty when it is missing or no number.
std::optional<int> GetInt(const SpecialEventEconomy& economy, std::string_view key);
std::optional<float> GetFloat(const SpecialEventEconomy& economy, std::string_view key);
// A JSON array of whole numbers; empty when it is missing or malformed.
std::optional<List<int>> GetIntArray(const SpecialEventEconomy& economy, std::string_view key);
} // namespace MergeConstants

} // namespace Source
