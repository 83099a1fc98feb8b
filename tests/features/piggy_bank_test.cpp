/*
 * Plays the coin bank in a running game: coins go in by spending soft currency, and the tests then
 * read the view's state through Bank(), the saved state through Saved(), the inventory and the
 * windows on screen. FillTo sets a known starting amount, Spend goes through the currency system,
 * and publishing EventPiggyBankRewarded or EventIapItemPurchased plays the part of the purchase.
 * The saved amount is emptied as soon as the purchase is handled, while the view's amount follows
 * only after the breaking show. That is why so many tests let seconds pass before they read Bank()
 * again.
 */
#include "features/piggy_bank/piggy_bank_service.h"

#include "app/game.h"
#include "cards/model/card_save_records.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "features/model/feature_events.h"
#include "features/model/feature_save_records.h"
#include "features/model/inventory_item.h"
#include "features/model/piggy_bank_view_origin.h"
#include "features/piggy_bank/piggy_bank_button_widget.h"
#include "features/piggy_bank/piggy_bank_notify_widget.h"
#include "screens/hud/ingame_hud.h"
#include "screens/screen_test.h"
#include "shop/model/iap_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_surfing_service.h"
#include "state/wallet/currency_system.h"
#include "support/window_samples.h"
#include "ui/windows/popup_queue_service.h"

namespace Testing {
namespace {

using GameState::IsShown;

// Looked up anew on each call, so a test can go on using it after Restart(). A reference kept from
// before a restart would belong to the session that ended.
PiggyBankViewOrigin& Bank() { return *Get::ViewVars().PiggyBankOrigin; }
PiggyBankModel& Saved() { return *GameState::Progress().PiggyBankModel; }

// The bank's balance data: a capacity of 5,000 coins, 10 % back in both inns, buyable from half.
void FillTo(float coins) {
    // The saved amount is written first, because the service call after it works from that amount.
    // Tests read both Saved() and Bank() afterwards, so the two have to agree from here on.
    Saved().BankValue = coins;
    Get::Service<PiggyBankService>()->UpdatePiggyAmountAfterPrestige();
}

// Takes a positive amount and negates it for the currency system. The default tag and type are
// ones that feed the bank: Spend(1000) puts 100 coins in.
void Spend(float coins, const std::string& tag = "Upgrade",
           CurrencyType type = CurrencyType::Soft) {
    Get::Service<CurrencySystem>()->ModifyCurrency(type, -coins, tag, {"Test"},
                                                   CoinsOperationType::Spend);
}

// What the bank shows after coins went in, as in play.
Shared<PiggyBankViewOrigin> BankAt(float coins) {
    // The coins are held before they are spent. The last tenth then comes in by spending:
    // BankAt(1250) fills to 1,240, and 10 % of the 100 spent adds the missing 10.
    GameState::Hold(CurrencyType::Soft, 100'000);
    FillTo(coins - 10);
    Spend(100);
    return Get::ViewVars().PiggyBankOrigin;
}

// 1,250 of 5,000 coins is a quarter, so this sample shows the window below the half from which the
// bank can be bought.
const WindowSample EmptyBank(PopupType::PiggyBankWindow, [] { return BankAt(1250); });

// The holiday flag is set before the bank is filled and handed to the window, so the window opens
// with it already on. 4,000 coins is 80 %, which is enough to buy.
const WindowSample Holiday(PopupType::PiggyBankWindow, "Holiday", [] {
    Get::ViewVars().IsBlackFriday.SetValue(true);
    return BankAt(4000);
});

class PiggyBankTest : public ScreenTest {
protected:
    void SetUp() override {
        // The bank is bought through the store, which shows its price.
        Settings.StoreTestMode = true;
        StartGame();
        // Covers the spending of every test here, whose largest single amount is 5,000.
        GameState::Hold(CurrencyType::Soft, 1'000'000);
    }

    // The window and the bank's scene are loaded and closed as two things, so tests check both.
    static bool IsSceneOpen() { return World::Current().IsSceneLoaded("PiggyBank"); }
    static Handle<Node> HudButton() {
        return &PopupManager::Instance()
                    ->GetPopupByType<IngameHud>(PopupType::IngameHud)
                    ->PiggyBankButton()
                    ->GetNode();
    }
    // Adds up the first reward of each item and ignores further rewards an item may hold. An empty
    // inventory gives 0.
    static float CoinsInInventory() {
        float coins = 0;
        for (const auto& item : GameState::Progress().InventoryItems) {
            if (item->FirstReward()->GetRewardType() == RewardType::SoftCurrency)
                coins += static_cast<float>(item->FirstReward()->Amount());
        }
        return coins;
    }
};

// Both the tag and the currency have to fit: 1,000 soft coins tagged Upgrade or Building put in
// 100, while hard currency or another tag puts in nothing.
TEST_F(PiggyBankTest, OnlyCoinsSpentOnBuildingsGoIn) {
    struct Case {
        std::string Tag;
        CurrencyType Type;
        float Expected;
    };
    for (const Case& c : {Case{"Upgrade", CurrencyType::Soft, 100},
                          {"Building", CurrencyType::Soft, 100},
                          {"Upgrade", CurrencyType::Hard, 0},
                          {"Quest", CurrencyType::Soft, 0}}) {
        // Emptied for each case, since otherwise the 100 coins of one case would count in the
        // next.
        FillTo(0);
        // SetUp holds only soft currency, and the third case needs hard currency to spend.
        GameState::Hold(CurrencyType::Hard, 5000);
        Spend(1000, c.Tag, c.Type);
        EXPECT_FLOAT_EQ(Bank().CurrentAmount, c.Expected) << c.Tag << " " << ToText(c.Type);
        EXPECT_FLOAT_EQ(Saved().BankValue, c.Expected);
    }
}

TEST_F(PiggyBankTest, AFullBankOpensItselfAndTakesNoMore) {
    // Recording starts before FillTo, so the count of one below also shows that FillTo itself
    // announces no fill-in.
    const auto fillIns = RecordOnView<EventPiggyBankFillIn>();
    // 4,950 plus 10 % of 1,000 would be 5,050, which the capacity cuts to 5,000.
    FillTo(4950);
    Spend(1000);
    EXPECT_FLOAT_EQ(Bank().CurrentAmount, 5000);
    ASSERT_EQ(fillIns->Count(), 1);
    EXPECT_TRUE((*fillIns)[0].IsFilledToMax);

    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::PiggyBankWindow) && IsSceneOpen(); }, 5));
    EXPECT_FALSE(IsShown(PopupType::IngameHud));
    // Asks for a window that is already open, then spends again: a full bank neither grows nor
    // announces another fill-in.
    ViewEventBus::Publish(EventShowPiggyBank{});
    Spend(1000);
    EXPECT_FLOAT_EQ(Bank().CurrentAmount, 5000);
    EXPECT_EQ(fillIns->Count(), 1);

    // It opened by itself, so it takes taps a moment later.
    Play("until-window PiggyBankWindow \n tap PiggyBankWindow/Close");
    // Closing the window has to unload the scene and bring the HUD back as well.
    ASSERT_TRUE(RunUntil([] { return !IsShown(PopupType::PiggyBankWindow); }, 5));
    EXPECT_FALSE(IsSceneOpen());
    EXPECT_TRUE(IsShown(PopupType::IngameHud));
}

