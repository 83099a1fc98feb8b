#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/model/live_events.h"
#include "online/account/api_authorization_service.h"
#include "online/api_event_leaderboard_service.h"
#include "online/online_test.h"
#include "presentation/model/view_common_vars.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/save/location_model.h"
#include "state/offline/offline_income_timing_service.h"
#include "support/game_state.h"

#include <thread>

namespace Testing {
namespace {

using BackendApi::ApiEventLeaderboardService;
using WizardryEvent::EventLeaderboardModel;

constexpr const char* EventId = "FishingEvent";
constexpr const char* WizardryId = "WizardryEvent";
constexpr const char* CheckPath = "/w/api/v1/gameEvents/check";
constexpr const char* StartPath = "/w/api/v1/gameEvents/start";
constexpr const char* RenamePath = "/w/api/v1/gameEvents/update";
constexpr const char* ScorePath = "/w/api/v2/gameEvents/updateResult";
// 2025-03-03 00:00 and a week later.
constexpr std::int64_t RunStart = 1'740'960'000;
constexpr int RunLength = 604'800;

std::string Board(int playerId, const std::string& name, int scores) {
    return Format(R"({{"BucketId": 4, "BucketSize": 30, "PlayerId": {0},
                       "Results": [{{"PlayerId": {0}, "PlayerName": "{1}", "Scores": {2}}},
                                   {{"PlayerId": 80, "PlayerName": "Owl Hall", "Scores": 900}}]}})",
                  playerId, name, scores);
}

class EventLeaderboardSyncTest : public OnlineTest {
protected:
    EventLeaderboardSyncTest() {
        Backend.On(CheckPath, 204, "");
        Backend.On(RenamePath, 204, "");
        Backend.On(StartPath, 200, Board(3, "Fishers", 0));
        Backend.On(ScorePath, 200, Board(3, "Fishers", 42));
    }

    // Logged in, with a running fishing event in which the player holds that many fish.
    void StartFishingEvent(float fish) {
        StartGame();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        if (!RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 5))
            throw StateError("The install did not log in");
        Step();
        AddLocationEvent(EventId, LocationType::FishingEvent, fish);
    }
    // A running leaderboard event whose goal is fish, of which the player holds that many.
    static void AddLocationEvent(const char* eventId, LocationType type, float fish) {
        auto entry = Make<TimeLimitedLocationSettingData>();
        entry->EventId = eventId;
        entry->IsLocationEvent = true;
        entry->Duration = RunLength;
        entry->GoalData->ResourceType = ResourceType::Fish;
        EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>()->Events.Add(entry);
        auto location = Make<LocationModel>();
        location->Id = eventId;
        location->LocationType = type;
        location->TimeLimitedData->StartEventTime = RunStart;
        location->TimeLimitedData->ResourcesCurrent.Set(ResourceType::Fish, fish);
        GameState::Progress().Locations.Set(eventId, location);
    }
    static ApiEventLeaderboardService& Sync() {
        return *Get::Service<ApiEventLeaderboardService>();
    }
    static Shared<EventLeaderboardModel> Stored() {
        return Get::Service<EventLeaderboardProviderService>()->GetLeaderboard(EventId);
    }
    Json Last(const std::string& path) const {
        const auto requests = Backend.RequestsTo(path);
        return requests.IsEmpty() ? Json() : Json::Parse(requests[requests.Count() - 1].Body);
    }
};

