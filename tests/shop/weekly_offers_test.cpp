/*
 * Tests when a weekly offer is on sale and what becomes of it once it is bought. The first tests
 * pass dates straight to ParseStartTime and GetSale, with no game running. The later ones start a
 * game and follow an offer through the balance, the shared list of view origins, the shop's list
 * and the marks in the progress. UpdateWeeklyOffersViewOrigins joins these: it lists what is on
 * sale and sets or drops marks, so a change to the balance, the clock or the records shows only
 * after a rebuild.
 */
#include "core/time/network_time_helper.h"
#include "presentation/model/view_common_vars.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/model/offer_reward_events.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/weekly/weekly_offer_service.h"
#include "shop/weekly/weekly_offer_view_origin.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"

namespace Testing {
namespace {

using namespace GameState;

// Marks the date as UTC, unlike the plain dates that ParseStartTime's results are compared with.
DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc);
}
int Unix(DateTime time) { return DateTimeUtils::DateTimeToUnixTime(time); }

// Two days on sale from each Monday at midnight; 2026-01-05 is a Monday.
WeeklyOfferData EarlyWeek() {
    WeeklyOfferData offer;
    offer.Id = "early";
    offer.GlobalStartTime = "1/5/2026 12:00:00 AM";
    // The units differ: the interval counts days, the duration seconds, with 2 * 86400 = 172800.
    offer.IntervalDays = 7;
    offer.Duration = 172800;
    return offer;
}

// GetSale returns the bounds of a sale even when the time lies outside them, so the comparison
// decides. It is strict on both sides: in the very second of Start or End the offer is off sale.
bool OnSale(const WeeklyOfferData& offer, DateTime now, TimeSpan offset = {}) {
    const auto sale = WeeklyOfferService::GetSale(offer, now, offset);
    const int seconds = Unix(now);
    return sale && sale->Start < seconds && seconds < sale->End;
}

} // namespace

TEST(WeeklyOfferSaleTest, TheStartDateReadsAsAUsDateWithOrWithoutATime) {
    struct Case {
        const char* Text;
        std::optional<DateTime> Expected;
    };
    // The month comes first, so 1/5 is the fifth of January and 13/5 is no date. 12 AM is midnight
    // and 12 PM noon, and hour 13 cannot go with PM. One bad part or a trailing word rejects the
    // whole text; the date before it is not kept.
    const Case cases[] = {
        {"1/5/2026", DateTime(2026, 1, 5)},
        {"01/05/2026 13:30", DateTime(2026, 1, 5, 13, 30)},
        {"1/5/2026 12:00:00 AM", DateTime(2026, 1, 5)},
        {"1/5/2026 12:30:15 PM", DateTime(2026, 1, 5, 12, 30, 15)},
        {"1/5/2026 7:05:00 pm", DateTime(2026, 1, 5, 19, 5)},
        {"13/5/2026", std::nullopt},
        {"2/30/2026", std::nullopt},
        {"1/5/2026 25:00", std::nullopt},
        {"1/5/2026 13:00 PM", std::nullopt},
        {"2026-01-05", std::nullopt},
        {"1/5/2026 10:00 tomorrow", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeeklyOfferService::ParseStartTime(c.Text), c.Expected) << c.Text;
}

TEST(WeeklyOfferSaleTest, TheSaleExcludesBothEndsAndRepeatsEachPeriodAlsoBeforeTheStartDate) {
    const WeeklyOfferData offer = EarlyWeek();
    struct Case {
        DateTime Now;
        bool OnSale;
    };
    // The first four cases walk the edges of one sale: Monday 00:00:00 is out, a second later is
    // in, Tuesday's last second is in and Wednesday 00:00:00 is out. 12 January falls in the sale
    // after it, 29 December in the one before.
    const Case cases[] = {
        {Utc(2026, 1, 5), false},
        {Utc(2026, 1, 5, 0, 0, 1), true},
        {Utc(2026, 1, 6, 23, 59, 59), true},
        {Utc(2026, 1, 7), false},
        {Utc(2026, 1, 10, 12), false},
        {Utc(2026, 1, 12, 8), true},
        {Utc(2025, 12, 29, 8), true},
        {Utc(2025, 12, 31, 8), false},
    };
    for (const Case& c : cases) EXPECT_EQ(OnSale(offer, c.Now), c.OnSale) << c.Now.ToIso8601();

    // Five days before the start date, the period began two days before that.
    const auto before = WeeklyOfferService::GetSale(offer, Utc(2025, 12, 31, 8), {});
    // A sale is returned although it ended eight hours earlier. The time lies 4 days and 16 hours
    // before the start date, so the count of periods has to round down to -1; rounding toward zero
    // would give the sale of 5 January.
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Start, Unix(Utc(2025, 12, 29)));
    EXPECT_EQ(before->End, Unix(Utc(2025, 12, 31)));

    // The delay moves both ends by an hour: the sale runs from Monday 01:00 to Wednesday 01:00, so
    // Monday 00:30 is too early and Wednesday 00:30 is still in time.
    WeeklyOfferData later = offer;
    later.SecondsToStart = 3600;
    EXPECT_FALSE(OnSale(later, Utc(2026, 1, 5, 0, 30)));
    EXPECT_TRUE(OnSale(later, Utc(2026, 1, 7, 0, 30)));

    WeeklyOfferData once = offer;
    once.IntervalDays = 0;
    // 13 January would be the second day of the next sale if the offer still repeated every seven
    // days.
    EXPECT_TRUE(OnSale(once, Utc(2026, 1, 6)));
    EXPECT_FALSE(OnSale(once, Utc(2026, 1, 13))) << "no period follows the first";

    WeeklyOfferData undated = offer;
    undated.GlobalStartTime = "";
    EXPECT_FALSE(WeeklyOfferService::GetSale(undated, Utc(2026, 1, 6), {}));
    // A text that is no date gives no sale at all, not one counted from some default date.
    undated.GlobalStartTime = "next Monday";
    EXPECT_FALSE(WeeklyOfferService::GetSale(undated, Utc(2026, 1, 6), {}));
}

