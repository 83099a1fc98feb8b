/*
 * Follows an egg through its whole life: cold until it is held long enough, warming until a saved
 * deadline, cracked by taps, then gone until the next spawn time. The state exists twice, live in
 * the view variables and saved in the progress, and the tests check both because a restart can
 * rely only on the saved one. Deadlines are stored as Unix times, so warming and waiting go on
 * while the game is closed. A second fixture reaches the window by taps on the map, and the
 * samples show it in three states.
 */
#include "cards/egg/egg_service.h"
#include "cards/egg/egg_view.h"
#include "cards/egg/egg_window.h"
#include "cards/model/card_save_records.h"
#include "cards/model/egg_events.h"
#include "cards/model/egg_show_params.h"
#include "engine/scene/node.h"
#include "features/gating/feature_service.h"
#include "presentation/map_test.h"
#include "state/model/balance/global_economy.h"
#include "state/model/statistics/general_statistic.h"
#include "state/statistics/game_statistic_service.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

class EggTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        UnlockEgg();
    }

    // The status is forced here instead of being earned. Tests call this again after each Restart,
    // before they wait for an egg.
    static void UnlockEgg() {
        Get::Service<FeatureService>()->SetFeatureStatusByProgress(FeatureType::Egg,
                                                                   FeatureStatusType::Unlocked);
    }
    // The handle is empty while no egg stands, so it doubles as the test for whether there is one.
    static Handle<EggView> Egg() { return Get::ViewVars().EggView.Value(); }
    static EggOpeningStates State() { return Get::ViewVars().EggOpeningState.Value(); }
    static EggOpeningStates Saved() { return GameState::Progress().EggSaveData->OpeningState; }
    static Map<std::string, std::int64_t>& Times() {
        return GameState::Progress().ActionEventUnixTime;
    }
    static std::int64_t Now() { return DateTimeUtils::DateTimeToUnixTime(DateTime::UtcNow()); }
    static const EggData& Balance() { return Get::GlobalEconomy().EggData; }
    static Handle<EggWindow> Window() {
        return PopupManager::Instance()->GetPopupByType<EggWindow>(PopupType::EggWindow);
    }
    static bool IsWindowShowing() {
        return PopupManager::Instance()->IsPopupShowed(PopupType::EggWindow);
    }
    static bool IsWarmStage() { return Egg()->GetNode().Find("Stages/Warm")->IsActiveSelf(); }

    void WaitForEgg() {
        ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Egg()); }, 20));
    }
    void OpenWindow() {
        ViewEventBus::Publish(EventEggShowPopup{});
        ASSERT_TRUE(RunUntil([] { return IsWindowShowing(); }, 5));
    }
    // Holds the egg in the window for that many seconds of the game's clock.
    void Hold(float seconds) {
        Window()->BeginHold();
        RunFor(seconds);
        Window()->EndHold();
    }
};

} // namespace

TEST_F(EggTest, AFreshSaveShowsAColdEggThatTheHoldStartsWarming) {
    // With no saved spawn time the service answers with Unix time 0, which is long past, so the
    // first egg comes without a delay.
    ASSERT_FALSE(Times().Contains("NextEggSpawnTime"));
    WaitForEgg();
    EXPECT_TRUE(Get::Service<EggService>()->GetNextEggSpawnTimeAvailable() ==
                DateTimeUtils::UnixTimeToDateTime(0));
    EXPECT_EQ(State(), EggOpeningStates::TapAndHold);
    EXPECT_FALSE(IsWarmStage());
    // The time has passed, but an egg is already standing, so no other one is due.
    EXPECT_FALSE(Get::Service<EggService>()->IsSpawnAvailable());

    // The held seconds add up over separate holds while the window stays open; closing it
    // starts over.
    OpenWindow();
    const float needed = static_cast<float>(Balance().EggHoldTime);
    ASSERT_GT(needed, 1);
    Hold(needed * 0.4f);
    Window()->Hide();
    RunFor(0.5f);
    OpenWindow();
    EXPECT_EQ(Window()->SecondsHeld(), 0);
    // 0.4 of the needed time was held before the window closed. Had it been kept, this 0.6 would
    // complete the hold; because it was dropped, the egg stays cold.
    Hold(needed * 0.6f);
    RunFor(0.2f);
    EXPECT_EQ(Saved(), EggOpeningStates::TapAndHold);
    // The second 0.6 in the same opening brings the sum to 1.2 of the needed time, which starts
    // the warming.
    Hold(needed * 0.6f);
    ASSERT_TRUE(RunUntil([] { return Saved() == EggOpeningStates::Opening; }, 2));
    // What is saved is the moment the warming ends, not the moment it began. Two seconds of slack
    // cover the time that passes before the check.
    EXPECT_NEAR(static_cast<double>(Times().At("EggOpeningTime")),
                static_cast<double>(Now() + Balance().EggOpeningDelay), 2);
    EXPECT_TRUE(IsWarmStage());
    // Taps while warming crack nothing.
    for (int i = 0; i < 3; ++i) Window()->Click();
    RunFor(0.5f);
    EXPECT_EQ(Saved(), EggOpeningStates::Opening);
}

