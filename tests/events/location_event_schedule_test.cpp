/*
 * Checks timed event locations from announcement to removal, together with their milestone
 * rewards, their calendar and their HUD elements, by running the game itself on a clock the tests
 * control. The base fixture swaps the shipped location events for two small ones, and a test
 * places them in time by moving an entry's StartAt against the current period. A tick then lets
 * the game's own check act on the schedule, and the test reads the outcome from the saved
 * progress, the view state, published events and shown popups. Schedule entries, cached locations
 * and given milestones live in memory only, so they are set up after the fixture's restart, and a
 * further restart drops them. The last fixture instead plays the shipped brewery event from a
 * prepared save at a fixed time.
 */
#include "core/time/network_time_helper.h"
#include "engine/platform/files.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "events/calendar/event_calendar_service.h"
#include "events/calendar/event_calendar_widgets.h"
#include "events/calendar/event_calendar_window.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/locations/location_event_availability_service.h"
#include "events/locations/location_event_reward_system.h"
#include "events/locations/location_event_system.h"
#include "events/locations/location_special_logic.h"
#include "events/model/live_events.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/location_info.h"
#include "screens/hud/ingame_hud.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/resource_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "support/game_state.h"
#include "support/saved_progress.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/calendar/event_calendar_elements.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_special_logic_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/locations/locations_system.h"
#include "world/model/global_location_item.h"

namespace Testing {
namespace {

using enum RewardItemState;

// The callback holds its own share of the list, so events keep arriving in it after this function
// has returned, and the test reads them through the pointer it got back.
template <class E> Shared<List<E>> ScheduleEvents(Object& owner, bool onView = false) {
    const auto events = Make<List<E>>();
    const Action<E> add(&owner, [events](const E& e) { events->Add(e); });
    if (onView) {
        ViewEventBus::Subscribe<E>(add);
    } else {
        ServiceEventBus::Subscribe<E>(add);
    }
    return events;
}

// Rules that let any run start, with points set by the test.
class FixtureLogic : public LocationSpecialLogic {
public:
    // With the start condition always met, whether a run starts depends on the schedule and the
    // player alone.
    bool CheckStartPreCondition() override { return true; }
    float GetProgressValue() override { return Points; }
    void ProcessFinishLocation() override {}
    int GetMaxStep(const EventGoalStateViewOrigin& /*origin*/) override { return 0; }
    int GetStartStep() override { return 0; }
    int GetStep(const LocationEventGoalStateViewOrigin& /*origin*/) override { return 0; }
    std::optional<std::string> GetEventName() override { return {}; }

    float Points = 0;

protected:
    void OnInit() override {}
    void OnSubscribe(const EventLocationLoaded& /*e*/) override {}
};

// Two small event locations of our own, with no scene and no balance, on a schedule of their own.
// The player has a prestige level and so qualifies at once, without the wait of a new player.
class LocationEventScheduleTest : public GameTest {
protected:
    inline static const std::string Id = "TestBrewery";
    inline static const std::string OtherId = "TestChocolate";
    // In seconds, the unit of StartAt, Duration and NotifyAt. IntervalDays counts whole days
    // instead.
    static constexpr int Day = 86400;

    // The order matters. Prestige and time zone are set before the restart, so that the second
    // start already finds them. Locations and entries come after it, because a restart forgets
    // them. A failed ASSERT here also keeps the test body from running.
    void SetUp() override {
        StartGame();
        GameState::Progress().PrestigeLevel = Prestige();
        // The game takes the device's zone when it starts.
        SetLocalOffset(LocalOffset());
        Restart();
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        // Must exist before AddLocation, which hands this one object to both location types.
        _logic = Make<FixtureLogic>();
        // Only these, in place of the event locations that the game ships.
        Schedule().Events.RemoveAll([](const auto& event) { return event->IsLocationEvent; });
        AddLocation(Id, LocationType::BreweryEvent);
        AddLocation(OtherId, LocationType::ChocolateEvent);
        // Only the first location gets an entry. The second is known to the game but has no
        // schedule until a test adds one.
        _entry = AddEntry(Id);
        // Comes after both locations are in the cache, since Item() asks this system for them by
        // id.
        Get::Service<LocationsSystem>()->InitializeSystem(GameState::Progress());
    }

    // A hook for derived fixtures. It is called from SetUp and not from a constructor, so an
    // override takes effect.
    virtual int Prestige() const { return 1; }
    // The default is a zero offset, which makes the device's wall clock equal to UTC.
    virtual TimeSpan LocalOffset() const { return {}; }

    void AddLocation(const std::string& id, LocationType type) {
        const auto info = Make<LocationInfo>();
        info->Id = id;
        info->LocationType = type;
        // The cache hands out its list as a const reference. The cast lets the test append to the
        // service's own list rather than to a copy.
        auto& cached = const_cast<List<Shared<LocationInfo>>&>(
            Get::Service<LocationsCacheSystem>()->CachedLocations());
        cached.Add(info);
        Get::Service<LocationSpecialLogicService>()->SetSpecialLogic(type, _logic);
    }

    // A day long every four weeks, from the start of this period plus `StartAt`.
    static Shared<TimeLimitedLocationSettingData> AddEntry(const std::string& id) {
        // The schedule and the caller share this object, so a later change to its StartAt,
        // Duration or IsActive acts on the live schedule at the next check. StartAt is left for
        // the test to set.
        const auto entry = Make<TimeLimitedLocationSettingData>();
        entry->EventId = id;
        entry->IsLocationEvent = true;
        // A player without stars meets this through prestige. The fixture without prestige lowers
        // it to 0.
        entry->RequiredStars = 1;
        entry->IntervalDays = 28;
        // The event is announced from two hours before its start: one that starts in 3600 seconds
        // is already visible, one that starts in two days is not.
        entry->NotifyAt = 2 * 3600;
        entry->Duration = Day;
        entry->GoalData->ResourceType = ResourceType::Beer;
        Schedule().Events.Add(entry);
        return entry;
    }

