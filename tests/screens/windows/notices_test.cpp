/*
 * Two halves share this code: constant window samples, and tests that drive the same windows by
 * script. A sample pairs a popup type with a function that yields the argument to open it with, or
 * fills the window itself and returns an empty argument. The tests start from a running game, open
 * a window, play taps and waits, then check what is visible, what the window reads and what the
 * recorded device and kits were asked to do. Settings such as the locale, the links and the remote
 * values are shared state, so they are set before the window that reads them opens.
 */
#include "content/model/content_events.h"
#include "host/headless/recording_device.h"
#include "online/coins/api_coins_transactions_service.h"
#include "screens/model/cloud_decision_window_args.h"
#include "screens/model/idfa_window_args.h"
#include "screens/screen_test.h"
#include "screens/windows/notices/cloud_decision_window.h"
#include "screens/windows/notices/info_window.h"
#include "services/device/game_speed_service.h"
#include "state/model/rewards/reward_entities.h"
#include "support/window_samples.h"
#include "ui/localization/localization_utils.h"

namespace Testing {
namespace {

const WindowSample NewStar(PopupType::NewStarWindow, [] { return 2.4f; });
// This window gets its two text keys through SetData and not through the opening argument, so the
// function fills it first and hands back an empty argument.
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

// Makes one location per entry of the list, named by its index: ProgressOf({12, 3}, 150, 2, t) has
// Location0 with 12 stars, Location1 with 3, 150 gems and prestige 2. An empty list gives a
// progress without locations and leaves ActiveLocation at its default.
PlayerProgressData ProgressOf(List<int> stars, float gems, int prestige, int unixTime) {
    PlayerProgressData progress;
    for (int i = 0; i < stars.Count(); ++i) {
        const auto location = Make<LocationModel>();
        location->Stars = stars[i];
        progress.Locations.Add(Format("Location{0}", i), location);
    }
    // A progress with an inn plays in one of them, as every start leaves it.
    if (!stars.IsEmpty()) progress.ActiveLocation = "Location0";
    progress.HardCurrency = gems;
    progress.PrestigeLevel = prestige;
    progress.UnixTime = unixTime;
    return progress;
}
const WindowSample ChooseSave(PopupType::ChooseSaveWindow, [] {
    // The two sides disagree on purpose: the cloud has more stars (12 + 3 = 15 against 9), gems
    // and prestige, while the local save is the later one by 1,000,000 seconds.
    return CloudDecisionWindowArgs{.LocalProgress = ProgressOf({9}, 40, 1, 1'798'000'000),
                                   .CloudProgress = ProgressOf({12, 3}, 150, 2, 1'797'000'000)};
});
// After a provider link, with the linked player's progress beside this device's own.
const WindowSample ChooseSaveOnLink(PopupType::ChooseSaveWindow, "AccountLink", [] {
    // Here the gems favour this device, 180 against 60, while the stars favour the linked player,
    // 15 against 9, so neither record leads in both.
    return CloudDecisionWindowArgs{.LocalProgress = ProgressOf({9}, 180, 1, 1'798'000'000),
                                   .CloudProgress = ProgressOf({12, 3}, 60, 2, 1'797'000'000),
                                   .IsAccountLink = true};
});
// After a provider link to a player who has gems and no inn in the cloud yet.
const WindowSample
    ChooseSaveOnLinkWithoutAnInn(PopupType::ChooseSaveWindow, "AccountLinkNoInn", [] {
        // Only the gems are set; the locations stay empty, which is the case this sample exists
        // for.
        PlayerProgressData linked;
        linked.HardCurrency = 60;
        return CloudDecisionWindowArgs{.LocalProgress = ProgressOf({9}, 180, 1, 1'798'000'000),
                                       .CloudProgress = linked,
                                       .IsAccountLink = true};
    });
// The ledger's notices, with as many gems as a player may hold.
const WindowSample GemsOfARefusedLogin(PopupType::ConfirmWindow, "GemsOfARefusedLogin", [] {
    // The service builds the arguments itself, so the sample keeps showing what the service would
    // show when its notice changes.
    return BackendApi::ApiCoinsTransactionsService::GemsNoticeArgs("Gems.RefusedLogin", 12345);
});
const WindowSample GemsGivenBack(PopupType::ConfirmWindow, "GemsGivenBack", [] {
    return BackendApi::ApiCoinsTransactionsService::GemsNoticeArgs("Gems.SpendGivenBack", 12345);
});
// The window takes exactly two strings, the title first and the body second.
const WindowSample Error(PopupType::ErrorWindow, [] {
    return std::array<std::string, 2>{"Something went wrong", "Please try again later."};
});

class NoticesTest : public ScreenTest {
protected:
    NoticesTest() { StartGame(); }
};

// Three visits to one window: four stars lead to the feedback without a community link, three
// stars with a link open it, and five stars close the window and call the kit's own rating popup.
TEST_F(NoticesTest, AnyRatingIsRewardedButOnlyFiveStarsReachTheStore) {
    // The reward comes from the remote values, so it is set before the window opens. The player
    // then holds exactly 15, which also shows that the balance started at zero.
    GameState::Kit().RemoteValues = Json::Parse(R"({"RateBonusReward": 15})");
    Open(PopupType::RateWindow);
    Play("tap RateWindow/Star4 \n tap RateWindow/Rate");
    EXPECT_TRUE(IsVisible(PopupType::RateWindow, "Feedback"));
    EXPECT_FALSE(IsVisible(PopupType::RateWindow, "Community")) << "there is none to join";
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 15);
    EXPECT_TRUE(GameState::Kit().CallsOf("ShowCustomRatePopup").IsEmpty());

    // The wait gives the closing window time to go before the next one opens, and the link is set
    // in between because the community button depends on it.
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
    // Runs in the middle of a hold: it notes the factor, hides the window under the finger and
    // notes the factor again, so the second value shows that hiding alone ends the speed-up.
    const auto watch = [&] {
        speeds.Add(speed->TimeFactor());
        PopupManager::Instance()->HidePopupByType(PopupType::SpeedUpWindow);
        speeds.Add(speed->TimeFactor());
    };
    Open(PopupType::SpeedUpWindow);
    Play("hold SpeedUp 0.5");
    // The script has released the button by now, so the factor is back to 1.
    EXPECT_EQ(speed->TimeFactor(), 1);
    // Has to start before the next Play, which returns only when its hold is over. The callback
    // lands 0.3 seconds into a hold of 1, and the delay is in real seconds so that the speed-up
    // cannot shorten it.
    Engine::Run(this, CallAfter(RealSeconds(0.3f), {this, watch}));
    Play("hold SpeedUp 1");
    EXPECT_THAT(speeds, testing::ElementsAre(3, 1));
}

TEST_F(NoticesTest, TheTrackingQuestionReportsItsAnswer) {
    List<bool> answers;
    for (const char* button : {"Allow", "Refuse"}) {
        // The callback collects the answers in the order of the buttons, so Allow must give true
        // and Refuse false.
        Open(PopupType::IDFAWindow,
             IDFAWindowArgs{.Result = {this, [&](bool isAllowed) { answers.Add(isAllowed); }}});
        Play(Format("tap {0} \n wait 0.5", button));
    }
    EXPECT_EQ(answers, (List{true, false}));
}

// The download's share is written as the device's language writes a percentage: "45,67 %" in
// French.
TEST_F(NoticesTest, TheLoadingScreenShowsADownloadOnlyOnceOneIsReported) {
    constexpr PopupType Loading = PopupType::LoadingScreenWindow;
    // The expected reading joins the file count and the share with a bar: 3 of 7 files, and 0.4567
    // written as 45.67%. French takes a comma and a no-break space before the sign.
    for (const auto& [locale, shown] :
         {std::pair{"en-US", "3/7|45.67%"}, {"fr-FR", "3/7|45,67\u00A0%"}}) {
        Outside<Application>().Locale = locale;
        Open(Loading);
        EXPECT_FALSE(IsVisible(Loading, "Download"));
        ViewEventBus::Publish(EventContentLoadProgressChanged{.Progress = 0.4567f});
        ViewEventBus::Publish(
            EventContentLoadFileProgressChanged{.TotalFileCount = 7, .DownloadedFileCount = 3});
        EXPECT_TRUE(IsVisible(Loading, "Download"));
        EXPECT_EQ(Reading(Loading, "Download"), shown);
        PopupManager::Instance()->HidePopupByType(Loading);
        RunFor(0.5f);
    }
}

TEST_F(NoticesTest, AnItemOfAnotherLocationSaysWhereItBelongs) {
    // Nothing opens a window here: the reward that could not be applied brings up the notice by
    // itself, and the script waits for it.
    EXPECT_FALSE(ResourceInHRewardEntity(1, 60, ResourceType::Beer).TryAffect());
    Play("until-window InfoWindow \n expect-text at the brewery\n tap InfoWindow/Ok \n wait 0.5");
    EXPECT_FALSE(GameState::IsShown(PopupType::InfoWindow));
}

// The new star's rating says what it is out of, and is written as the device writes a fraction.
TEST_F(NoticesTest, TheNewStarsRatingSaysItsScaleInTheDevicesWay) {
    // Locale and language are set apart because they govern different things: the locale writes
    // 1.8 as "1,8", the language supplies the words around it.
    Outside<Application>().Locale = "de-DE";
    Get::LocalizationUtils().SetLanguage(LanguageCode::DE);
    Open(PopupType::NewStarWindow, 1.8f);
    Play("wait 5");
    EXPECT_EQ(Reading(PopupType::NewStarWindow, "Rating"),
              "Bewertung der Gäste: 1,8 von 5 Punkten");
    Outside<Application>().Locale = "en-US";
}

TEST_F(NoticesTest, TheSaveChoiceShowsBothRecordsAndReportsTheChoice) {
    const PlayerProgressData cloud = ProgressOf({12, 3}, 150, 2, 0);
    // The numbers follow the order prestige, stars, gems. The stars are summed over the locations,
    // 12 + 3 = 15.
    EXPECT_EQ(CloudDecisionWindow::ProgressText(cloud),
              " <size=48><sprite=5></size>2  <size=48><sprite=2></size>15  "
              "<size=48><sprite=3></size> 150");
    // Without locations the stars read 0, and a fraction of a gem is kept: 2.5 is not rounded.
    EXPECT_EQ(CloudDecisionWindow::ProgressText(ProgressOf({}, 2.5f, 0, 0)),
              " <size=48><sprite=5></size>0  <size=48><sprite=2></size>0  "
              "<size=48><sprite=3></size> 2.5");
    // The same instant as the Unix time 1'798'491'900 below. Converting it to local time keeps the
    // expectation right in whatever time zone the test runs.
    const DateTime local = DateTime(2026, 12, 28, 21, 5, 0, DateTimeKind::Utc).ToLocalTime();
    // The device's culture writes the date and the clock time.
    Outside<Application>().Locale = "de-DE";
    EXPECT_EQ(CloudDecisionWindow::TimeText(1'798'491'900), local.ToString("dd.MM.yy HH:mm"));
    Outside<Application>().Locale = "ja-JP";
    EXPECT_EQ(CloudDecisionWindow::TimeText(1'798'491'900), local.ToString("yyyy/MM/dd H:mm"));
    Outside<Application>().Locale = "en-US";

    constexpr PopupType Choose = PopupType::ChooseSaveWindow;
    List<CloudDecisionResult> answers;
    // The callback is optional, so the same arguments can be opened with somebody listening and
    // with nobody.
    const auto args = [&](bool withAction) {
        CloudDecisionWindowArgs result{.LocalProgress = ProgressOf({4}, 10, 0, 0),
                                       .CloudProgress = cloud};
        if (withAction)
            result.ResultAction = {this, [&](CloudDecisionResult answer) { answers.Add(answer); }};
        return result;
    };
    for (const char* button : {"UseLocal", "UseCloud"}) {
        Open(Choose, args(true));
        EXPECT_FALSE(IsVisible(Choose, "DisableCloudSave"));
        // The sprite and size tags leave no characters in the plain text, only the spaces around
        // them; the three before 150 are the two that separate the entries and the one after the
        // last sprite.
        EXPECT_THAT(Reading(Choose, "Cloud/Progress"), testing::HasSubstr("2  15   150"));
        Play(Format("tap ChooseSaveWindow/{0} \n wait 0.5", button));
        EXPECT_FALSE(GameState::IsShown(Choose));
    }
    EXPECT_EQ(answers, (List{CloudDecisionResult::Local, CloudDecisionResult::Cloud}));

    // With no callback to report to, the choice must still close the window.
    Open(Choose, args(false));
    Play("tap ChooseSaveWindow/UseCloud \n wait 0.5");
    EXPECT_FALSE(GameState::IsShown(Choose));
}

TEST_F(NoticesTest, TheErrorWindowShowsItsTextsAsGivenAndTheBackButtonClosesIt) {
    // Hides the sample of the same name for the length of this test.
    constexpr PopupType Error = PopupType::ErrorWindow;
    for (const char* close : {"tap ErrorWindow/Ok", "back"}) {
        // The title looks like a text key and the body holds tags. Reading both back unchanged
        // shows that the window neither looks texts up nor interprets markup.
        Open(Error, std::array<std::string, 2>{"Settings.Title", "No <b>connection</b>"});
        EXPECT_EQ(Reading(Error, "Title"), "Settings.Title");
        EXPECT_EQ(Reading(Error, "Body"), "No <b>connection</b>");
        Play(Format("{0} \n wait 0.5", close));
        EXPECT_FALSE(GameState::IsShown(Error)) << close;
    }
}

} // namespace
} // namespace Testing