TEST(WeeklyOfferSaleTest, AheadOfUtcTheSaleBeginsAtTheFirstUtcMidnightAndEndsOnTheLocalClock) {
    const WeeklyOfferData offer = EarlyWeek();
    const TimeSpan east = TimeSpan::FromHours(3);
    // Monday 01:00 local is still Sunday in UTC: the period has not moved on yet.
    EXPECT_FALSE(OnSale(offer, Utc(2026, 1, 4, 22), east));
    // Three hours ahead of UTC the offer can be had for 45 hours, not 48: from Monday 00:00 UTC to
    // Tuesday 21:00 UTC.
    EXPECT_TRUE(OnSale(offer, Utc(2026, 1, 5, 0, 0, 1), east));
    const auto sale = WeeklyOfferService::GetSale(offer, Utc(2026, 1, 5, 1), east);
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->End, Unix(Utc(2026, 1, 6, 21))) << "Wednesday at midnight, local time";

    // Five hours behind, the local Monday begins at 05:00 UTC, yet the offer opens at the next UTC
    // midnight, 19:00 on Monday local time. It ends at the local midnight to Wednesday, 05:00 UTC,
    // which leaves 29 hours.
    const TimeSpan west = TimeSpan::FromHours(-5);
    EXPECT_FALSE(OnSale(offer, Utc(2026, 1, 5, 3), west));
    EXPECT_FALSE(OnSale(offer, Utc(2026, 1, 5, 23, 59), west));
    EXPECT_TRUE(OnSale(offer, Utc(2026, 1, 6, 0, 0, 1), west));
    EXPECT_TRUE(OnSale(offer, Utc(2026, 1, 7, 4, 59), west));
    EXPECT_FALSE(OnSale(offer, Utc(2026, 1, 7, 5), west));
}

namespace {

// The game starts on a Monday at noon, while the starter offer of the early week is on sale.
class WeeklyOffersTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
    }

    static WeeklyOfferService& Service() { return *Get::Service<WeeklyOfferService>(); }
    // A reference to the economy's own list: clearing it or adding to it changes what the service
    // reads.
    static List<Shared<WeeklyOfferData>>& Offers() {
        return EconomyUtils::GetEconomy<WeeklyOffersEconomy>()->WeeklyOfferData;
    }
    // Returns the balance's own entry, so setting its price changes the balance; the result is
    // empty when no offer has the id.
    static Shared<WeeklyOfferData> Offer(const std::string& id) {
        return Offers().FirstOrDefault([&](const auto& offer) { return offer->Id == id; });
    }
    // Shows what the last rebuild left and does not start one.
    static List<std::string> Listed() {
        return Get::ViewVars().WeeklyOfferViewOrigins.Value().Select(
            [](const Shared<WeeklyOfferViewOrigin>& origin) { return origin->Id; });
    }
    // Not a plain read: GetOffersArray also rebuilds the shared list, so Listed gives the new
    // state when it is called after this.
    static List<std::string> InShop() {
        return Get::Service<BundleViewService>()->GetOffersArray().Keys();
    }
    static bool Marked(const std::string& id) { return Progress().WeeklyOfferModel.Contains(id); }
    // The event only asks for the purchase; gems and reward move after Yes in the confirm window.
    void Buy(const Shared<WeeklyOfferData>& offer) {
        ViewEventBus::Publish(
            EventWeeklyOfferPurchase{.WeeklyOfferData = offer, .AnalyticsKey = ""});
        Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 0.5");
    }
    // Passes the difference from the present time, so the target has to lie ahead and a test has
    // to take its dates in order. The rebuild then makes the lists match the new time.
    void PassTo(DateTime utc) {
        Pass(utc - DateTime::UtcNow());
        Service().UpdateWeeklyOffersViewOrigins();
    }
};

} // namespace

