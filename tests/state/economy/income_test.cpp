/*
 * Checks how the inn earns, pays its staff and rewards an absence, by driving a started game and
 * reading the purse, the progress and the windows shown. Tests act through events, services or
 * played scripts, and the offline payouts come back through the event bus into a list that the
 * fixture keeps. Time is moved by running frames, by passing time on the clock, or by a scripted
 * absence. Expected sums are built from the rate that the estimate gives, so that rate is read for
 * the inn concerned, with the settings and staff already in place. Where a test quits and starts
 * again, subscriptions have to be made anew.
 */
#include "app/game.h"
#include "core/settings/settings_linker.h"
#include "core/storage/utils.h"
#include "engine/scene/frame_loop.h"
#include "features/gating/feature_service.h"
#include "features/landmarks/landmark_service.h"
#include "features/model/landmark_events.h"
#include "presentation/model/landmark_building_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_offer_service_vip_campaign.h"
#include "shop/model/subscription_view_origin.h"
#include "state/income/average_economics_service.h"
#include "state/income/earnings_multiplier_service.h"
#include "state/income/paid_offer_service.h"
#include "state/income/regular_income_estimate.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/events/income_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/location_model.h"
#include "state/offline/offline_employee_resign_service.h"
#include "state/offline/offline_income_system.h"
#include "state/offline/offline_income_timing_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/serialization/save_file.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "world/buildings/service_buildings_system.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

namespace Testing {
namespace {

using namespace GameState;

// Holds a running game and the offline payouts it announces. The accessors look their service up
// at each call, so they keep working after a test has quit and started the game again.
class IncomeTest : public GameTest {
protected:
    // Subscribes only after the start and two seconds of play, so a payout made earlier than that
    // is not in the list.
    void SetUp() override {
        StartGame();
        RunFor(2);
        ServiceEventBus::Subscribe<EventOfflineIncome>(
            {this, [this](const EventOfflineIncome& e) { Payouts.Add(e); }});
    }

    static AverageEconomicsService& Economics() { return *Get::Service<AverageEconomicsService>(); }
    // The id must name a service building of the current inn, as the result is dereferenced at
    // once. The reference lets a test change the building's economy in place.
    static ServiceBuilding& Workplace(const std::string& id) {
        return *Get::Service<ServiceBuildingsSystem>()->GetBuilding(id);
    }
    // Takes the way of a completed purchase, by its event, so no price is asked and no gems are
    // needed.
    static void Hire(ManagerOfferType manager) {
        ServiceEventBus::Publish(EventPaidOfferPurchased{.Offer = manager});
    }
    static LandmarkModel& Landmark() {
        return *Get::Service<ProgressSurfingService>()->GetLandmark("Location0");
    }

