/*
 * Tests weekly offers as the player meets them: the gem view, the store view, and the shop bar
 * that holds such views under a countdown. The first tests spawn a view from its template and fill
 * it with made-up offers through SetData; the later ones open the shop itself and follow its bar.
 * Clicks are judged by the events they publish, by the balance or by what the bar still holds.
 */
#include "core/events/buses.h"
#include "core/pools/object_pool_extensions.h"
#include "core/text/time_span_utils.h"
#include "engine/assets/asset_library.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "shop/bundles/shop_bundle_bar.h"
#include "shop/bundles/weekly_offer_view_container.h"
#include "shop/model/shop_events.h"
#include "shop/widgets/ui_purchase_button.h"
#include "shop/window/shop_window.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/events/currency_events.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"

namespace Testing {
namespace {

// Builds an offer outside the balance; the fields not set here keep the defaults of
// WeeklyOfferData.
Shared<WeeklyOfferData> Offer(float price, float regular, float discount,
                              const std::string& iapId = "") {
    auto offer = Make<WeeklyOfferData>();
    offer->Id = "probe_offer";
    offer->Price = price;
    offer->RegularPrice = regular;
    offer->Discount = discount;
    offer->IapId = iapId;
    return offer;
}

class WeeklyOfferViewsTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // The view comes from the object pool and not from the shop, so a test has it to itself and
    // can hand it back with OnReturnToPool.
    template <class T> static Handle<T> View(const char* name) {
        return ObjectPoolExtensions::SpawnFrom<T>(Resources().LoadTemplate(name), {});
    }
    static std::string TextOf(const Component& view, const std::string& path) {
        return view.GetNode().Find(path)->GetComponent<Text>()->GetText();
    }
};

} // namespace

TEST_F(WeeklyOfferViewsTest, AGemOfferShowsItsDiscountAndOldPriceAndAsksToBeBought) {
    const auto view = View<HardCurrencyWeeklyOfferViewContainer>("Bundles/WeeklyOffer_Default");
    // The same view is filled twice, so new data has to replace the old text. A whole discount
    // shows no decimals and 12.5 keeps its one, while the old price of 149.6 is rounded to 150.
    for (const auto& [discount, shown] : {std::pair{30.0f, "-30%"}, std::pair{12.5f, "-12.5%"}}) {
        view->SetData({Offer(90, 149.6f, discount)});
        EXPECT_EQ(TextOf(*view, "Discount/Label"), shown);
        EXPECT_EQ(TextOf(*view, "OldPrice/Label"), "150");
    }
    // The discount is written as the device's culture writes a percentage, its sign never parted.
    Outside<Application>().Locale = "fr-FR";
    // Filled again after the locale changes, so that the text is made anew. French takes a decimal
    // comma and a space before the percent sign, here the no-break one.
    view->SetData({Offer(90, 149.6f, 12.5f)});
    EXPECT_EQ(TextOf(*view, "Discount/Label"), "-12,5\u00A0%");
    List<Shared<WeeklyOfferData>> asked;
    ViewEventBus::Subscribe<EventWeeklyOfferPurchase>(
        {this, [&](const EventWeeklyOfferPurchase& e) { asked.Add(e.WeeklyOfferData); }});
    const Handle<Button> buy = view->HardCurrencyWeeklyOfferParams[0].PurchaseButton->Button();
    // Without the gems the tap is not lost: it asks for the missing ones, and buys nothing.
    List<int> lacking;
    ViewEventBus::Subscribe<EventRequestNotEnoughCurrency>(
        {this, [&](const EventRequestNotEnoughCurrency& e) { lacking.Add(e.CurrencyLacking); }});
    // Holding 60 gems against a price of 90 leaves 30 lacking, the amount the event has to carry.
    // The button stays interactable, or the tap could not ask for them.
    GameState::Hold(CurrencyType::Hard, 60);
    EXPECT_TRUE(buy->IsInteractable());
    buy->Clicked();
    EXPECT_EQ(lacking, List<int>{30});
    EXPECT_TRUE(asked.IsEmpty());

    // Exactly the price has to be enough; the count of lacking events stays at the one from the
    // tap before.
    GameState::Hold(CurrencyType::Hard, 90);
    buy->Clicked();
    ASSERT_EQ(asked.Count(), 1);
    EXPECT_EQ(asked[0]->Price, 90);
    EXPECT_EQ(lacking.Count(), 1);

    int closed = 0;
    view->OnDestroyed.Add(this, [&] { ++closed; });
    // Returned twice in a row, the view has to report its end once. The button's handle outlives
    // the return, so the click after it shows that the view no longer answers.
    view->OnReturnToPool();
    view->OnReturnToPool();
    buy->Clicked();
    EXPECT_EQ(asked.Count(), 1) << "a closed view sells nothing";
    EXPECT_EQ(closed, 1);
}