    static TimeLimitedEventsSchedule& Schedule() {
        return *EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>();
    }
    // Seconds of the device's wall clock, not of UTC. With an offset of minus five hours it lies
    // 18000 below the UTC count, so it may only be compared with other wall clock values such as
    // Period().
    static int Now() {
        return DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetLocalTime());
    }
    // The wall clock second at which the current four-week period began. StartAt counts from here,
    // so StartIn adds the wanted delay to the seconds already gone: 500 seconds into the period,
    // StartIn(-10) gives a StartAt of 490, a run that began ten seconds ago.
    int Period() const {
        return TimeLimitedEventExtensions::GetEventPeriodStartTime(
            *_entry, Schedule().GlobalStartIntervalDate(), NetworkTimeHelper::GetLocalTime());
    }
    // Starts that many seconds from now.
    void StartIn(int seconds) const { _entry->StartAt = Now() - Period() + seconds; }

    // Dereferences the lookup at once, so the id must be one the system was initialized with.
    static GlobalLocationItem& Item(const std::string& id = Id) {
        return *Get::Service<LocationsSystem>()->GetLocation(id);
    }
    // Null while the location has no saved run, which is how the tests tell whether a run exists.
    // Each call looks again, so it also notices a removal.
    static Shared<LocationModel> Saved(const std::string& id = Id) {
        return GameState::Progress().Locations.GetOr(id);
    }
    // Active and saved are separate states: a finished run can leave this set while its model
    // still waits in the save.
    static bool IsActive(const std::string& id = Id) {
        return Get::ViewVars().ActiveEventLocations.Value().Contains(id);
    }
    // Lets the per-second check run.
    void Tick() { RunFor(1.1f); }

    Shared<FixtureLogic> _logic;
    Shared<TimeLimitedLocationSettingData> _entry;
};

// An hour ahead lies within the two hours of notice, so the location is visible but not running,
// and nothing is saved yet. Only the start creates the saved model.
TEST_F(LocationEventScheduleTest, IsAnnouncedBeforeItsStartThenRunsAndCountsToItsEnd) {
    const auto started = ScheduleEvents<EventLocationEventStarted>(*this);
    StartIn(3600);
    Tick();
    EXPECT_TRUE(Item().IsEventLocationVisible.Value());
    EXPECT_FALSE(Item().IsEventLocationRunning.Value());
    // Before the start this counts down to the start, and once the event runs it counts down to
    // the end. The tolerance covers the time that the ticks take.
    EXPECT_NEAR(Item().EventLocationLeftSeconds.Value(), 3600, 5);
    EXPECT_FALSE(Saved());
    const auto calendar = Get::Service<LocationEventSystem>()->GetCalendarEvents(0).Where(
        [](const EventCalendarModel& model) { return model.Id == Id; });
    ASSERT_EQ(calendar.Count(), 1);
    EXPECT_EQ(calendar[0].SpecialEventType, SpecialEventType::LocationEvent);
    EXPECT_EQ(calendar[0].NextPeriodStart, calendar[0].StartAt.AddDays(28));

    Pass(TimeSpan::FromSeconds(3600));
    Tick();
    EXPECT_TRUE(Item().IsEventLocationRunning.Value());
    EXPECT_TRUE(Item().IsEventLocationVisible.Value());
    EXPECT_TRUE(Item().IsPurchased.Value());
    EXPECT_NEAR(Item().EventLocationLeftSeconds.Value(), Day, 5);
    ASSERT_TRUE(Saved());
    // The saved start is the scheduled one, not the moment at which the check noticed it.
    EXPECT_EQ(Saved()->TimeLimitedData->StartEventTime, Period() + _entry->StartAt);
    EXPECT_EQ(Saved()->LocationType, LocationType::BreweryEvent);
    EXPECT_TRUE(Saved()->IsPurchased);
    EXPECT_TRUE(IsActive());
    ASSERT_EQ(started->Count(), 1);
    EXPECT_EQ(started->First().LocationId, Id);

    // A further check finds the run already there and must not report its start again.
    Tick();
    EXPECT_EQ(started->Count(), 1);
}

// Both ends are exclusive. With a duration of 86400 seconds, a run may start when 1 to 86399
// seconds have gone by, but not at 0 and not at 86400. The service is called directly, without a
// tick that would move the clock off the tested second.
TEST_F(LocationEventScheduleTest, ARunStartsOnlyStrictlyWithinItsWindow) {
    const auto service = Get::Service<LocationEventAvailabilityService>();
    struct Case {
        int StartsIn;
        bool Starts;
    };
    for (const Case& c : {Case{0, false}, Case{-1, true}, Case{-(Day - 1), true}, Case{-Day, false},
                          Case{5, false}}) {
        StartIn(c.StartsIn);
        Shared<LocationModel> model;
        EXPECT_EQ(
            service->TryCreateLocationEvent(Schedule().GlobalStartIntervalDate(), *_entry, model),
            c.Starts)
            << c.StartsIn;
        // The model is an out parameter and stays null when the start is refused.
        EXPECT_EQ(static_cast<bool>(model), c.Starts);
        // A successful case leaves a saved run and an active id behind. Both are removed so that
        // the next case starts from nothing.
        GameState::Progress().Locations.Remove(Id);
        Get::ViewVars().ActiveEventLocations.Edit().Remove(Id);
    }
}

// Two ways to be without a run in the same period: switched off while its window is open, and
// switched on when its window has passed.
TEST_F(LocationEventScheduleTest,
       AnInactiveEntryNeverStartsAndAMissedWindowAnnouncesTheNextPeriod) {
    StartIn(-10);
    _entry->IsActive = false;
    Tick();
    EXPECT_FALSE(Saved());
    EXPECT_FALSE(Item().IsEventLocationVisible.Value());

    // This period's hour is over; the next one's start is announced four weeks ahead.
    _entry->IsActive = true;
    // The window is now the first hour of the period, and the notice is as long as the whole
    // interval, so the next start is within reach of an announcement at any moment.
    _entry->Duration = 3600;
    _entry->StartAt = 0;
    _entry->NotifyAt = 28 * Day;
    // The case needs the first hour of the period to be over. Were it still going on, the event
    // would start instead of being announced.
    ASSERT_GT(Now() - Period(), 3600);
    Tick();
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(Item().IsEventLocationVisible.Value());
    // With StartAt at 0, the next start is simply the next period's beginning, 28 days after this
    // one's.
    EXPECT_NEAR(Item().EventLocationLeftSeconds.Value(), Period() + 28 * Day - Now(), 2);
}

// LastUnixTime is left untouched here, so the run counts as never entered. It needs no finished
// window and is removed by the same check that finds it over.
TEST_F(LocationEventScheduleTest, ARunNeverEnteredEndsAtOnceWithItsBoard) {
    const auto finished = ScheduleEvents<EventLocationEventFinished>(*this);
    StartIn(-10);
    Tick();
    ASSERT_TRUE(Saved());
    // The board belongs to the run by its event id alone and has to go when the run does.
    const auto board = Make<WizardryEvent::EventLeaderboardModel>();
    board->EventId = Id;
    GameState::Progress().EventLeaderboards.Add(board);

    // Ends when exactly its duration has passed since its start.
    Pass(TimeSpan::FromSeconds(Day - 10 - 2));
    Tick();
    EXPECT_TRUE(Saved());
    Pass(TimeSpan::FromSeconds(1));
    Tick();
    EXPECT_FALSE(Saved());
    EXPECT_FALSE(IsActive());
    EXPECT_TRUE(GameState::Progress().EventLeaderboards.IsEmpty());
    ASSERT_EQ(finished->Count(), 1);
    EXPECT_EQ(finished->First().LocationModel->Id, Id);
    EXPECT_FALSE(GameState::IsShown(PopupType::BreweryEventFinishedWindow));
}

// Ending a visited run takes two steps: it stops being active at once, but its model stays until
// the player closes the finished window. Another run that ends at the same time is held back until
// then.
TEST_F(LocationEventScheduleTest, AVisitedRunWaitsForItsFinishedWindowAndTheNextWaitsForIt) {
    const auto other = AddEntry(OtherId);
    StartIn(-10);
    // The same start puts both runs in one check, and the same duration later ends them together.
    other->StartAt = _entry->StartAt;
    Tick();
    ASSERT_TRUE(Saved() && Saved(OtherId));
    // A last visit other than zero marks this run as entered. The other run gets no such mark, so
    // it would be removed without a window if it did not have to wait its turn.
    Saved()->LastUnixTime = 1;
    // Each start opens its event's window, one after the other.
    for (const PopupType window :
         {PopupType::BreweryLocationEventWindow, PopupType::ChocolateLocationEventWindow}) {
        ASSERT_TRUE(RunUntil([window] { return GameState::IsShown(window); }));
        PopupManager::Instance()->HidePopupByType(window);
    }

    Pass(TimeSpan::FromSeconds(Day));
    Tick();
    EXPECT_FALSE(IsActive());
    EXPECT_TRUE(Saved());
    // Never entered, yet still saved: it waits behind the first run's finished window.
    EXPECT_TRUE(Saved(OtherId));
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::BreweryEventFinishedWindow); }));
    EXPECT_TRUE(Saved());

    PopupManager::Instance()->HidePopupByType(PopupType::BreweryEventFinishedWindow);
    // Closing the window is what releases the first run. The second then goes too, without showing
    // a window of its own.
    ASSERT_TRUE(RunUntil([] { return !Saved(); }));
    EXPECT_FALSE(Saved(OtherId));
    EXPECT_FALSE(GameState::IsShown(PopupType::ChocolateEventFinishedWindow));
}