TEST_F(EventLeaderboardSyncTest, TheEventIsStartedOnceAndThePointsGoWithTheOfflineRate) {
    StartFishingEvent(42.7f);
    Await(Sync().UpdateLeaderboardAsync(EventId, true, "Fishers"));

    const Json start = Last(StartPath);
    EXPECT_EQ(start.At("EventId").AsString(), EventId);
    EXPECT_EQ(start.At("PlayerName").AsString(), "Fishers");
    EXPECT_EQ(start.At("StarTime").AsString(), "2025-03-03T00:00:00");
    EXPECT_EQ(start.At("EndTime").AsString(), "2025-03-10T00:00:00");
    const Json score = Last(ScorePath);
    EXPECT_EQ(score.At("Scores").AsInteger(), 42);
    EXPECT_DOUBLE_EQ(
        score.At("MaxOfflineDurationHours").AsNumber(),
        static_cast<double>(Get::Service<OfflineIncomeTimingService>()->FullOfflineSeconds(
            LocationType::FishingEvent)) /
            3600);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->PlayerId, 3);
    EXPECT_EQ(Stored()->Leaderboard.Count(), 2);
    EXPECT_EQ(Stored()->Leaderboard[0]->Scores, 42);

    // The backend has placed the player: later updates only send the points.
    Await(Sync().UpdateLeaderboardAsync(EventId, false));
    EXPECT_EQ(Backend.CountOf(StartPath), 1);
    EXPECT_EQ(Backend.CountOf(ScorePath), 2);
    EXPECT_EQ(Backend.CountOf(RenamePath), 0);
}

TEST_F(EventLeaderboardSyncTest, NoBoardNoPointsOrNoNameSendsLittleOrNothing) {
    StartFishingEvent(0);
    // Without a board and without leave to create one.
    Await(Sync().UpdateLeaderboardAsync(EventId, false));
    EXPECT_EQ(Backend.CountOf(StartPath), 0);
    // No usable name at all: the player is not registered.
    Await(Sync().UpdateLeaderboardAsync(EventId, true));
    EXPECT_EQ(Backend.CountOf(StartPath), 0);
    // Registered, but with nothing to score.
    Await(Sync().UpdateLeaderboardAsync(EventId, true, "Fishers"));
    EXPECT_EQ(Backend.CountOf(StartPath), 1);
    EXPECT_EQ(Backend.CountOf(ScorePath), 0);
}

TEST_F(EventLeaderboardSyncTest, ABoardOfAnEarlierRunOrWithoutAPlayerIsStartedAfresh) {
    StartFishingEvent(5);
    const auto leftOver = Get::Service<EventLeaderboardProviderService>()->CreateDefaultLeaderboard(
        EventId, "Old Inn", RunStart - 2 * RunLength, RunStart - RunLength);
    leftOver->PlayerId = 9;
    Await(Sync().UpdateLeaderboardAsync(EventId, false, "Fishers"));
    EXPECT_EQ(Backend.CountOf(StartPath), 1);
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->StartDate, RunStart);
    EXPECT_EQ(GameState::Progress().EventLeaderboards.Count(), 1);

    // The backend never answered the start: every update asks again.
    Backend.On(StartPath, 500, "down");
    Backend.On(ScorePath, 500, "down");
    Stored()->PlayerId = 0;
    Await(Sync().UpdateLeaderboardAsync(EventId, false, "Fishers"));
    Await(Sync().UpdateLeaderboardAsync(EventId, false, "Fishers"));
    EXPECT_EQ(Backend.CountOf(StartPath), 3);
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("ResponseCode = 500");
}

TEST_F(EventLeaderboardSyncTest, ABoardTheBackendLostIsStartedOnceMore) {
    StartFishingEvent(12);
    Backend.On(ScorePath, 404, "gone");
    Await(Sync().UpdateLeaderboardAsync(EventId, true, "Fishers"));
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ScorePath) == 2; }, 5));
    RunFor(2);
    // One follow-up, not a chain.
    EXPECT_EQ(Backend.CountOf(StartPath), 2);
    EXPECT_EQ(Backend.CountOf(ScorePath), 2);
    EXPECT_FALSE(Stored());
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("ResponseCode = 404");
}

