/*
 * Checks how an event's milestones become claimable, by the player's place on a leaderboard or by
 * points, and how the boards behind the ranking are stored, refreshed and removed. Most tests
 * build an origin with MakeOrigin, fill `_board` with rows, pass the origin to a logic taken from
 * the provider and read the milestone states back. Those states also land in the save, under the
 * location that SetUp adds, so what one update or claim leaves there can affect the next within a
 * test. The later tests work on the board store, and the two EventLeaderboardRules tests check the
 * score arithmetic without a running game.
 */
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/locations/location_event_reward_system.h"
#include "events/locations/reward_special_logic.h"
#include "events/model/live_events.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using WizardryEvent::EventLeaderboardModel;
using WizardryEvent::LeaderboardPosition;
using enum RewardItemState;

// Holds one unsaved board that the tests fill row by row. Tests that need the store to find it add
// it to the save's EventLeaderboards themselves.
class EventLocationRewardsTest : public GameTest {
protected:
    inline static const std::string Id = "FishingTest";
    // The end of the event in Unix seconds. Rivals earn their offline scores up to this moment, so
    // AddPlayer and the ranking cases count hours back from it.
    static constexpr int End = 1'800'000'000;

    void SetUp() override {
        StartGame();
        // The logic writes milestone states under this location's TimeLimitedData, where several
        // tests read them back.
        GameState::Progress().Locations.Set(Id, Make<LocationModel>());
        _board = Make<EventLeaderboardModel>();
        _board->EventId = Id;
        // An id other than 0 marks the board as confirmed by the server. One test sets it to 0 to
        // get an unconfirmed board.
        _board->PlayerId = 5;
        _board->EndDate = End;
    }

    static RewardSpecialLogicProvider& Provider() {
        return *Get::Service<RewardSpecialLogicProvider>();
    }

    // One milestone per requirement, numbered from 1.
    Shared<LocationEventGoalStateViewOrigin> MakeOrigin(const List<int>& requirements,
                                                        Shared<EventLeaderboardModel> board) {
        // The requirements are places for a leaderboard event and points for a local one; the
        // logic that receives the origin decides which. A null `board` is allowed.
        auto origin = Make<LocationEventGoalStateViewOrigin>(
            Id, Make<TimeLimitedLocationGoalData>(), std::move(board));
        List<Shared<EventRewardMilestone>> milestones;
        for (int i = 0; i < requirements.Count(); ++i) {
            auto milestone = Make<EventLocationRewardMilestone>();
            milestone->LocationId = Id;
            // The id is set on the milestone and in its reward data alike. The saved states are
            // keyed by it, so they are looked up from 1, not from 0.
            milestone->MilestoneId = milestone->RewardData.Milestone = i + 1;
            milestone->RewardData.Requirement = requirements[i];
            // With {1, 3, 10} the second milestone gets 1 and the third gets 3; the first keeps
            // its default.
            if (i > 0) milestone->PreviousMilestoneRequirement = requirements[i - 1];
            milestones.Add(milestone);
        }
        origin->Milestones.SetValue(milestones);
        return origin;
    }

    // A default `updated` stands for "not given" and becomes the event's end, which leaves no
    // hours for offline scores to grow. Rows keep the order of the calls, which need not be the
    // order of the ranking.
    void AddPlayer(int scores, int perHour = 0, DateTime updated = {}) {
        auto position = Make<LeaderboardPosition>();
        position->Scores = scores;
        position->OfflineScoresPerHour = perHour;
        position->LastUpdateTime = updated == DateTime() ? EndDate() : updated;
        _board->Leaderboard.Add(position);
    }
    // The row has no scores of its own. The player's points reach the logic as an argument of
    // UpdateGoalProgress, so 300 points rank between rivals with 500 and 100 although this row
    // says nothing of them.
    void AddSelf() {
        auto self = Make<LeaderboardPosition>();
        self->IsSelf = true;
        _board->Leaderboard.Add(self);
    }
    static DateTime EndDate() { return DateTimeUtils::UnixTimeToDateTime(End); }

    static List<RewardItemState> States(const EventGoalStateViewOrigin& origin) {
        return origin.Milestones.Value().Select(
            [](const auto& milestone) { return milestone->RewardItemState.Value(); });
    }

    Shared<EventLeaderboardModel> _board;
};

} // namespace

