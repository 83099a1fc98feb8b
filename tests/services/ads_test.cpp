/*
 * Checks rewarded videos from the request to the reward: the callbacks, the daily and hourly
 * counts, the retry after a failed load and the buttons that depend on availability. AdsTest plays
 * the video itself by raising the mediation's signals, while HouseAdvertisementTest lets the host
 * show its own film and works through taps and the back key. Results are read from recorded
 * callbacks, bus events, the statistic and the stored cap data. Signals and waits must come in the
 * order of a real video, since closing and paying happen at different moments.
 */
#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "core/storage/utils.h"
#include "engine/platform/files.h"
#include "features/model/feature_save_records.h"
#include "features/model/landmark_events.h"
#include "features/spin_wheel/spin_wheel_progress_service.h"
#include "host/advertisement_player.h"
#include "host/headless/headless_host.h"
#include "online/api_progress_service.h"
#include "screens/screen_test.h"
#include "services/ads/ads_controller.h"
#include "services/ads/ads_service.h"
#include "services/ads/fennow_max_controller.h"
#include "services/model/ads_events.h"
#include "state/progress/progress_surfing_service.h"
#include "support/game_state.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

AdsService& Ads() { return *Get::Service<AdsService>(); }
AdsPlacements& Placements() { return Get::Settings().Ads->Placements; }
AdEvents& Rewarded() { return Outside<AdMediationStandIn>().Rewarded; }

// Drops the yes-or-no answer and returns the remaining count, which can be -1 for an unknown or
// overdrawn placement. Asking is not free of effects: for a known placement it also creates the
// stored entry, which some tests rely on.
int CapOf(const std::string& placement) {
    int cap = 0;
    Ads().IsRewardedPlacementCapped(placement, cap);
    return cap;
}

// What happened to one video, in order.
struct Watch {
    List<std::string> Steps;
    // The callback keeps a plain pointer to this Watch, so the Watch must stay alive and in place
    // until its video has ended. The name is copied.
    Action<> Step(Object& owner, std::string name) {
        return {&owner, [this, name] { Steps.Add(name); }};
    }
};

// A complete video is Start, then Displayed, RewardReceived and Hidden, then a short RunFor,
// because the reward comes a moment after the close.
class AdsTest : public ScreenTest {
protected:
    void SetUp() override {
        StartGame();
        // The videos here are played by hand, through the mediation's signals.
        GameState::Kit().Player = nullptr;
        ServiceEventBus::Subscribe<EventRWWatched>(
            {this, [this](const EventRWWatched& e) { Watched.Add(e.RWPlace->Placement); }});
        ServiceEventBus::Subscribe<EventRewardedVideoAdsResult>(
            {this, [this](const EventRewardedVideoAdsResult& e) { Results.Add(e); }});
    }

    void Start(const Shared<AdsPlacementsSetting>& placement) {
        Ads().StartRewardedVideo(placement, video.Step(*this, "reward"), video.Step(*this, "close"),
                                 video.Step(*this, "fail"));
    }

    static std::string CapFile() {
        // Cap data may still be waiting to be written, and without this the read could return an
        // older state. A file that cannot be read gives an empty string.
        Utils::FinishPendingWrites();
        return Files::Read(AdsService::CapFilePath() + AdsService::CapFileExtension).value_or("");
    }

    Watch video;
    List<std::string> Watched;
    List<EventRewardedVideoAdsResult> Results;
};