TEST_F(WeeklyOffersTest, ABoughtOfferHidesForTheRestOfItsSaleAndReturnsInTheNextPeriod) {
    EXPECT_EQ(Listed(), List<std::string>{"weekly_early_week"});
    // The game starts on Monday, 3 March 2025, so the two days end at the midnight that begins
    // Wednesday the 5th.
    EXPECT_EQ(Get::ViewVars().WeeklyOfferFinishTime.Value(), Unix(Utc(2025, 3, 5)));
    const auto inShop = Get::Service<BundleViewService>()->GetOffersArray();
    ASSERT_TRUE(inShop.Contains("weekly_early_week"));
    EXPECT_FLOAT_EQ(inShop.At("weekly_early_week")->RegularPrice, 150);
    EXPECT_NE(inShop.At("weekly_early_week"), Offer("weekly_early_week")) << "a copy";

    // Created just before the purchase, so that the count leaves out the updates sent while the
    // game started.
    struct Updates : EventSubscriber {
        Updates() {
            Subscribe<EventWeeklyOffersUpdated>([this] { ++Count; });
        }
        int Count = 0;
    } updates;
    Hold(CurrencyType::Hard, 100);
    const float coins = Held(CurrencyType::Soft);
    Buy(Offer("weekly_early_week"));
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 10);
    EXPECT_GT(Held(CurrencyType::Soft), coins);
    EXPECT_TRUE(Marked("weekly_early_week"));
    EXPECT_EQ(updates.Count, 1);
    EXPECT_TRUE(InShop().IsEmpty());
    EXPECT_TRUE(Listed().IsEmpty()) << "the shop's list rebuilt the shared one";

    // Thursday: off sale, and the mark goes; the weekend's offer comes on Saturday.
    PassTo(Utc(2025, 3, 6, 12));
    // The mark hides the offer for one sale only. If it outlived that sale, the offer could not
    // come back on Monday the 10th.
    EXPECT_FALSE(Marked("weekly_early_week"));
    EXPECT_TRUE(Listed().IsEmpty());
    PassTo(Utc(2025, 3, 8, 12));
    EXPECT_EQ(Listed(), List<std::string>{"weekly_weekend"});
    PassTo(Utc(2025, 3, 10, 1));
    EXPECT_EQ(Listed(), List<std::string>{"weekly_early_week"});
}

TEST_F(WeeklyOffersTest, AGemPriceIsRoundedToEvenAndNothingHappensWithoutTheGems) {
    const Shared<WeeklyOfferData> offer = Offer("weekly_early_week");
    struct Case {
        float Price;
        float Cost;
    };
    // Halves go to the even neighbour: 2.5 costs 2 and 3.5 costs 4, where rounding halves up would
    // charge 3 for the first. The marks are cleared in each round, as the same offer has to be
    // sold again.
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{7.0f, 7}}) {
        offer->Price = c.Price;
        Progress().WeeklyOfferModel.Clear();
        Hold(CurrencyType::Hard, 10);
        Buy(offer);
        EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 10 - c.Cost) << c.Price;
    }

    offer->Price = 90;
    Progress().WeeklyOfferModel.Clear();
    Hold(CurrencyType::Hard, 50);
    const float coins = Held(CurrencyType::Soft);
    Buy(offer);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 50);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Soft), coins);
    EXPECT_FALSE(Marked("weekly_early_week"));

    // A store offer is not sold for gems.
    const auto stored = Make<WeeklyOfferData>(*offer);
    // A copy, so the balance's offer stays one for gems. With a price of 1 against 50 gems held, a
    // lack of gems cannot be why no window opens.
    stored->IapId = "weekly_product";
    stored->Price = 1;
    ViewEventBus::Publish(EventWeeklyOfferPurchase{.WeeklyOfferData = stored});
    RunFor(0.5f);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
}

