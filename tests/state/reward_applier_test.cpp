/*
 * Runs rewards through the applier service in a started game and checks what reaches the player's
 * progress and the event bus. Tests that care about announcements subscribe first, apply the
 * rewards, then compare the collected texts in the order they were heard. Others read the held
 * currency or the saved buildings directly. The last two tests leave the applier out and ask the
 * reward entities themselves for their titles and whether they can take effect.
 */
#include "cards/model/card_events.h"
#include "core/settings/event_settings.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "features/model/feature_events.h"
#include "shop/model/offer_reward_events.h"
#include "state/income/average_economics_service.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_item_data.h"
#include "state/rewards/reward_array_applier_service.h"
#include "support/game_state.h"
#include "world/buildings/buildings_system.h"

namespace Testing {
namespace {

using namespace GameState;

class RewardApplierTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        // Starting from zero lets a test read the held amount as exactly what its rewards paid.
        Hold(CurrencyType::Soft, 0);
    }

    static RewardArrayApplierService& Applier() {
        return *Get::Service<RewardArrayApplierService>();
    }

    // Only events published after this call are heard, so it has to come before the reward is
    // applied. The event type is named by the caller and the callable is copied into the listener,
    // so a temporary lambda is fine.
    template <class E, class Describe> void Note(Describe describe) {
        ServiceEventBus::Subscribe(
            Action<E>(this, [this, describe](const E& e) { Heard.Add(describe(e)); }));
    }

    // Reading also empties the list, so each check sees only what happened since the one before.
    std::string TakeHeard() { return Join(std::exchange(Heard, {}), " "); }

    List<std::string> Heard;
};

TEST_F(RewardApplierTest, CurrenciesCarryTheirSourceAndFlyOnlyWithAnimation) {
    Note<EventCurrencyChanged>(
        [](const auto& e) { return Format("{0}+{1}", e.Source, e.Delta()); });
    Note<EventViewRewardClaimEffect>(
        [](const auto& e) { return "fly:" + e.RewardDataEntity->ToString(); });
    Applier().ApplyReward(Make<SoftCurrencyRewardEntity>(100), "QuestSystem");
    EXPECT_EQ(TakeHeard(), "QuestSystem;RewardApplierService;SoftCurrency+100 fly:SoftCurrency");
    Applier().ApplyRewardWithoutAnimation(Make<HardCurrencyRewardEntity>(3), "Bank");
    EXPECT_EQ(TakeHeard(), "Bank;RewardApplierService;HardCurrency+3");

    // The reward's 150 acts as a percentage of this amount: 333 * 150 / 100 is 499.5, paid as 499.
    // The caller's source isn't passed on, which leaves the part before the first semicolon empty,
    // and the effect flies even though the call asks for no animation.
    Get::ViewVars().RichGuyRewardAmount.SetValue(333);
    Applier().ApplyRewardWithoutAnimation(Make<VipPatronRewardEntity>(150), "Dropped");
    EXPECT_EQ(TakeHeard(), ";RewardApplierService;SoftCurrency+499 fly:SoftCurrency");
}

TEST_F(RewardApplierTest, TimedRewardsFollowTheAveragesAndSurviveAMissingOne) {
    const float perGameHour =
        Get::Service<AverageEconomicsService>()->CurrentAverageIncomePerGameHour();
    // With an average of zero the expected sum would be zero too, and the check below would pass
    // without any payment.
    ASSERT_GT(perGameHour, 0);
    // The paying reward stands last, so the sum is reached only if neither of the two before it
    // stops the list. It gives 3 * 120 = 360, which is 6 game hours of 60, scaled by the game time
    // factor.
    Applier().ApplyReward({Make<ResourceInHRewardEntity>(1, 60, ResourceType::Fish),
                           Make<SubscriptionRewardEntity>(0, "club"),
                           Make<SoftCurrencyInHRewardEntity>(3, 120)},
                          "Test");
    EXPECT_NEAR(Held(CurrencyType::Soft),
                6 * perGameHour * Get::Settings().Gameplay->GameTimeFactor, 1);
}

TEST_F(RewardApplierTest, BuildingsAndUpgradesAreFree) {
    Applier().ApplyReward({Make<BuildingRewardEntity>(1, "Restaurant"),
                           Make<UpgradeRewardEntity>(3, "Reception", "Desk")},
                          "Test");
    const auto& buildings = Progress().Locations.At("Location0")->Buildings;
    EXPECT_TRUE(buildings.Contains("Restaurant"));
    // The reward's amount, 3, ends up as the level of the upgrade.
    EXPECT_EQ(buildings.At("Reception")->Upgrades.At("Desk"), 3);
    // Held currency was 0 before, so any price charged or refunded for the building or the upgrade
    // would show here.
    EXPECT_EQ(Held(CurrencyType::Soft), 0);
}