TEST_F(PiggyBankTest, TheBankCanBeBoughtFromHalfFull) {
    // 2,000 of 5,000 is 40 %, short of the half that is needed.
    FillTo(2000);
    EXPECT_FALSE(Bank().IsPurchaseAvailable);
    EXPECT_EQ(Bank().PurchaseMessage, "Fill the pig to 50% to break it");
    EXPECT_FALSE(GameState::Statistic().AvailableData.GetOr("PiggyBankAvailable"));

    // Adds 500 and so reaches 2,500, exactly half: the limit itself already counts as enough. The
    // view, the statistics and the notification all have to change with it.
    Spend(5000);
    EXPECT_TRUE(Bank().IsPurchaseAvailable);
    EXPECT_EQ(Bank().PurchaseMessage, "The pig is ready to break!");
    EXPECT_TRUE(GameState::Statistic().AvailableData.GetOr("PiggyBankAvailable"));
    EXPECT_TRUE(Get::ViewVars().UINotifications.Value().GetOr(
        UINotificationType::PiggyBankReadyForPurchase));
}

TEST_F(PiggyBankTest, TheButtonShowsOnceTheBankHoldsATenth) {
    FillTo(0);
    // Removed before the restart, so that the new session begins with an empty bank and without
    // this mark.
    GameState::Statistic().AvailableData.Remove("PiggyBankLockedKey");
    Restart();
    const auto fillIns = RecordOnView<EventPiggyBankFillIn>();
    EXPECT_FALSE(HudButton()->IsActiveSelf());
    // Puts in 400, less than the 500 that make a tenth of the capacity. While the bank is still
    // locked the coins are collected without a fill-in event.
    Spend(4000);
    EXPECT_FALSE(Bank().IsUnlocked);
    EXPECT_TRUE(fillIns->IsEmpty());

    // 400 plus 200 is 600, past the tenth, so the button appears and the first fill-in is
    // announced. The restart after it checks that the button stays.
    Spend(2000);
    EXPECT_TRUE(Bank().IsUnlocked);
    EXPECT_TRUE(HudButton()->IsActiveSelf());
    EXPECT_EQ(fillIns->Count(), 1);
    Restart();
    EXPECT_TRUE(HudButton()->IsActiveSelf());
}