// An answer that comes after the event moved on to its next run ranks the old run: it is not
// written into the new run's board, whose bracket it would decide.
TEST_F(EventLeaderboardSyncTest, ALateAnswerOfAnEarlierRunLeavesTheNewRunsBoardAlone) {
    StartFishingEvent(12);
    Await(Sync().UpdateLeaderboardAsync(EventId, true, "Fishers"));
    ASSERT_EQ(Stored()->PlayerId, 3);

    const auto release = std::make_shared<std::atomic<bool>>(false);
    Backend.On(ScorePath, [release](const FakeBackend::Request&) {
        while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return FakeBackend::Answer{200, Board(3, "Fishers", 12)};
    });
    ::Testing::Run(Owner::Everlasting(), Sync().UpdateLeaderboardAsync(EventId, false));
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ScorePath) == 2; }, 5));
    // Meanwhile the run ended and the next one began.
    auto& boards = *Get::Service<EventLeaderboardProviderService>();
    boards.RemoveLeaderboard(EventId);
    const auto next = boards.CreateDefaultLeaderboard(EventId, "Fishers", RunStart + RunLength,
                                                      RunStart + 2 * RunLength);
    *release = true;
    RunFor(2);
    EXPECT_EQ(Stored(), next);
    EXPECT_EQ(next->PlayerId, 0);
    ASSERT_EQ(next->Leaderboard.Count(), 1);
    EXPECT_TRUE(next->Leaderboard[0]->IsSelf);
}

TEST_F(EventLeaderboardSyncTest, TheNamingWindowRegistersAndRenamesThePlayer) {
    StartFishingEvent(3);
    Backend.On(StartPath, 200, Board(3, "Brook Hall", 0));
    ServiceEventBus::Publish(EventLocationEventStarted{.LocationId = EventId});
    Step();
    EXPECT_EQ(Backend.CountOf(StartPath), 0);

    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "Brook Hall"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ScorePath) == 1; }, 5));
    EXPECT_EQ(Last(StartPath).At("PlayerName").AsString(), "Brook Hall");
    EXPECT_EQ(Backend.CountOf(RenamePath), 0);

    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "River Inn"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ScorePath) == 2; }, 5));
    EXPECT_EQ(Last(RenamePath).At("PlayerName").AsString(), "River Inn");
    EXPECT_EQ(Backend.CountOf(StartPath), 1);
}

// The player's other device renames the player after this one did, and the backend's board shows
// that name: the refreshes that follow, as at a location load or a login, keep it rather than
// sending this device's older name over it. A name given anew here goes out, also the old one.
TEST_F(EventLeaderboardSyncTest, ARenameOnAnotherDeviceIsNotUndoneByAnOlderOne) {
    StartFishingEvent(3);
    Get::ViewVars().CurrentLocationId.SetValue(EventId);
    Backend.On(StartPath, 200, Board(3, "Brook Hall", 0));
    Backend.On(ScorePath, 200, Board(3, "Brook Hall", 42));
    ServiceEventBus::Publish(EventLocationEventStarted{.LocationId = EventId});
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "Brook Hall"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ScorePath) == 1; }, 5));
    Backend.On(ScorePath, 200, Board(3, "River Inn", 42));
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "River Inn"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ScorePath) == 2; }, 5));
    ASSERT_EQ(Backend.CountOf(RenamePath), 1);

    // Renamed elsewhere.
    Backend.On(ScorePath, 200, Board(3, "Owl Tower", 42));
    for (int refresh = 0; refresh < 3; ++refresh)
        Await(Sync().UpdateLeaderboardAsync(EventId, true, "Fishers"));
    EXPECT_EQ(Backend.CountOf(RenamePath), 1);
    EXPECT_EQ(Stored()->SchoolName.value_or(""), "Owl Tower");

    // Named here again, the same name as before: it goes out once.
    Backend.On(ScorePath, 200, Board(3, "River Inn", 42));
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "River Inn"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(RenamePath) == 2; }, 5));
    EXPECT_EQ(Last(RenamePath).At("PlayerName").AsString(), "River Inn");
    Await(Sync().UpdateLeaderboardAsync(EventId, true, "Fishers"));
    EXPECT_EQ(Backend.CountOf(RenamePath), 2);
    EXPECT_EQ(Stored()->SchoolName.value_or(""), "River Inn");
}

