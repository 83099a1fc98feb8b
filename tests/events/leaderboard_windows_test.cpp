/*
 * Checks how a leaderboard is ranked and how the event windows and finished windows present it.
 * `RankedOrigin` builds by hand the view data that the window samples and window tests hand to a
 * popup, so the board needs no answer from a backend. The ranking test calls
 * `BuildLeaderboardPlaces` directly with a fixed time. The window tests open a popup, let a little
 * game time pass, then find nodes by path and read their state. A window that is opened several
 * times in one test is hidden, and given time to close, before it is shown again.
 */
#include "cards/card.h"
#include "cards/card_service.h"
#include "cards/collectibles/collectible_service.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "events/leaderboards/leaderboard_widgets.h"
#include "events/model/event_save_records.h"
#include "events/model/live_events.h"
#include "events/windows/leaderboard_windows.h"
#include "state/model/balance/event_economies.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/localization_pair.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using WizardryEvent::EventLeaderboardModel;
using WizardryEvent::LeaderboardPosition;

// Counts ticks from 1 January 1601, the start of Windows file time. The board's update timestamp
// uses this form, while its end date is in Unix seconds, so the two must not be mixed.
std::int64_t FileTime(DateTime time) { return time.Ticks() - DateTime(1601, 1, 1).Ticks(); }

// The player's id is 7, the same one that `RankedOrigin` gives a connected board. Other ids are
// 100 plus the score, for example 400 for 300 points, so entries of one board need different
// scores to have different ids.
Shared<LeaderboardPosition> Entry(std::string name, int scores, bool isSelf = false,
                                  int perHour = 0, DateTime updated = {}) {
    auto entry = Make<LeaderboardPosition>();
    entry->PlayerId = isSelf ? 7 : 100 + scores;
    entry->SchoolName = std::move(name);
    entry->Scores = scores;
    entry->IsSelf = isSelf;
    entry->OfflineScoresPerHour = perHour;
    entry->LastUpdateTime = updated;
    return entry;
}