    // The payouts in the order they came. The list outlives a restart within a test, while the
    // subscription that fills it does not; tests that count a later payout clear it first.
    List<EventOfflineIncome> Payouts;
};

TEST(StaffingStep, CountsAQuarterOnceOverHalfOfItIsThere) {
    const std::pair<float, int> cases[] = {{0, 0},        {1.f / 8, 0}, {3.f / 8, 25},
                                           {2.f / 3, 75}, {1, 100},     {1.25f, 125}};
    for (const auto& [share, percent] : cases)
        EXPECT_EQ(RegularIncomeEstimate::GetPercentForK(share), percent) << share;
}

// Both sets of hours last six hours, 10 to 16 and 20 to 2, so the estimate has to be the same. A
// plain difference of the second pair would be 2 - 20 = -18.
TEST_F(IncomeTest, AClosedServiceIsEstimatedWithoutItsSalaryAlsoAcrossMidnight) {
    Workplace("Bar").SetTargetEmployeesCount(1, false);
    Workplace("Bar").BuildingEconomy().WorkingHours = {{10, 0}, {16, 0}};
    // The averages are kept values: without a recalculation the changed hours would not show in
    // them.
    Economics().TryRecalculate();
    const float byDay = *Economics().GetBuildingHourIncome("Bar");
    Workplace("Bar").BuildingEconomy().WorkingHours = {{20, 0}, {2, 0}};
    Economics().TryRecalculate();

    // Rules out that the equality below holds merely because both estimates are zero.
    EXPECT_GT(byDay, 0);
    EXPECT_EQ(Economics().GetBuildingHourIncome("Bar"), byDay);
    // An unknown building gives no value rather than an income of zero.
    EXPECT_EQ(Economics().GetBuildingHourIncome("Attic"), std::nullopt);
    // The Bar has an employee as its target but is closed, so only the daily salaries of the other
    // two are spread over the 24 hours.
    EXPECT_FLOAT_EQ(Economics().CurrentAverageSpendingPerGameHour(),
                    (Workplace("Reception").TotalSalary() + Workplace("Laundry").TotalSalary()) /
                        24);
}

TEST_F(IncomeTest, ADoubleProfitManagerDoublesTheHourlyIncomeButNotTheBase) {
    // Empties the purse first, so that what it holds after one calculation is exactly the income
    // of that hour. No frame runs in between that could add to it.
    const auto hourOfIncome = [] {
        Hold(CurrencyType::Soft, 0);
        ServiceEventBus::Publish(EventEcoCalculationTime{});
        return Held(CurrencyType::Soft);
    };
    // The declarators are evaluated from left to right, both before a manager is hired.
    const float plain = hourOfIncome(), base = Economics().CurrentBaseAverageIncomePerGameHour();
    Hire(ManagerOfferType::DoubleProfitRegular);
    // Hired a second time on purpose: the manager is kept once, and the income below stays at
    // twice the plain one instead of growing further.
    Hire(ManagerOfferType::DoubleProfitRegular);
    // The multiplier takes up the new manager by the next frame, so one has to run before the
    // income is measured.
    Step();
    EXPECT_GT(plain, 0);
    EXPECT_FLOAT_EQ(hourOfIncome(), 2 * plain);
    EXPECT_EQ(Economics().CurrentBaseAverageIncomePerGameHour(), base);
    EXPECT_EQ(Installation().Managers.Count(), 1);
}

// The factor is worked out again only when what it is made of changes; each change shows by the
// next frame, and so does its end.
TEST_F(IncomeTest, TheEarningsMultiplierFollowsTheCampaignTheManagersAndTheInn) {
    // The bonuses are added to a base of 1, not multiplied: campaign and manager together give 1 +
    // 3 + 0.5 = 4.5, where a product of 4 and 1.5 would give 6.
    Get::Settings().Economy->VipCampaignEarningsBonusMult = 3;
    Get::Settings().Economy->DoubleProfitOfferBonusMult = 0.5f;
    auto& vip = *Get::Service<AdsOfferService_VipCampaign>();
    ViewCommonVars& vars = Get::ViewVars();
    const LocationType inn = vars.CurrentLocationType.Value();
    // Replaces the whole list of subscriptions, so a call with false ends the one that a call with
    // true began.
    const auto bySubscription = [](bool isRunning) {
        auto bonus = Make<SubscriptionBonus>();
        bonus->SubscriptionBonusType = SubscriptionBonusType::Manager;
        bonus->Param = "DoubleProfitRegular";
        List<Shared<SubscriptionViewOrigin>> running;
        if (isRunning)
            running.Add(Make<SubscriptionViewOrigin>(
                SubscriptionViewOrigin{"Sub", DateTime::UtcNow(), {bonus}}));
        Get::ViewVars().SubscriptionViewOrigins.SetValue(running);
    };
    // The changes build on each other, so their order matters, and each needs its entry at the
    // same place in the expected factors. The other kind of inn loses the share of the manager but
    // keeps the campaign's, hence 4; once the campaign is over, 1 + 0.5 = 1.5 remains.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a campaign begun", [&] { vip.SetVipCampaignLeftTime(600); }},
        {"a manager by a subscription", [&] { bySubscription(true); }},
        {"the subscription ended", [&] { bySubscription(false); }},
        {"a manager bought", [] { Hire(ManagerOfferType::DoubleProfitRegular); }},
        {"another kind of inn",
         [&] { vars.CurrentLocationType.SetValue(LocationType::BreweryEvent); }},
        {"back in the inn", [&] { vars.CurrentLocationType.SetValue(inn); }},
        {"the campaign over", [&] { vip.SetVipCampaignLeftTime(0); }},
    };
    const float expected[] = {1, 4, 4.5f, 4, 4.5f, 4, 4.5f, 1.5f};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i].second();
        Step();
        EXPECT_FLOAT_EQ(Get::Service<EarningsMultiplierService>()->CurrentEarningsMultiplier(),
                        expected[i])
            << changes[i].first;
    }
}

