// A player who taps, drags and leaves at random. A game hour of it runs with every test; twenty
// hours take minutes, so they run only when asked for:
//
//     HARTHOLD_RANDOM_SEED=1 scripts/test --gtest_filter='RandomPlay*'
//
// With HARTHOLD_TEST_LOG set, the log shows each move.
#include "drive/sight.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/input/screen.h"
#include "support/game_test.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"

#include <random>

namespace Testing {

class RandomPlayTest : public GameTest {
protected:
    // Plays for that much game time, then finds the way back to the map and restarts.
    void PlayAtRandom(unsigned seed, TimeSpan span) {
        constexpr int MostMovesPerHour = 1000;
        constexpr int MostMovesBack = 50;
        _chance.seed(seed);
        StartGame();

        // Travelling and coming back from a pause both set the clock, so only small steps count.
        const int mostMoves = MostMovesPerHour * std::max(1, RoundToInt(span.TotalHours()));
        TimeSpan played;
        for (int moves = 0; played < span; ++moves) {
            ASSERT_LT(moves, mostMoves) << "the clock stands still:\n" << Play("tree");
            const TimeSpan before = GameTime();
            Make(AnyMove());
            const TimeSpan step = GameTime() - before;
            if (step > TimeSpan() && step < TimeSpan::FromMinutes(15)) played = played + step;
        }

        for (int moves = 0; !IsMapFree(); ++moves) {
            ASSERT_LT(moves, MostMovesBack) << "no way to the map:\n" << Play("tree");
            Make(moves % 2 == 0 ? "back" : "tap " + PointOfAnyControl());
            RunFor(1);
        }
        Restart();
        // No social network is set up, and the game says so when the player tries it.
        Logged.TakeErrors("Login to FB failed");
    }

    int Below(int limit) { return static_cast<int>(_chance() % static_cast<unsigned>(limit)); }

    std::string AnyPoint() {
        const int x = Below(Screen::DisplaySize().x);
        return Format("{0} {1}", x, Below(Screen::DisplaySize().y));
    }

    std::string PointOfAnyControl() {
        const auto controls = Drive::VisibleWidgets().Where([](const Drive::Sighting& seen) {
            return seen.Kind != "Text" && !seen.IsCovered && !seen.IsDisabled;
        });
        if (controls.IsEmpty()) return AnyPoint();
        const Vec2 pixel = Screen::ToDisplay(controls[Below(controls.Count())].Point);
        return Format("{0} {1}", RoundToInt(pixel.x), RoundToInt(pixel.y));
    }

    std::string AnyMove() {
        const int percent = Below(100);
        if (percent < 40) return "tap " + PointOfAnyControl();
        if (percent < 65) return "tap " + AnyPoint();
        if (percent < 73) {
            const std::string from = AnyPoint();
            return "drag " + from + " " + AnyPoint();
        }
        if (percent < 76) return Format("zoom {0}", Below(7) - 3);
        if (percent < 86) return "back";
        if (percent < 88) return Format("away {0}", 1 << Below(15));
        return "wait 0.5";
    }

    void Make(const std::string& move) {
        Log::Info("Move: " + move);
        Play(move);
        if (!FrameLoop::Current().IsPlaying()) Restart();
    }

    static TimeSpan GameTime() { return Get::Service<GameTimeService>()->GameTime(); }
    static bool IsMapFree() {
        return !PopupManager::Instance()->IsAnyPopupShowed(
            {PopupType::IngameHud, PopupType::RewardClaimEffectsOverlay,
             PopupType::QuestCompletionNotificationPopup});
    }

private:
    std::mt19937 _chance;
};

TEST_F(RandomPlayTest, AGameHourLogsNoErrorAndLeavesAWayToTheMap) {
    PlayAtRandom(1, TimeSpan::FromHours(1));
}

TEST_F(RandomPlayTest, TwentyGameHoursLogNoErrorAndLeaveAWayToTheMap) {
    const char* seed = std::getenv("HARTHOLD_RANDOM_SEED");
    if (!seed) GTEST_SKIP() << "HARTHOLD_RANDOM_SEED is not set";
    PlayAtRandom(static_cast<unsigned>(ParseInt(seed).value()), TimeSpan::FromHours(20));
}

} // namespace Testing