TEST_F(EggTest, AWarmingEggIsWarmAfterTheGameWasClosedAndThreeTapsOpenIt) {
    WaitForEgg();
    // Starts the warming directly, without the window and the hold.
    ViewEventBus::Publish(EventEggBeginOpening{});
    ASSERT_EQ(Saved(), EggOpeningStates::Opening);

    // The restart skips five seconds more than the whole delay, so the warming ends while the game
    // is closed.
    Restart(TimeSpan::FromSeconds(Balance().EggOpeningDelay + 5.0));
    UnlockEgg();
    WaitForEgg();
    ASSERT_TRUE(RunUntil([] { return State() == EggOpeningStates::TapToCrack; }, 5));
    EXPECT_EQ(Saved(), EggOpeningStates::TapToCrack);
    // A warming that is over reads as full progress, 1.
    EXPECT_EQ(Get::ViewVars().EggOpeningProgress01.Value(), 1);

    // Opened while warm, the window shows the crack state at once; the first two taps only crack
    // the shell, two pieces more each.
    OpenWindow();
    // Counts the shell pieces that are switched on: 1 for the untouched egg, then 3 and 5 after
    // the first two taps.
    const auto shown = [] {
        int count = 0;
        for (const Handle<Node>& piece :
             Window()->GetNode().Find("Panel/Content/Egg/Shell")->Children())
            count += piece->IsActiveSelf() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shown(), 1);
    const int opened =
        Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->EggOpenCount;
    Window()->Click();
    EXPECT_EQ(shown(), 3);
    Window()->Click();
    EXPECT_EQ(shown(), 5);
    EXPECT_TRUE(Egg());
    bool rewarded = false;
    // Subscribed before the last tap so the event cannot be missed. The handler writes to a local
    // variable, so it is removed again before the test ends.
    const SubscriptionToken token = ServiceEventBus::Subscribe(Action<EventEggGiveOutReward>(
        this, [&](const EventEggGiveOutReward&) { rewarded = true; }));
    Window()->Click();
    // The saved state changes and the egg disappears within the tap itself, while the reward and
    // the closing of the window may follow a little later.
    EXPECT_EQ(Saved(), EggOpeningStates::Opened);
    EXPECT_FALSE(Egg());
    EXPECT_TRUE(RunUntil([&] { return rewarded && !IsWindowShowing(); }, 3));
    ServiceEventBus::Unsubscribe(token);

    const GeneralStatistic& statistic =
        *Get::Service<Data::GameStatisticService>()->GetGeneralStatistic();
    EXPECT_EQ(statistic.EggOpenCount, opened + 1);
    // The openings per day are kept under the UTC date.
    EXPECT_EQ(statistic.EggTotalOpenPerDay.GetOr(DateTime::UtcNow().Date()), 1);
    EXPECT_NEAR(static_cast<double>(Times().At("NextEggSpawnTime")),
                static_cast<double>(Now() + Balance().EggSpawnDelay), 2);

    // No egg until the delay has passed; the next one is cold again.
    RunGameMinutes(3);
    EXPECT_FALSE(Egg());
    // Time spent closed counts towards the spawn delay as well; five seconds more than the delay
    // are enough for the next egg.
    Restart(TimeSpan::FromSeconds(Balance().EggSpawnDelay + 5.0));
    UnlockEgg();
    WaitForEgg();
    EXPECT_EQ(Saved(), EggOpeningStates::TapAndHold);
    EXPECT_FALSE(IsWarmStage());
}

TEST_F(EggTest, WithoutTheFeatureNoEggComes) {
    // Takes back the unlock that SetUp made, before any egg has been waited for.
    Get::Service<FeatureService>()->SetFeatureStatusByProgress(FeatureType::Egg,
                                                               FeatureStatusType::LockedByProgress);
    RunGameMinutes(3);
    EXPECT_FALSE(Egg());
}

// Needs a map with a camera and real taps, so it does not share the helpers above and unlocks the
// feature itself.
class EggMapTest : public MapTest {};

TEST_F(EggMapTest, ATapOnTheEggOrOnItsButtonOpensTheWindow) {
    Get::Service<FeatureService>()->SetFeatureStatusByProgress(FeatureType::Egg,
                                                               FeatureStatusType::Unlocked);
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Get::ViewVars().EggView.Value()); }, 20));
    const Vec3 egg = Get::ViewVars().EggView.Value()->GetNode().Position();
    // The camera has to face the egg first, because the tap below is aimed at the egg's place on
    // the screen.
    LookAt(egg);
    RunFor(1);
    // The picture is taken only when the environment names a folder for it; otherwise the test
    // goes on without one.
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/egg_world.png", shots));
    TapAt(OnScreen(egg + Vec3{0, 0.7f, 0}));
    // Going back closes the first window, so the next wait can be met only by the one the button
    // opens.
    Play("until-window EggWindow \n back \n wait 1");
    Play("tap EggButton \n until-window EggWindow");
}

const WindowSample EggSample(PopupType::EggWindow,
                             [] { return PopupArgument(EggShowParams{.EggHoldTime = 3}); });
const WindowSample EggWarmingSample(PopupType::EggWindow, "Warming", [] {
    // As the egg service leaves a warming egg, with 50 minutes to go.
    GameState::Progress().ActionEventUnixTime.Set(
        "EggOpeningTime", DateTimeUtils::DateTimeToUnixTime(DateTime::UtcNow()) + 3000);
    GameState::Progress().EggSaveData->OpeningState = EggOpeningStates::Opening;
    Get::ViewVars().EggOpeningTime.SetValue(3000);
    Get::ViewVars().EggOpeningState.SetValue(EggOpeningStates::Opening);
    return PopupArgument(EggShowParams{.EggHoldTime = 3});
});
const WindowSample EggCrackSample(PopupType::EggWindow, "Crack", [] {
    Get::ViewVars().EggOpeningState.SetValue(EggOpeningStates::TapToCrack);
    return PopupArgument(EggShowParams{.EggHoldTime = 3});
});

} // namespace Testing