TEST_F(LocationEventScheduleTest, ALoadLeavesARunThatTheScheduleNoLongerHas) {
    StartIn(-10);
    Tick();
    ASSERT_TRUE(Saved());
    // Makes the saved run the place where the player is, so dropping it also has to move the
    // player to a location that exists.
    GameState::Progress().ActiveLocation = Id;

    // The new process knows neither the location nor its entry.
    Restart();
    ASSERT_TRUE(RunUntil([] { return !Saved(); }));
    EXPECT_EQ(GameState::Progress().ActiveLocation, "Location0");
    EXPECT_EQ(Get::Service<LocationLoadService>()->CurrentLocationId(), "Location0");
}

// A device five hours behind UTC.
class ZonedScheduleTest : public LocationEventScheduleTest {
protected:
    // The base SetUp reads this before its restart, so the game starts in this zone.
    TimeSpan LocalOffset() const override { return TimeSpan::FromHours(-5); }
};

// The entry's start is given in UTC, one hour after UTC now. Read as wall clock time it would seem
// six hours away, 3600 plus 18000 seconds, and outside the two hours of notice. Being visible with
// 3600 seconds left shows that the offset is taken into account.
TEST_F(ZonedScheduleTest, AnEventInUtcIsAnnouncedByTheDevicesWallClock) {
    _entry->IsLocalTime = false;
    const int utcNow = DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetTime());
    _entry->StartAt = utcNow - Period() + 3600;
    Tick();
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(Item().IsEventLocationVisible.Value()) << "two hours ahead, it is announced";
    EXPECT_NEAR(Item().EventLocationLeftSeconds.Value(), 3600, 5);
}