TEST_F(IncomeTest, TimeAwayIsPaidOnceFromFiveMinutesUpToTheWindow) {
    // 290 seconds are just short of the five minutes, or 300 seconds, from which an absence is
    // paid.
    Play("away 290 \n wait 2");
    EXPECT_TRUE(Payouts.IsEmpty());

    // Enough money that the salaries are taken in full; with a small purse the spending would be
    // cut to what is there.
    Hold(CurrencyType::Soft, 1e5f);
    const float rate = Economics().GetOfflineIncomePerGameHour(1);
    Play("away 18000");
    ASSERT_EQ(Payouts.Count(), 1);
    // Five hours away are cut to the window of two, and the factor turns these real hours into
    // game hours.
    const float gameHours = 2 * Get::Settings().Gameplay->GameTimeFactor;
    EXPECT_FLOAT_EQ(Payouts[0].IncomeAmount, gameHours * rate);
    EXPECT_FLOAT_EQ(Payouts[0].SpendingAmount,
                    gameHours * Economics().CurrentAverageSpendingPerGameHour());
    // The purse moves by the net result, income less spending, and not by the income alone.
    EXPECT_FLOAT_EQ(Held(CurrencyType::Soft), 1e5f + Payouts[0].ResultAmount);
    EXPECT_TRUE(IsShown(PopupType::OfflineIncomeWindow));
}

TEST_F(IncomeTest, AnAbsencePaidOnReturnIsNotPaidAgainByTheNextStart) {
    Play("away 7200");
    ASSERT_EQ(Payouts.Count(), 1);
    const float coins = Held(CurrencyType::Soft);
    Restart();
    EXPECT_FALSE(IsShown(PopupType::OfflineIncomeWindow));
    // The inn's running income moves the coins meanwhile, so they are compared within one percent.
    EXPECT_NEAR(Held(CurrencyType::Soft), coins, 0.01f * coins);
}