// Rewarded places 1, 2, 3 and 10; the board answered a minute ago unless `connected` is false.
Shared<LocationEventGoalStateViewOrigin> RankedOrigin(LocationEventWindowState state, int points,
                                                      List<Shared<LeaderboardPosition>> entries,
                                                      bool connected = true) {
    auto model = Make<EventLeaderboardModel>();
    model->EventId = "WizardryEvent";
    // A missing connection is expressed twice, by a player id of 0 here and by
    // `HasServerConnection` below.
    model->PlayerId = connected ? 7 : 0;
    // One minute is recent enough for the board to be shown as it is; the event window test uses
    // six minutes for a stale one.
    model->LastUpdateTimestamp = FileTime(DateTime::UtcNow() - TimeSpan::FromMinutes(1));
    model->EndDate = DateTimeUtils::DateTimeToUnixTime(DateTime::UtcNow()) + 86'400;
    model->Leaderboard = std::move(entries);
    auto origin = Make<LocationEventGoalStateViewOrigin>("WizardryEvent", nullptr, model);
    List<Shared<EventRewardMilestone>> milestones;
    for (const int place : {1, 2, 3, 10}) {
        auto milestone = Make<EventRewardMilestone>();
        // The count is read before the milestone is added, so the ids run from 1 to 4. They are
        // not places: the milestone for place 10 has id 4.
        milestone->MilestoneId = milestone->RewardData.Milestone = milestones.Count() + 1;
        milestone->RewardData.Requirement = place;
        auto reward = Make<RewardArray>();
        // Integer division gives 55, 30, 21 and 10 for places 1, 2, 3 and 10.
        reward->HardCurrency = Make<HardCurrencyRewardEntity>(50 / place + 5);
        // Only the first place carries supervisor cards, so a test of the supervisor block has to
        // use the first milestone.
        if (place == 1)
            reward->SupervisorRewards.Add(Make<SupervisorRewardEntity>(2, "Supervisor_Agnes"));
        milestone->RewardData.Reward = reward;
        milestones.Add(milestone);
    }
    origin->Milestones.SetValue(milestones);
    origin->CurrentEventPoints.SetValue(points);
    // Both started states count as running, whether the player is at the event or away from it.
    origin->IsEventRunning.SetValue(state == LocationEventWindowState::EventStartedAndIsOn ||
                                    state == LocationEventWindowState::EventStartedAndIsOff);
    // Reads back the flag set just above, so the order matters: a running event has two hours
    // left, a finished one none.
    origin->EventLeftSeconds.SetValue(origin->IsEventRunning.Value() ? 7'200 : 0);
    origin->WindowState.SetValue(state);
    origin->HasServerConnection = connected;
    // Takes the card from the card service, so the game must be started before this function is
    // called.
    origin->SupervisorReward.SetValue(
        Get::Service<CardService>()->FindCard(CardType::Supervisor_Agnes));
    return origin;
}

// The player's own entry has a score of 0, because ranking uses the current event points instead.
// With 450 points the player comes third, between Moonstone with 6,400 and Fernleaf with 300.
List<Shared<LeaderboardPosition>> Bucket() {
    return {Entry("Owl Hall", 12'900), Entry("Moonstone", 6'400), Entry("Our school", 0, true),
            Entry("Fernleaf", 300), Entry("Quillby", 120)};
}

const WindowSample Wizardry(PopupType::WizardryLocationEventWindow, [] {
    GameState::Progress().Locations.GetOrAdd("WizardryEvent") = Make<LocationModel>();
    // A location model with a visit time counts as visited, which unlocks the ranking tab.
    GameState::Progress().Locations.At("WizardryEvent")->LastUnixTime = 1;
    return RankedOrigin(LocationEventWindowState::EventStartedAndIsOff, 450, Bucket());
});
const WindowSample FishingOffline(PopupType::FishingLocationEventWindow, [] {
    return RankedOrigin(LocationEventWindowState::EventStartedAndIsOn, 40, {}, false);
});
const WindowSample WizardryOver(PopupType::WizardryEventFinishedWindow, [] {
    auto origin =
        RankedOrigin(LocationEventWindowState::EventFinishedWithRewardsLeft, 950, Bucket());
    // The position is set by hand and is independent of the board, where 950 points would only be
    // third.
    origin->PlayerPosition.SetValue(1);
    // The first milestone is the one for place 1. It is shared with the origin, so the change is
    // seen by the window.
    origin->Milestones.Value().First()->RewardItemState.SetValue(RewardItemState::CanClaim);
    return origin;
});
const WindowSample FishingOver(PopupType::FishingEventFinishedWindow, [] {
    return RankedOrigin(LocationEventWindowState::EventFinishedNoRewardsLeft, 40, {}, false);
});

} // namespace

TEST(LeaderboardPlacesTest, RanksByPointsWithOfflineGainsDownToTheLastRewardedPlace) {
    // A fixed time keeps the offline gains exact: 150 minutes at 40 an hour are 100 points, which
    // lift B from 400 to 500.
    const DateTime now(2026, 12, 20, 12, 0, 0, DateTimeKind::Utc);
    auto model = Make<EventLeaderboardModel>();
    // Late's update lies an hour ahead of `now`. Counting that hour backwards would leave 440
    // points and drop it below the player's 450, but it must stay at 480.
    model->Leaderboard = {Entry("A", 500),
                          Entry("B", 400, false, 40, now - TimeSpan::FromMinutes(150)),
                          Entry("Self", 0, true), Entry("C", 450),
                          Entry("Late", 480, false, 40, now + TimeSpan::FromHours(1))};
    LocationEventGoalStateViewOrigin origin("Wizardry", nullptr, model);
    List<Shared<EventRewardMilestone>> milestones;
    // Place 10 comes first on purpose of the check: the length of the list must follow the highest
    // rewarded place, not the last milestone, which would give 3.
    for (const int place : {10, 1, 2, 3}) {
        auto milestone = Make<EventRewardMilestone>();
        milestone->RewardData.Requirement = place;
        milestones.Add(milestone);
    }
    origin.Milestones.SetValue(milestones);
    origin.CurrentEventPoints.SetValue(450);

    const auto places = BuildLeaderboardPlaces(origin, now, "Free");
    // The five entries are followed by five free places with no points. Later checks index up to
    // 9, so a shorter list must stop the test here.
    ASSERT_EQ(places.Count(), 10);
    // B gains 2.5 hours of 40 and ties A; Late was updated after the timestamp and keeps its
    // score; ties keep their stored order.
    const List<std::string> names = places.Select([](const auto& p) { return p.SchoolName; });
    EXPECT_EQ(names, List<std::string>(
                         {"A", "B", "Late", "Self", "C", "Free", "Free", "Free", "Free", "Free"}));
    EXPECT_EQ(places[1].Scores, 500);
    EXPECT_EQ(places[2].Scores, 480);
    EXPECT_EQ(places[0].Place, 1);
    EXPECT_TRUE(places[3].IsSelf);
    EXPECT_EQ(places[9].Scores, 0);

    // Without entries the player ranks alone.
    model->Leaderboard.Clear();
    // The origin shares the model, so it sees the emptied board. The player's row is then made
    // from the event points alone, without a stored entry.
    const auto alone = BuildLeaderboardPlaces(origin, now, "Free");
    EXPECT_TRUE(alone[0].IsSelf);
    EXPECT_EQ(alone[0].Scores, 450);
}

class LeaderboardWindowTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }
    // `W` must fit the window registered for `type`. The popup manager supplies the window, so
    // opening the same type again shows the same one with new data.
    template <class W> Handle<W> Open(PopupType type, PopupArgument args) {
        const auto window = PopupManager::Instance()->GetPopupByType<W>(type);
        window->Show(std::move(args));
        // Gives the window time to take in its data before a test reads its nodes.
        RunFor(0.2f);
        return window;
    }
    // The path must exist, as the result is dereferenced unchecked. Inactive nodes are found too,
    // which lets tests check that something is hidden.
    static Node& Find(const Handle<AbstractPopupBase>& window, std::string_view path) {
        return *window->Root().Find(path);
    }
};

TEST_F(LeaderboardWindowTest, TheFishingContestIsTitledByThisWeekOverThisWeeksCatch) {
    const auto window = Open<LeaderboardLocationEventWindowBase>(
        PopupType::FishingLocationEventWindow,
        RankedOrigin(LocationEventWindowState::EventStartedAndIsOn, 40, {}, false));
    // The week depends on today's date, so it is asked from the service instead of being written
    // into the test.
    const int week = Get::Service<CollectibleService>()->GetRotationWeekIndex(DateTime::Now());
    const auto title = [&] { return Find(window, "Plaque/Title").GetComponent<Text>()->GetText(); };
    // The week number is part of the localization key: week 2 would use
    // `Fishing.EventScoringTitle2`.
    const std::string expected =
        LocalizationPair(Format("Fishing.EventScoringTitle{0}", week), ESheet::Interface)
            .Localized();
    EXPECT_EQ(title(), expected) << "week " << week;
    // A change of language keeps the week's title.
    Get::LocalizationUtils().SetLanguage(Lang::CurrLanguage());
    // The language is set to the one already in use, so the expected text stays valid. The wait
    // lets a refresh of the texts reach the title before it is read again.
    RunFor(0.2f);
    EXPECT_EQ(title(), expected) << "week " << week;
}

