/*
 * Tests the energy of the merge board from end to end: the refill clock, the cost of spawns,
 * refills bought with gems, limits on adverts, catching up after time away, and the places where
 * the amount is shown. The stored model holds the state, the energy, purchase and time services
 * change it, and the widget, the energy window and the merge shop display it. Requesting the merge
 * window once after binding is part of every set-up, because time away is caught up at that point.
 * Time is moved by running the game, setting the UTC clock, restarting or sending the game to the
 * background.
 */
#include "core/events/buses.h"
#include "engine/assets/asset_library.h"
#include "engine/platform/files.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "host/headless/headless_host.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_offline_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/services/merge_time_service.h"
#include "merge/views/merge_energy_widget.h"
#include "merge_test_support.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using namespace Merge;

// A board of the small balance record (100 energy at most, a point every 60 s) that a merge
// event has bound, and whose window has been asked for once.
class MergeEnergyTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        BindBoard();
    }

    // A given energy is written between binding and the request for the window, so the catch-up
    // starts from that amount. Written after the request, it would cover up whatever the catch-up
    // did.
    void BindBoard(std::optional<int> energy = std::nullopt) {
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
        if (energy) Board()->Energy = *energy;
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
    }

    // Looked up at each call because some tests reset the board or restart the game, after which a
    // kept model would belong to the earlier board.
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    static const Handle<MergeEnergyService>& Energy() { return Get::Service<MergeEnergyService>(); }
    static const Handle<MergeEnergyPurchaseService>& Purchases() {
        return Get::Service<MergeEnergyPurchaseService>();
    }
    // Goes through AddEnergy with the difference instead of writing the field, so the service's
    // clock takes part in the change. Moving from 100 to 10 adds -90.
    static void SetEnergy(int amount) { Energy()->AddEnergy(amount - Board()->Energy); }
    // The small economy puts a spawner in the first cell.
    static Shared<MergeSpawner> Spawner() {
        return Board()->TryGetElement({0, 0}).As<MergeSpawner>();
    }
};

TEST_F(MergeEnergyTest, TheClockTurnsWholePeriodsIntoEnergyUpToTheMaximum) {
    ASSERT_TRUE(Energy()->IsServiceInited());
    EXPECT_EQ(Energy()->EnergyAmount(), 100);
    EXPECT_EQ(Energy()->MaxEnergy(), 100);
    EXPECT_FALSE(Energy()->TimerText());

    SetEnergy(10);
    // 150 seconds hold two whole periods of 60, so 10 becomes 12, and the 30 seconds left over
    // keep counting towards the next point.
    Energy()->AddOfflineEnergy(150);
    EXPECT_EQ(Energy()->EnergyAmount(), 12);
    EXPECT_EQ(Board()->Energy, 12);
    EXPECT_FLOAT_EQ(Energy()->RefillTimer(), 30);
    EXPECT_TRUE(Energy()->TimerText());

    // Above the maximum nothing is caught up; at it, the catch-up ends at it.
    SetEnergy(130);
    // Above the maximum no countdown runs, so the timer rests at 0.
    EXPECT_FLOAT_EQ(Energy()->RefillTimer(), 0);
    Energy()->AddOfflineEnergy(600);
    EXPECT_EQ(Energy()->EnergyAmount(), 130);
    SetEnergy(100);
    Energy()->AddOfflineEnergy(600);
    EXPECT_EQ(Energy()->EnergyAmount(), 100);

    // While the game runs, the last point arrives after a period and the countdown then says so.
    List<std::optional<std::string>> timers;
    ServiceEventBus::Subscribe(Action<EventOnEnergyTimerChanged>(
        this, [&](const EventOnEnergyTimerChanged& e) { timers.Add(e.TimerText); }));
    SetEnergy(99);
    // The two runs stop on either side of the 60-second period: at 59 seconds the point is still
    // missing, at 61 it has arrived.
    RunFor(59);
    EXPECT_EQ(Energy()->EnergyAmount(), 99);
    RunFor(2);
    EXPECT_EQ(Energy()->EnergyAmount(), 100);
    ASSERT_FALSE(timers.IsEmpty());
    EXPECT_EQ(timers.Last(), "Full");
    // Once full, the clock goes quiet. A listener gets "Full" once and must keep it, since nothing
    // is sent again while the amount stays there.
    const int published = timers.Count();
    RunFor(1);
    EXPECT_EQ(timers.Count(), published);
}