TEST_F(WeeklyOfferViewsTest, AStoreOfferPricesInDollarsUntilTheStoreAnswersAndBuysItsProduct) {
    const auto view = View<IapWeeklyOfferViewContainer>("Bundles/WeeklyOffer_Store");
    view->SetData({Offer(4.99f, 9.98f, 50, "probe_product")});
    // With no answer from the store, the label falls back on the offer's own price. The old price
    // keeps its decimals here, unlike in the gem view.
    EXPECT_EQ(TextOf(*view, "Buy/Label"), "$4.99");
    EXPECT_EQ(TextOf(*view, "OldPrice/Label"), "9.98");
    List<std::string> requested;
    ViewEventBus::Subscribe<EventRequestPurchaseIapItem>(
        {this, [&](const EventRequestPurchaseIapItem& e) { requested.Add(e.ItemId); }});
    view->IapWeeklyOfferParams[0].IapPurchaseButton->Clicked();
    EXPECT_EQ(requested, List<std::string>{"probe_product"});

    // More offers than slots: nothing is filled.
    const auto other = View<IapWeeklyOfferViewContainer>("Bundles/WeeklyOffer_Store");
    // Two offers for one slot are refused as a whole, not cut down to the first, so even slot 0
    // stays without data.
    other->SetData({Offer(1, 2, 50, "a"), Offer(1, 2, 50, "b")});
    EXPECT_FALSE(other->IapWeeklyOfferParams[0].Data);
}

TEST_F(WeeklyOfferViewsTest, TheShopSellsTheWeeklyOfferOnSaleUnderItsCountdownUntilItIsBought) {
    // The clocks start on a Monday, in the sale of the offer of the early week.
    GameState::Hold(CurrencyType::Hard, 500);
    Play("tap ShopButton \n until-window ShopWindow \n wait 1");
    const auto shop = PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    const auto bar = shop->GetNode().GetComponentBelow<ShopOffersBar>(Inactive::Include);
    ASSERT_EQ(bar->Containers.Count(), 1);
    EXPECT_TRUE(bar->GetNode().IsActiveSelf());
    // Searching backwards from position 0 can match at the start alone, so this checks the prefix
    // and leaves out the time, which depends on the clock.
    EXPECT_EQ(TextOf(*bar, "Timer").rfind("<sprite=4> ", 0), 0u);
    EXPECT_TRUE(shop->ScrollToBar(ShopBarType::WeeklyOffer));

    // The click only asks; the gems go once Yes is tapped in the confirm window, 500 - 90 = 410.
    bar->Containers[0]
        .As<HardCurrencyWeeklyOfferViewContainer>()
        ->HardCurrencyWeeklyOfferParams[0]
        .PurchaseButton->Button()
        ->Clicked();
    Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 410);
    // The offer was the bar's only one, so buying it empties the bar, and an empty bar is hidden
    // together with its timer.
    EXPECT_TRUE(bar->Containers.IsEmpty());
    EXPECT_FALSE(bar->GetNode().IsActiveSelf());
}

// The countdown ticks in every frame while the shop has shown it, even closed, and makes its text
// only when that changes; it still shows every second and every language at once.
TEST_F(WeeklyOfferViewsTest, TheWeeklyCountdownFollowsEachSecondAndAnotherLanguageAtOnce) {
    Play("tap ShopButton \n until-window ShopWindow \n wait 1");
    const auto shop = PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    const auto bar = shop->GetNode().GetComponentBelow<ShopOffersBar>(Inactive::Include);
    ASSERT_EQ(bar->Containers.Count(), 1);
    shop->Hide();
    // Sets an end close enough for one second to change the text, which the last check in the loop
    // below needs.
    Get::ViewVars().WeeklyOfferFinishTime.SetValue(DateTimeUtils::GetCurrentTime() + 10 * 60);
    // Works out the expected text from the clock at the moment of the call, so it has to be
    // compared right after a Step, before more time passes.
    const auto left = [] {
        const int end = Get::ViewVars().WeeklyOfferFinishTime.Value();
        return "<sprite=4> " + TimeSpanUtils::TimeSpanToHhMmLocalized(
                                   DateTimeUtils::UnixTimeToDateTime(end) - DateTime::UtcNow());
    };
    // Each round compares before and after one second, with a Step first so that the bar can write
    // its text. The check against the earlier text catches a bar and an expectation that both
    // stand still.
    for (int second = 0; second < 3; ++second) {
        Step();
        const std::string before = TextOf(*bar, "Timer");
        EXPECT_EQ(before, left());
        Pass(TimeSpan::FromSeconds(1));
        Step();
        EXPECT_EQ(TextOf(*bar, "Timer"), left());
        EXPECT_NE(TextOf(*bar, "Timer"), before);
    }
    // Single frames run between the languages, so the bar cannot wait for the next second to write
    // its text again.
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        Step();
        EXPECT_EQ(TextOf(*bar, "Timer"), left()) << NameOf(language);
    }
}

} // namespace Testing