TEST_F(EventLocationRewardsTest, EachKindGetsItsLogicOnceAndUnknownPlacesNone) {
    const auto fishing = Provider().GetRewardSpecialLogic(LocationType::FishingEvent);
    EXPECT_TRUE(fishing.As<LeaderboardEventRewardLogic>());
    EXPECT_TRUE(Provider()
                    .GetRewardSpecialLogic(LocationType::WizardryEvent)
                    .As<LeaderboardEventRewardLogic>());
    EXPECT_TRUE(
        Provider().GetRewardSpecialLogic(LocationType::BreweryEvent).As<LocalEventRewardLogic>());
    // Asking again returns the same instance, so the logics are kept and not made per call.
    EXPECT_EQ(Provider().GetRewardSpecialLogic(LocationType::FishingEvent), fishing);
    // A place can also be asked for by name. An unknown name gives null, while an ordinary
    // location such as "Location0" gets the local logic.
    EXPECT_FALSE(Provider().GetRewardSpecialLogic(std::string("Nowhere")));
    EXPECT_TRUE(
        Provider().GetRewardSpecialLogic(std::string("Location0")).As<LocalEventRewardLogic>());
}

// Here the requirements 1, 3 and 10 are the last places of their brackets: place 1, places 2 to 3,
// and the rest. Place 2 misses the first bracket, which stays NotClaimed, and may claim the
// second; the third is marked IsClaimed so that it cannot be paid as well. Place 15 lies beyond 10
// and still gets the last bracket.
TEST_F(EventLocationRewardsTest, TheRankingPicksOneBracketOfPlaces) {
    const auto logic = Provider().GetRewardSpecialLogic(LocationType::FishingEvent);
    struct Case {
        const char* Name;
        std::function<void()> Fill;
        int Position;
        List<RewardItemState> States;
    };
    // In the last case the rival's update is dated an hour after the event's end. Its rate then
    // adds nothing, so its 200 stay below the player's 300 and the player is first.
    const List<Case> cases = {
        {"second",
         [&] { AddPlayer(500), AddSelf(), AddPlayer(100); },
         2,
         {NotClaimed, CanClaim, IsClaimed}},
        {"fifteenth",
         [&] {
             for (int i = 0; i < 14; ++i) AddPlayer(1000);
             AddSelf();
         },
         15,
         {NotClaimed, NotClaimed, CanClaim}},
        // 200 now, but 50 an hour for the 10 hours left makes 700.
        {"overtaken",
         [&] { AddSelf(), AddPlayer(200, 50, EndDate().AddHours(-10)); },
         2,
         {NotClaimed, CanClaim, IsClaimed}},
        {"first",
         [&] { AddSelf(), AddPlayer(200, 50, EndDate().AddHours(1)); },
         1,
         {CanClaim, IsClaimed, IsClaimed}},
    };
    for (const Case& c : cases) {
        // The board is shared by the cases, so it is emptied before each fill; leftover rows would
        // shift the place.
        _board->Leaderboard.Clear();
        c.Fill();
        const auto origin = MakeOrigin({1, 3, 10}, _board);
        logic->UpdateGoalProgress(*origin, 300, false, true);
        EXPECT_EQ(origin->PlayerPosition.Value(), c.Position) << c.Name;
        EXPECT_EQ(States(*origin), c.States) << c.Name;
        EXPECT_EQ(origin->CurrentMilestone.Value()->RewardItemState.Value(), CanClaim) << c.Name;
        EXPECT_TRUE(origin->IsUnclaimedRewardActive.Value()) << c.Name;
        EXPECT_EQ(origin->CurrentEventPoints.Value(), 300);
    }
    // The save holds what the last case, "first", left there: bracket 1 open and bracket 3 closed.
    const auto& saved = GameState::Progress().Locations.At(Id)->TimeLimitedData->RewardItemStates;
    EXPECT_EQ(saved.At(1), CanClaim);
    EXPECT_EQ(saved.At(3), IsClaimed);
}

