#include "engine/assets/asset_library.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "shop/daily/daily_boost_bars.h"
#include "shop/daily/daily_boost_services.h"
#include "shop/model/shop_args.h"
#include "shop/model/shop_events.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/currency_events.h"
#include "support/game_state.h"
#include "support/text_lines.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/abstract_popup_base.h"

namespace Testing {
namespace {

using namespace GameState;

class DailyBoostsTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        Hold(CurrencyType::Hard, 100);
    }

    void PassTo(DateTime utc) { Pass(utc - DateTime::UtcNow()); }
    static DateTime Today(int hour, int minute) {
        return DateTime::UtcNow().Date() + TimeSpan::Of(0, hour, minute, 0);
    }
    static Shared<DailyIncomeBoostEconomyData> Income(int i) {
        return Get::GlobalEconomy().DailyIncomeBoostDataList[i];
    }
    static Shared<DailyIncomeBoostEconomyData> Beer(int i) {
        return Get::GlobalEconomy().DailyResourceBoostDataList[i];
    }
    void Request(const Shared<DailyIncomeBoostEconomyData>& data, bool confirm = true) {
        ViewEventBus::Publish(EventRequestPurchaseDailyBoost{.Data = data});
        if (!confirm || !IsShown(PopupType::ConfirmWindow)) return;
        Play("wait 0.5 \n tap ConfirmWindow/Yes \n wait 0.5");
        // What follows a purchase: the boost is in the inventory.
        if (IsShown(PopupType::ConfirmWindow)) Play("tap ConfirmWindow/No \n wait 0.5");
    }
    static std::string TimeLeft(const std::string& key) {
        return Get::ViewVars().DailyBoostTimeLeftDictionary.At(key)->Value();
    }
    static DailyIncomeBoostService& IncomeBoosts() {
        return *Get::Service<DailyIncomeBoostService>();
    }
    static DailyResourceBoostService& ResourceBoosts() {
        return *Get::Service<DailyResourceBoostService>();
    }
};

} // namespace

TEST_F(DailyBoostsTest, AGroupIsBoughtOnceAUtcDayAndCountsDownToMidnight) {
    PassTo(Today(23, 50));
    ASSERT_TRUE(IncomeBoosts().IsAvailable());
    Request(Income(0));
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 90);
    EXPECT_EQ(Progress().InventoryItems.Count(), 1);
    EXPECT_EQ(Progress().ActionEventUnixTime.At("DailyIncomeGroupId"), Today(0, 0).Ticks());
    EXPECT_FALSE(IncomeBoosts().IsAvailable());
    // Ten minutes, less the moment that the confirmation took.
    EXPECT_THAT(TimeLeft("DailyIncomeGroupId"),
                testing::AnyOf(testing::StartsWith("10m"), testing::StartsWith("09m\u00a05")));

    // The other groups are not touched, and the bought one refuses until midnight.
    EXPECT_TRUE(ResourceBoosts().IsAvailableByGroupId("BreweryBeer"));
    EXPECT_EQ(TimeLeft("BreweryBeer"), "");
    Request(Income(2));
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 90);

    PassTo(Today(0, 0).AddDays(1));
    RunGameMinutes(2);
    EXPECT_TRUE(IncomeBoosts().IsAvailable());
    EXPECT_EQ(TimeLeft("DailyIncomeGroupId"), "");
    Request(Income(1));
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 65);
}

// The gems go at once and the coins only when the boost is used, so the player is told where it
// went, and is taken there: using it pays the hours of income.
TEST_F(DailyBoostsTest, ABoughtBoostSaysItIsInTheInventoryAndIsUsedFromThere) {
    Hold(CurrencyType::Soft, 0);
    Request(Income(0), false);
    Play("wait 0.5 \n tap ConfirmWindow/Yes \n wait 0.5");
    ASSERT_TRUE(IsShown(PopupType::ConfirmWindow));
    Play("expect-text " + Lang::Get("Inventory.Bought.Title", ESheet::Interface));
    EXPECT_EQ(Held(CurrencyType::Soft), 0);

    Play("tap ConfirmWindow/Yes \n until-window InventoryWindow");
    Play("tap InventoryWindow/Holder \n until-window InventoryItemWindow");
    Play("tap Use \n until-window ConfirmWindow \n tap Yes \n wait 1");
    EXPECT_GT(Held(CurrencyType::Soft), 0);
    EXPECT_TRUE(Progress().InventoryItems.IsEmpty());
}

TEST_F(DailyBoostsTest, EachServiceSellsOnlyItsOwnKindAndOnlyWhatThePlayerCanPay) {
    Request(Beer(0));
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 90);
    EXPECT_FALSE(ResourceBoosts().IsAvailableByGroupId("BreweryBeer"));
    EXPECT_TRUE(IncomeBoosts().IsAvailable());

    Hold(CurrencyType::Hard, 5);
    Request(Income(0));
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    EXPECT_TRUE(IncomeBoosts().IsAvailable());

    // A refused confirmation takes nothing.
    Hold(CurrencyType::Hard, 100);
    Request(Income(0), false);
    Play("wait 0.5 \n tap ConfirmWindow/No \n wait 0.5");
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 100);
    EXPECT_TRUE(IncomeBoosts().IsAvailable());
}

