#include "app/game.h"
#include "engine/platform/application.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "features/model/landmark_events.h"
#include "host/headless/recording_device.h"
#include "services/prompts/app_rating_service.h"
#include "services/prompts/app_version_service.h"
#include "services/prompts/gdpr_service.h"
#include "services/prompts/gdpr_window.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"

namespace Testing {
namespace {

const WindowSample NewVersion(PopupType::NewVersionWindow, [] { return NewVersionArgs{"2.1"}; });

class VersionGateTest : public GameTest {
protected:
    // Returns before the game has loaded. The two versions go into the configs between the launch
    // and the first step that a test plays, so the boot finds them when it goes on.
    void LaunchWith(const std::string& blockVersion, const std::string& minVersion) {
        Settings.StorePageUrl = "https://store.example/harthold";
        Launch();
        GameState::Statistic().GameConfigs.Set("BlockVersion", blockVersion);
        GameState::Statistic().GameConfigs.Set("MinVersion", minVersion);
    }
};

class RatingTest : public GameTest {
protected:
    using Triggers = List<AppRatingTriggerType>;
    using enum AppRatingTriggerType;

    void SetUp() override { StartGame(); }

    static AppRatingService& Rating() { return *Get::Service<AppRatingService>(); }

    // Lets the queue show what it holds, and closes that again.
    Triggers Asked() {
        // The queue has to run empty first, or a request still waiting in it would be missed. The
        // list returned adds up over the whole test, so a later call expects the earlier triggers
        // again.
        EXPECT_TRUE(RunUntil([] { return Get::Service<PopupQueueService>()->IsQueueEmpty(); }));
        if (GameState::IsShown(PopupType::RateWindow))
            PopupManager::Instance()->HidePopupByType(PopupType::RateWindow);
        RunFor(1);
        return GameState::Statistic().AppRatingTriggerUses;
    }

    // The building is filed under the active location whatever `location` says; that name is put
    // into the view's variable just for the trigger and then restored. So a test can buy for
    // Location2 or Location3 without travelling there.
    void Buy(const std::string& location, const std::string& building) {
        PlayerProgressData& progress = GameState::Progress();
        progress.Locations.At(*progress.ActiveLocation)
            ->Buildings.Set(building, Make<BuildingModel>());
        std::string& current = Get::ViewVars().CurrentLocationId.Edit();
        const std::string real = std::exchange(current, location);
        Rating().BuildTrigger(building);
        current = real;
    }
};

class ConsentTest : public GameTest {
protected:
    // Set in the constructor, which runs before any launch.
    ConsentTest() { HasConsented = false; }

