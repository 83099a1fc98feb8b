#include "content/model/content_events.h"
#include "host/headless/recording_device.h"
#include "screens/model/idfa_window_args.h"
#include "screens/screen_test.h"
#include "screens/windows/notices/info_window.h"
#include "services/device/game_speed_service.h"
#include "state/model/rewards/reward_entities.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

const WindowSample NewStar(PopupType::NewStarWindow, [] { return 2.4f; });
const WindowSample Information(PopupType::InfoWindow, [] {
    WindowOf<InfoWindow>(PopupType::InfoWindow)
        ->SetData("CanOnlyBeUsed.Fishing.Title", "CanOnlyBeUsed.Fishing.Info");
    return PopupArgument();
});
const WindowSample Tracking(PopupType::IDFAWindow, [] {
    return IDFAWindowArgs{.Title = "A small favour",
                          .Description = "Tracking lets us show you advertisements that suit you.",
                          .MentorText = "It keeps the inn free for everyone!"};
});

class NoticesTest : public ScreenTest {
protected:
    NoticesTest() { StartGame(); }
};

TEST_F(NoticesTest, AnyRatingIsRewardedButOnlyFiveStarsReachTheStore) {
    GameState::Kit().RemoteValues = Json::Parse(R"({"RateBonusReward": 15})");
    Open(PopupType::RateWindow);
    Play("tap RateWindow/Star4 \n tap RateWindow/Rate");
    EXPECT_TRUE(IsVisible(PopupType::RateWindow, "Feedback"));
    EXPECT_FALSE(IsVisible(PopupType::RateWindow, "Community")) << "there is none to join";
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 15);
    EXPECT_TRUE(GameState::Kit().CallsOf("ShowCustomRatePopup").IsEmpty());

    Play("back \n wait 0.5");
    Settings.CommunityUrl = "https://chat.test/join";
    Open(PopupType::RateWindow);
    Play("tap RateWindow/Star3 \n tap RateWindow/Rate \n tap RateWindow/Community");
    EXPECT_THAT(Device().OpenedUrls, testing::ElementsAre(Settings.CommunityUrl));

    Play("back \n wait 0.5");
    Open(PopupType::RateWindow);
    Play("tap RateWindow/Star5 \n tap RateWindow/Rate \n wait 0.5");
    EXPECT_FALSE(GameState::IsShown(PopupType::RateWindow));
    EXPECT_EQ(GameState::Kit().CallsOf("ShowCustomRatePopup").Count(), 1);
}

TEST_F(NoticesTest, TheGameRunsFasterOnlyWhileTheButtonIsHeldAndShown) {
    const auto speed = Get::Service<GameSpeedService>();
    List<float> speeds;
    const auto watch = [&] {
        speeds.Add(speed->TimeFactor());
        PopupManager::Instance()->HidePopupByType(PopupType::SpeedUpWindow);
        speeds.Add(speed->TimeFactor());
    };
    Open(PopupType::SpeedUpWindow);
    Play("hold SpeedUp 0.5");
    EXPECT_EQ(speed->TimeFactor(), 1);
    Engine::Run(this, CallAfter(RealSeconds(0.3f), {this, watch}));
    Play("hold SpeedUp 1");
    EXPECT_THAT(speeds, testing::ElementsAre(3, 1));
}

TEST_F(NoticesTest, TheTrackingQuestionReportsItsAnswer) {
    List<bool> answers;
    for (const char* button : {"Allow", "Refuse"}) {
        Open(PopupType::IDFAWindow,
             IDFAWindowArgs{.Result = {this, [&](bool isAllowed) { answers.Add(isAllowed); }}});
        Play(Format("tap {0} \n wait 0.5", button));
    }
    EXPECT_EQ(answers, (List{true, false}));
}

TEST_F(NoticesTest, TheLoadingScreenShowsADownloadOnlyOnceOneIsReported) {
    constexpr PopupType Loading = PopupType::LoadingScreenWindow;
    for (int showing = 0; showing < 2; ++showing) {
        Open(Loading);
        EXPECT_FALSE(IsVisible(Loading, "Download"));
        ViewEventBus::Publish(EventContentLoadProgressChanged{.Progress = 0.4567f});
        ViewEventBus::Publish(
            EventContentLoadFileProgressChanged{.TotalFileCount = 7, .DownloadedFileCount = 3});
        EXPECT_TRUE(IsVisible(Loading, "Download"));
        EXPECT_EQ(Reading(Loading, "Download"), "3/7|45.67 %");
        PopupManager::Instance()->HidePopupByType(Loading);
        RunFor(0.5f);
    }
}

TEST_F(NoticesTest, AnItemOfAnotherLocationSaysWhereItBelongs) {
    EXPECT_FALSE(ResourceInHRewardEntity(1, 60, ResourceType::Beer).TryAffect());
    Play("until-window InfoWindow \n expect-text at the brewery\n tap InfoWindow/Ok \n wait 0.5");
    EXPECT_FALSE(GameState::IsShown(PopupType::InfoWindow));
}

} // namespace
} // namespace Testing