TEST_F(PiggyBankTest, BreakingTheBankKeepsItsCoinsAndPaysTheShards) {
    // The fraction tells the order of the steps: cut to 3,000 and then doubled for the holiday
    // gives 6,000, whereas doubling 3,000.7 first would give 6,001.
    FillTo(3000.7f);
    Get::ViewVars().IsBlackFriday.SetValue(true);
    ServiceEventBus::Publish(EventPiggyBankRewarded{});

    EXPECT_FLOAT_EQ(CoinsInInventory(), 6000);
    EXPECT_EQ(Saved().BankValue, 0);
    EXPECT_EQ(Saved().PurchasesCount, 1);
    EXPECT_FALSE(Bank().IsPurchaseAvailable);
    // The saved amount is checked at once, but the view keeps the old coins until the show is
    // over.
    RunFor(4);
    EXPECT_FLOAT_EQ(Bank().CurrentAmount, 0);
}

// The pig breaks for a few seconds; the extra card's shards are the player's from the purchase on.
TEST_F(PiggyBankTest, TheExtraRewardIsPaidWithTheCoinsAndSurvivesAQuitDuringTheShow) {
    // A pet the player does not own reads as level 0 with 0 cards, so a first card and further
    // shards both change the pair.
    const auto piglet = [] {
        const auto pet = Get::Service<ProgressSurfingService>()->GetPet(CardType::Pet_Piglet);
        return std::pair{pet ? pet->PetLevel : 0, pet ? pet->PetCards : 0};
    };
    const auto before = piglet();
    FillTo(3000);
    ServiceEventBus::Publish(EventPiggyBankRewarded{});
    // Checked before any time passes: the shards must not depend on the show running to its end.
    EXPECT_NE(piglet(), before);
    RunFor(1);
    EXPECT_FALSE(IsShown(PopupType::CardsRewardWindow)) << "its window waits for the show";
    // Cuts the show off after one second, with the reward window not yet shown.
    Restart();
    EXPECT_NE(piglet(), before);
    EXPECT_FLOAT_EQ(CoinsInInventory(), 3000);
}

// The bank still shows its old coins while it breaks; coins spent then must not fill it with them.
TEST_F(PiggyBankTest, CoinsSpentWhileThePigBreaksGoIntoTheEmptyBank) {
    FillTo(3000);
    ServiceEventBus::Publish(EventPiggyBankRewarded{});
    // The saved bank is already empty here while the view still holds 3,000. Working from the
    // view's amount would save 3,100 in place of 100.
    Spend(1000);
    EXPECT_FLOAT_EQ(Saved().BankValue, 100);
    RunFor(6);
    EXPECT_FLOAT_EQ(Bank().CurrentAmount, 100);
    EXPECT_FLOAT_EQ(Saved().BankValue, 100);
    // A second payment after the show proves that the view and the saved amount count on from the
    // same 100.
    Spend(1000);
    EXPECT_FLOAT_EQ(Bank().CurrentAmount, 200);
}

// The store delivers a purchase left unfinished when it starts, before any location has loaded.
TEST_F(PiggyBankTest, ABankBoughtAsTheGameStartsPaysItsSavedCoins) {
    FillTo(3000);
    // Quit and Launch are called separately, so that the purchase can be published before
    // HasGameLoaded is true. Restart would leave no such gap.
    Quit();
    Launch();
    ServiceEventBus::Publish(EventIapItemPurchased{.ProductId = "piggy_bank"});
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    RunFor(6);
    EXPECT_FLOAT_EQ(CoinsInInventory(), 3000);
    EXPECT_EQ(Saved().BankValue, 0);
}