// The credit for the time away ends with the event, measured against the UTC stamp of the last
// visit.
TEST_F(ZonedScheduleTest, AnEventOnTheWallClockIsCreditedUpToItsEndInUtc) {
    StartIn(-10);
    // The run began ten wall clock seconds ago and lasts a day. Its end is expressed in UTC here
    // because LastUnixTime is a UTC stamp. The wall clock value would be 18000 lower.
    const int utcEnd = DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetTime()) - 10 + Day;
    Tick();
    // Keeps a share of the model, so that its stamp can still be read even if the load takes the
    // run out of the save.
    const Shared<LocationModel> model = Saved();
    ASSERT_TRUE(model);
    model->LastUnixTime = DateTimeUtils::GetCurrentTime();

    // The player comes back after the end, and the load finds it over. Held, the clock lets no
    // second find it first.
    Pass(TimeSpan::FromSeconds(Day));
    Get::Service<GameTimeService>()->BlockTime(this);
    // The flag is shared with the callback, which sets it through its own pointer once the load is
    // done.
    const auto isLoaded = Make<bool>(false);
    Get::Service<ProgressStorageService>()->PublishProgressLoaded(
        {this, [isLoaded] { *isLoaded = true; }});
    ASSERT_TRUE(RunUntil([isLoaded] { return *isLoaded; }));
    EXPECT_FALSE(IsActive());
    // The stamp moves to the end of the event, not to the present. By now the clock is about
    // eleven seconds past that end, so a stamp of the current time would miss the tolerance of
    // two.
    EXPECT_NEAR(model->LastUnixTime, utcEnd, 2);
}

// A new player, without stars or prestige, for an event open to everyone.
class ZeroStarsScheduleTest : public LocationEventScheduleTest {
protected:
    int Prestige() const override { return 0; }
};

// The entry asks for no stars and its window is already open, so the only thing that can hold the
// run back is the delay for new players.
TEST_F(ZeroStarsScheduleTest, WaitsTwoMinutesBeforeAnyEventLocationOpens) {
    ASSERT_TRUE(Get::Service<LocationEventSystem>()->IsZeroStarsUser());
    _entry->RequiredStars = 0;
    StartIn(-10);
    // Stops five seconds short of the delay. The run of ten seconds further down ends five seconds
    // past it.
    RunFor(LocationEventSystem::StartDelaySeconds - 5);
    EXPECT_FALSE(Saved());
    EXPECT_FALSE(Item().IsEventLocationVisible.Value());
    // The delay hides the event from the calendar as well, not just from the map item.
    EXPECT_TRUE(Get::Service<LocationEventSystem>()->GetCalendarEvents(0).IsEmpty());
    RunFor(10);
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(Item().IsEventLocationVisible.Value());
    EXPECT_EQ(Get::Service<LocationEventSystem>()->GetCalendarEvents(0).Count(), 1);
}

// The milestones.

class LocationEventMilestonesTest : public LocationEventScheduleTest {
protected:
    static LocationEventRewardSystem& Rewards() {
        return *Get::Service<LocationEventRewardSystem>();
    }

    // One milestone per amount of gems, each reached at its number times ten.
    static void GiveMilestones(LocationEventGoalStateViewOrigin& origin, const List<int>& gems) {
        // Builds the whole list before handing it over, since SetValue replaces what the origin
        // had. Amounts of {100, 200, 50} become milestones 1, 2 and 3 with requirements of 10, 20
        // and 30. Their state is left at its default, so a test marks the claimable ones itself.
        List<Shared<EventRewardMilestone>> milestones;
        for (int i = 0; i < gems.Count(); ++i) {
            const auto milestone = Make<EventLocationRewardMilestone>();
            milestone->LocationId = Id;
            // Sets both numbers in one go. They count from 1, and the saved states use the same
            // number as their key.
            milestone->MilestoneId = milestone->RewardData.Milestone = i + 1;
            milestone->RewardData.Requirement = 10 * (i + 1);
            milestone->RewardData.Reward = Make<RewardArray>();
            milestone->RewardData.Reward->AddedRewardEntity(
                Make<HardCurrencyRewardEntity>(gems[i]));
            milestones.Add(milestone);
        }
        origin.Milestones.SetValue(milestones);
    }
    // The states in list order, so that a whole row of milestones can be compared at once.
    static List<RewardItemState> States(const EventGoalStateViewOrigin& origin) {
        return origin.Milestones.Value().Select(
            [](const auto& milestone) { return milestone->RewardItemState.Value(); });
    }
};

// Origins exist before any run has started, also for the second location, which has no entry. An
// ordinary location has none.
TEST_F(LocationEventMilestonesTest, EachEventLocationHasAnOriginThatMirrorsItsState) {
    const auto origin = Rewards().GetViewOrigin(Id);
    ASSERT_TRUE(origin);
    EXPECT_TRUE(Rewards().GetViewOrigin(OtherId));
    EXPECT_FALSE(Rewards().GetViewOrigin("Location0"));
    // The origin takes its goal from the schedule entry, which is why the entry sets the resource
    // that the origin counts.
    EXPECT_EQ(origin->GoalData, _entry->GoalData);

    StartIn(-10);
    Tick();
    EXPECT_TRUE(origin->IsEventRunning.Value());
    EXPECT_TRUE(origin->IsEventVisible.Value());
    EXPECT_NEAR(origin->EventLeftSeconds.Value(), Day - 10, 5);
}