// A rename that the backend did not take is sent again at the next refresh.
TEST_F(EventLeaderboardSyncTest, ARenameTheBackendDidNotTakeIsSentAgain) {
    StartFishingEvent(3);
    Get::ViewVars().CurrentLocationId.SetValue(EventId);
    Backend.On(StartPath, 200, Board(3, "Brook Hall", 0));
    Backend.On(ScorePath, 200, Board(3, "Brook Hall", 42));
    ServiceEventBus::Publish(EventLocationEventStarted{.LocationId = EventId});
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "Brook Hall"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ScorePath) == 1; }, 5));
    Backend.On(RenamePath, 500, "");
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "River Inn"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(ScorePath) == 2; }, 5));
    EXPECT_EQ(Backend.CountOf(RenamePath), 1);
    Logged.TakeErrors("");

    Backend.On(RenamePath, 204, "");
    Await(Sync().UpdateLeaderboardAsync(EventId, true, "Fishers"));
    EXPECT_EQ(Backend.CountOf(RenamePath), 2);
    EXPECT_EQ(Last(RenamePath).At("PlayerName").AsString(), "River Inn");
}

// A name belongs to the place it was given to: naming one event's place neither registers nor
// renames the player in another event.
TEST_F(EventLeaderboardSyncTest, EachEventKeepsTheNameGivenToItsOwnPlace) {
    StartFishingEvent(0);
    // A second one beside it.
    AddLocationEvent(WizardryId, LocationType::WizardryEvent, 0);
    // The backend places the player under the name sent.
    Backend.On(StartPath, [](const FakeBackend::Request& request) {
        return FakeBackend::Answer{
            200, Board(3, Json::Parse(request.Body).At("PlayerName").AsString(), 0)};
    });
    const auto boardOf = [](const char* eventId) {
        const auto board = Get::Service<EventLeaderboardProviderService>()->GetLeaderboard(eventId);
        return board ? board->SchoolName.value_or("") : std::string("no board");
    };
    const auto registered = [&] {
        return Backend.RequestsTo(StartPath).Select([](const FakeBackend::Request& request) {
            const Json body = Json::Parse(request.Body);
            return body.At("EventId").AsString() + " " + body.At("PlayerName").AsString();
        });
    };

    ServiceEventBus::Publish(EventLocationEventStarted{.LocationId = EventId});
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "Brook Hall"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(StartPath) == 1; }, 5));
    // The second event's place has no name yet.
    ServiceEventBus::Publish(EventLocationEventStarted{.LocationId = WizardryId});
    RunFor(1);
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "Owl Tower"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(StartPath) == 2; }, 5));
    RunFor(1);
    EXPECT_EQ(registered(),
              (List<std::string>{"FishingEvent Brook Hall", "WizardryEvent Owl Tower"}));

    // A refresh of both boards, as at a login, renames nobody.
    Await(Sync().UpdateLeaderboardAsync(EventId, true, "Fishers"));
    Await(Sync().UpdateLeaderboardAsync(WizardryId, true, "Wizards"));
    EXPECT_EQ(Backend.CountOf(RenamePath), 0);
    EXPECT_EQ(boardOf(EventId), "Brook Hall");
    EXPECT_EQ(boardOf(WizardryId), "Owl Tower");

    // Named again while the player stands in the first event's place, which the window is for.
    Get::ViewVars().CurrentLocationId.SetValue(EventId);
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "River Inn"});
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(RenamePath) == 1; }, 5));
    RunFor(1);
    EXPECT_EQ(Last(RenamePath).At("EventId").AsString(), EventId);
    EXPECT_EQ(Last(RenamePath).At("PlayerName").AsString(), "River Inn");
    EXPECT_EQ(boardOf(EventId), "River Inn");
    EXPECT_EQ(boardOf(WizardryId), "Owl Tower");
    EXPECT_EQ(Backend.CountOf(StartPath), 2);
}