// A damaged save or cloud copy must not turn a paid bank into no coins at all: what a bank holds
// is paid as a whole number, doubled on a holiday.
TEST_F(PiggyBankTest, ABankSavedWithCoinsItCannotHoldPaysWhatItCan) {
    // 3e9 is more than the capacity and more than 2,147,483,647, the largest 32-bit signed
    // integer. The expected 2e9 is the whole payment with the holiday doubling included, and it
    // still fits such an integer.
    Saved().BankValue = 3e9f;
    Quit();
    Launch();
    // Set after Launch, on the new session's view state, and before the purchase that reads it.
    Get::ViewVars().IsBlackFriday.SetValue(true);
    ServiceEventBus::Publish(EventIapItemPurchased{.ProductId = "piggy_bank"});
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    RunFor(6);
    EXPECT_FLOAT_EQ(CoinsInInventory(), 2e9f);
    EXPECT_EQ(Saved().BankValue, 0);
}

TEST_F(PiggyBankTest, TheHolidayBonusNamesTheBankRoundedToWholeCoins) {
    Get::ViewVars().IsBlackFriday.SetValue(true);
    // The label rounds to the nearest coin, so 1,234.6 reads 1,235, unlike the payment, which
    // drops the fraction.
    for (const auto& [coins, shown] : {std::pair{1234.6f, "1,235"}, {1234.4f, "1,234"}}) {
        FillTo(coins);
        Open(PopupType::PiggyBankWindow, Get::ViewVars().PiggyBankOrigin);
        EXPECT_EQ(Reading(PopupType::PiggyBankWindow, "HolidayBonus/Label"),
                  Format("Holiday bonus: +{0} coins", shown));
        // Closed in each round, so that the next Open shows the label for the new amount.
        PopupManager::Instance()->HidePopupByType(PopupType::PiggyBankWindow);
        RunFor(0.5f);
    }
}

TEST_F(PiggyBankTest, AnEventBankIsPaidAtOnceAndCountsForTheRegularOneToo) {
    const auto fishing = Make<LocationModel>();
    fishing->Id = "Fishing";
    fishing->LocationType = LocationType::FishingEvent;
    // The inn has to be in the progress before the service is asked for its model.
    GameState::Progress().Locations.Set(*fishing->Id, fishing);
    PiggyBankModel& eventBank =
        *Get::Service<PiggyBankService>()->GetModel(LocationType::FishingEvent);
    // The test writes through this reference, so it must be the very object kept in the inn's data
    // and not a copy.
    ASSERT_EQ(&eventBank, fishing->TimeLimitedData->PiggyBankModel.Get());
    Get::ViewVars().CurrentLocationType.SetValue(LocationType::FishingEvent);
    eventBank.BankValue = 2500;
    // FillTo works on the regular bank, so the event bank's view amount is set by hand beside its
    // saved one.
    Bank().CurrentAmount.SetValue(2500);
    const float held = GameState::Held(CurrencyType::Soft);

    ServiceEventBus::Publish(EventPiggyBankRewarded{});
    // In an event inn the coins go straight to the held currency and the inventory stays empty.
    // The purchase is counted in both models.
    EXPECT_FLOAT_EQ(GameState::Held(CurrencyType::Soft), held + 2500);
    EXPECT_FLOAT_EQ(CoinsInInventory(), 0);
    EXPECT_EQ(eventBank.BankValue, 0);
    EXPECT_EQ(eventBank.PurchasesCount, 1);
    EXPECT_EQ(Saved().PurchasesCount, 1);
}