    static Handle<GDPRWindow> Window() {
        // A null handle stands for no window, which the tests check with EXPECT_FALSE(Window()).
        const auto found = World::Current().FindAll<GDPRWindow>();
        return found.IsEmpty() ? nullptr : found[0];
    }
    static int Answer() { return Outside<IPreferences>().GetInt(GDPRService::GDPR_Key); }
};

} // namespace

TEST_F(VersionGateTest, ABlockedVersionNeverGetsPastTheWindow) {
    LaunchWith("2.1", "0");
    Play("until-window NewVersionWindow \n expect-text update to version 2.1 \n tap StoreButton \n "
         "back");
    EXPECT_THROW(Play("tap NewVersionWindow/Close"), std::exception);
    // Exactly one address: neither the back key nor the failed tap on Close opened the store page
    // again.
    EXPECT_EQ(Device().OpenedUrls, List<std::string>{Settings.StorePageUrl});
    EXPECT_FALSE(RunUntil(HasGameLoaded, 10));
}

TEST_F(VersionGateTest, AReminderHoldsTheBootUntilItIsClosed) {
    LaunchWith("2", "2.0.10");
    Play("until-window NewVersionWindow \n expect-text Version 2.0.10");
    EXPECT_FALSE(RunUntil(HasGameLoaded, 5));
    Play("tap NewVersionWindow/Close");
    EXPECT_TRUE(RunUntil(HasGameLoaded));
}

TEST_F(VersionGateTest, TheSessionKnowsTheVersionOfThePreviousStart) {
    StartGame();
    EXPECT_EQ(GameState::Session().LastAppVersion, ApplicationVersion);
    Quit();
    // Changed between the two runs, so the second start is the first to see 2.1.0. The session
    // then still holds the older version, while the progress has moved on to the new one.
    Outside<Application>().Version = "2.1.0";
    StartGame();
    EXPECT_EQ(GameState::Session().LastAppVersion, ApplicationVersion);
    EXPECT_EQ(GameState::Progress().LastAppVersion, "2.1.0");
}

TEST_F(RatingTest, EachOccasionAsksOnceAndOnlyThreeDo) {
    Buy("Location1", "Room_2_A");
    Buy("Location2", "Kitchen");
    ServiceEventBus::Publish(EventLandmarkBuildEnded{.IsLasTierComplete = false});
    EXPECT_EQ(Asked(), Triggers{});

    Buy("Location1", "Room_2_B");
    // Room_2_A alone asked nothing; Room_2_B, the second such room, does.
    EXPECT_EQ(Asked(), Triggers{DoubleRoom_Location1});
    Buy("Location1", "Room_2_C");
    Buy("Location3", "Room_2_D");
    EXPECT_EQ(Asked(), Triggers{DoubleRoom_Location1});

    // The first room bought under the name Location2, but the active location holds Room_2_A to
    // Room_2_D by then.
    Buy("Location2", "Room_2_E");
    Asked();
    Rating().PurchaseSuccess("gems");
    Asked();
    // Asked for directly, this trigger still adds nothing to the three expected below.
    Rating().AddRateWindowToQueueForTrigger(ConstructingLandmark);
    EXPECT_EQ(Asked(),
              (Triggers{DoubleRoom_Location1, DoubleRoom_Location2, PurchasingManagerOrNoAds}));
}

TEST_F(RatingTest, ARatingEndsAllPrompts) {
    Rating().Rate(5);
    EXPECT_TRUE(GameState::Kit().TakeCalls().Contains("ShowCustomRatePopup(5)"));
    // The purchase below would ask in an unrated game, as the test above shows; the rating has to
    // outlast the restart to prevent it.
    Restart();
    Rating().PurchaseSuccess("gems");
    EXPECT_EQ(Asked(), Triggers{});
}

TEST_F(ConsentTest, AFreshDeviceIsAskedOnce) {
    Launch();
    RunFor(0.9f);
    // The window object already exists here but is not yet shown; it is by 1.9, after the script's
    // wait.
    EXPECT_FALSE(Window()->IsShowed());
    Play("wait 1 \n expect-text Privacy Policy \n tap GDPRWindow/Accept");
    // A second click straight after the tap. The single SetAutoLogAppEventsEnabled call counted
    // below shows that both clicks make one answer.
    Window()->OnAcceptClicked();
    RunFor(0.5f);
    // The answer is not stored at once: it is still 0 after 0.5 and is 1 by 1.2 in all.
    EXPECT_EQ(Answer(), 0);
    RunFor(0.7f);
    EXPECT_EQ(Answer(), 1);
    EXPECT_FALSE(Window());
    EXPECT_TRUE(GameState::Statistic().IsGamePopupIDFARequestSuccess);
    EXPECT_EQ(Outside<SocialNetworkStandIn>().TakeCalls().CountIf(
                  [](const auto& call) { return call == "SetAutoLogAppEventsEnabled(1)"; }),
              1);

    Restart();
    EXPECT_FALSE(Window());
    EXPECT_FALSE(Get::Service<GDPRService>()->IsAnalyticsEnabled);
}

TEST_F(ConsentTest, TheMentorWaitsUntilTheWindowIsAnswered) {
    HasPassedTutorial = false;
    Launch();
    RunFor(10);
    ASSERT_TRUE(Window());
    EXPECT_FALSE(PopupManager::Instance()->IsPopupShowed(PopupType::TutorialWindow));
    Play("tap GDPRWindow/Accept \n wait 2 \n expect-text I am Baron Albrecht");
}

// A back press on the consent window used to open the question whether to leave behind it, unseen;
// once the window was answered, the question stood over the game (and over the mentor's first
// words, for a new player). Answered, the key asks again.
TEST_F(ConsentTest, TheBackKeyAsksNothingWhileTheWindowWaitsForItsAnswer) {
    Launch();
    const auto isExitAsked = [] {
        return PopupManager::Instance()->IsPopupShowed(PopupType::ConfirmWindow);
    };
    // The first press comes at 0.5, before the window shows; the second at 3.5 in all, once it is
    // up.
    for (const char* moment : {"wait 0.5 \n back \n wait 1", "wait 2 \n back \n wait 1"}) {
        Play(moment);
        EXPECT_FALSE(isExitAsked()) << moment;
    }
    Play("tap GDPRWindow/Accept \n wait 2");
    EXPECT_FALSE(isExitAsked());
    Play("back \n wait 1 \n expect-text Leaving already?");
}

TEST_F(ConsentTest, AnOlderConsentCounts) {
    // Written before the start, which carries the older answer over to the present key.
    Outside<IPreferences>().SetInt(GDPRService::GDPR_KeyOLD, 1);
    StartGame();
    EXPECT_FALSE(Window());
    EXPECT_EQ(Answer(), 1);
}

TEST_F(ConsentTest, ALinkIsColouredWhilePressed) {
    Launch();
    RunFor(2);
    const Handle<Text> body = Window()->GetNode().GetComponentsBelow<Text>().FirstOrDefault(
        [](const auto& text) { return Contains(text->GetText(), "<link="); });
    const std::string plain = body->GetText();
    const Rect area = RectTransform::Of(body->GetNode()).ScreenRect();
    PointerEvent pointer{.Position = area.Min()};
    // Searches the text's rectangle for the link in steps of 10: along x, then back to the left
    // edge and 10 further in y. The assertion ends the search if no point hits it.
    while (body->LinkAt(pointer.Position) != "privacy") {
        pointer.Position.x += 10;
        if (pointer.Position.x > area.Max().x)
            pointer.Position = {area.Min().x, pointer.Position.y + 10};
        ASSERT_LT(pointer.Position.y, area.Max().y);
    }

    Window()->OnPointerDown(pointer);
    EXPECT_TRUE(Contains(body->GetText(), "<color=#F18800><u>Privacy Policy</u></color>"));
    Window()->OnPointerUp(pointer);
    // The text must return exactly as it was, with no colour tag left behind.
    EXPECT_EQ(body->GetText(), plain);
}

} // namespace Testing
