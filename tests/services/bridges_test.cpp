#include "engine/base/clock.h"
#include "host/headless/recording_device.h"
#include "services/bridges/facebook_service.h"
#include "services/bridges/idfa_call_service.h"
#include "services/bridges/support_service.h"
#include "services/device/game_speed_service.h"
#include "services/device/vibration_manager.h"
#include "support/game_state.h"

namespace Testing {
namespace {

class BridgesTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    static SocialNetworkStandIn& Network() { return Outside<SocialNetworkStandIn>(); }
    static FacebookService& Social() { return *Get::Service<FacebookService>(); }

    void LogIn() {
        Social().LoginToFacebook();
        Step();
    }
};

} // namespace

TEST_F(BridgesTest, ALoginIsAnnouncedAndItsTokenNeverLogged) {
    int changes = 0;
    Social().LoginStatusChanged.Add(this, [&] { ++changes; });
    Network().NextUserId = "4711";
    Network().NextResult = {.RawResult = R"({"access_token":"s3cret"})"};

    LogIn();
    EXPECT_EQ(Social().GetFacebookId(), "4711");
    EXPECT_EQ(Logged.Count("User login result: success"), 1);
    EXPECT_EQ(Logged.Count("s3cret"), 0);

    Social().LogoutFromFacebook();
    Social().LogoutFromFacebook();
    EXPECT_EQ(Social().GetFacebookId(), std::nullopt);
    // One login and two logouts add up to 3, so a logout with nobody logged in is announced too.
    EXPECT_EQ(changes, 3);
}

TEST_F(BridgesTest, AFailedLoginShowsAnErrorAndACancelledOneNothing) {
    Social().LoginStatusChanged.Add(this, [] { ADD_FAILURE(); });
    const SocialLoginResult unavailable = std::exchange(Network().NextResult, {});
    LogIn();
    EXPECT_EQ(Logged.Count("User cancelled login"), 1);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));

    Network().NextResult = unavailable;
    LogIn();
    EXPECT_EQ(Logged.TakeErrors("Login to FB failed: "), 1);
    Play("until-window ConfirmWindow \n expect-text Login failed");
}

TEST_F(BridgesTest, TheGameStandsStillBehindTheSocialNetworksScreens) {
    Network().OnGameShown(false);
    EXPECT_EQ(Clock::TimeScale(), 0);
    Network().OnGameShown(true);
    EXPECT_EQ(Clock::TimeScale(), 1);
}

TEST_F(BridgesTest, TheTrackingChoiceReachesBothKits) {
    IDFACallService& tracking = *Get::Service<IDFACallService>();
    Outside<AdvertisingIdentifierStandIn>().Answer = {.Id = "device"};
    for (const auto& [status, mayTrack] : Map<int, int>{{0, 1}, {1, 0}, {2, 0}, {3, 1}}) {
        // Statuses 0 and 3 must reach both kits as 1, statuses 1 and 2 as 0.
        tracking.StatusCallback(status, true);
        EXPECT_EQ(Network().TakeCalls().Last(),
                  Format("SetAdvertiserTrackingEnabled({0})", mayTrack));
        EXPECT_EQ(Outside<AdMediationStandIn>().TakeCalls().Last(),
                  Format("SetUserConsent({0})", mayTrack));
    }
    tracking.GameRequestResult(true);
    // The later false must not undo the earlier true: the success flag is still expected after
    // both.
    tracking.GameRequestResult(false);
    Step(2);
    EXPECT_EQ(GameState::Statistic().IDFA, "device");
    EXPECT_TRUE(GameState::Statistic().IsGamePopupIDFARequestSuccess);
    EXPECT_FALSE(Contains(Join(GameState::Kit().TakeCalls(), ""), "IDFA"));
}

TEST_F(BridgesTest, TheHelpDeskKnowsThePlayerAndDrivesItsBadge) {
    HelpDeskStandIn& desk = Outside<HelpDeskStandIn>();
    const auto hasBadge = [] {
        return Get::ViewVars().UINotifications.Value().GetOr(UINotificationType::NewSupportMessage);
    };
    SupportService::Instance()->ShowFAQ();
    const List<std::string> calls = desk.TakeCalls();
    EXPECT_TRUE(calls.Contains(R"(LogIn({userId: "User: )" +
                               GameState::Progress().UserID.value_or("") + "\"})"));
    EXPECT_EQ(calls.Last(), R"(ShowFaq({fullPrivacy: "yes"}))");

    desk.UnreadCount = 2;
    // No event tells of the new count, so the badge has to follow from running time alone. The
    // ended session below clears it within two steps.
    RunFor(15.5f);
    EXPECT_TRUE(hasBadge());

    desk.UnreadCount = 0;
    desk.Listener->HandleEvent(std::string(IHelpDeskListener::SessionEndedEvent), {});
    Step(2);
    EXPECT_FALSE(hasBadge());
}

TEST_F(BridgesTest, VibrationIsOnUntilSwitchedOff) {
    VibrationManager::HapticVibrate();
    VibrationManager::SetVibrationState(false);
    VibrationManager::HapticVibrate();
    VibrationManager::Vibrate();
    EXPECT_EQ(Device().HapticTicks, 1);
    EXPECT_EQ(Device().Vibrations, 0);
    Restart();
    EXPECT_FALSE(VibrationManager::IsVibrationEnable());
}

TEST_F(BridgesTest, TheTimeScaleIsTheProductOfTwoClampedFactors) {
    GameSpeedService& speed = *Get::Service<GameSpeedService>();
    // 12 is held to 10, so the scale is 10 * 2 = 20 and not 24. Below, -1 is held to 0, and 0 * 2
    // = 0.
    speed.SetTimeFactor(12);
    speed.SetServiceSpeedFactor(2);
    EXPECT_EQ(Clock::TimeScale(), 20);
    speed.SetTimeFactor(-1);
    EXPECT_EQ(Clock::TimeScale(), 0);

    // The second factor is already 2, so setting it again writes nothing. A fresh product would
    // put 0 * 2 = 0 over the 1 set here.
    Clock::SetTimeScale(1);
    speed.SetServiceSpeedFactor(2);
    EXPECT_EQ(Clock::TimeScale(), 1) << "an unchanged factor leaves the scale to its last writer";
}

} // namespace Testing