TEST_F(EventLocationRewardsTest,
       ABoardThatTheServerNeverConfirmedGivesOnlyTheFinishedWindowTheLastBracket) {
    const auto logic = Provider().GetRewardSpecialLogic(LocationType::FishingEvent);
    // The player's row is alone on the board and would rank first if the board counted. With a
    // player id of 0 it does not, so no bracket opens.
    _board->PlayerId = 0;
    AddSelf();
    const auto origin = MakeOrigin({1, 3, 10}, _board);
    logic->UpdateGoalProgress(*origin, 300, false, true);
    EXPECT_EQ(States(*origin), List<RewardItemState>({NotClaimed, NotClaimed, NotClaimed}));
    EXPECT_FALSE(origin->CurrentMilestone.Value());

    // The third argument is true for the finished window. The same origin now gets its last
    // bracket, although the place stays 0.
    logic->UpdateGoalProgress(*origin, 300, true, true);
    EXPECT_EQ(States(*origin), List<RewardItemState>({NotClaimed, NotClaimed, CanClaim}));
    EXPECT_EQ(origin->CurrentMilestone.Value()->MilestoneId, 3);
    EXPECT_EQ(origin->PlayerPosition.Value(), 0);
}

// A bucket that the server confirmed but that lacks the player's row has no place for them.
TEST_F(EventLocationRewardsTest, ABoardWithoutThePlayersRowGivesNoPlaceAndNoBestBracket) {
    const auto logic = Provider().GetRewardSpecialLogic(LocationType::FishingEvent);
    // The board keeps its player id of 5, so what sets this case apart from an unconfirmed board
    // is the missing row of the player.
    AddPlayer(500);
    AddPlayer(100);
    const auto origin = MakeOrigin({1, 3, 10}, _board);
    logic->UpdateGoalProgress(*origin, 300, false, true);
    EXPECT_EQ(States(*origin), List<RewardItemState>({NotClaimed, NotClaimed, NotClaimed}));
    EXPECT_FALSE(origin->CurrentMilestone.Value());
    EXPECT_FALSE(origin->IsUnclaimedRewardActive.Value());

    // As without a board, the finished window grants the last bracket.
    logic->UpdateGoalProgress(*origin, 300, true, true);
    EXPECT_EQ(States(*origin), List<RewardItemState>({NotClaimed, NotClaimed, CanClaim}));
}

// The bracket is paid once a run: neither the rebuild after the claim, nor a later answer of the
// backend that ranks the player elsewhere, nor a board that went missing opens another one.
TEST_F(EventLocationRewardsTest, APaidBracketStaysPaidWhateverTheBoardSaysNext) {
    const auto logic = Provider().GetRewardSpecialLogic(LocationType::FishingEvent);
    const auto rewards = Get::Service<LocationEventRewardSystem>();
    // Taken by reference, so the checks below see what the claim and the later updates write into
    // the save.
    const auto& saved = GameState::Progress().Locations.At(Id)->TimeLimitedData->RewardItemStates;
    // Makes a new origin the way it comes back from the save: a milestone with a saved state takes
    // it, one without starts as NotClaimed. This is how a paid bracket is known to an origin built
    // after the claim.
    const auto rebuilt = [&](Shared<EventLeaderboardModel> board) {
        const auto origin = MakeOrigin({1, 3, 10}, std::move(board));
        for (const auto& milestone : origin->Milestones.Value())
            milestone->RewardItemState.SetValue(saved.GetOr(milestone->MilestoneId, NotClaimed));
        return origin;
    };
    AddPlayer(500), AddSelf(), AddPlayer(100);
    const auto claimed = rebuilt(_board);
    logic->UpdateGoalProgress(*claimed, 300, true, true);
    ASSERT_EQ(States(*claimed), List<RewardItemState>({NotClaimed, CanClaim, IsClaimed}));
    // Pays bracket 2 and records it as IsClaimed, which the loop below expects to find after each
    // rebuild.
    rewards->ClaimCollectedMilestoneRewards(*claimed);

    struct Case {
        const char* Name;
        std::function<void()> Fill;
        bool HasBoard;
    };
    // Without the earlier payment these boards would open other brackets: the better place bracket
    // 1, the worse one, place 15, bracket 3, and the missing board the last bracket that the
    // finished window grants. After it, none may become claimable.
    const List<Case> cases = {
        {"the same place", [&] { AddPlayer(500), AddSelf(), AddPlayer(100); }, true},
        {"a better place", [&] { AddSelf(), AddPlayer(100); }, true},
        {"a worse place",
         [&] {
             for (int i = 0; i < 14; ++i) AddPlayer(1000);
             AddSelf();
         },
         true},
        {"no board", [] {}, false},
    };
    for (const Case& c : cases) {
        _board->Leaderboard.Clear();
        c.Fill();
        const auto origin = rebuilt(c.HasBoard ? _board : nullptr);
        logic->UpdateGoalProgress(*origin, 300, true, true);
        EXPECT_FALSE(origin->Milestones.Value().Any([](const auto& milestone) {
            return milestone->RewardItemState.Value() == CanClaim;
        })) << c.Name;
        EXPECT_FALSE(origin->IsUnclaimedRewardActive.Value()) << c.Name;
        EXPECT_EQ(saved.At(2), IsClaimed) << c.Name;
    }

    // The next run of the event pays its own bracket.
    GameState::Progress().Locations.At(Id)->TimeLimitedData->StartEventTime += 7 * 24 * 3600;
    // The start has moved by 7 x 24 x 3600 = 604,800 seconds, so the states in the save belong to
    // an earlier run. First place opens bracket 1 even though bracket 2 was paid before.
    _board->Leaderboard.Clear();
    AddSelf(), AddPlayer(100);
    // MakeOrigin is used here instead of `rebuilt`, so the new run's milestones do not begin with
    // the states of the old one.
    const auto next = MakeOrigin({1, 3, 10}, _board);
    logic->UpdateGoalProgress(*next, 300, true, true);
    EXPECT_EQ(States(*next), List<RewardItemState>({CanClaim, IsClaimed, IsClaimed}));
}

