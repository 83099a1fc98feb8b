/*
 * Boots the game against a scripted backend and checks what it takes from the answers: which
 * version reminder shows, and whether the trusted clock adopts the backend's time. The tests set
 * the answers before the launch, because the boot itself sends requests. The reminder tests play
 * whole runs from launch to quit, so a later run can react to what an earlier one showed. The
 * clock tests compare the trusted time with the device's and count the requests that reached the
 * time path.
 */
#include "app/game.h"
#include "core/time/network_time_helper.h"
#include "online/api_version_service.h"
#include "online/api_world_time_service.h"
#include "online/online_test.h"
#include "support/game_state.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using BackendApi::ApiWorldTimeService;

class VersionCheckTest : public OnlineTest {
protected:
    // The doubled braces come out as plain JSON braces, and the numbered ones are filled in:
    // Answer(1, "1.2") serves {"VersionState": 1, "Version": "1.2"}.
    void Answer(int state, const std::string& version) {
        Backend.On(VersionsPath, 200,
                   Format(R"({{"VersionState": {0}, "Version": "{1}"}})", state, version));
    }
    // Starts the game and closes each window that holds the boot; gives whether each was the
    // required one.
    List<bool> Boot() {
        Launch();
        List<bool> windows;
        // A load that does not finish within the limit is taken to be held by a window. Closing
        // that window lets the loop wait again, so several windows in a row are gathered in their
        // order.
        while (!RunUntil(HasGameLoaded, 8)) {
            if (!PopupManager::Instance()->IsPopupShowed(PopupType::NewVersionWindow))
                throw StateError("The boot stands still without a window");
            // Both kinds share one popup type, so the text in the printed tree has to tell them
            // apart.
            const bool isHard =
                Play("until-window NewVersionWindow \n tree").find("can no longer be played") !=
                std::string::npos;
            windows.Add(isHard);
            if (isHard)
                PopupManager::Instance()->HidePopupByType(PopupType::NewVersionWindow);
            else
                Play("tap NewVersionWindow/Close");
        }
        Quit();
        return windows;
    }
};

// State 1 reminds once per version: 1.2 shows, then stays silent, and 1.3 shows again. State 2
// reminds at every boot, and state 3 puts the required window before the ordinary one.
TEST_F(VersionCheckTest, TheBackendDecidesWhichReminderShows) {
    Answer(0, "2.0.0");
    EXPECT_EQ(Boot(), List<bool>{});
    Answer(1, "1.2");
    EXPECT_EQ(Boot(), List<bool>{false});
    EXPECT_EQ(Boot(), List<bool>{});
    Answer(1, "1.3");
    EXPECT_EQ(Boot(), List<bool>{false});
    Answer(2, "1.3");
    EXPECT_EQ(Boot(), List<bool>{false});
    EXPECT_EQ(Boot(), List<bool>{false});
    Answer(3, "1.4");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Boot(), (List<bool>{true, false}));
}

TEST_F(VersionCheckTest, ALateOrFailedLoginLetsTheGameStartWithoutAWindow) {
    // State 3 would show the required window, so a start without one proves that this answer was
    // not applied.
    Answer(3, "9.0");
    Backend.Hold(SignUpPath);
    StartGame();
    EXPECT_EQ(Get::Service<ApiVersionService>()->GetVersionState(),
              Corvane::Domain::Worker::VersionState::Latest);
    Backend.Release(SignUpPath);
    Quit();

    Backend.On(SignUpPath, 500, "down");
    Launch();
    // The content waits up to five seconds for the login to settle the A/B group.
    EXPECT_TRUE(RunUntil(HasGameLoaded, 8));
    EXPECT_FALSE(PopupManager::Instance()->IsPopupShowed(PopupType::NewVersionWindow));
    EXPECT_EQ(Logged.TakeErrors("ResponseCode = 500"), 1);
    EXPECT_EQ(Logged.TakeErrors("Request error"), 1);
}

using WorldTimeTest = OnlineTest;

TEST_F(WorldTimeTest, TheTrustedClockTakesTheBackendTime) {
    Backend.On(TimePath, 200, R"("2031-06-01T08:00:00Z")");
    StartGame();
    const auto time = Await(Get::Service<ApiWorldTimeService>()->GetWorldTimeAsync());
    ASSERT_TRUE(time);
    EXPECT_EQ(time->Year(), 2031);
    EXPECT_TRUE(RunUntil(NetworkTimeHelper::IsSync, 5));
    EXPECT_EQ(NetworkTimeHelper::GetTime(false).Year(), 2031);
}

TEST_F(WorldTimeTest, ARequestBeforeAnyLoginWaitsAFewSecondsAndGivesNothing) {
    Backend.Hold(SignUpPath);
    Launch();
    Step();
    const DateTime asked = DateTime::UtcNow();
    EXPECT_FALSE(Await(Get::Service<ApiWorldTimeService>()->GetWorldTimeAsync()));
    // The device's clock measures the wait, and the zero count below shows that the request gave
    // up before anything was sent.
    EXPECT_GE(DateTime::UtcNow() - asked, TimeSpan::FromSeconds(5));
    EXPECT_EQ(Backend.CountOf(TimePath), 0);
    Backend.Release(SignUpPath);
}

// A backend whose time is no time, or one that the game's trusted seconds cannot hold, has not
// answered: the trusted clock keeps the device's time and does not count as synchronised, so that
// nothing dated by it (the day's free gems, offers, timers) moves to a time that the save cannot
// keep.
struct LyingTime {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* Name;
    int Status;
    const char* Body;
};

class LyingWorldTimeTest : public OnlineTest, public ::testing::WithParamInterface<LyingTime> {};

TEST_P(LyingWorldTimeTest, TheTrustedClockKeepsTheDevicesTime) {
    Backend.On(TimePath, GetParam().Status, GetParam().Body);
    StartGame();
    // A well-formed but unusable date may still be handed back. What must not happen is that it is
    // handed back and the clock counts as synchronised.
    EXPECT_FALSE(Await(Get::Service<ApiWorldTimeService>()->GetWorldTimeAsync()) &&
                 NetworkTimeHelper::IsSync());
    RunFor(4);
    // The count includes the request made above, so at least one more went out.
    EXPECT_GE(Backend.CountOf(TimePath), 2);
    EXPECT_FALSE(NetworkTimeHelper::IsSync());
    const TimeSpan gap = NetworkTimeHelper::GetTime(false) - DateTime::UtcNow();
    EXPECT_LT(std::abs(gap.TotalSeconds()), 60.0);
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LyingWorldTimeTest,
    ::testing::Values(LyingTime{"Null", 200, "null"}, LyingTime{"EmptyRecord", 200, "{}"},
                      LyingTime{"NotJson", 200, "<html>"}, LyingTime{"Cut", 200, R"("2031-06-0)"},
                      LyingTime{"Number", 200, "1790000000"},
                      LyingTime{"NoDay", 200, R"("2031-02-30T08:00:00Z")"},
                      LyingTime{"FirstDay", 200, R"("0001-01-01T00:00:00Z")"},
                      LyingTime{"Before1970", 200, R"("1969-12-31T23:59:59Z")"},
                      LyingTime{"PastTheSaveSeconds", 200, R"("2038-01-01T00:00:00Z")"},
                      LyingTime{"LastDay", 200, R"("9999-12-31T23:59:59Z")"},
                      LyingTime{"Failed", 500, "down"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Testing