TEST_F(LeaderboardWindowTest, TheEventWindowListsTheRankedPlacesOrSaysItCannotUpdate) {
    auto& locations = GameState::Progress().Locations;
    // A new model has no visit time yet, which is what keeps the ranking tab locked.
    locations.Set("WizardryEvent", Make<LocationModel>());
    const auto window = Open<LeaderboardLocationEventWindowBase>(
        PopupType::WizardryLocationEventWindow,
        RankedOrigin(LocationEventWindowState::EventStartedAndIsOff, 450, Bucket()));
    // Never been there: the ranking tab is locked and the rewards tab chosen.
    EXPECT_TRUE(window->IsLeaderboardTabLocked());
    const auto panel = Find(window, "LeaderboardPanel").GetComponent<LeaderboardPanelBase>();
    // The board has five entries, but rows are listed down to place 10, the last rewarded one.
    ASSERT_EQ(panel->Rows().Count(), 10);
    EXPECT_FALSE(panel->IsUnableToUpdateShown());
    // The event is on and the player is elsewhere, so the window offers the visit and not the
    // exit.
    EXPECT_TRUE(Find(window, "Visit").IsActiveSelf());
    EXPECT_FALSE(Find(window, "Exit").IsActiveSelf());
    EXPECT_TRUE(Find(window, "Visit/Online").IsActiveSelf());
    // One item for each rewarded place: 1, 2, 3 and 10.
    EXPECT_EQ(Find(window, "Places/Items").Children().Count(), 4);

    // The handler holds its own share of the list, so the list lives as long as the subscription
    // does.
    const auto travels = Make<List<EventEventWindowTravelClicked>>();
    ViewEventBus::Subscribe<EventEventWindowTravelClicked>(
        Action<EventEventWindowTravelClicked>(this, [travels](const auto& e) { travels->Add(e); }));
    Find(window, "Visit").GetComponent<Button>()->Click();
    ASSERT_EQ(travels->Count(), 1);
    EXPECT_EQ(travels->First().LocationId, "WizardryEvent");
    window->Hide();
    RunFor(0.5f);

    // Once the player has been there the ranking opens first. In tenth place the player is out
    // of sight below, and pinned to the lower edge.
    locations.At("WizardryEvent")->LastUnixTime = 1;
    auto tenth = Bucket();
    // Six rivals with 2,000 to 2,005 points join the five entries, and the last one, Quillby, is
    // removed to leave ten. Nine of them have more than the player's 200 points, which makes the
    // player tenth.
    for (int i = 0; i < 6; ++i) tenth.Insert(0, Entry("Rival", 2'000 + i));
    tenth.RemoveAt(tenth.Count() - 1);
    Open<LeaderboardLocationEventWindowBase>(
        PopupType::WizardryLocationEventWindow,
        RankedOrigin(LocationEventWindowState::EventStartedAndIsOn, 200, tenth));
    RunFor(0.2f);
    // `window` and `panel` from the first opening are still valid, because the same window was
    // shown again.
    EXPECT_FALSE(window->IsLeaderboardTabLocked());
    EXPECT_TRUE(panel->IsPinnedRowShown());
    EXPECT_EQ(Find(window, "BottomAnchor/Pinned/Name").GetComponent<Text>()->GetText(),
              "Our school");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/leaderboard_pinned.png", shots));
    window->Hide();
    RunFor(0.5f);

    // Offline: nothing listed, the notice shown, the visit button in its other look.
    const auto offline = Open<LeaderboardLocationEventWindowBase>(
        PopupType::WizardryLocationEventWindow,
        RankedOrigin(LocationEventWindowState::EventStartedAndIsOff, 450, Bucket(), false));
    // The origin does carry five entries; without a connection they must not be listed.
    EXPECT_EQ(panel->Rows().Count(), 0);
    EXPECT_TRUE(panel->IsUnableToUpdateShown());
    EXPECT_TRUE(Find(offline, "Visit/Offline").IsActiveSelf());
    offline->Hide();
    RunFor(0.5f);

    // A stale board asks again, and the backend cannot answer here.
    auto stale = RankedOrigin(LocationEventWindowState::EventStartedAndIsOn, 450, Bucket());
    // The connection counts as present here, so it is the age of the board alone that makes the
    // window ask again. The old entries are not shown when no answer comes.
    stale->LeaderboardModel->LastUpdateTimestamp =
        FileTime(DateTime::UtcNow() - TimeSpan::FromMinutes(6));
    Open<LeaderboardLocationEventWindowBase>(PopupType::WizardryLocationEventWindow, stale);
    EXPECT_EQ(panel->Rows().Count(), 0);
    EXPECT_TRUE(panel->IsUnableToUpdateShown());
}

// Other players' names come from the backend as they typed them: tags are shown as written, and a
// long name is cut before it reaches the scores.
TEST_F(LeaderboardWindowTest, OtherPlayersNamesArePlainTextCutToALength) {
    GameState::Progress().Locations.Set("WizardryEvent", Make<LocationModel>());
    GameState::Progress().Locations.At("WizardryEvent")->LastUnixTime = 1;
    const std::string tagged = "<b>Red</b>";
    const std::string huge(100'000, 'W');
    const auto window = Open<LeaderboardLocationEventWindowBase>(
        PopupType::WizardryLocationEventWindow,
        RankedOrigin(LocationEventWindowState::EventStartedAndIsOn, 10,
                     {Entry(tagged, 900), Entry(huge, 800), Entry("Two\nlines", 700),
                      Entry("Our school", 0, true)}));
    const auto panel = Find(window, "LeaderboardPanel").GetComponent<LeaderboardPanelBase>();
    // Rows follow the scores 900, 800 and 700, so the three names under test are in rows 0 to 2.
    ASSERT_GE(panel->Rows().Count(), 3);
    const auto name = [&](int row) {
        return panel->Rows()[row]->GetNode().Find("Name")->GetComponent<Text>();
    };
    // The tags are still part of the plain text, which shows that they were not read as markup.
    EXPECT_EQ(name(0)->PlainText(), tagged);
    // The name is cut to 15 characters and an ellipsis, however long it was.
    EXPECT_EQ(name(1)->GetText(), std::string(15, 'W') + "\u2026");
    EXPECT_TRUE(name(1)->Fits());
    // A line break becomes a space, so the name stays on one line of its row.
    EXPECT_EQ(name(2)->GetText(), "Two lines");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/leaderboard_names.png", shots));
}

TEST_F(LeaderboardWindowTest, TheFinishedWindowShowsThePlaceItsRewardsAndTheClaim) {
    auto origin =
        RankedOrigin(LocationEventWindowState::EventFinishedWithRewardsLeft, 950, Bucket());
    // The window shows this position. The points alone would put the player third on the board.
    origin->PlayerPosition.SetValue(1);
    origin->Milestones.Value().First()->RewardItemState.SetValue(RewardItemState::CanClaim);
    const auto window =
        Open<LeaderboardEventFinishedWindow>(PopupType::WizardryEventFinishedWindow, origin);
    EXPECT_TRUE(Find(window, "Place").IsActiveSelf());
    EXPECT_EQ(Find(window, "Place/Badge/Place").GetComponent<Text>()->GetText(), "1");
    // The gems of the first place, without the supervisor, which has a block of its own.
    EXPECT_EQ(Find(window, "Rewards").Children().Count(), 1);
    EXPECT_TRUE(Find(window, "SupervisorReward").IsActiveSelf());
    EXPECT_EQ(Find(window, "SupervisorReward/Amount").GetComponent<Text>()->GetText(),
              "Supervisor cards: 2");
    // As long as a reward can be claimed, the claim button takes the place of the exit.
    EXPECT_TRUE(Find(window, "ClaimAll").IsActiveSelf());
    EXPECT_FALSE(Find(window, "Exit").IsActiveSelf());

    const auto claims = Make<List<EventCompleteEventClicked>>();
    ViewEventBus::Subscribe<EventCompleteEventClicked>(
        Action<EventCompleteEventClicked>(this, [claims](const auto& e) { claims->Add(e); }));
    Find(window, "ClaimAll").GetComponent<Button>()->Click();
    ASSERT_EQ(claims->Count(), 1);
    EXPECT_TRUE(claims->First().IsLeaderboardEvent);
    window->Hide();
    RunFor(0.5f);

    // Without a connection and with nothing left: no place row, no rewards, only the way out.
    const auto done = Open<LeaderboardEventFinishedWindow>(
        PopupType::FishingEventFinishedWindow,
        RankedOrigin(LocationEventWindowState::EventFinishedNoRewardsLeft, 40, {}, false));
    // `RankedOrigin` sets no player position, and there are no entries to take one from.
    EXPECT_FALSE(Find(done, "Place").IsActiveSelf());
    EXPECT_EQ(Find(done, "Rewards").Children().Count(), 0);
    // The origin still has a supervisor card and a milestone with supervisor cards, so their
    // presence alone must not bring up the block.
    EXPECT_FALSE(Find(done, "SupervisorReward").IsActiveSelf());
    EXPECT_TRUE(Find(done, "Exit").IsActiveSelf());
}

} // namespace Testing