TEST_F(EventLocationRewardsTest, PointsReachMilestonesAndAreReportedWhateverTheCallerAsks) {
    const auto logic = Provider().GetRewardSpecialLogic(LocationType::BreweryEvent);
    // The handler holds its own reference to the list, which therefore lives as long as the
    // handler and not just as long as this test body.
    const auto tiers = Make<List<std::string>>();
    Get::Service<AnalyticsService>()->Events->SendEvent.Add(this,
                                                            [tiers](const AnalyticsEventData& e) {
                                                                if (e.Title == "EventTierUpdate")
                                                                    tiers->Add(e.Title);
                                                            });
    // For a local event the requirements are points and no board is needed. 25 points reach 10 and
    // 20 but not 40, so two tiers open, two reports are sent and the third milestone becomes the
    // current one.
    const auto origin = MakeOrigin({10, 20, 40}, nullptr);
    logic->UpdateGoalProgress(*origin, 25, false, false);
    EXPECT_EQ(States(*origin), List<RewardItemState>({CanClaim, CanClaim, NotClaimed}));
    EXPECT_EQ(tiers->Count(), 2);
    EXPECT_EQ(origin->CurrentMilestone.Value()->MilestoneId, 3);
    EXPECT_TRUE(origin->IsUnclaimedRewardActive.Value());
    // The bar runs from the previous requirement to the current one: (25 - 20) / (40 - 20) = 0.25.
    EXPECT_FLOAT_EQ(origin->HudPanelGoalProgress.Value(), 0.25f);
    EXPECT_EQ(GameState::Progress().Locations.At(Id)->TimeLimitedData->RewardItemStates.At(2),
              CanClaim);
}

// The board's time comes from the save. One that no date can hold, or one ahead of the clock, would
// keep the board from updating: the first by failing every look, the second by seeming fresh.
TEST_F(EventLocationRewardsTest, ABoardIsFreshOnlyForFiveMinutesAfterItsUpdate) {
    // The clock is read once here and again inside the check. The cases at 4 and 6 minutes stay a
    // minute away from the limit of 5, so the time the test itself takes does not tip them over.
    const std::int64_t now = EventLeaderboardModelExtensions::ToFileTimeUtc(DateTime::UtcNow());
    const std::int64_t minute = TimeSpan::FromMinutes(1).Ticks;
    const std::pair<std::int64_t, bool> cases[] = {
        {now, true},
        {now - 4 * minute, true},
        {now - 6 * minute, false},
        {now + 60 * minute, false},
        {INT64_MAX, false},
        {INT64_MIN, false},
    };
    EventLeaderboardModel board;
    for (const auto& [updated, isFresh] : cases) {
        board.LastUpdateTimestamp = updated;
        // Starts as the wrong answer, so a call that throws before assigning fails the comparison
        // as well.
        bool answer = !isFresh;
        EXPECT_NO_THROW(answer = EventLeaderboardModelExtensions::IsLeaderboardUpToDate(board))
            << updated;
        EXPECT_EQ(answer, isFresh) << updated;
    }
}