// The save keeps its times whole past January 2038, and still reads the 32-bit ones of older
// versions; a time that such a version saved wrapped round tells nothing of an absence.
TEST_F(IncomeTest, TimesPast2038NeitherWrapNorPayForAnAbsenceThatWasNot) {
    // Replaces the subscription from SetUp, which ends with the game it was made in. It is called
    // after each start, and clears the list so that earlier payouts do not count.
    const auto record = [this] {
        Payouts.Clear();
        ServiceEventBus::Subscribe<EventOfflineIncome>(
            {this, [this](const EventOfflineIncome& e) { Payouts.Add(e); }});
    };
    Quit();
    // The largest 32-bit time is 03:14:07 on this day, 67 seconds ahead. The 70 seconds run below
    // carry the game about three seconds past it.
    SetUtcNow(DateTime(2038, 1, 19, 3, 13, 0, DateTimeKind::Utc));
    StartGame();
    RunFor(70);
    EXPECT_GT(Progress().UnixTime, std::int64_t{INT32_MAX});
    EXPECT_GT(Progress().Locations.At("Location0")->LastUnixTime, std::int64_t{INT32_MAX});
    Quit();
    // Read back from the file, as the running game could hold the whole time while the file cut it
    // short.
    EXPECT_GT(SaveFile<PlayerProgressData>("progress").Load()->UnixTime, std::int64_t{INT32_MAX});

    // Started again a few seconds earlier by the clock, as the next run of a script may be.
    SetUtcNow(DateTime(2038, 1, 19, 3, 14, 7, DateTimeKind::Utc));
    StartGame();
    record();
    RunFor(2);
    // The saved times now lie a few seconds ahead of the clock. The absence comes out negative and
    // has to count as none, not wrap round to a huge one.
    EXPECT_TRUE(Payouts.IsEmpty());
    EXPECT_FALSE(IsShown(PopupType::OfflineIncomeWindow));
    // Time away past 2038 is paid as any other.
    Play("away 18000");
    ASSERT_EQ(Payouts.Count(), 1);
    const float gameHours = 2 * Get::Settings().Gameplay->GameTimeFactor;
    EXPECT_FLOAT_EQ(Payouts[0].IncomeAmount,
                    gameHours * Economics().GetOfflineIncomePerGameHour(1));
    Play("tap OfflineIncomeWindow/Accept \n wait 1");

    Quit();
    // The file is changed while no game runs, so that no save of the game replaces the change.
    const SaveFile<PlayerProgressData> file = ProgressStorageService::File();
    const Shared<PlayerProgressData> wrapped = file.Load();
    // A wrapped time lies far before 1970. Taken at its word, it would make an absence of more
    // than a century and pay the whole window.
    wrapped->UnixTime = INT32_MIN;
    wrapped->Locations.At("Location0")->LastUnixTime = INT32_MIN;
    file.Save(wrapped);
    // The write has to reach the disk before the start reads the file.
    Utils::FinishPendingWrites();
    // An hour is well over the five minutes, so a sound saved time would have been paid here.
    Pass(TimeSpan::FromHours(1));
    StartGame();
    record();
    RunFor(2);
    EXPECT_TRUE(Payouts.IsEmpty());
    EXPECT_FALSE(IsShown(PopupType::OfflineIncomeWindow));
    // The unusable time is replaced by the current one, so the next absence can be measured again.
    EXPECT_GT(Progress().UnixTime, std::int64_t{INT32_MAX});
}

TEST_F(IncomeTest, FocusWithoutALocationPaysNothing) {
    Get::Service<LocationLoadService>()->UnloadLocation();
    FrameLoop::Current().SetFocused(false);
    // Long enough to be paid if a location were loaded.
    Pass(TimeSpan::FromHours(1));
    FrameLoop::Current().SetFocused(true);
    EXPECT_TRUE(Payouts.IsEmpty());
}

// Five hours away count the two of the window, 180 game hours; the campaign's time left adds its
// hours within those two at its own multiplier, and the double-profit manager its share of all.
TEST_F(IncomeTest, TheVipCampaignAndTheDoubleProfitManagerAddToTheTimeAway) {
    Get::Settings().Economy->VipCampaignEarningsBonusMult = 3;
    Get::Settings().Economy->DoubleProfitOfferBonusMult = 0.5f;
    const float rate = Economics().GetOfflineIncomePerGameHour(1);
    // With a rate of zero every case below would compare zero with zero.
    ASSERT_GT(rate, 0);
    struct Case {
        float VipSeconds;
        bool HasManager;
        float GameHoursPaid;
    };
    // The campaign's half hour gives 0.5 * 90 * 3 = 135 more game hours, 315 in all. Its ten hours
    // are cut to the window's two and give 540 more, 720 in all. With the manager and half an hour
    // of campaign it is 180 + 135 + 90 = 405: the manager's share is taken of the plain 180, not
    // of the campaign's hours.
    const Case cases[] = {{0, false, 180},
                          {1800, false, 180 + 0.5f * 90 * 3},
                          {36000, false, 180 + 2 * 90 * 3},
                          {0, true, 180 + 180 * 0.5f},
                          {1800, true, 180 + 0.5f * 90 * 3 + 180 * 0.5f}};
    for (const Case& c : cases) {
        // A hired manager stays for the following cases, so those without one have to come first.
        if (c.HasManager) Hire(ManagerOfferType::DoubleProfitRegular);
        Hold(CurrencyType::Soft, 1e6f);
        Progress().VipCampaignLeftTime = c.VipSeconds;
        Payouts.Clear();
        Play("away 18000");
        ASSERT_EQ(Payouts.Count(), 1) << c.VipSeconds;
        EXPECT_NEAR(Payouts[0].IncomeAmount, c.GameHoursPaid * rate, 1e-4f * c.GameHoursPaid * rate)
            << c.VipSeconds << " " << c.HasManager;
        // Closes the window before the next absence, which opens it again.
        Play("tap OfflineIncomeWindow/Accept \n wait 1");
    }
}