TEST_F(MergeEnergyTest, SpawnsByTapCostAPointAndTheTutorialFillsUp) {
    // Publishes just the event, with an element that lies on no board, so the flag alone decides
    // whether a point is taken.
    const auto spawned = [](bool spent) {
        ServiceEventBus::Publish(
            EventMergeElementSpawned{.Element = Make<MergeElement>(), .IsEnergySpent = spent});
    };
    SetEnergy(2);
    spawned(true);
    spawned(false);
    EXPECT_EQ(Energy()->EnergyAmount(), 1);
    spawned(true);
    // A paid spawn at 0 leaves the amount at 0 and does not push it below.
    spawned(true);
    EXPECT_EQ(Energy()->EnergyAmount(), 0);
    EXPECT_FALSE(Energy()->HasEnergyForSpawn());

    Energy()->SetTutorialEnergy();
    EXPECT_EQ(Energy()->EnergyAmount(), 100);
    // The tutorial lifts the energy to the maximum but does not cut down an amount that is already
    // above it.
    SetEnergy(130);
    Energy()->SetTutorialEnergy();
    EXPECT_EQ(Energy()->EnergyAmount(), 130);
}

TEST_F(MergeEnergyTest, RefillsCostMoreEachTimeOnTheSameUtcDay) {
    GameState::Hold(CurrencyType::Hard, 100);
    SetEnergy(30);
    // The price climbs from 5 to 10 to 20 and then stays there. The four refills cost 55 of the
    // 100 gems, which leaves 45.
    for (const int price : {5, 10, 20, 20}) {
        EXPECT_EQ(Purchases()->GetFullEnergyCost(), price);
        const int before = Energy()->EnergyAmount();
        Purchases()->BuyFullEnergy();
        // The refill is granted after the player confirms, so the script answers the window and
        // waits before the amount is read.
        Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
        // A refill adds 100 on top of what is there rather than filling up to 100, so the first
        // one turns 30 into 130.
        EXPECT_EQ(Energy()->EnergyAmount(), before + 100);
    }
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 45);
    EXPECT_EQ(Board()->EnergyPurchaseCount, 4);
    EXPECT_NEAR(Board()->EnergyPurchaseTime, DateTimeUtils::GetCurrentTime(), 5);
    EXPECT_FLOAT_EQ(Energy()->RefillTimer(), 0);

    const MergeEnergyWindowArgs args = Purchases()->MakeWindowArgs();
    EXPECT_EQ(args.FullEnergyCount, 100);
    EXPECT_EQ(args.FullEnergyCost, 20);
    EXPECT_EQ(args.EnergyPerAdCount, 15);

    // Midnight of the next UTC date is enough to start the prices anew, even when fewer than 24
    // hours have passed since the last purchase.
    SetUtcNow(DateTimeUtils::GetCurrentDateTime().Date().AddDays(1));
    EXPECT_EQ(Purchases()->GetFullEnergyCost(), 5);
    EXPECT_EQ(Board()->EnergyPurchaseCount, 0);
}

TEST_F(MergeEnergyTest, WithoutEnoughGemsTheShopOpensAndNothingChanges) {
    GameState::Hold(CurrencyType::Hard, 1);
    SetEnergy(30);
    Purchases()->BuyFullEnergy();
    Play("wait 1");
    // The gems are checked before the player is asked to confirm: 1 gem does not cover the price
    // of 5, so no confirmation appears.
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_EQ(Energy()->EnergyAmount(), 30);
    EXPECT_EQ(Board()->EnergyPurchaseCount, 0);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 1);
}

