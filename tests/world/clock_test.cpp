/*
 * Checks time windows and the game clock: which signals a change of time raises, who may stop the
 * clock, when the economy is settled and what a restart keeps. The fixture appends one letter for
 * each signal to a shared string, so a test can compare number and order of signals at once.
 * Settlements come once per game hour and are counted through recorded events. Tests that need a
 * clean count clear the string or start recording after the jump that sets the scene.
 */
#include "core/settings/settings_linker.h"
#include "state/model/events/income_events.h"
#include "world/clock/game_time_service.h"
#include "world_test.h"

namespace Testing {

// A window whose end lies before its start runs over midnight, and one with equal ends holds the
// whole day. Both ends belong to the day and night windows. A negative start reaches into the
// evening before, so -2 means 22:00, and there neither end belongs to it.
TEST(GameDayTimeIntervalTest, HoldsTheTimesOfItsWindow) {
    const GameDayTimeInterval day{{8, 0}, {22, 0}};
    const GameDayTimeInterval night{{22, 0}, {6, 0}};
    const GameDayTimeInterval always{{8, 0}, {8, 0}};
    const GameDayTimeInterval early{{-2, 0}, {6, 0}};
    const struct {
        GameDayTimeInterval Window;
        int Hour;
        bool IsInside;
    } cases[] = {{day, 8, true},     {day, 22, true},    {day, 23, false},  {night, 22, true},
                 {night, 6, true},   {night, 12, false}, {always, 3, true}, {early, 23, true},
                 {early, 22, false}, {early, 6, false}};
    for (const auto& [window, hour, isInside] : cases) {
        // The time lies on day 3 to show that only the time of day matters.
        EXPECT_EQ(window.IsInInterval(TimeSpan::Of(3, hour, 0, 0)), isInside)
            << window.Time1.Hour << " to " << window.Time2.Hour << " at " << hour;
    }
    // This is the plain difference 6 - 22; it is not wrapped into the eight hours of the night.
    EXPECT_EQ(night.HoursInterval(), -16);
}

class GameClock : public WorldTest {
protected:
    void SetUp() override {
        StartGame();
        Time = Get::Service<GameTimeService>();
        Time->OnGameTimeMinute.Add(this, [this] { Raised += "m"; });
        Time->OnGameTimeHour.Add(this, [this] { Raised += "h"; });
        Time->OnGameTimeDay.Add(this, [this] { Raised += "d"; });
        Time->OnRealTimeSecond.Add(this, [this] { Raised += "s"; });
        Time->OnGameTimeTick.Add(this, [this] { Raised += "t"; });
    }