TEST_F(LocationEventMilestonesTest, ClaimingTakesEveryReachedMilestoneInOneBundle) {
    StartIn(-10);
    Tick();
    const auto origin = Rewards().GetViewOrigin(Id);
    GiveMilestones(*origin, {100, 200, 50, 1000});
    // The first three are reached and the fourth is not, so its 1000 gems must stay out of the
    // claim.
    for (int i = 0; i < 3; ++i) origin->Milestones.Value()[i]->RewardItemState.SetValue(CanClaim);
    const auto reports = Make<int>(0);
    // The comparison adds 1 for each matching report and 0 for any other.
    Get::Service<AnalyticsService>()->Events->SendEvent.Add(
        this, [reports](const AnalyticsEventData& e) { *reports += e.Title == "EventComplete"; });
    const float gems = GameState::Held(CurrencyType::Hard);

    ViewEventBus::Publish(EventCompleteEventClicked{
        .LocationId = Id, .PopupType = PopupType::BreweryEventFinishedWindow});
    Step(2);
    // 350 is 100 + 200 + 50, the three claimable milestones.
    EXPECT_FLOAT_EQ(GameState::Held(CurrencyType::Hard), gems + 350);
    EXPECT_EQ(States(*origin),
              List<RewardItemState>({IsClaimed, IsClaimed, IsClaimed, NotClaimed}));
    const auto& saved = Saved()->TimeLimitedData->RewardItemStates;
    // The saved states are keyed by milestone number, from 1, while the list above is indexed from
    // 0.
    for (int milestone : {1, 2, 3}) EXPECT_EQ(saved.At(milestone), IsClaimed);
    // One report for the bundle, not one for each of its three milestones.
    EXPECT_EQ(*reports, 1);
    EXPECT_FALSE(origin->IsUnclaimedRewardActive.Value());
}

// What the milestones give is the player's once they are claimed: a game ended while the
// supervisors' windows still come in turn finds every card and the gems at its next start.
TEST_F(LocationEventMilestonesTest, AGameEndedWhileTheSupervisorsComeInTurnKeepsTheWholeClaim) {
    StartIn(-10);
    Tick();
    // The start opens this window. It is closed first so that the reward windows do not have to
    // wait behind it.
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::BreweryLocationEventWindow); }));
    PopupManager::Instance()->HidePopupByType(PopupType::BreweryLocationEventWindow);
    const auto origin = Rewards().GetViewOrigin(Id);
    GiveMilestones(*origin, {0, 0, 30});
    const std::pair<int, CardType> supervisors[] = {{0, CardType::Supervisor_Agnes},
                                                    {1, CardType::Supervisor_Barnaby}};
    // Counts a card that was not met yet as 0. Both the entry and the pointer stored in it may be
    // empty, so both are checked.
    const auto cardsOf = [](CardType card) {
        const Shared<PetModel>* held = GameState::Progress().Pets.Find(card);
        return held && *held ? (*held)->PetCards : 0;
    };
    Map<CardType, int> cards;
    // Adds one supervisor to each of the first two milestones and notes the card counts before the
    // claim. The player may already hold such cards, so only the growth counts.
    for (const auto& [i, card] : supervisors) {
        origin->Milestones.Value()[i]->RewardData.Reward->AddedRewardEntity(
            Make<SupervisorRewardEntity>(1, NameOf(card)));
        cards.Set(card, cardsOf(card));
    }
    for (const auto& milestone : origin->Milestones.Value())
        milestone->RewardItemState.SetValue(CanClaim);
    const float gems = GameState::Held(CurrencyType::Hard);

    ViewEventBus::Publish(EventCompleteEventClicked{
        .LocationId = Id, .PopupType = PopupType::BreweryEventFinishedWindow});
    // The first card window is up and the second is still to come, which is the moment at which
    // the game is ended.
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::CardsRewardWindow); }, 10));
    Restart();
    // The 30 gems belong to the third milestone. They and both cards must be in the save already,
    // although the player has not closed a single card window.
    EXPECT_FLOAT_EQ(GameState::Held(CurrencyType::Hard), gems + 30);
    for (const auto& [i, card] : supervisors)
        EXPECT_GT(cardsOf(card), cards.GetOr(card, 0)) << NameOf(card);
}

// The cards' windows come in turn; what else the claim gives is held from the claim on.
TEST_F(LocationEventMilestonesTest, SupervisorsComeInTurnAndTheRestIsHeldFromTheClaimOn) {
    StartIn(-10);
    Tick();
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::BreweryLocationEventWindow); }));
    PopupManager::Instance()->HidePopupByType(PopupType::BreweryLocationEventWindow);
    const auto origin = Rewards().GetViewOrigin(Id);
    GiveMilestones(*origin, {0, 0, 30});
    for (const auto& [i, card] : {std::pair{0, "Supervisor_Agnes"}, {1, "Supervisor_Barnaby"}}) {
        origin->Milestones.Value()[i]->RewardData.Reward->AddedRewardEntity(
            Make<SupervisorRewardEntity>(1, card));
    }
    for (const auto& milestone : origin->Milestones.Value())
        milestone->RewardItemState.SetValue(CanClaim);
    const float gems = GameState::Held(CurrencyType::Hard);
    // Asks for the button as well as the window, because a tap only counts once the button is
    // active. It is looked up at each poll, as the window may not be there yet.
    const auto continueShows = [] {
        const auto button = PopupManager::Instance()
                                ->GetPopupByType(PopupType::CardsRewardWindow)
                                ->Root()
                                .Find("Continue");
        return GameState::IsShown(PopupType::CardsRewardWindow) && button &&
               button->IsActiveInHierarchy();
    };

    ViewEventBus::Publish(EventCompleteEventClicked{
        .LocationId = Id, .PopupType = PopupType::BreweryEventFinishedWindow});
    // Two supervisors give two windows in a row. The gems are checked at each one, which shows
    // that they do not wait for the last window to close.
    for (int card = 0; card < 2; ++card) {
        ASSERT_TRUE(RunUntil(continueShows, 10)) << card;
        EXPECT_FLOAT_EQ(GameState::Held(CurrencyType::Hard), gems + 30) << card;
        Play("tap CardsRewardWindow/Continue");
        // Gives the tap time to take effect, so that the next turn does not find the button it has
        // just tapped.
        RunFor(0.5f);
    }
    ASSERT_TRUE(RunUntil([] { return !GameState::IsShown(PopupType::CardsRewardWindow); }, 5));
    ASSERT_TRUE(RunUntil([&] { return GameState::Held(CurrencyType::Hard) == gems + 30; }, 5));
    EXPECT_FALSE(GameState::IsShown(PopupType::CardsRewardWindow));
}