TEST_F(AdsTest, AVideoPaysOnlyAfterItHasClosedAndCountsDownItsPlacementAndTheGeneralOne) {
    const auto taxi = Placements().TaxiOffer;
    const int taxiCap = CapOf(taxi->Placement);
    const int generalCap = CapOf(AdsService::GeneralCapKey);
    ASSERT_GT(taxiCap, 0);

    Start(taxi);
    EXPECT_TRUE(
        GameState::Kit().CallsOf("ShowRewarded").Last().ToString().find("ad_rewarded_Taxi") !=
        std::string::npos);
    // Saving to the server is held back from the request until the video is hidden, not only while
    // it is displayed.
    EXPECT_TRUE(Get::Service<BackendApi::ApiProgressService>()->SaveDisabled);
    Rewarded().Displayed(std::optional(AdInfo{.NetworkName = "Net", .Revenue = 0.25}));
    EXPECT_DOUBLE_EQ(GameState::Statistic().AdRevenue, 0.25);
    // The signal that the reward was earned pays nothing by itself. It is only remembered until
    // Hidden.
    Rewarded().RewardReceived();
    RunFor(0.5f);
    EXPECT_TRUE(video.Steps.IsEmpty()) << "no pay while the video is on the screen";

    // The close callback runs within this call, the reward only in the time that follows, which is
    // why the steps are compared twice.
    Rewarded().Hidden();
    EXPECT_EQ(video.Steps, List<std::string>{"close"});
    EXPECT_FALSE(Get::Service<BackendApi::ApiProgressService>()->SaveDisabled);
    RunFor(0.2f);
    EXPECT_EQ(video.Steps, (List<std::string>{"close", "reward"}));
    EXPECT_EQ(Watched, List<std::string>{taxi->Placement});
    ASSERT_EQ(Results.Count(), 1);
    EXPECT_TRUE(Results[0].Success);
    EXPECT_EQ(GameState::Statistic().RewardedVideoCounter, 1);

    // One video lowers two counts: that of its own placement and the general one shared by the
    // placements.
    EXPECT_EQ(CapOf(taxi->Placement), taxiCap - 1);
    EXPECT_EQ(CapOf(AdsService::GeneralCapKey), generalCap - 1);
    const std::string file = CapFile();
    EXPECT_NE(file.find("\"Placement\":\"RewardedVideo_TaxiOffer\""), std::string::npos) << file;
    EXPECT_NE(file.find("\"MaxCap\":" + std::to_string(taxiCap - 1)), std::string::npos) << file;
    EXPECT_NE(file.find("\"AWLT\":false"), std::string::npos) << file;
    EXPECT_EQ(file.find("RewardedVideo_RichGuyOffer"), std::string::npos)
        << "only the placements used are stored";

    // The placement is looked up again after this rather than taken from the variable filled
    // before the restart.
    Restart();
    EXPECT_EQ(CapOf(Placements().TaxiOffer->Placement), taxiCap - 1)
        << "the caps outlive a restart";
}

TEST_F(AdsTest, AFailedDisplayRunsOnlyTheFailureAndKeepsTheCaps) {
    const auto wheel = Placements().SpinWheelExtraSpin;
    const int cap = CapOf(wheel->Placement);
    Start(wheel);
    // The failure comes in place of Displayed, so neither the close nor the reward callback may
    // run. The message of the result is taken from CodeName.
    Rewarded().DisplayFailed(AdError{.Code = 2, .CodeName = "NoFill"},
                             AdInfo{.NetworkName = "Net"});
    RunFor(0.2f);
    EXPECT_EQ(video.Steps, List<std::string>{"fail"});
    ASSERT_EQ(Results.Count(), 1);
    EXPECT_FALSE(Results[0].Success);
    EXPECT_EQ(Results[0].Message, "NoFill");
    EXPECT_EQ(CapOf(wheel->Placement), cap);
    EXPECT_TRUE(Watched.IsEmpty());
    EXPECT_FALSE(Get::Service<BackendApi::ApiProgressService>()->SaveDisabled)
        << "the cloud copy is not held back by a video that never showed";
}

TEST_F(AdsTest, ASecondVideoBeforeTheFirstEndedTakesOverItsCallbacks) {
    Start(Placements().TaxiOffer);
    Watch second;
    // The first video gets no callback at all from here on, not even a failure. The second passes
    // no failure callback, which is allowed.
    Ads().StartRewardedVideo(Placements().RichGuyOffer, second.Step(*this, "reward"),
                             second.Step(*this, "close"), nullptr);
    // The signal may come without any details of the advertisement.
    Rewarded().Displayed(std::nullopt);
    Rewarded().RewardReceived();
    Rewarded().Hidden();
    RunFor(0.2f);
    EXPECT_TRUE(video.Steps.IsEmpty());
    EXPECT_EQ(second.Steps, (List<std::string>{"close", "reward"}));
    EXPECT_EQ(Watched, List<std::string>{Placements().RichGuyOffer->Placement});
}