    Handle<GameTimeService> Time;
    std::string Raised;
};

TEST_F(GameClock, RaisesEachSignalOnceForAJumpOrALongFrame) {
    const TimeSpan before = Time->GameTime();
    // The game starts at 9, so 8 o'clock lies ahead on the next day. The jump crosses many minutes
    // and hours, yet each signal comes once, from the shortest unit to the longest, with the tick
    // last. Exchange empties the string for the next step.
    JumpTo(8);
    EXPECT_EQ(std::exchange(Raised, ""), "mhdt");
    EXPECT_EQ(Time->GameTime().Days(), before.Days() + 1);
    EXPECT_EQ(Time->GameTime().Milliseconds(), before.Milliseconds());

    // Jumping to the present time does not go round a day; it raises a tick and nothing else.
    JumpTo(8);
    EXPECT_EQ(std::exchange(Raised, ""), "t");
    // Two full seconds fit into this frame, but the second is still signalled once.
    Time->Update(2.5f, 0);
    EXPECT_EQ(Raised, "mst");
}

TEST_F(GameClock, SixtySixtiethsMakeASecond) {
    GameTimeService fresh;
    int seconds = 0;
    fresh.OnRealTimeSecond.Add(this, [&] { ++seconds; });
    fresh.UnblockTime(this);
    // 1/60 has no exact float form, so sixty of them need not add up to exactly 1. The clock must
    // neither lose that second nor count it twice.
    for (int i = 0; i < 60; ++i) fresh.Update(1.0f / 60.0f, 0);
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(fresh.GameTime().TotalSeconds(), Get::Settings().Gameplay->GameTimeFactor);
}

TEST_F(GameClock, RunsOnlyWhileNobodyBlocksIt) {
    List<bool> states;
    Time->OnTickingActive.Add(this, [&](bool isTicking) { states.Add(isTicking); });
    Time->BlockTime(this);
    // Blocks are kept by owner, and the address of the list serves merely as a second one. Time
    // runs again when the last owner lets go. Each block reports false, the first release reports
    // nothing and the last reports true.
    Time->BlockTime(&states);
    Time->UnblockTime(this);
    Step(5);
    EXPECT_EQ(Raised, "");

    Time->UnblockTime(&states);
    Step();
    EXPECT_EQ(states, (List<bool>{false, false, true}));
    EXPECT_THAT(Raised, testing::EndsWith("t"));
}

TEST_F(GameClock, SkipsOnlyTheNightAndSettlesItOnce) {
    // At 9 in the morning there is no night to skip, and the call says so.
    EXPECT_FALSE(Time->SkipNight());
    JumpTo(0, 30);
    // Recording starts after the jump to 0:30, so the settlement that the jump itself may cause is
    // not counted.
    const auto settlements = Record<EventEcoCalculationTime>();
    EXPECT_TRUE(Time->SkipNight());
    EXPECT_EQ(Time->GameTime().Hours(), 8);

    // The skip settles once for all the hours it passes over. The next settlement is due a full
    // hour later, which 58 minutes do not reach and 62 do.
    RunGameMinutes(58);
    EXPECT_EQ(settlements->Count(), 1);
    RunGameMinutes(4);
    EXPECT_EQ(settlements->Count(), 2);
}

// A cloud copy loaded during play sets the clock back to the saved hour of day 0.
TEST_F(GameClock, KeepsSettlingAfterAProgressSetsItBack) {
    JumpTo(8); // a day on, settled at the jump
    const auto settlements = Record<EventEcoCalculationTime>();
    // The 40 minutes played here still count after the clock is set back. With 15 more it is 55
    // and nothing is due, with 7 more 62 and the hour is settled. The second hour follows the same
    // way, between 118 and 124.
    RunGameMinutes(40);
    ASSERT_EQ(settlements->Count(), 0);
    Get::Service<ProgressStorageService>()->PublishProgressLoaded({});
    ASSERT_TRUE(RunUntil([&] { return Time->GameTime().Days() == 0; }));

    RunGameMinutes(15);
    EXPECT_EQ(settlements->Count(), 0) << "the hour is settled no sooner";
    RunGameMinutes(7);
    EXPECT_EQ(settlements->Count(), 1) << "nor later: what was left of it stays left";
    RunGameMinutes(56);
    EXPECT_EQ(settlements->Count(), 1);
    RunGameMinutes(6);
    EXPECT_EQ(settlements->Count(), 2);
}

// The clock was saved by the hour, so every restart set it back to the hour's start.
TEST_F(GameClock, ResumesAfterARestartWhereThePlayerLeftIt) {
    RunFor(2); // the inn counts as visited once a second of it has passed
    for (const auto& [hour, minute] : {std::pair{6, 26}, {4, 40}, {5, 52}}) {
        JumpTo(hour, minute);
        RunGameMinutes(1);
        const TimeSpan left = Time->GameTime();
        Restart();
        // A restart makes new services, so the handle must be fetched again before the time is
        // read.
        Time = Get::Service<GameTimeService>();
        const TimeSpan found = Time->GameTime();
        EXPECT_EQ(found.Hours(), left.Hours()) << hour << ":" << minute;
        EXPECT_GE(found.Minutes(), left.Minutes()) << hour << ":" << minute;
        // The start itself lets a little time pass, hence up to two minutes later but never
        // earlier. The chosen minutes leave room for that within the same hour.
        EXPECT_LE(found.Minutes(), left.Minutes() + 2) << hour << ":" << minute;
    }
}

} // namespace Testing