// Spending beyond what the player has and earned takes all of it and no more.
TEST_F(IncomeTest, SpendingAwayTakesAtMostTheMoneyAndTheIncome) {
    for (const auto& building : Get::Service<ServiceBuildingsSystem>()->ServiceBuildings()) {
        // Salaries far above any income, so that the spending meets its limit.
        building->BuildingEconomy().EmployeeSalary = 1e6f;
        building->SetTargetEmployeesCount(building->CurrentTargetEmployeeCount(), true);
    }
    Economics().TryRecalculate();
    Hold(CurrencyType::Soft, 100);
    Play("away 18000");
    ASSERT_EQ(Payouts.Count(), 1);
    const EventOfflineIncome& paid = Payouts[0];
    ASSERT_GT(paid.IncomeAmount, 0);
    // With an income of 500, for example, the spending is cut to 600, the result is 500 - 600 =
    // -100, and the purse of 100 ends at exactly zero.
    EXPECT_FLOAT_EQ(paid.SpendingAmount, 100 + paid.IncomeAmount);
    EXPECT_FLOAT_EQ(paid.ResultAmount, -100);
    EXPECT_EQ(Held(CurrencyType::Soft), 0);
}

// Coming back to another inn pays its own absence, up to the window, by its own estimate.
TEST_F(IncomeTest, TravellingBackToAnInnPaysItsAbsenceByItsOwnEstimate) {
    const float homeRate = Economics().GetOfflineIncomePerGameHour(1);
    // A first visit gives the other inn its entry in the progress, which is looked up below.
    TravelTo("Location1");
    RunFor(2);
    TravelTo("Location0");
    // Changed while the player is in the first inn, since the inn being played keeps its own time
    // and purse moving. Three hours are more than the window, so two are paid.
    LocationModel& away = *Progress().Locations.At("Location1");
    away.LastUnixTime = DateTimeUtils::GetCurrentTime() - 3 * 3600;
    away.SoftCurrency = 1e5f;
    Payouts.Clear();
    TravelTo("Location1");
    ASSERT_EQ(Payouts.Count(), 1);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Soft), 1e5f + Payouts[0].ResultAmount)
        << "paid into the purse of that inn";
    const float rate = Economics().GetOfflineIncomePerGameHour(1);
    // Without a difference between the two rates, the check below could not tell whose estimate
    // was used.
    EXPECT_NE(rate, homeRate);
    EXPECT_FLOAT_EQ(Payouts[0].IncomeAmount, 2 * Get::Settings().Gameplay->GameTimeFactor * rate);
    EXPECT_TRUE(IsShown(PopupType::OfflineIncomeWindow));
}