// The goal counts beer sales at first. A change of the beer stock and a sale of fish both leave
// the points at 0, the one for its kind and the other for its resource.
TEST_F(LocationEventMilestonesTest, ASalesGoalCountsSalesAndAStockGoalCountsTheStock) {
    const auto origin = Rewards().GetViewOrigin(Id);
    GiveMilestones(*origin, {1, 1});
    ServiceEventBus::Publish(
        EventResourceChanged{.Type = ResourceType::Beer, .Value = 15, .LocationId = Id});
    EXPECT_EQ(origin->CurrentEventPoints.Value(), 0);
    ServiceEventBus::Publish(
        EventResourceSalesChanged{.Type = ResourceType::Fish, .Value = 15, .LocationId = Id});
    EXPECT_EQ(origin->CurrentEventPoints.Value(), 0);
    ServiceEventBus::Publish(
        EventResourceSalesChanged{.Type = ResourceType::Beer, .Value = 15, .LocationId = Id});
    EXPECT_EQ(origin->CurrentEventPoints.Value(), 15);
    // 15 points reach the requirement of 10 but not that of 20.
    EXPECT_EQ(States(*origin), List<RewardItemState>({CanClaim, NotClaimed}));

    // From here on the stock counts: 30 sold leaves the points at 15, and a stock of 25 sets them
    // to 25.
    origin->GoalData->IsSalesTargeted = false;
    ServiceEventBus::Publish(
        EventResourceSalesChanged{.Type = ResourceType::Beer, .Value = 30, .LocationId = Id});
    EXPECT_EQ(origin->CurrentEventPoints.Value(), 15);
    ServiceEventBus::Publish(
        EventResourceChanged{.Type = ResourceType::Beer, .Value = 25, .LocationId = Id});
    EXPECT_EQ(origin->CurrentEventPoints.Value(), 25);
}

// The panel is bound to the running event's origin from the start, but stays hidden as long as
// that origin has no milestones.
TEST_F(LocationEventMilestonesTest, TheHudPanelWaitsForAMilestoneToAimAt) {
    StartIn(-10);
    Tick();
    const auto origin = Rewards().GetViewOrigin(Id);
    const auto panel = PopupManager::Instance()
                           ->GetPopupByType<IngameHud>(PopupType::IngameHud)
                           ->HudEventMilestonePanel();
    ASSERT_TRUE(panel);
    // No balance, so no milestones yet.
    EXPECT_EQ(panel->Origin(), origin);
    EXPECT_FALSE(panel->GetNode().IsActiveSelf());

    GiveMilestones(*origin, {1, 1});
    // GiveMilestones leaves this alone, so it is set by hand to the requirement of the second
    // milestone. The panel shows it as the goal.
    origin->MaxMilestoneRequirement = 20;
    // Handing over milestones is not what the test relies on to show the panel. The change of
    // points makes it look again.
    ServiceEventBus::Publish(
        EventResourceSalesChanged{.Type = ResourceType::Beer, .Value = 15, .LocationId = Id});
    EXPECT_TRUE(panel->GetNode().IsActiveSelf());
    EXPECT_EQ(panel->GetNode().Find("Points")->GetComponent<Text>()->GetText(), "15 / 20");
}

// A result of -1 puts the first origin ahead. The current location wins even when its event
// neither runs nor shows, then a running event beats one that is merely visible, and two equal
// events give 0.
TEST_F(LocationEventMilestonesTest, TheHudShowsTheLocationHereThenARunningThenAShownEvent) {
    const auto make = [](const std::string& id, bool running, bool visible) {
        const auto origin = Make<LocationEventGoalStateViewOrigin>(
            id, Make<TimeLimitedLocationGoalData>(), nullptr);
        origin->IsEventRunning.SetValue(running);
        origin->IsEventVisible.SetValue(visible);
        return origin;
    };
    // Takes the current location from the view state, so the id used for it in the cases has to be
    // read from there too.
    const RewardOriginComparer comparer;
    const std::string here = Get::ViewVars().CurrentLocationId.Value();
    struct Case {
        Shared<LocationEventGoalStateViewOrigin> X, Y;
        int Order;
    };
    for (const Case& c : {Case{make(here, false, false), make("B", true, true), -1},
                          Case{make("A", true, true), make(here, false, false), 1},
                          Case{make("A", true, false), make("B", false, true), -1},
                          Case{make("A", false, false), make("B", false, true), 1},
                          Case{make("A", true, true), make("B", true, true), 0}}) {
        // The two ids in the message tell which case failed.
        EXPECT_EQ(comparer.Compare(*c.X, *c.Y), c.Order) << c.X->EventId << " " << c.Y->EventId;
    }
}

// The calendar.

class EventCalendarTest : public LocationEventScheduleTest {
protected:
    // The brewery runs, the chocolate kitchen opens in two days.
    void SetUp() override {
        // Has to come first, because it creates the entry that StartIn moves.
        LocationEventScheduleTest::SetUp();
        StartIn(-10);
        _other = AddEntry(OtherId);
        // Two days ahead is far beyond the two hours of notice. The calendar is expected to list
        // this event all the same.
        _other->StartAt = _entry->StartAt + 2 * Day;
        Tick();
    }
    // Drops the events that the game ships, which the calendar lists as well, and keeps the order
    // of the two test events.
    static List<std::string> Ids(const List<EventCalendarModel>& events) {
        return events.Select([](const EventCalendarModel& model) { return model.Id; })
            .Where([](const std::string& id) { return id == Id || id == OtherId; });
    }
    static Node& Hud() {
        return PopupManager::Instance()->GetPopupByType(PopupType::IngameHud)->Root();
    }

    Shared<TimeLimitedLocationSettingData> _other;
};