TEST_F(RewardApplierTest, OtherKindsAreAnnouncedToTheirFeaturesInOrder) {
    Note<EventCardChestClaim>([](const auto& e) {
        return Format("{0}x{1}", e.ShardPacks[0]->CardType, e.ShardPacks[0]->ShardsCount);
    });
    Note<EventPaidOfferPurchased>([](const auto& e) { return NameOf(e.Offer); });
    Note<EventTokenApplied>([](const auto& e) { return NameOf(e.Type); });
    Note<Shop::Events::EventIapUnlockPartTripleRewardCard>(
        [](const auto& e) { return e.CardId + "/" + e.PartId; });
    Note<EventIapWeeklyOfferApplyReward>([](const auto& e) { return e.StoreId; });
    Note<EventPiggyBankRewarded>([](const auto&) { return "piggy"; });
    Note<EventBoughtGamePass>([](const auto& e) { return NameOf(e.Type); });
    // The same manager goes into the list twice but is announced once in the expected text. The
    // pet card with the unknown type 999 is not announced at all.
    const auto manager = Make<ManagerRewardEntity>(1, ManagerOfferType::AdsOff);
    Applier().ApplyReward({Make<PetRewardEntity>(4, CardType::Pet_Hen),
                           Make<PetRewardEntity>(4, CardType{999}), manager, manager,
                           Make<TokenRewardEntity>(1, TokenType::Eagle),
                           Make<TripleRewardCardPartRewardEntity>(1, "card", "part"),
                           Make<WeeklyOfferRewardEntity>(1, "weekly"),
                           Make<PiggyBankRewardEntity>(1), Make<GamePassRewardEntity>(1)},
                          "Test");
    // The card's part is announced; no economy here holds that card, so nothing can give it.
    EXPECT_EQ(Logged.TakeErrors("The triple reward card 'card' has no part 'part'"), 1);
    // The bought piggy bank pays its extra card at once, before this late listener hears of it.
    EXPECT_EQ(TakeHeard(),
              "Pet_Henx4 AdsOff Eagle card/part weekly Pet_Pigletx10 piggy AllHartholdPass");
}

TEST_F(RewardApplierTest, RewardsTellWindowsWhatToShow) {
    // Every reward is checked by itself, so the order in which the map yields them doesn't matter.
    // Beer has a title key of its own while Fish falls back to the general one, and a building
    // without an id has an empty title.
    const Map<Shared<RewardDataEntity>, std::string> titles{
        {Make<PetChestRewardEntity>(1, RarityType::Epic), "PetChest_Epic.Title"},
        {Make<SupervisorRewardEntity>(1, "Supervisor_Agnes"), "Card_Name_94"},
        {Make<TokenRewardEntity>(1, TokenType::Piastres), "Token.Piastres.Title"},
        {Make<ResourceInHRewardEntity>(1, 90, ResourceType::Beer), "BeerInH.Title90"},
        {Make<ResourceInHRewardEntity>(1, 90, ResourceType::Fish), "ResourceInH.Title90"},
        {Make<BuildingRewardEntity>(1), ""}};
    for (const auto& [reward, title] : titles) {
        const LocalizationPair shown = reward->GetRewardItemData()->Title;
        // The key and its arguments are joined without a gap, so "BeerInH.Title" with the argument
        // 90 reads "BeerInH.Title90".
        EXPECT_EQ(shown.Key + Join(shown.SubArray, ""), title);
    }
    // A supervisor id that isn't known throws when its display data is requested; creating the
    // reward doesn't.
    EXPECT_THROW(SupervisorRewardEntity(1, "Nobody").GetRewardItemData(), ArgumentError);
}

TEST_F(RewardApplierTest, ProductionCanBeUsedOnlyWhereItsResourceIsMade) {
    // This is a reference into the live settings, so the edits below are what TryAffect sees.
    // Clearing first leaves just the two entries added here.
    auto& homes = Get::Settings().EventSettings->LocationResources;
    homes.Clear();
    homes.Add({ResourceType::Beer, LocationType::BreweryEvent});
    homes.Add({ResourceType::Bread, LocationType::Regular});
    // Beer is tied to the event location, which isn't the one being played, so it is refused.
    // Bread belongs to the regular location and passes. Fish has no entry, and a resource without
    // one isn't restricted.
    EXPECT_FALSE(ResourceInHRewardEntity(1, 60, ResourceType::Beer).TryAffect());
    EXPECT_TRUE(ResourceInHRewardEntity(1, 60, ResourceType::Bread).TryAffect());
    EXPECT_TRUE(ResourceInHRewardEntity(1, 60, ResourceType::Fish).TryAffect());
}

} // namespace
} // namespace Testing