// The welcome back of an absence paid at a location's load waits until the loading picture has
// lifted, both after a travel and at a start, and then opens by itself. On a phone the news of the
// load reaches its listeners over several frames, under the picture; the last listener here takes
// its time as they do there, and looks at the screen.
TEST_F(IncomeTest, TheWelcomeBackOpensOnlyOnceTheLoadingScreenIsGone) {
    // Once set it stays set, so a single moment with both windows shown fails the test, even if a
    // later look finds the screen in order.
    bool wasUnderTheLoading = false;
    const auto isUnderTheLoading = [] {
        return IsShown(PopupType::LoadingScreenWindow) && IsShown(PopupType::OfflineIncomeWindow);
    };
    const auto loadSlowly = [&] {
        ServiceEventBus::Subscribe<EventLocationLoaded>({this, [&] {
                                                             wasUnderTheLoading |=
                                                                 isUnderTheLoading();
                                                             Pass(TimeSpan::FromMilliseconds(40));
                                                         }});
    };
    // Asked again and again by RunUntil, so it also watches the screen between the frames, not
    // only at the end.
    const auto welcomedInTheInn = [&] {
        wasUnderTheLoading |= isUnderTheLoading();
        return IsShown(PopupType::OfflineIncomeWindow) && HasGameLoaded();
    };
    loadSlowly();
    TravelTo("Location1");
    TravelTo("Location0");
    Progress().Locations.At("Location1")->LastUnixTime = DateTimeUtils::GetCurrentTime() - 3 * 3600;
    // Only the request is published, so that RunUntil can watch the journey as it goes.
    ViewEventBus::Publish(EventRequestLocationTravel{.LocationId = "Location1"});
    EXPECT_TRUE(RunUntil(welcomedInTheInn)) << "after the travel";
    EXPECT_FALSE(wasUnderTheLoading) << "after the travel";
    // The list was not cleared, so this also tells that the two short journeys before paid
    // nothing.
    ASSERT_EQ(Payouts.Count(), 1);

    Quit();
    Pass(TimeSpan::FromHours(3));
    Launch();
    // The listener has to be made anew for this start, and before the frames that load the
    // location run.
    loadSlowly();
    EXPECT_TRUE(RunUntil(welcomedInTheInn)) << "at the start";
    EXPECT_FALSE(wasUnderTheLoading) << "at the start";
}

TEST_F(IncomeTest, TheOfflineManagerPaysTheTimeBeyondTheDefaultWindow) {
    Hire(ManagerOfferType::ExtendedOfflineIncomeRegular);
    EXPECT_EQ(Get::Service<OfflineIncomeTimingService>()->FullOfflineSeconds(LocationType::Regular),
              36000);
    Hold(CurrencyType::Soft, 0);
    Get::Service<OfflineIncomeSystem>()->CompensateAfterIap(200, 3600);
    // An hour lies within the default window of two and adds nothing. Five hours reach three
    // beyond it; 200 for the window is 100 an hour, which makes the 300.
    Get::Service<OfflineIncomeSystem>()->CompensateAfterIap(200, 5 * 3600);
    EXPECT_EQ(Held(CurrencyType::Soft), 300);
}

TEST_F(IncomeTest, StaffResignWhereTheMoneyRunsOutLatestClosingFirst) {
    ServiceBuilding &late = Workplace("Laundry"), &early = Workplace("Reception");
    // Sets the closing time of every service, including the two chosen ones, so their own times
    // have to be set after the loop.
    for (const auto& building : Get::Service<ServiceBuildingsSystem>()->ServiceBuildings())
        building->BuildingEconomy().WorkingHours.Time2 = {18, 0};
    late.BuildingEconomy().WorkingHours.Time2 = {23, 0};
    early.BuildingEconomy().WorkingHours.Time2 = {20, 0};
    late.SetTargetEmployeesCount(3, true);
    early.SetTargetEmployeesCount(3, true);

    // The money covers exactly the salaries of the service that closes last. That one is served
    // first and keeps its staff; the one closing earlier finds nothing left and falls to its
    // minimum.
    const ResignLookup resigned =
        Get::Service<OfflineEmployeeResignService>()->TryResign(late.TotalSalary());
    EXPECT_EQ(resigned.Keys(), List{BuildingServiceType::Reception});
    EXPECT_EQ(early.CurrentTargetEmployeeCount(), early.BuildingEconomy().MinEmployees);
}