TEST_F(EventCalendarTest, ListsTheShownEventsOfBothSystemsByTheirStart) {
    const auto calendar = Get::Service<EventCalendarService>();
    auto events = calendar->GetCalendarEvents();
    EXPECT_EQ(Ids(events), List<std::string>({Id, OtherId}));
    // Checks each neighbouring pair of the full list, shipped events included, so the order has to
    // hold across both systems. Equal starts are allowed.
    for (int i = 1; i < events.Count(); ++i) EXPECT_LE(events[i - 1].StartAt, events[i].StartAt);
    EXPECT_TRUE(events.Any([](const auto& model) { return model.Id == "Solvenday"; }));

    _other->IsActive = false;
    Tick();
    EXPECT_EQ(Ids(calendar->GetCalendarEvents()), List<std::string>({Id}));
}

// Both events run here, and the one that ends sooner is expected on top although it started later.
TEST_F(EventCalendarTest, TheWindowPutsRunningEventsFirstAndARowOpensItsEvent) {
    // The later one runs as well, and ends first.
    _other->StartAt = _entry->StartAt + 5;
    // Half a day, 43200 seconds, ends this run well before the brewery's full day.
    _other->Duration = Day / 2;
    Tick();
    for (const PopupType window :
         {PopupType::BreweryLocationEventWindow, PopupType::ChocolateLocationEventWindow}) {
        // Both starts queue a window. They are closed in turn so that the calendar opens with
        // nothing in front of it.
        ASSERT_TRUE(RunUntil([window] { return GameState::IsShown(window); }));
        PopupManager::Instance()->HidePopupByType(window);
    }
    ASSERT_TRUE(
        RunUntil([] { return !GameState::IsShown(PopupType::ChocolateLocationEventWindow); }));

    PopupManager::Instance()->ShowPopup(PopupType::EventCalendarWindow);
    Step(2);
    const auto window = PopupManager::Instance()->GetPopupByType<EventCalendarWindow>(
        PopupType::EventCalendarWindow);
    const auto rows = window->GetNode().GetComponentsBelow<EventCalendarEventElement>();
    // Guards the use of rows 0 and 1 below.
    ASSERT_GE(rows.Count(), 2);
    // The expected text is the name's key between marks. It is built from the event id, so it
    // tells which event the row stands for.
    EXPECT_EQ(rows[0]->GetNode().Find("EventName")->GetComponent<Text>()->GetText(),
              "#!#" + OtherId + ".Name#!#");
    // Pictures are taken only when this variable names a folder. The checks do not depend on them.
    if (const char* shots = std::getenv("HARTHOLD_SHOTS")) {
        Play(Format(
            "until-window EventCalendarWindow\nscreenshot {0}/EventCalendarWindow_Running.png",
            shots));
    }

    // The second row is the brewery. Travelling from it opens that event's window and closes the
    // calendar.
    rows[1]->ButtonTravel();
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::BreweryLocationEventWindow); }));
    EXPECT_FALSE(GameState::IsShown(PopupType::EventCalendarWindow));
}

TEST_F(EventCalendarTest, TheHudOffersTheCalendarAndCarriesTheRunningEventUntilItEnds) {
    RunGameMinutes(2);
    const auto group = Hud().GetComponentsBelow<EventCalendarButtonGroup>();
    ASSERT_EQ(group.Count(), 1);
    EXPECT_TRUE(Hud().Find("CalendarButton")->IsActiveInHierarchy());
    // Searches the HUD again at each call, so the result follows the buttons as the carousel
    // changes. It is empty once the event has ended.
    const auto carried = [] {
        return Hud().GetComponentsBelow<EventCalendarCarouselButton>().Where(
            [](const auto& button) { return button->Model().Id == Id; });
    };
    ASSERT_EQ(carried().Count(), 1);
    // The run is a little under a full day from its end. A no-break space joins hours and minutes
    // so that the label cannot wrap between them. The escape takes exactly four hex digits, so the
    // 59 after it is plain text.
    EXPECT_EQ(carried()[0]->GetNode().Find("Timer/Label")->GetComponent<Text>()->GetText(),
              "23h\u00a059m");

    if (const char* shots = std::getenv("HARTHOLD_SHOTS")) {
        // The start window would cover the HUD in the picture.
        PopupManager::Instance()->HidePopupByType(PopupType::BreweryLocationEventWindow);
        RunFor(1);
        Play(Format("screenshot {0}/IngameHud_Calendar.png", shots));
    }

    // The countdown reads whole in every language, on one line at its full size, on a tag that
    // may reach past its button but not off the screen.
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        // Just over a second, so that the per-second update writes the countdown anew in the
        // language just set.
        RunFor(1.1f);
        const Node& button = carried()[0]->GetNode();
        const Text& label = *button.Find("Timer/Label")->GetComponent<Text>();
        const Rect tag = button.Find("Timer")->GetComponent<RectTransform>()->ScreenRect();
        // Only the left and right edges matter, as a longer text widens the tag sideways.
        EXPECT_TRUE(tag.Min().x >= 0 && tag.Max().x <= Screen::Size().x)
            << NameOf(language) << ": " << label.GetText();
        // Comparing each character's placed size with the font size catches a text that fits only
        // because it was shrunk.
        EXPECT_TRUE(label.Fits() && label.Block().LineCount == 1 &&
                    label.Block().Characters.All([&](const PlacedCharacter& placed) {
                        return placed.Size == label.FontSize();
                    }))
            << NameOf(language) << ": " << label.GetText();
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("screenshot {0}/IngameHud_Calendar_{1}.png", shots, NameOf(language)));
    }
    // Puts the language back, so that the rest of the test does not run in the last one of the
    // list.
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);

    Pass(TimeSpan::FromSeconds(Day));
    RunGameMinutes(2);
    EXPECT_TRUE(carried().IsEmpty());
}

// The brewery of the shipped schedule, in its week, for the player of the second inn's scenario.
class BreweryWeekTest : public GameTest {
protected:
    inline static const std::string Id = "EventBrewery";

