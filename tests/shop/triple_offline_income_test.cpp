/*
 * Tests the offer that triples the offline income for gems, taken by a tap in the window or by a
 * request event. The fixture fixes the payout and both balances, so each case can be read from
 * what was taken, what was added, which claim effects were published and if the offer is still
 * available. The last test reads the same window's time limit in two languages.
 */
#include "core/settings/settings_linker.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/shop_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/offline/offline_income_system.h"
#include "support/game_state.h"

namespace Testing {
namespace {

using namespace GameState;

class TripleOfflineIncomeTest : public GameTest {
protected:
    // The order matters: the time away makes the offer available, and the payout and balances are
    // set after it, replacing what the return left. A fatal failure in SetUp keeps the test body
    // from running, so no test goes on without an offer.
    void SetUp() override {
        StartGame();
        RunFor(2);
        Play("away 7200");
        ASSERT_TRUE(Get::Service<OfflineIncomeSystem>()->IsBonusMultiplierAvailable());
        Get::ViewVars().LastOfflineResult = 1000;
        Hold(CurrencyType::Soft, 5000);
        Hold(CurrencyType::Hard, 25);
        ServiceEventBus::Subscribe<EventViewRewardClaimEffect>(
            {this, [this](const EventViewRewardClaimEffect& e) {
                 Effects.Add(e.RewardDataEntity->Amount());
             }});
    }

    static void Request() { ViewEventBus::Publish(EventRequestTripleOfflineIncomeOffer{}); }
    // Searches the text of the whole call, so the string has to match the name that is sent letter
    // for letter.
    static int TripleReports() {
        return Kit().CallsOf("TrackEvent").CountIf([](const KitCall& call) {
            return call.ToString().find("Tripe_Income") != std::string::npos;
        });
    }

    // Amounts of the claim effects published since SetUp subscribed, in their order.
    List<int> Effects;
};

} // namespace

TEST_F(TripleOfflineIncomeTest, PaysGemsForTwiceThePayoutOnceAndShowsTheTripledTotal) {
    Play("wait 1 \n tap OfflineIncomeWindow/Triple \n wait 0.5");
    EXPECT_FALSE(IsShown(PopupType::OfflineIncomeWindow));
    // The price is 20 gems: 25 - 20 = 5. Coins grow by twice the payout, 5000 + 2 * 1000 = 7000,
    // while the effect shows the whole 3 * 1000.
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 5);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Soft), 7000);
    EXPECT_EQ(Effects, List<int>{3000});
    EXPECT_EQ(TripleReports(), 1);
    EXPECT_FALSE(Get::Service<OfflineIncomeSystem>()->IsBonusMultiplierAvailable());

    Request();
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 5);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Soft), 7000);
    EXPECT_EQ(Effects.Count(), 1);
}

TEST_F(TripleOfflineIncomeTest, WithoutEnoughGemsNothingChangesAndTheOfferStays) {
    // One gem below the price of 20, the nearest amount that has to be refused.
    Hold(CurrencyType::Hard, 19);
    Request();
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 19);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Soft), 5000);
    EXPECT_TRUE(Effects.IsEmpty());
    EXPECT_TRUE(Get::Service<OfflineIncomeSystem>()->IsBonusMultiplierAvailable());
}

TEST_F(TripleOfflineIncomeTest, WithoutAPriceInTheBalanceTheOfferIsFree) {
    // A reference into the shared settings. The list is copied before it is cleared and put back
    // straight after the request, so it is empty for that request alone.
    auto& offers = Get::Settings().Economy->HardOffers;
    const auto shipped = offers;
    offers.Clear();
    Hold(CurrencyType::Hard, 0);
    Request();
    offers = shipped;
    EXPECT_FLOAT_EQ(Held(CurrencyType::Soft), 7000);
    EXPECT_EQ(Effects, List<int>{3000});
}

// How long the inn runs alone is written again in the language switched to, with that language's
// units: Russian read "максимум 02 h 00 min", where it now reads "максимум 2 ч".
TEST_F(TripleOfflineIncomeTest, TheInnsTimeAloneReadsInTheLanguageSwitchedTo) {
    Play("wait 1");
    ASSERT_TRUE(IsShown(PopupType::OfflineIncomeWindow));
    const auto limit = [] {
        return PopupManager::Instance()
            ->GetPopupByType(PopupType::OfflineIncomeWindow)
            ->Root()
            .Find("Content/Limit")
            ->GetComponent<Text>()
            ->PlainText();
    };
    EXPECT_EQ(limit(), "The inn runs by itself for up to 2h");
    Get::LocalizationUtils().SetLanguage(LanguageCode::RU);
    RunFor(0.5f);
    // The escape is a no-break space, which keeps number and unit on one line; a plain space would
    // fail the comparison.
    EXPECT_EQ(limit(), "Гостиница работает сама максимум 2\u00a0ч");
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

} // namespace Testing