TEST_F(AdsTest, FailedLoadsAreCheckedAgainAfterAGrowingDelay) {
    // The delay doubles from 2 seconds and stops growing at 64: attempt 3 waits 8 seconds, attempt
    // 6 waits 64 and attempt 7 waits 64 again. Attempts are counted from 1.
    const List<float> expected{2, 4, 8, 16, 32, 64, 64};
    for (int attempt = 1; attempt <= expected.Count(); ++attempt)
        EXPECT_EQ(FennowMaxController::RetryDelay(attempt), expected[attempt - 1]) << attempt;

    GameState::Kit().HasRewardedVideo = false;
    Rewarded().LoadFailed("unit", AdError{.Code = 1, .Message = "timeout"});
    EXPECT_FALSE(Get::ViewVars().IsRewardedVideoAvailable.Value());
    // The kit has a video again at once, but nobody is told. Availability stays false at 1.5
    // seconds and turns true by 2.5, after the check at 2.
    GameState::Kit().HasRewardedVideo = true;
    RunFor(1.5f);
    EXPECT_FALSE(Get::ViewVars().IsRewardedVideoAvailable.Value()) << "the first check is at 2 s";
    RunFor(1);
    EXPECT_TRUE(Get::ViewVars().IsRewardedVideoAvailable.Value());
}

TEST_F(AdsTest, TheCapsRefillOnANewUtcDayAndTheGeneralOneOnANewHour) {
    struct Case {
        const char* Name;
        DateTime LastUpdate;
        DateTime Now;
        bool RefillsAll;
        bool RefillsGeneral;
    };
    // Going from 23:40 to 00:05 changes both day and hour, so everything refills. From 10:05 to
    // 11:00 only 55 minutes pass, yet the hour is a new one and the general count refills. From
    // 10:05 to 10:55 nothing does.
    const List<Case> cases{
        {"past midnight",
         {2025, 3, 3, 23, 40, 0, DateTimeKind::Utc},
         {2025, 3, 4, 0, 5, 0, DateTimeKind::Utc},
         true,
         true},
        {"a new hour",
         {2025, 3, 4, 10, 5, 0, DateTimeKind::Utc},
         {2025, 3, 4, 11, 0, 0, DateTimeKind::Utc},
         false,
         true},
        {"the same hour",
         {2025, 3, 4, 10, 5, 0, DateTimeKind::Utc},
         {2025, 3, 4, 10, 55, 0, DateTimeKind::Utc},
         false,
         false},
        {"the same day a year on",
         {2025, 3, 4, 10, 5, 0, DateTimeKind::Utc},
         {2026, 3, 4, 10, 30, 0, DateTimeKind::Utc},
         false,
         false},
    };
    const std::string taxi = Placements().TaxiOffer->Placement;
    const int taxiFull = Placements().TaxiOffer->MaxCap;
    const int generalFull = Placements().General->MaxCap;
    for (const Case& c : cases) {
        Ads().CapData()->AdsPlacementsSettings.Clear();
        Ads().CapData()->LastUpdateDate = c.LastUpdate;
        int cap = 0;
        // The list was just cleared, and these two queries put the entries back. Their answers are
        // not needed.
        Ads().IsRewardedPlacementCapped(taxi, cap);
        Ads().IsRewardedPlacementCapped(AdsService::GeneralCapKey, cap);
        // A count of 1 marks an entry as used, so that a refilled one can be told from one left
        // alone. This works as long as the full counts are not 1 themselves.
        for (const auto& stored : Ads().CapData()->AdsPlacementsSettings) stored->MaxCap = 1;
        // The clock moves only after the entries have been prepared, so that the check below is
        // the first to see the new time.
        SetUtcNow(c.Now);
        Ads().CheckMaxCapUpdated();
        EXPECT_EQ(CapOf(taxi), c.RefillsAll ? taxiFull : 1) << c.Name;
        EXPECT_EQ(CapOf(AdsService::GeneralCapKey), c.RefillsGeneral ? generalFull : 1) << c.Name;
    }
}

