/*
 * Checks the bookkeeping of the inventory: which rewards are paid out at once, how like ones
 * merge, how negative amounts spend and how using an item pays it. Items enter through the Add
 * helper and are used through a published event. The state under test is the item list in the
 * saved progress, which Contents turns into one line of text, so that a single comparison covers
 * order, kind and amount.
 */
#include "features/inventory/inventory_service.h"

#include "features/model/feature_events.h"
#include "state/model/events/reward_events.h"
#include "support/game_state.h"

namespace Testing {
namespace {

class InventoryTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    static InventoryService& Inventory() { return *Get::Service<InventoryService>(); }
    static void Add(const RewardDataEntity& reward) { Inventory().AddItem(reward, "Test", true); }
    static bool HasBadge() {
        return Get::ViewVars().UINotifications.Value().GetOr(UINotificationType::NewInventoryItem);
    }

    // Items stand in list order as sub type and amount. Plain coins have an empty sub type, so 60
    // of them read ":60".
    static std::string Contents() {
        const auto describe = [](const Shared<InventoryItem>& item) {
            return Format("{0}:{1}", item->FirstReward()->GetRewardSubType(),
                          item->FirstReward()->Amount());
        };
        return Join(GameState::Progress().InventoryItems.Select(describe), " ");
    }
};

} // namespace

TEST_F(InventoryTest, GemsArePaidAtOnceAndNothingIsKept) {
    GameState::Hold(CurrencyType::Hard, 1);
    Add(HardCurrencyRewardEntity(5));
    // An amount of zero leaves no item and raises no badge.
    Add(TokenRewardEntity(0, TokenType::Eagle));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 6);
    EXPECT_EQ(Contents(), "");
    EXPECT_FALSE(HasBadge());
}

TEST_F(InventoryTest, LikeRewardsStackAndOutlastARestart) {
    Add(PetChestRewardEntity(1, RarityType::Rare));
    Add(PetChestRewardEntity(1, RarityType::Epic));
    Add(PetChestRewardEntity(2, RarityType::Rare));
    Add(SoftCurrencyInHRewardEntity(1, 60));
    Add(SoftCurrencyInHRewardEntity(1, 120));
    Add(SupervisorRewardEntity(1, "Supervisor_Ned"));
    Add(SupervisorRewardEntity(2, "Supervisor_Maud"));
    Add(SupervisorRewardEntity(4, "Supervisor_Ned"));
    RunFor(2);
    Restart();
    // Stacks merge by kind and detail: Rare 1 + 2 = 3 and Ned 1 + 4 = 5, while 60 and 120 stay
    // apart. They stand in the order in which each kind first came.
    EXPECT_EQ(Contents(), "Rare:3 Epic:1 60:1 120:1 Supervisor_Ned:5 Supervisor_Maud:2");
    EXPECT_TRUE(HasBadge());
}

TEST_F(InventoryTest, AStackSaturatesInsteadOfVanishing) {
    // Adding 10 to this would pass the largest 32-bit integer; the stack stops at that limit
    // instead of wrapping to a negative number.
    Add(SoftCurrencyRewardEntity(INT32_MAX - 1));
    Add(SoftCurrencyRewardEntity(10));
    EXPECT_EQ(Contents(), ":2147483647");
}

TEST_F(InventoryTest, NegativeAmountsSpend) {
    int effects = 0, additions = 0, disposals = 0;
    ServiceEventBus::Subscribe(Action<EventAddedToInventoryEffect>(this, [&] { ++effects; }));
    ServiceEventBus::Subscribe(Action<EventInventoryItemAdded>(this, [&] { ++additions; }));
    Add(TokenRewardEntity(5, TokenType::Eagle));
    // The lookup goes by kind, so a reward with amount 0 finds the stack of five.
    Inventory().GetItem(TokenRewardEntity(0, TokenType::Eagle))->OnDisposed.Add(this, [&] {
        ++disposals;
    });

    Add(TokenRewardEntity(-5, TokenType::Eagle));
    EXPECT_EQ(Contents(), "");
    EXPECT_GT(disposals, 0);
    // 5 - 5 removed the stack, so this spends from nothing and is kept as a debt of -3.
    Add(TokenRewardEntity(-3, TokenType::Eagle));
    EXPECT_EQ(Contents(), "Eagle:-3");
    // The effect belongs to gains, here the first call, whereas the added event also comes with
    // both negative amounts.
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(additions, 3);
}

TEST_F(InventoryTest, UsingPaysPartOfAnItemAndThenRemovesIt) {
    GameState::Hold(CurrencyType::Soft, 0);
    GameState::Progress().InventoryItems.Add(Make<InventoryItem>());
    Add(SoftCurrencyRewardEntity(100));
    const Shared<InventoryItem> coins = Inventory().GetItem(SoftCurrencyRewardEntity());

    ViewEventBus::Publish(EventUseInventoryItem{.Item = coins, .Amount = 40});
    EXPECT_EQ(Contents(), ":60") << "the item without a reward is gone too";
    EXPECT_EQ(GameState::Held(CurrencyType::Soft), 40);
    // The handle taken before the first use still stands for the stack, whose last 60 are paid
    // here.
    ViewEventBus::Publish(EventUseInventoryItem{.Item = coins, .Amount = 60});
    EXPECT_EQ(Contents(), "");
    EXPECT_EQ(GameState::Held(CurrencyType::Soft), 100);
}

} // namespace Testing