TEST_F(MergeEnergyTest, TheReminderFallsWhenTheEnergyIsFullAgain) {
    SetEnergy(59);
    const std::optional<DateTime> date = Energy()->EnergyFullNotificationDate();
    ASSERT_TRUE(date);
    // From 59 there are 41 points to go at 60 seconds each.
    EXPECT_NEAR((*date - DateTime::Now()).TotalSeconds(), 41 * 60, 1);
    // At 60 there is no reminder although 40 points are still missing, so the limit lies between
    // 59 and 60.
    SetEnergy(60);
    EXPECT_FALSE(Energy()->EnergyFullNotificationDate());
}

TEST_F(MergeEnergyTest, BubbleAdsAreLimitedWithinASlidingHour) {
    const auto& time = Get::Service<MergeTimeService>();
    // Starts from tomorrow's date, so the clock moves forward at each step.
    const DateTime day = DateTimeUtils::GetCurrentDateTime().Date().AddDays(1);
    const auto at = [&](int hour, int minute) { SetUtcNow(day.AddHours(hour).AddMinutes(minute)); };
    // Three videos at 10:00, 10:20 and 10:40 lock a fourth at 10:50. At 11:01 the first is more
    // than an hour old and no longer counts.
    for (const int minute : {0, 20, 40}) {
        at(10, minute);
        EXPECT_FALSE(time->IsAdsLockedForNewBubble());
        time->CacheTimeForAdWatchedBubble();
    }
    at(10, 50);
    EXPECT_TRUE(time->IsAdsLockedForNewBubble());
    at(11, 1);
    EXPECT_FALSE(time->IsAdsLockedForNewBubble());
    at(11, 5);
    // Storing a new time also drops those that have left the hour: 10:00 goes, and 10:20, 10:40
    // and 11:05 remain.
    time->CacheTimeForAdWatchedBubble();
    ASSERT_EQ(Board()->AdTimesBubble.Count(), 3);
    EXPECT_EQ(Board()->AdTimesBubble.First(),
              DateTimeUtils::DateTimeToUnixTime(day.AddHours(10).AddMinutes(20)));
}

TEST_F(MergeEnergyTest, TimedPiecesTickEverySecondWhileTheGameRuns) {
    const auto spawner = Spawner();
    ASSERT_TRUE(spawner);
    // One charge short of its top of 4, the spawner can still spawn while it refills. Half a
    // minute is too short for the missing charge, and 61 seconds are enough.
    spawner->CountLeft = 3;
    RunFor(30);
    EXPECT_EQ(spawner->State.Value(), MergeSpawnerState::CanSpawn);
    EXPECT_EQ(spawner->CountLeft, 3);
    RunFor(31);
    EXPECT_EQ(spawner->CountLeft, 4);
}

TEST_F(MergeEnergyTest, TimeAwayIsCaughtUpWhenTheBoardFirstShowsInTheNextRun) {
    SetEnergy(10);
    const auto spawner = Spawner();
    spawner->CountLeft = 0;
    // Marks the start of the waiting period, from which the two hours away are measured in the
    // next run.
    spawner->FirstUnixTime = DateTimeUtils::GetCurrentTime();
    Step(2);
    Get::Service<MergeStorageService>()->Save();

    // A restart needs the board bound again. The spawner is then fetched anew, since the local one
    // belongs to the run before.
    Restart(TimeSpan::FromHours(2));
    BindBoard();
    // Two hours are 120 periods, which would bring 10 to 130, but the catch-up ends at 100.
    EXPECT_EQ(Energy()->EnergyAmount(), 100);
    EXPECT_EQ(Spawner()->CountLeft, 1);
    // The catch-up gives the spawner one charge, and the ticks of the next three seconds bring the
    // other three.
    RunFor(3.5f);
    EXPECT_EQ(Spawner()->CountLeft, 4);

    // Back from the background, the catch-up runs once.
    SetEnergy(10);
    GetHost().StayAway(TimeSpan::FromMinutes(10));
    EXPECT_EQ(Energy()->EnergyAmount(), 20);
    // The ten minutes have already been turned into ten points, so asking again directly
    // afterwards adds nothing.
    Get::Service<MergeOfflineService>()->UpdateOffline();
    EXPECT_EQ(Energy()->EnergyAmount(), 20);
}