    void SetUp() override {
        // The path is built from this source file's own folder, so the scenario is found whatever
        // the working directory is. Save and clock are both in place before the game starts,
        // because the start reads them.
        WritePreparedSave(
            Files::Combine(Files::FolderOf(__FILE__), "../scenarios/second_inn.json"));
        // Falls inside the week in which the shipped schedule runs the brewery.
        SetUtcNow(DateTime(2026, 12, 29, 12, 0, 0, DateTimeKind::Utc));
        StartGame();
        // Three stars are too few for the event inns, but a prestige rank qualifies.
        GameState::Progress().PrestigeLevel = 1;
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
    }

    // Closes whatever else comes first, until that window shows.
    bool Shows(PopupType wanted) {
        // Checks for the wanted window before closing anything, so it cannot close the one it
        // waits for. Otherwise it clears what is open and reports false, and the next poll looks
        // again, up to the limit.
        return RunUntil(
            [wanted] {
                if (GameState::IsShown(wanted)) return true;
                for (const auto& window : PopupManager::Instance()->GetIsBackPopups())
                    window->Hide();
                // These two are closed by name, in addition to the popups that the back action
                // covers.
                for (const PopupType window : {PopupType::SolvendayWindow, PopupType::MergeWindow})
                    if (GameState::IsShown(window))
                        PopupManager::Instance()->HidePopupByType(window);
                return false;
            },
            120);
    }
    // Does nothing unless the variable for pictures is set. The short wait lets the screen settle
    // first.
    void Shoot(const std::string& name) {
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("wait 1\nscreenshot {0}/{1}.png", shots, name));
    }
};

// Follows one run from its start window through a visit to its end, with the player still inside
// when the time is up.
TEST_F(BreweryWeekTest, StartsWithItsWindowShowsItsMilestonesOnTheHudAndClosesAfterItsWeek) {
    ASSERT_TRUE(Shows(PopupType::BreweryLocationEventWindow));
    ASSERT_TRUE(GameState::Progress().Locations.Contains(Id));
    Shoot("BreweryLocationEventWindow_Running");
    PopupManager::Instance()->HidePopupByType(PopupType::BreweryLocationEventWindow);
    if (std::getenv("HARTHOLD_SHOTS")) {
        PopupManager::Instance()->ShowPopup(PopupType::EventCalendarWindow);
        Shoot("EventCalendarWindow_Brewery");
        PopupManager::Instance()->HidePopupByType(PopupType::EventCalendarWindow);
    }

    const auto rewards = Get::Service<LocationEventRewardSystem>();
    const auto origin = rewards->GetViewOrigin(Id);
    ASSERT_TRUE(origin);
    // The milestones come with the location's content, which the travel brings.
    TravelTo(Id);
    EXPECT_FALSE(origin->Milestones.Value().IsEmpty());
    const auto panel = PopupManager::Instance()
                           ->GetPopupByType<IngameHud>(PopupType::IngameHud)
                           ->HudEventMilestonePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Origin(), origin);
    EXPECT_TRUE(panel->GetNode().IsActiveInHierarchy());
    RunFor(2);
    Shoot("IngameHud_Brewery");

    // The week is over while the player is there.
    Pass(TimeSpan::FromDays(6));
    ASSERT_TRUE(Shows(PopupType::BreweryEventFinishedWindow));
    // The player has been there, so the run stays in the save until the finished window is closed.
    EXPECT_TRUE(GameState::Progress().Locations.Contains(Id));
    Shoot("BreweryEventFinishedWindow_Over");
    PopupManager::Instance()->HidePopupByType(PopupType::BreweryEventFinishedWindow);
    ASSERT_TRUE(RunUntil([] { return !GameState::Progress().Locations.Contains(Id); }));
    // With the event location gone, the player is brought to the furthest ordinary location that
    // is unlocked.
    const std::string best = Get::Service<ProgressSurfingService>()->GetMaxUnlockedLocationId();
    ASSERT_TRUE(
        RunUntil([&] { return Get::Service<LocationLoadService>()->CurrentLocationId() == best; }));
}

TEST_F(BreweryWeekTest, TheMilestonesTakeTheirClaimsFromTheSaveAtEachRebuild) {
    ASSERT_TRUE(Shows(PopupType::BreweryLocationEventWindow));
    PopupManager::Instance()->HidePopupByType(PopupType::BreweryLocationEventWindow);
    const auto rewards = Get::Service<LocationEventRewardSystem>();
    // The milestones arrive some time after the window, so the test waits for them before it
    // touches their saved states.
    ASSERT_TRUE(
        RunUntil([&] { return !rewards->GetViewOrigin(Id)->Milestones.Value().IsEmpty(); }));
    auto& states = GameState::Progress().Locations.At(Id)->TimeLimitedData->RewardItemStates;
    // Leaves a save that knows milestone 2 only. The rebuild has to take that claim over and fill
    // in the others.
    states.Clear();
    states.Set(2, IsClaimed);

    rewards->UpdateEventsData();
    const auto& milestones = rewards->GetViewOrigin(Id)->Milestones.Value();
    ASSERT_GE(milestones.Count(), 2);
    EXPECT_EQ(milestones[0]->RewardItemState.Value(), NotClaimed);
    EXPECT_EQ(milestones[1]->RewardItemState.Value(), IsClaimed);
    // The rebuild also writes back to the save: each milestone without a saved state gets one, as
    // the check of number 1 shows.
    EXPECT_EQ(states.Count(), milestones.Count());
    EXPECT_EQ(states.At(1), NotClaimed);
    // Each milestone's range begins where the one before it ends, and the first begins at 0.
    EXPECT_EQ(milestones[0]->PreviousMilestoneRequirement, 0);
    EXPECT_EQ(milestones[1]->PreviousMilestoneRequirement, milestones[0]->RewardData.Requirement);
}

} // namespace
} // namespace Testing