TEST_F(AdsTest, APlacementThatRunsOutIsCappedButCanStillBeStarted) {
    const auto landmark = Placements().LandmarkOffer;
    // The count is read once at the start, and each round plays one whole video, including the
    // wait in which its reward arrives.
    for (int left = CapOf(landmark->Placement); left > 0; --left) {
        Start(landmark);
        Rewarded().Displayed(std::nullopt);
        Rewarded().RewardReceived();
        Rewarded().Hidden();
        RunFor(0.1f);
    }
    // Starts at a value other than the expected 0, so that the call has to write it.
    int cap = 1;
    EXPECT_TRUE(Ads().IsRewardedPlacementCapped(landmark->Placement, cap));
    EXPECT_EQ(cap, 0);
    // Being capped is only reported, not enforced here: the video still runs and takes the count
    // from 0 to -1.
    Start(landmark);
    Rewarded().Displayed(std::nullopt);
    Rewarded().RewardReceived();
    Rewarded().Hidden();
    RunFor(0.1f);
    EXPECT_EQ(CapOf(landmark->Placement), -1);

    // An unknown placement counts as capped, and asking about it must not add an entry to the
    // stored data.
    EXPECT_TRUE(Ads().IsRewardedPlacementCapped("RewardedVideo_Nothing", cap));
    EXPECT_EQ(cap, -1);
    EXPECT_FALSE(Ads().CapData()->AdsPlacementsSettings.Any(
        [](const auto& stored) { return stored->Placement == "RewardedVideo_Nothing"; }));

    // The variable already holds -1 from the call above, so it is changed to make the next check
    // mean something.
    cap = 1;
    EXPECT_FALSE(Ads().IsRewardedPlacementCapped("", cap));
    EXPECT_EQ(cap, -1);
}

TEST_F(AdsTest, TheAdsOffOfferPaysEveryVideoAtOnceEvenWhenTheGeneralCountIsSpent) {
    int cap = 0;
    // This query stores the general entry, which the next line reaches as element 0. Asking for
    // another placement first would put that one there instead.
    Ads().IsRewardedPlacementCapped(AdsService::GeneralCapKey, cap);
    Ads().CapData()->AdsPlacementsSettings[0]->MaxCap = 0;
    // Changing the stored count by hand tells nobody, so availability is worked out anew on
    // request.
    ViewEventBus::Publish(EventRequestRewardedVideoRefresh{});
    EXPECT_FALSE(Get::ViewVars().IsRewardedVideoAvailable.Value());

    Get::ViewVars().ActiveManagerOffers.SetValue({ManagerOfferType::AdsOff});
    // Activating the offer replaces the controller at once, and videos become available again
    // although the general count is still 0.
    EXPECT_NE(dynamic_cast<DonatorAdsController*>(Ads().Controller().Get()), nullptr);
    EXPECT_TRUE(Get::ViewVars().IsRewardedVideoAvailable.Value());
    const int taxiCap = CapOf(Placements().TaxiOffer->Placement);
    // Counted beforehand, so that only a call made by the next Start would be noticed.
    const std::size_t shown = GameState::Kit().CallsOf("ShowRewarded").Count();
    Start(Placements().TaxiOffer);
    // No time passes after Start, so both callbacks have run before it returned, in the same order
    // as for a real video.
    EXPECT_EQ(video.Steps, (List<std::string>{"close", "reward"}));
    EXPECT_EQ(GameState::Kit().CallsOf("ShowRewarded").Count(), shown) << "nothing is shown";
    // The placement's own count is still used up, even though no video was shown.
    EXPECT_EQ(CapOf(Placements().TaxiOffer->Placement), taxiCap - 1);

    Get::ViewVars().ActiveManagerOffers.SetValue({});
    EXPECT_NE(dynamic_cast<DonatorAdsController*>(Ads().Controller().Get()), nullptr)
        << "the controller stays for this run";
}

TEST_F(AdsTest, TheLandmarksVideoSkipsBuildTimeOnceWatched) {
    List<EventLandmarkTimeSkip> skips;
    ServiceEventBus::Subscribe<EventLandmarkTimeSkip>(
        {this, [&skips](const EventLandmarkTimeSkip& e) { skips.Add(e); }});
    const auto landmark = Get::Service<ProgressSurfingService>()->GetLandmark("Location0");
    landmark->IsInProgressBuild = true;
    // Two hours are left so that the skip of 30 minutes shortens the building without finishing
    // it: 90 minutes remain.
    const DateTime end = DateTime::UtcNow().AddHours(2);
    landmark->EndBuildingTime = end;
    const int cap = CapOf(Placements().LandmarkOffer->Placement);
    // The request goes over the bus, so the test covers the handler that starts the video and not
    // only the video itself. No skip may be sent before it has been watched.
    ViewEventBus::Publish(EventRequestLandmarkVideoOffer{});
    EXPECT_TRUE(skips.IsEmpty());
    Rewarded().Displayed(std::nullopt);
    Rewarded().RewardReceived();
    Rewarded().Hidden();
    RunFor(0.2f);
    ASSERT_EQ(skips.Count(), 1);
    EXPECT_FALSE(skips[0].IsHard);
    EXPECT_EQ(skips[0].LocationId, "Location0");
    EXPECT_EQ(landmark->EndBuildingTime, end.AddMinutes(-30));
    EXPECT_EQ(CapOf(Placements().LandmarkOffer->Placement), cap - 1);
}