TEST_F(IncomeTest, AChestOfTipsReturnsAnIntervalAfterItWasCollected) {
    const EventVariable<bool>& isReady =
        *Get::ViewVars().IsPeriodicExtraTipsChestState.At("Location0Default");
    const auto interval =
        static_cast<float>(Get::Settings().Gameplay->PeriodicRewardIntervalSeconds);
    ASSERT_TRUE(RunUntil([&] { return isReady.Value(); }, interval));
    EXPECT_FALSE(Get::ViewVars().IsPeriodicExtraTipsChestState.At("Location0Extra")->Value());

    // The reward is paid at once, so an emptied purse shows it alone, before a frame adds the
    // inn's income. It is reckoned from the base income, which managers do not raise.
    Hold(CurrencyType::Soft, 0);
    ViewEventBus::Publish(
        EventRequestActivatePeriodicSoftCurrencyReward{.TipChestId = "Location0Default"});
    EXPECT_FLOAT_EQ(Held(CurrencyType::Soft), Economics().CurrentBaseAverageIncomePerGameHour() *
                                                  Get::Settings().Gameplay->PeriodicRewardMult);
    RunFor(5);
    EXPECT_FALSE(isReady.Value());
}

// The chest that comes is the one of the inn the player is in, also after a journey.
TEST_F(IncomeTest, TheChestOfTipsThatComesIsTheOneOfTheInnThePlayerIsIn) {
    const auto interval =
        static_cast<float>(Get::Settings().Gameplay->PeriodicRewardIntervalSeconds);
    const auto isReady = [](const std::string& id) {
        return Get::ViewVars().IsPeriodicExtraTipsChestState.At(id)->Value();
    };
    ASSERT_TRUE(RunUntil([&] { return isReady("Location0Default"); }, interval));
    TravelTo("Location1");
    // The key names the second inn, so the chest still waiting in the first cannot satisfy this
    // wait.
    EXPECT_TRUE(RunUntil([&] { return isReady("Location1Default"); }, interval + 1));
}

TEST_F(IncomeTest, ALandmarkStepEndsByTimeOrBySkipsAndKeepsItsTimeThroughAPause) {
    LandmarkService& landmarks = *Get::Service<LandmarkService>();
    const auto start = [](int minutes) {
        ServiceEventBus::Publish(EventLandmarkStartBuild{
            .LocationId = "Location0", .EndBuildTime = DateTime::UtcNow().AddMinutes(minutes)});
    };
    Hold(CurrencyType::Hard, 100);
    start(50);
    // The numbers are the levels expected after each skip: one skip leaves part of the 50 minutes,
    // and the second ends the step.
    for (const int level : {0, 1}) {
        ViewEventBus::Publish(EventLandmarkHardCurrencyTimeSkip{});
        EXPECT_EQ(Landmark().UpgradeLevel, level);
    }
    // The skips belong to the finished step and must not shorten the next one.
    EXPECT_TRUE(Landmark().SkipsData.IsEmpty());

    start(20);
    landmarks.PauseAllLandmarkConstructions();
    Pass(TimeSpan::FromDays(1));
    RunFor(2);
    EXPECT_TRUE(landmarks.TryResumeLandmarkConstruction("Location0"));
    // The end is moved to 20 minutes from the resumption: neither the day nor the two seconds run
    // during the pause are taken off.
    EXPECT_EQ(Landmark().EndBuildingTime, DateTime::UtcNow().AddMinutes(20));
    Pass(TimeSpan::FromMinutes(20));
    RunFor(2);
    EXPECT_EQ(Landmark().UpgradeLevel, 2);
}

TEST_F(IncomeTest, ALandmarkBeyondItsLastStepUnlocksItsFeatureWhenItsOriginIsMade) {
    Landmark().UpgradeLevel = 99;
    // Without an origin already made, the call below has to build one, which is where the level is
    // limited to the number of steps and the feature unlocked.
    Get::ViewVars().AllLandmarksOrigin.Clear();
    const auto origin = Get::Service<LandmarkService>()->GetViewOriginForLandmark("Location0");
    EXPECT_EQ(origin->CurrentLevel.Value(), origin->Upgrades.Count());
    EXPECT_TRUE(Landmark().IsCompleted);
    EXPECT_TRUE(Get::Service<FeatureService>()->IsFeatureEnable(origin->RewardBonus));
}

} // namespace
} // namespace Testing