TEST_F(EventLeaderboardSyncTest, AvailabilityNeedsASchedule) {
    StartFishingEvent(0);
    EXPECT_TRUE(Await(Sync().CheckLeaderboardAvailableAsync(EventId)));
    EXPECT_EQ(Last(CheckPath).At("StarTime").AsString(), "2025-03-03T00:00:00");

    EXPECT_FALSE(Await(Sync().CheckLeaderboardAvailableAsync("WizardryEvent")));
    EXPECT_EQ(Logged.TakeErrors("Can't find locationTimeLimitedData of eventId: WizardryEvent"), 1);

    Backend.On(CheckPath, 400, R"({"Errors": [{"PropertyName": "EventId", "Error": 49}]})");
    EXPECT_FALSE(Await(Sync().CheckLeaderboardAvailableAsync(EventId)));
    EXPECT_EQ(Backend.CountOf(CheckPath), 2);
    Logged.TakeErrors("Request error");
    Logged.TakeErrors("API Error");
}

// The averages are those of the regular inn that is loaded; the rate sent is what the game credits
// for an hour away from the school, so that the backend does not rank the player as idle.
TEST_F(EventLeaderboardSyncTest, AwayFromTheEventThePointsGoWithTheRateOfItsTimeAway) {
    StartFishingEvent(42);
    AddLocationEvent(WizardryId, LocationType::WizardryEvent, 30);
    GameState::Progress()
        .Locations.At(WizardryId)
        ->TimeLimitedData->CustomEventKey.Set("Turnover", "2.5");
    Await(Sync().UpdateLeaderboardAsync(WizardryId, true, "Wizards"));
    const Json score = Last(ScorePath);
    EXPECT_EQ(score.At("EventId").AsString(), WizardryId);
    EXPECT_EQ(score.At("OfflineScoresPerHour").AsInteger(),
              static_cast<int>(Get::Settings().Gameplay->GameTimeFactor * 2.5f));
    EXPECT_GT(score.At("OfflineScoresPerHour").AsInteger(), 0);
}

// A bucket's answer is bounded, and of a big one the save keeps the top and the player's place.
TEST_F(EventLeaderboardSyncTest, ABigBucketIsKeptInPartAndAnOversizedAnswerNotAtAll) {
    std::string rows;
    for (int i = 0; i < 1000; ++i) {
        if (i > 0) rows += ",";
        rows += Format(R"({{"PlayerId": {0}, "PlayerName": "Inn {0}", "Scores": {1}}})", 100 + i,
                       5000 - i);
    }
    Backend.On(ScorePath, 200,
               Format(R"({{"BucketId": 4, "BucketSize": 1000, "PlayerId": 600, "Results": [{0}]}})",
                      rows));
    StartFishingEvent(42);
    Await(Sync().UpdateLeaderboardAsync(EventId, true, "Fishers"));
    ASSERT_TRUE(Stored());
    const auto& kept = Stored()->Leaderboard;
    ASSERT_EQ(kept.Count(), 111);
    EXPECT_EQ(kept[99]->PlayerId, 199);
    EXPECT_EQ(kept[100]->PlayerId, 595);
    EXPECT_TRUE(kept[105]->IsSelf);
    EXPECT_EQ(kept[110]->PlayerId, 605);
    EXPECT_EQ(Stored()->BucketSize, 1000);

    Backend.On(ScorePath, 200,
               Format(R"({{"BucketId": 4, "PlayerId": 600, "Results": [], "Padding": "{0}"}})",
                      std::string(2 << 20, ' ')));
    Await(Sync().UpdateLeaderboardAsync(EventId, false));
    EXPECT_EQ(Stored()->Leaderboard.Count(), 111);
    EXPECT_EQ(Logged.TakeErrors("Request error"), 1);
    Logged.TakeErrors("API Error");
}

} // namespace
} // namespace Testing