TEST_F(PiggyBankTest, TheWindowBreaksThePigStepByStep) {
    FillTo(3000);
    // 10 % of 10 coins makes the 3,000 into 3,001, the figure the window has to show below.
    Spend(10);
    RunFor(0.5f);
    Play("tap PiggyBankButton");
    ASSERT_TRUE(RunUntil([] { return IsSceneOpen(); }, 5));
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/piggy_bank.png", shots));
    ServiceEventBus::Publish(EventPiggyBankRewarded{});
    // At 2.2 seconds the pig is still breaking and the buy button stays. At 3.7 seconds the reward
    // and the inventory button have taken its place.
    RunFor(2.2f);
    EXPECT_TRUE(IsVisible(PopupType::PiggyBankWindow, "Buy"));
    RunFor(1.5f);
    EXPECT_NE(Reading(PopupType::PiggyBankWindow, "Reward").find("3,001"), std::string::npos);
    EXPECT_TRUE(IsVisible(PopupType::PiggyBankWindow, "ToInventory"));
    EXPECT_FALSE(IsVisible(PopupType::PiggyBankWindow, "Buy"));
    // Alone in its row, the inventory's button stands in the middle of it.
    const Rect toInventory =
        RectTransform::Of(*PartOf(PopupType::PiggyBankWindow, "ToInventory")).ScreenRect();
    const Rect row = RectTransform::Of(*PartOf(PopupType::PiggyBankWindow, "ToInventory")->Parent())
                         .ScreenRect();
    EXPECT_NEAR(toInventory.Center().x, row.Center().x, 2);

    // The bank's extra card comes in its own reward window, over the bank.
    ASSERT_TRUE(RunUntil([] { return IsVisible(PopupType::CardsRewardWindow, "Continue"); }, 10));
    Play("tap CardsRewardWindow/Continue");
    ASSERT_TRUE(RunUntil([] { return !IsShown(PopupType::CardsRewardWindow); }, 5));
    // A window that came by itself waits behind the inventory that the player asked for.
    Get::Service<PopupQueueService>()->RequestPopupShow(PopupType::RateWindow);
    // Waits out the guard against double taps, since the tap on Continue came shortly before and
    // this one could be dropped as its repeat.
    Play(Format("wait {0} \n tap PiggyBankWindow/ToInventory", TapGuard::DoubleTapSeconds));
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::InventoryWindow); }, 5));
    EXPECT_FALSE(IsShown(PopupType::RateWindow));
    EXPECT_FALSE(IsSceneOpen());
    EXPECT_FALSE(IsShown(PopupType::PiggyBankWindow));
}

TEST_F(PiggyBankTest, ABankSavedBeforeStarsWereKeptCountsThemAgain) {
    // A saved count of -1 stands for stars not counted yet. The next start sums them over
    // purchased regular inns and leaves out event inns and inns not bought.
    Saved().Stars = -1;
    Restart();
    EXPECT_EQ(Saved().Stars, GameState::Progress().Locations.Values().Sum([](const auto& location) {
        return location->IsPurchased && location->LocationType == LocationType::Regular
                   ? location->Stars
                   : 0;
    }));
    EXPECT_FLOAT_EQ(Bank().MaxAmount, 5000);
}

TEST_F(PiggyBankTest, ANearlyFullBankOpensItselfOnceADay) {
    // 4,700 of 5,000 is 94 %: not full, yet enough for the window to open by itself at the start.
    FillTo(4700);
    Restart();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::PiggyBankWindow); }, 5));
    EXPECT_TRUE(GameState::Progress().ActionEventUnixTime.Contains("PiggyBankShowUser"));
    ViewEventBus::Publish(EventHidePiggyBank{});
    ASSERT_TRUE(RunUntil([] { return !IsShown(PopupType::PiggyBankWindow); }, 5));

    // The time of the first showing is in the progress by now, so this second start on the same
    // day leaves the window closed.
    Restart();
    RunFor(3);
    EXPECT_FALSE(IsShown(PopupType::PiggyBankWindow));
}

TEST_F(PiggyBankTest, TheNotificationStaysWhileCoinsKeepComing) {
    FillTo(1000);
    const Handle<PiggyBankNotifyWidget> notice =
        PartOf(PopupType::IngameHud, "PiggyBankNotify")->GetComponent<PiggyBankNotifyWidget>();
    RunFor(1.5f);
    EXPECT_FALSE(notice->IsContentShown());
    Spend(100);
    EXPECT_TRUE(notice->IsContentShown());
    // The second coins come 0.6 seconds after the first. At 1.2 seconds the notice is still up,
    // and at 1.8 it is gone, so each payment starts its time again and it lasts between 0.6 and
    // 1.2 seconds after the last one.
    RunFor(0.6f);
    Spend(100);
    RunFor(0.6f);
    EXPECT_TRUE(notice->IsContentShown());
    RunFor(0.6f);
    EXPECT_FALSE(notice->IsContentShown());
    Spend(100);
    EXPECT_TRUE(notice->IsContentShown());
}

} // namespace
} // namespace Testing
