/*
 * Checks how rewards are gathered, listed and converted. Gems and energy sit in a MergeRewardArray
 * as single entities with an amount, while items, chests and spawners are kept in lists; GetArray
 * joins them into one list ordered by kind. The tests fill the fields directly, through
 * AddedRewardEntity or from JSON, and read the result back through GetArray or the analytics
 * strings. Others turn an entity into a board piece, or spawn data into an entity. The tests share
 * no fixture, so they can run in any order.
 */
#include "merge_test_support.h"
#include "services/analytics/analytics_events.h"
#include "support/game_test.h"

namespace Testing {
namespace {

using namespace Merge;

// Sets the amount alone; a test that cares about a type, level or custom info must assign it
// afterwards.
template <class T> Shared<T> Entity(int amount) { return Make<T>(amount); }

// Comparing the types checks the order and the number of entries at once, but cannot tell two
// entries of the same kind apart.
List<MergeRewardType> TypesOf(const MergeRewardArray& rewards) {
    return rewards.GetArray().Select([](const auto& entity) { return entity->RewardType(); });
}

TEST(MergeRewardArrayTest, TheArrayLeavesOutOnlyWhatAmountsToNothing) {
    MergeRewardArray empty;
    EXPECT_TRUE(empty.GetArray().IsEmpty());

    MergeRewardArray gems;
    gems.HardCurrency->Amount = 5;
    // The list is not empty, yet its amounts come to 0, so the kind is left out as a whole.
    gems.MergeItems.Add(Entity<MergeRewardEntity_MergeItem>(0));
    EXPECT_EQ(TypesOf(gems), (List<MergeRewardType>{MergeRewardType::HardCurrency}));

    // A list with one amount counts whole, its zeros included, in the fixed order of kinds.
    MergeRewardArray mixed;
    mixed.MergeEnergy->Amount = 4;
    mixed.MergeItems.Add(Entity<MergeRewardEntity_MergeItem>(0));
    mixed.MergeItems.Add(Entity<MergeRewardEntity_MergeItem>(2));
    mixed.CardChests.Add(Entity<MergeRewardEntity_CardsChest>(1));
    // Energy was set first and the chest added last, yet the chest leads and energy closes: the
    // order of filling has no influence.
    EXPECT_EQ(TypesOf(mixed),
              (List<MergeRewardType>{MergeRewardType::CardsChest, MergeRewardType::MergeItem,
                                     MergeRewardType::MergeItem, MergeRewardType::MergeEnergy}));
    // Index 1 is the item of amount 0, right after the one chest, so items also keep the order in
    // which they were added.
    EXPECT_EQ(mixed.GetArray()[1], mixed.MergeItems.First());
}

TEST(MergeRewardArrayTest, GemsAndEnergyAddUpWhileOtherEntitiesJoinTheirList) {
    MergeRewardArray rewards(*Entity<MergeRewardEntity_HardCurrency>(3));
    rewards.AddedRewardEntity(Entity<MergeRewardEntity_HardCurrency>(4));
    const auto chest = Entity<MergeRewardEntity_MergeChest>(1);
    rewards.AddedRewardEntity(chest);
    EXPECT_EQ(rewards.HardCurrency->Amount, 7);
    EXPECT_EQ(rewards.MergeChests, (List<Shared<MergeRewardEntity_MergeChest>>{chest}));
    // 3 gems and 4 gems merge into one entity of 7, which with the chest makes two entries rather
    // than three.
    EXPECT_EQ(rewards.GetArray().Count(), 2);

    // The first constructor copies.
    const auto energy = Entity<MergeEnergyRewardEntity>(9);
    MergeRewardArray copied(*energy);
    // Changing the source must not reach the array: a shared entity would read 1 below instead of
    // 9.
    energy->Amount = 1;
    EXPECT_EQ(copied.MergeEnergy->Amount, 9);
}

TEST(MergeRewardArrayTest, PieceEntitiesGiveOnePieceWithTheirFirstTimeTable) {
    const auto box = Entity<MergeRewardEntity_MergeBox>(3);
    box->BoxType = MergeBoxType::FoodBox;
    box->Level = 2;
    box->CustomInfo = "Ftue";
    // The box has an amount of 3, but GetMergeElement returns a single piece, and CustomInfo
    // arrives in it as FtueSpawnDataId.
    const auto piece = box->GetMergeElement().As<MergeBox>();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->Type, MergeBoxType::FoodBox);
    EXPECT_EQ(piece->Level, 2);
    EXPECT_EQ(piece->FtueSpawnDataId, "Ftue");
    EXPECT_EQ(box->GetRewardSubType(), "Box_FoodBox");

    const auto item = Entity<MergeRewardEntity_MergeItem>(1);
    item->ItemType = MergeItemType::Glass;
    EXPECT_FALSE(item->GetMergeElement().As<IMergeSpawner>());
    EXPECT_EQ(Entity<MergeEnergyRewardEntity>(1)->GetRewardSubType(), "IncomeBooster_None");

    // ClarifyType is text and must match the name of a spawner type. The data gives no amount, and
    // the reward gets 1.
    const auto reward = MergeFactory::CreateRewardFromSpawnData(
        {.ElementType = MergeElementType::Spawner, .ClarifyType = "LoomSpawner", .Level = 3});
    ASSERT_TRUE(reward.As<MergeRewardEntity_MergeSpawner>());
    EXPECT_EQ(reward.As<MergeRewardEntity_MergeSpawner>()->SpawnerType,
              MergeSpawnerType::LoomSpawner);
    EXPECT_EQ(reward->Amount, 1);
    // A bubble yields an empty pointer, so callers have to test the result before using it.
    EXPECT_FALSE(
        MergeFactory::CreateRewardFromSpawnData({.ElementType = MergeElementType::Bubble}));
}

TEST(MergeRewardArrayTest, BalanceDataReadsTheSameMembers) {
    const auto rewards = FromJsonText<MergeRewardArray>(
        R"({"HardCurrency": {"Amount": 2}, "MergeChests": [{"Amount": 1, "Level": 1,
             "ChestType": 2, "CustomInfo": "Ftue"}]})");
    ASSERT_EQ(rewards.GetArray().Count(), 2);
    EXPECT_EQ(rewards.MergeChests.First()->ChestType, MergeChestType::MediumChest);
    // The text has no MergeEnergy key, yet the entity exists with amount 0, so it can be read
    // without a null check.
    EXPECT_EQ(rewards.MergeEnergy->Amount, 0);
}

TEST(MergeRewardArrayTest, AnalyticsListTheKindsSubTypesAndAmounts) {
    MergeRewardArray rewards;
    rewards.HardCurrency->Amount = 5;
    const auto spawner = Entity<MergeRewardEntity_MergeSpawner>(1);
    spawner->SpawnerType = MergeSpawnerType::GardenSpawner;
    rewards.AddedRewardEntity(spawner);
    const RewardLists lists = AnalyticsEvents::ConvertMergeRewardArrayToString(rewards);
    EXPECT_EQ(lists.Types, "[HardCurrency,MergeSpawner]");
    // The three strings run in parallel, one position per reward. Gems have no sub type but keep
    // an empty place before the comma, or the spawner would move to the position of the gems.
    EXPECT_EQ(lists.SubTypes, "[,Spawner_GardenSpawner]");
    EXPECT_EQ(lists.Amounts, "[5,1]");
}

} // namespace
} // namespace Testing