// After a reset the clocks run the new board: its own pieces tick and its own energy counts.
TEST_F(MergeEnergyTest, AResetBoardTicksItsOwnPiecesAndKeepsItsOwnEnergy) {
    SetEnergy(30);
    Step(2);
    Get::Service<MergeStorageService>()->ResetMerge();
    EXPECT_EQ(Board()->Energy, 100);
    EXPECT_EQ(Energy()->EnergyAmount(), 100);
    // Taken after the reset, so it is the new board's spawner; one fetched earlier would show
    // whether the old board still ticks.
    const auto spawner = Spawner();
    spawner->CountLeft = 3;
    RunFor(61);
    EXPECT_EQ(spawner->CountLeft, 4);
    // The 30 points of the old board must not find their way into the new one.
    EXPECT_EQ(Board()->Energy, 100);
    EXPECT_EQ(Get::Service<MergeTimeService>()->CachedCount(), 2);
}

TEST_F(MergeEnergyTest, ABoardThatNeverRanIsNotCaughtUp) {
    Restart(TimeSpan::FromHours(2));
    // Without its save file the board has no earlier time to count from, so the two hours of
    // absence do not apply to it.
    Files::Delete(DataPath(MergeStorageService::FileName));
    // Starts low on purpose: on a full board a wrong catch-up would not show.
    BindBoard(10);
    EXPECT_EQ(Energy()->EnergyAmount(), 10);
    Step();
    // The first step stamps the board with the current time, which gives a later catch-up its
    // starting point.
    EXPECT_EQ(Board()->LastUnixTime, DateTimeUtils::GetCurrentTime());
}

TEST_F(MergeEnergyTest, TheWindowOffersARefillAndBuysIt) {
    GameState::Hold(CurrencyType::Hard, 50);
    SetEnergy(0);
    ViewEventBus::Publish(EventRequestAddMergeEnergy{});
    Play("until-window MergeEnergyWindow");
    Play("expect-text a full refill \n expect-text 100");
    // Videos are left today, so the video offer shows beside the purchase.
    EXPECT_THAT(Play("tree"), testing::HasSubstr("for a short video"));
    // The purchase goes through the same confirmation as before and closes the energy window. At
    // the first price of the day, 50 gems become 45.
    Play("tap MergeEnergyWindow/Buy \n until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait "
         "1");
    EXPECT_FALSE(GameState::IsShown(PopupType::MergeEnergyWindow));
    EXPECT_EQ(Energy()->EnergyAmount(), 100);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 45);
}

TEST_F(MergeEnergyTest, TheWidgetFollowsTheEnergyAndAsksForMore) {
    // The widget is put straight on the popup canvas without a window around it, so the test
    // destroys it at the end.
    const Handle<Node> widget =
        Instantiate(Resources().LoadTemplate("Merge/EnergyWidget"),
                    Handle<Node>(&PopupManager::Instance()->GetCanvas()->GetNode()));
    Step();
    Play("expect-text 100 \n expect-text Full");
    SetEnergy(40);
    Step();
    Play("expect-text 40");
    EXPECT_THAT(Play("tree"), testing::Not(testing::HasSubstr("Full")));
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/MergeEnergyWidget.png", shots));
    Play("tap MergeEnergyWidget/Add \n until-window MergeEnergyWindow");
    widget->Destroy();
}