TEST_F(EventLocationRewardsTest, AFreshBoardIsNotFetchedAgainAndAStaleOneThatStaysStaleFails) {
    const auto logic = Provider()
                           .GetRewardSpecialLogic(LocationType::FishingEvent)
                           .As<LeaderboardEventRewardLogic>();
    EXPECT_FALSE(Await(logic->TryRequestLeaderboard(Id))); // no board at all

    GameState::Progress().EventLeaderboards.Add(_board);
    // The board's timestamp counts ticks of 100 nanoseconds from the start of 1601, the epoch of
    // Windows file time. This gives the stamp of a board updated `age` ago.
    const auto fileTime = [](TimeSpan age) {
        return (DateTime::UtcNow() - age - DateTime(1601, 1, 1)).Ticks;
    };
    _board->LastUpdateTimestamp = fileTime(TimeSpan::FromMinutes(4));
    // At 4 minutes the board is still fresh, so the request succeeds without a new answer from the
    // server.
    EXPECT_TRUE(Await(logic->TryRequestLeaderboard(Id)));

    // At 6 minutes a new ranking is needed. None arrives, so the request fails and logs one error,
    // but the board keeps counting as connected to the server.
    _board->LastUpdateTimestamp = fileTime(TimeSpan::FromMinutes(6));
    EXPECT_FALSE(Await(logic->TryRequestLeaderboard(Id)));
    EXPECT_EQ(Logged.TakeErrors("Update leaderboard failed"), 1);
    EXPECT_TRUE(
        Get::Service<EventLeaderboardProviderService>()->IsLeaderboardHasServerConnection(Id));
}

} // namespace Testing