TEST_F(DailyBoostsTest, TheBarsShowTheirOffersAndTheResourceBarHidesOutsideItsInn) {
    // Where the shop window will hold them: on the window canvas, over the HUD.
    const Handle<Node> canvas(&PopupManager::Instance()
                                   ->GetPopupByType<AbstractPopupBase>(PopupType::IngameHud)
                                   ->GetNode());
    const auto income = Instantiate(
        Resources().LoadTemplate<DailyIncomeBoostBar>("DailyRewards/IncomeBoostBar"), canvas);
    const auto resource = Instantiate(
        Resources().LoadTemplate<ResourceBoostBar>("DailyRewards/ResourceBoostBar"), canvas);
    income->SetData(MakeDailyBoostShopArgs());
    resource->SetData(MakeDailyBoostShopArgs());
    const auto text = [&](std::string_view path) {
        return income->GetNode().Find(path)->GetComponent<Text>()->PlainText();
    };
    EXPECT_EQ(text("Title"), "Daily income boosts");
    EXPECT_EQ(text("Boosts/Medium/Title"), "Income for 2h");
    EXPECT_TRUE(income->CurrentState);
    EXPECT_FALSE(resource->GetNode().IsActiveSelf());

    // A tap without the gems asks for the missing ones, and buys nothing.
    const auto container =
        income->GetNode().Find("Boosts/Long")->GetComponent<BaseBoostContainer>();
    const auto buy = income->GetNode().Find("Boosts/Long/Buy")->GetComponent<Button>();
    List<int> lacking;
    const SubscriptionToken shortfall =
        ViewEventBus::Subscribe(Action<EventRequestNotEnoughCurrency>(
            this, [&](const EventRequestNotEnoughCurrency& e) { lacking.Add(e.CurrencyLacking); }));
    Hold(CurrencyType::Hard, static_cast<float>(Income(2)->Price - 1));
    container->OnBuyPressed();
    EXPECT_EQ(lacking, List<int>{1});
    EXPECT_TRUE(income->CurrentState);

    // Once bought, the group's buttons take no taps until its countdown ends.
    Hold(CurrencyType::Hard, 100);
    Request(Income(0));
    income->SetData(MakeDailyBoostShopArgs());
    EXPECT_THAT(text("Title"), testing::StartsWith("New income boosts in 11h"));
    EXPECT_FALSE(income->CurrentState);
    EXPECT_FALSE(buy->IsInteractable());
    container->OnBuyPressed();
    EXPECT_EQ(lacking.Count(), 1);
    ViewEventBus::Unsubscribe(shortfall);

    // And they look it: grey, even after the gems change while the countdown runs.
    const auto look = income->GetNode().Find("Boosts/Long/Buy")->GetComponent<Image>();
    EXPECT_TRUE(look->IsGrey());
    Hold(CurrencyType::Hard, 500);
    EXPECT_TRUE(look->IsGrey()) << "a bought boost must not turn orange again";
    EXPECT_FALSE(buy->IsInteractable());
}

// The shop's heading may wrap, but the countdown in it moves to the next line whole: in Polish,
// "Nowe premie do dochodu za 21h 32min" broke between the hours and the minutes.
TEST_F(DailyBoostsTest, TheHeadingsCountdownKeepsToOneLine) {
    Get::LocalizationUtils().SetLanguage(LanguageCode::PL);
    PassTo(DateTime::UtcNow().Date() + TimeSpan::Of(1, 2, 28, 0));
    Request(Income(0));
    if (!IsShown(PopupType::ShopWindow)) Play("tap Gems/Plus");
    Play("until-window ShopWindow");
    const Handle<Text> title = PopupManager::Instance()
                                   ->GetPopupByType<AbstractPopupBase>(PopupType::ShopWindow)
                                   ->GetNode()
                                   .Find("IncomeBoosts/Title")
                                   ->GetComponent<Text>();
    const std::string heading = Lang::Get("Shop.IncomeBoost.Disable", ESheet::Interface);
    ASSERT_THAT(heading, testing::EndsWith("{TIME}"));
    const std::string plain = title->PlainText();
    ASSERT_THAT(plain, testing::EndsWith("min"));
    const std::string time = plain.substr(heading.size() - 6);
    EXPECT_EQ(LinesTakenBy(*title, time), 1)
        << "\"" << plain << "\" takes " << title->Block().LineCount << " lines";
}

// The window that says where a bought boost went holds both its answers at one size in every
// language: in Polish, "Otwórz ekwipunek" was shrunk below "Zamknij" beside it.
TEST_F(DailyBoostsTest, TheAnswersToWhereABoughtBoostWentReadAtOneSize) {
    const auto drawnSize = [](std::string_view path) {
        const Handle<Text> label = PopupManager::Instance()
                                       ->GetPopupByType<AbstractPopupBase>(PopupType::ConfirmWindow)
                                       ->GetNode()
                                       .Find(path)
                                       ->GetComponent<Text>();
        float smallest = label->FontSize();
        for (const PlacedCharacter& placed : label->Block().Characters)
            smallest = std::min(smallest, placed.Size);
        return std::pair{smallest, label->PlainText()};
    };
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        PassTo(DateTime::UtcNow().Date() + TimeSpan::Of(1, 1, 0, 0));
        Hold(CurrencyType::Hard, 100);
        Request(Income(0), false);
        Play("wait 0.5 \n tap ConfirmWindow/Yes \n until-window ConfirmWindow");
        const auto [open, openText] = drawnSize("Yes/Label");
        const auto [close, closeText] = drawnSize("No/Label");
        EXPECT_NEAR(open, close, 0.5f) << NameOf(language) << ": \"" << openText << "\" at " << open
                                       << ", \"" << closeText << "\" at " << close;
        Play("tap ConfirmWindow/No \n wait 0.5");
    }
}

} // namespace Testing