// The countdown that reaches the top says so in the player's language, not in the clock's word.
TEST_F(MergeEnergyTest, TheWidgetSaysFullInThePlayersLanguage) {
    // The language is switched before the widget is made, so its very first text has to be the
    // German one.
    Lang::SwitchLanguage(LanguageCode::DE);
    const Handle<Node> widget =
        Instantiate(Resources().LoadTemplate("Merge/EnergyWidget"),
                    Handle<Node>(&PopupManager::Instance()->GetCanvas()->GetNode()));
    const auto timer = widget->Find("Timer")->GetComponent<Text>();
    Step();
    EXPECT_EQ(timer->PlainText(), "Voll");
    SetEnergy(99);
    Play("wait 1");
    EXPECT_NE(timer->PlainText(), "Voll");
    // Together with the second already waited this passes the 60-second period, so the last point
    // arrives and the countdown gives way to the word.
    Play("wait 60");
    EXPECT_EQ(Energy()->EnergyAmount(), 100);
    EXPECT_EQ(timer->PlainText(), "Voll");
    // A full store's clock sends nothing, and the word still follows a switch made meanwhile.
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
    Step();
    EXPECT_EQ(timer->PlainText(), "Full");
    widget->Destroy();
}

// A reward can lift the energy above its top; then the line under the amount names the top, and
// says "full" again once the amount is back at it.
TEST_F(MergeEnergyTest, AboveItsTopTheWidgetNamesTheTopInsteadOfFull) {
    const Handle<Node> widget =
        Instantiate(Resources().LoadTemplate("Merge/EnergyWidget"),
                    Handle<Node>(&PopupManager::Instance()->GetCanvas()->GetNode()));
    const auto timer = widget->Find("Timer")->GetComponent<Text>();
    Step();
    EXPECT_EQ(timer->PlainText(), "Full");
    Energy()->AddEnergy(8);
    Step();
    Play("expect-text 108");
    EXPECT_EQ(timer->PlainText(), "Max 100");
    // The shared helper has to read the same line as the widget.
    EXPECT_EQ(ShownMergeEnergyTimer(), "Max 100");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/MergeEnergyWidget_AboveTop.png", shots));
    // Spending above the top starts no clock, and the line keeps up.
    Energy()->AddEnergy(-3);
    Step();
    EXPECT_EQ(timer->PlainText(), "Max 100");
    SetEnergy(100);
    Step();
    EXPECT_EQ(timer->PlainText(), "Full");
    Lang::SwitchLanguage(LanguageCode::DE);
    // The widget was made in English and stays open, so the next change of energy must bring the
    // line in the new language.
    Energy()->AddEnergy(20);
    Step();
    EXPECT_EQ(timer->PlainText(), "Max. 100");
    widget->Destroy();
}

// The merge shop keeps its energy panel current while it is open, in the player's language.
TEST_F(MergeEnergyTest, TheMergeShopShowsTheEnergyAndAsksForMore) {
    ViewEventBus::Publish(EventRequestOpenMergeShop{});
    Play("until-window MergeShopWindow");
    // The window's own node tree is searched, so the texts come from the shop's panel and not from
    // another energy display.
    const Handle<Node> panel = PopupManager::Instance()
                                   ->GetPopupByType<AbstractPopupBase>(PopupType::MergeShopWindow)
                                   ->GetNode()
                                   .Find("Energy");
    const auto reads = [&](const char* part) {
        return panel->Find(part)->GetComponent<Text>()->PlainText();
    };
    EXPECT_EQ(reads("Amount"), "100");
    EXPECT_EQ(reads("Timer"), "Full");
    SetEnergy(40);
    // Longer than one second, so the panel has had a tick to take over the new amount and the
    // countdown.
    Play("wait 1.5");
    EXPECT_EQ(reads("Amount"), "40");
    // The countdown moves on with time, so the text is compared with what the service says now and
    // not with a fixed value.
    EXPECT_EQ(reads("Timer"), Energy()->TimerText().value_or(""));
    EXPECT_NE(reads("Timer"), "Full");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/MergeShopWindow_Energy.png", shots));
    Play("tap MergeShopWindow/Energy/Add \n until-window MergeEnergyWindow");
}

// Created at file scope, before a game is running, so the arguments are fixed numbers and the
// lambda asks no service for them.
const WindowSample MergeEnergySample(PopupType::MergeEnergyWindow, [] {
    return MergeEnergyWindowArgs{
        .FullEnergyCount = 100, .FullEnergyCost = 10, .EnergyPerAdCount = 20, .CanWatchAd = true};
});

} // namespace
} // namespace Testing