namespace Testing {

TEST_F(EventLocationRewardsTest, TheStoreKeepsOneDefaultBoardPerEventAndRemovesByPeriod) {
    auto& store = *Get::Service<EventLeaderboardProviderService>();
    // Refers to the save's own list, so the counts below show what the store really wrote there.
    auto& boards = GameState::Progress().EventLeaderboards;
    const auto first = store.CreateDefaultLeaderboard("Wizardry", "Owls", 100, 200);
    // The second call brings another name and another period, and still returns the first board
    // unchanged: the event name alone decides whether a default board exists.
    EXPECT_EQ(store.CreateDefaultLeaderboard("Wizardry", "Ravens", 300, 400), first);
    ASSERT_EQ(boards.Count(), 1);
    EXPECT_EQ(first->SchoolName, "Owls");
    // A default board is a bucket of one. It holds just the player's row, which makes the player
    // first until the server answers.
    EXPECT_EQ(first->BucketSize, 1);
    ASSERT_EQ(first->Leaderboard.Count(), 1);
    EXPECT_TRUE(first->Leaderboard.First()->IsSelf);
    EXPECT_EQ(EventLeaderboardModelExtensions::GetPlayerPosition(*first), 1);
    EXPECT_FALSE(store.IsLeaderboardHasServerConnection("Wizardry"));

    // The name is kept twice, on the board and in the player's row, and the update must change
    // both.
    store.UpdatePlayerName(first, "Ravens");
    EXPECT_EQ(first->SchoolName, "Ravens");
    EXPECT_EQ(first->Leaderboard.First()->SchoolName, "Ravens");

    // A second period of the same event, as the save may hold for a while.
    const auto second = Make<EventLeaderboardModel>();
    // This board is added by hand because CreateDefaultLeaderboard would return the one already
    // stored for the event.
    second->EventId = "Wizardry";
    second->StartDate = 300;
    second->EndDate = 400;
    boards.Add(second);
    // With a period given, the board for 100 to 200 goes and the one for 300 to 400 stays. Without
    // a period, the call below removes what is left of the event.
    store.RemoveLeaderboard("Wizardry", 100, 200);
    EXPECT_EQ(boards, List<Shared<EventLeaderboardModel>>({second}));
    store.RemoveLeaderboard("Wizardry");
    EXPECT_TRUE(boards.IsEmpty());
    EXPECT_FALSE(store.GetLeaderboard("Wizardry"));
}

TEST_F(EventLocationRewardsTest, TheServersAnswerReplacesTheRowsOfAStoredBoardOnly) {
    using Corvane::Domain::Worker::GameEventResultViewModel;
    auto& store = *Get::Service<EventLeaderboardProviderService>();
    // Player 7 is the second row of the results below, so the place, the school name and the own
    // row must come from matching this id and not from the order of the rows.
    Corvane::Domain::Worker::EventLeaderboardViewModel<GameEventResultViewModel> answer{
        .BucketId = 12, .BucketConfigId = 3, .BucketSize = 30, .PlayerId = 7};
    const DateTime measured(2026, 5, 1, 12, 0, 0, DateTimeKind::Utc);
    answer.Results = List<GameEventResultViewModel>{
        {.PlayerId = 9, .PlayerName = "Owls", .Scores = 80, .LastUpdateTimestamp = measured},
        {.PlayerId = 7, .PlayerName = "Ravens", .Scores = 40, .OfflineScoresPerHour = 10}};
    // An answer for an event without a stored board is dropped; it does not create one.
    store.UpdateLeaderboard("Wizardry", answer); // nothing stored yet
    EXPECT_FALSE(store.GetLeaderboard("Wizardry"));

    const auto board = store.CreateDefaultLeaderboard("Wizardry", "Larks", 100, 200);
    store.UpdateLeaderboard("Wizardry", answer);
    EXPECT_EQ(board->SchoolName, "Ravens");
    EXPECT_EQ(board->BucketId, 12);
    EXPECT_EQ(board->BucketConfigId, 3);
    EXPECT_EQ(board->BucketSize, 30);
    EXPECT_TRUE(store.IsLeaderboardHasServerConnection("Wizardry"));
    // The update also stamps the board with the current time. Without that, the next look would
    // count it as stale and ask the server again.
    EXPECT_TRUE(EventLeaderboardModelExtensions::IsLeaderboardUpToDate(*board));
    ASSERT_EQ(board->Leaderboard.Count(), 2);
    EXPECT_EQ(board->Leaderboard[0]->LastUpdateTime, measured);
    EXPECT_EQ(board->Leaderboard[1]->OfflineScoresPerHour, 10);
    EXPECT_EQ(EventLeaderboardModelExtensions::GetPlayerPosition(*board), 2);

    // An answer without its rows tells nothing of the ranking, and changes nothing.
    auto empty = answer;
    empty.BucketId = 99;
    empty.Results = std::nullopt;
    // Remembered to show that an answer without rows does not even renew the stamp, which would
    // pass an old ranking off as fresh.
    const std::int64_t updated = board->LastUpdateTimestamp;
    store.UpdateLeaderboard("Wizardry", empty);
    EXPECT_EQ(board->BucketId, 12);
    EXPECT_EQ(board->LastUpdateTimestamp, updated);
    EXPECT_EQ(board->Leaderboard.Count(), 2);

    // Without the player among the rows, and with a player id of 0, no row is the player's.
    answer.PlayerId = 0;
    // The row's id equals the answer's id, but 0 stands for no player, so the match does not count
    // and the place is 0.
    answer.Results = List<GameEventResultViewModel>{{.PlayerId = 0, .PlayerName = "Nobody"}};
    store.UpdateLeaderboard("Wizardry", answer);
    EXPECT_EQ(EventLeaderboardModelExtensions::GetPlayerPosition(*board), 0);
    EXPECT_EQ(board->SchoolName, "Nobody");
}

// Another player's rate and last update come from the server. A score that would pass the largest
// number stays the largest: wrapped round, the rival would fall below the player.
TEST(EventLeaderboardRules, OfflineScoresFromADamagedAnswerStayWithinTheWholeNumbers) {
    const DateTime at(2026, 5, 1, 12, 0, 0);
    struct Case {
        const char* What;
        int Scores;
        int PerHour;
        DateTime LastUpdate;
        int Expected;
    };
    // From year 1 to 2026 there are about 17.7 million hours; at 200 an hour that makes about 3.5
    // billion, past the 2,147,483,647 an int can hold. The falling rate passes the lower limit in
    // the same way, and a score 5 below the top passes it with one hour at 10.
    const Case cases[] = {
        {"an update dated in year 1", 40, 200, DateTime(1, 1, 1), INT32_MAX},
        {"the largest rate for a day", 40, INT32_MAX, at.AddHours(-24), INT32_MAX},
        {"a score near the top", INT32_MAX - 5, 10, at.AddHours(-1), INT32_MAX},
        {"a falling rate for ages", 40, -200, DateTime(1, 1, 1), INT32_MIN},
    };
    for (const Case& test : cases) {
        LeaderboardPosition row;
        row.Scores = test.Scores;
        row.OfflineScoresPerHour = test.PerHour;
        row.LastUpdateTime = test.LastUpdate;
        EXPECT_EQ(EventLeaderboardModelExtensions::GetScoresWithOfflineCorrection(row, at),
                  test.Expected)
            << test.What;
    }
}

TEST(EventLeaderboardRules, OfflineScoresCountUpToTheTimeAskedAndTheBucketNamesItsSource) {
    const DateTime at(2026, 5, 1, 12, 0, 0);
    LeaderboardPosition row;
    row.Scores = 40;
    row.OfflineScoresPerHour = 10;
    // 150 minutes are 2.5 hours, and 2.5 x 10 = 25 on top of 40 makes 65, so parts of an hour
    // count too.
    row.LastUpdateTime = at.AddMinutes(-150);
    EXPECT_EQ(EventLeaderboardModelExtensions::GetScoresWithOfflineCorrection(row, at), 65);
    // An update later than the time asked adds nothing; it does not take scores away either.
    row.LastUpdateTime = at.AddMinutes(1);
    EXPECT_EQ(EventLeaderboardModelExtensions::GetScoresWithOfflineCorrection(row, at), 40);

    const auto board = Make<EventLeaderboardModel>();
    board->BucketId = 12;
    board->BucketConfigId = 3;
    // The bucket's id and its config's id, joined by an underscore. A null board gives an empty
    // string instead of failing.
    EXPECT_EQ(EventLeaderboardModelExtensions::GetBucketAnalyticSource(board), "12_3");
    EXPECT_EQ(EventLeaderboardModelExtensions::GetBucketAnalyticSource(nullptr), "");
    EXPECT_EQ(EventLeaderboardModelExtensions::GetPlayerPosition(*board), 0);
}

} // namespace Testing