TEST_F(WeeklyOffersTest, AStoreOfferIsListedWhileItsEntriesAreOpenAndMarkedWhenItsContentIsGone) {
    auto& catalogue = EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy;
    // Adds the entry to the live catalogue and returns the same object, so later changes to it
    // reach the service.
    const auto entry = [&](const std::string& storeId, float price) {
        auto data = Make<IapEconomyData>();
        data->StoreId = storeId;
        data->IsActive = true;
        data->BundleType = BundleType::WeeklyOffer;
        data->Price = price;
        catalogue.Add(data);
        return data;
    };
    // A store offer takes two entries: the product carries the price, and its reward only names
    // the second entry, which holds what is paid out, here 50 gems.
    const auto product = entry("weekly_product", 4.99f);
    const auto wrapper = Make<WeeklyOfferRewardEntity>(1, "weekly_content");
    product->Reward->WeeklyOfferRewards.Add(wrapper);
    const auto content = entry("weekly_content", 0);
    content->Reward->HardCurrency->SetAmount(50);

    auto offer = Make<WeeklyOfferData>(*Offer("weekly_early_week"));
    offer->Id = "store_offer";
    offer->IapId = "weekly_product";
    // The copied offer still points to the gem offer's reward, so it gets an empty one of its own.
    offer->RewardArray = Make<RewardArray>();
    Offers().Clear();
    Offers().Add(offer);
    // Opens an entry by adding its record to the progress; IsActive in the catalogue is not enough
    // by itself.
    const auto open = [](const std::string& storeId) {
        Progress().ActiveIapsModel.Add(Make<ActiveIapModel>(ActiveIapModel{.StoreId = storeId}));
    };

    Service().UpdateWeeklyOffersViewOrigins();
    EXPECT_TRUE(Listed().IsEmpty());
    EXPECT_FALSE(Marked("store_offer")) << "listed once both entries are open";
    open("weekly_product");
    open("weekly_content");
    Service().UpdateWeeklyOffersViewOrigins();
    ASSERT_EQ(Listed(), List<std::string>{"store_offer"});
    const auto& origin = *Get::ViewVars().WeeklyOfferViewOrigins.Value().First();
    // The price comes from the store product, not from the 90 gems that the copied offer still
    // carries.
    EXPECT_FLOAT_EQ(origin.Price, 4.99f);
    EXPECT_EQ(origin.Reward, product->Reward);
    EXPECT_EQ(origin.ViewReward, content->Reward);

    // The store's pay-out marks the offer first, then pays the content.
    Hold(CurrencyType::Hard, 0);
    // The event names the content entry, not the product, so the service has to find the offer
    // through the product's reward.
    ServiceEventBus::Publish(EventIapWeeklyOfferApplyReward{.StoreId = "weekly_content"});
    RunFor(0.5f);
    EXPECT_TRUE(Marked("store_offer"));
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 50);

    // A closed content entry pays nothing, and counts as bought at the next rebuild.
    Progress().WeeklyOfferModel.Clear();
    content->IsActive = false;
    ServiceEventBus::Publish(EventIapWeeklyOfferApplyReward{.StoreId = "weekly_content"});
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 50);
    EXPECT_FALSE(Marked("store_offer"));
    Service().UpdateWeeklyOffersViewOrigins();
    EXPECT_TRUE(Marked("store_offer"));
    EXPECT_TRUE(Listed().IsEmpty());

    // So does an open content entry that its own close conditions shut: here, once the player has
    // bought the product that it names. (The pay-out above closed the content's record.)
    content->IsActive = true;
    open("weekly_content");
    content->CloseConditions = {CloseCondition{
        .CloseConditionType = CloseConditionType::PurchasedIap, .ConditionParam = "starter_pack"}};
    Progress().WeeklyOfferModel.Clear();
    Service().UpdateWeeklyOffersViewOrigins();
    EXPECT_EQ(Listed(), List<std::string>{"store_offer"}) << "not bought yet";
    EXPECT_FALSE(Marked("store_offer"));
    // Between the two rebuilds only this purchase record changes, so the close condition alone
    // turns the offer from listed to marked.
    Installation().IapPurchaseData.Set("starter_pack", 1);
    Service().UpdateWeeklyOffersViewOrigins();
    EXPECT_TRUE(Marked("store_offer"));
    EXPECT_TRUE(Listed().IsEmpty());

    // A missing product is neither listed nor marked.
    Progress().WeeklyOfferModel.Clear();
    // The list holds this same object, so the next rebuild looks for the new product id.
    offer->IapId = "no_such_product";
    Service().UpdateWeeklyOffersViewOrigins();
    EXPECT_TRUE(Listed().IsEmpty());
    EXPECT_FALSE(Marked("store_offer"));
}

} // namespace Testing
