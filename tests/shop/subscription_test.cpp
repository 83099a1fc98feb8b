/*
 * Publishes subscription status reports on the service event bus and checks the bonuses that the
 * subscription service then gives. Each test begins with a started game, and reads the outcome
 * from bonus queries or from the state kept for the installation and progress.
 */
#include "shop/subscription/subscription_bonus_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "support/game_state.h"

namespace Testing {
namespace {

class SubscriptionTest : public GameTest {
protected:
    using enum SubscriptionBonusType;

    void SetUp() override { StartGame(); }

    static SubscriptionBonusService& Bonuses() { return *Get::Service<SubscriptionBonusService>(); }
    // The end date is always seven days from now, even for an inactive report, so the flag alone
    // tells the two apart.
    static void Report(const std::string& product, bool isActive) {
        ServiceEventBus::Publish(Shop::View::EventSubscriptionStatusUpdate{
            .SubscriptionIapData = {product, DateTime::UtcNow().AddDays(7), isActive}});
    }
};

} // namespace

TEST_F(SubscriptionTest, BonusesRunFromAnActiveReportToAnInactiveOne) {
    EXPECT_EQ(Bonuses().GetBonusValue(DailyBonus), 1);
    Report("guild_membership", true);
    EXPECT_TRUE(GameState::Progress().CompletedTutorModules.Contains("Tutor_Subscription"));
    // The bonuses asked for below must outlive a restart, not just the run that heard the report.
    Restart();
    EXPECT_EQ(Bonuses().GetBonusValue(DailyBonus), 2);
    EXPECT_TRUE(Bonuses().IsBonusActive(Manager, "AdsOff"));
    EXPECT_FALSE(Bonuses().IsBonusActive(Manager, ""));

    Report("guild_membership", false);
    EXPECT_FALSE(Bonuses().IsBonusActive(DailyBonus));
    // An inactive report removes the entry, whereas running out keeps it, marked expired.
    EXPECT_TRUE(GameState::Installation().SubscriptionModel.IsEmpty());
}

TEST_F(SubscriptionTest, ASubscriptionRunsUpToItsLastMomentAndIsThenKeptAsExpired) {
    Report("guild_membership", true);
    Pass(TimeSpan::FromDays(7));
    Bonuses().UpdateSubscriptionViewOrigins();
    // Now one second past the end, yet the bonus holds until the next update notices.
    Pass(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(Bonuses().IsBonusActive(Guards));

    Bonuses().UpdateSubscriptionViewOrigins();
    EXPECT_FALSE(Bonuses().IsBonusActive(Guards));
    EXPECT_TRUE(GameState::Installation().SubscriptionModel.At("GuildMembership")->IsExpired);
}

TEST_F(SubscriptionTest, AProductIsAlsoKnownByItsCustomId) {
    Report("", true);
    EXPECT_EQ(Logged.TakeErrors("grants no subscription"), 1);

    // Changed after the start, so the id must be looked up when the report arrives.
    for (const auto& product : EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy) {
        if (product->StoreId == "guild_membership") product->CustomStoreId = "guild_weekly";
    }
    Report("guild_weekly", true);
    EXPECT_TRUE(Bonuses().IsBonusActive(Guards));
}

} // namespace Testing