TEST_F(AdsTest, TheWheelsVideoButtonFollowsAvailability) {
    constexpr PopupType wheel = PopupType::SpinWheelWindow;
    // The next free spin is ten hours away, so the wheel has to offer the video instead.
    GameState::Progress().SpinWheelModel->NextFreeSpinTime = DateTime::UtcNow().AddMinutes(600);
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = wheel});
    RunFor(0.5f);
    EXPECT_TRUE(IsVisible(wheel, "AdsHolder/Ads"));
    EXPECT_FALSE(IsVisible(wheel, "AdsHolder/NoVideo"));
    // The two buttons swap as soon as the value changes, with no frame in between.
    Get::ViewVars().IsRewardedVideoAvailable.SetValue(false);
    EXPECT_FALSE(IsVisible(wheel, "AdsHolder/Ads"));
    EXPECT_TRUE(IsVisible(wheel, "AdsHolder/NoVideo"));
}

// The house advertisement of the host, as the player meets it.
class HouseAdvertisementTest : public ScreenTest {
protected:
    // Unlike AdsTest, this leaves the kit's Player in place, so a tap on the wheel's button brings
    // up the host's own film.
    void SetUp() override {
        StartGame();
        GameState::Progress().SpinWheelModel->NextFreeSpinTime = DateTime::UtcNow().AddMinutes(600);
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::SpinWheelWindow});
        RunFor(0.5f);
    }
    static bool HasExtraSpin() { return GameState::Progress().SpinWheelModel->HasExtraSpin; }
};

TEST_F(HouseAdvertisementTest, TheWheelsVideoPaysAnExtraSpinOnceWatchedToTheEnd) {
    Play("tap AdsHolder/Ads \n wait 1");
    ASSERT_TRUE(GetHost().Advertisements().IsShowing());
    Play("expect-text Advertisement");
    // The closing text is up six seconds after the tap. Only a close from then on pays, in
    // contrast to the early close tested below.
    Play("wait 5 \n expect-text Thank you \n tap Close \n wait 1");
    EXPECT_FALSE(GetHost().Advertisements().IsShowing());
    EXPECT_TRUE(HasExtraSpin());
    EXPECT_EQ(GameState::Statistic().RewardedVideoCounter, 1);
}

// The back key used to reach the game under the film and close the wheel's window there, or ask
// whether to leave, out of sight.
TEST_F(HouseAdvertisementTest, TheBackKeyStaysWithTheFilm) {
    Play("tap AdsHolder/Ads \n wait 1 \n back \n wait 1");
    EXPECT_TRUE(GetHost().Advertisements().IsShowing());
    EXPECT_TRUE(PopupManager::Instance()->IsPopupShowed(PopupType::SpinWheelWindow));
    // By now the film has run to its end but still waits to be closed. Back must not close it, nor
    // reach the windows beneath, and the reward must still be paid by the tap on Close.
    Play("wait 5 \n back \n wait 1");
    EXPECT_TRUE(PopupManager::Instance()->IsPopupShowed(PopupType::SpinWheelWindow));
    EXPECT_FALSE(PopupManager::Instance()->IsPopupShowed(PopupType::ConfirmWindow));
    Play("tap Close \n wait 1");
    EXPECT_TRUE(HasExtraSpin());
    EXPECT_TRUE(PopupManager::Instance()->IsPopupShowed(PopupType::SpinWheelWindow));
}

TEST_F(HouseAdvertisementTest, ClosingTheVideoEarlyGivesNothing) {
    Play("tap AdsHolder/Ads \n wait 1 \n tap Close \n wait 1");
    EXPECT_FALSE(GetHost().Advertisements().IsShowing());
    EXPECT_FALSE(HasExtraSpin());
    // An abandoned video is not counted as watched either.
    EXPECT_EQ(GameState::Statistic().RewardedVideoCounter, 0);
}

} // namespace
} // namespace Testing