namespace Testing {

// The finished window of an event whose board the server knows waits for a fresh ranking; when
// none comes, the event closes without the window.
TEST_F(EventLocationRewardsTest,
       AConnectedEventWhoseBoardStaysStaleClosesWithoutItsFinishedWindow) {
    // This test uses a shipped event's name instead of the fixture's `Id`, because the reward
    // system has to make the origin itself in UpdateEventsData.
    const std::string fishing = "EventFishing";
    const auto logic = Provider().GetRewardSpecialLogic(fishing);
    ASSERT_TRUE(logic.As<LeaderboardEventRewardLogic>());
    _board->EventId = fishing;
    // A stamp of 0 is the year 1601, long past the five minutes, while the player id from SetUp
    // keeps the board connected. The logic must therefore ask for a new ranking.
    _board->LastUpdateTimestamp = 0;
    GameState::Progress().EventLeaderboards.Add(_board);
    const auto rewards = Get::Service<LocationEventRewardSystem>();
    rewards->UpdateEventsData();
    ASSERT_TRUE(rewards->GetViewOrigin(fishing));

    const auto travels = Make<List<EventEventWindowTravelClicked>>();
    ViewEventBus::Subscribe<EventEventWindowTravelClicked>(
        Action<EventEventWindowTravelClicked>(this, [travels](const auto& e) { travels->Add(e); }));
    logic->OnShowWindowRequested(
        EventRequestShowMilestoneEventWindow{.EventId = fishing, .IsForce = true});
    // The request is answered later than the call that started it, so the game runs on for a
    // second before its failure is checked.
    RunFor(1);
    EXPECT_EQ(Logged.TakeErrors("Update leaderboard failed"), 1);
    // Closing shows up as one travel message that names the finished window, though the window
    // itself is not shown.
    ASSERT_EQ(travels->Count(), 1);
    EXPECT_EQ(travels->First().LocationId, "");
    EXPECT_EQ(travels->First().PopupType, PopupType::FishingEventFinishedWindow);
    EXPECT_FALSE(GameState::IsShown(PopupType::FishingEventFinishedWindow));
}

} // namespace Testing
