/*
 * Tests token events at three levels. TokenEventTest builds its own TokenEventSpecialLogic and
 * passes timestamps straight into it, so the boundaries of a run are checked to the second.
 * ShippedTokenEventTest sets the clock, starts the whole game and follows the scheduled event
 * through SpecialEventSystem, saves, restarts and taps. EventMilestonePanelTest binds the HUD
 * panel to a hand-made view origin with no event behind it. In the first two, purchases turn
 * tokens into points in the saved TLEModel, points move the milestones on the view origin, and a
 * claim pays them out. Two plain tests cover the popup tables and the location listeners.
 */
#include "core/time/network_time_helper.h"
#include "engine/base/random.h"
#include "engine/widgets/image.h"
#include "events/model/event_utils.h"
#include "events/model/live_events.h"
#include "events/special/special_event_reward_system.h"
#include "events/special/special_event_system.h"
#include "events/token/puzzle_piece_view.h"
#include "events/token/token_event_special_logic.h"
#include "events/windows/token_event_windows.h"
#include "presentation/model/building_view_origin.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/currency_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/token_system.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/building.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"
#include "world/model/global_location_item.h"

namespace Testing {
namespace {

// The handler holds the list by shared pointer, so the list lives as long as either the handler or
// the caller needs it. Recording starts at the call: tests place it after any events they don't
// want counted. Pick the bus the event is published on, because the wrong one simply leaves the
// list empty.
template <class E> Shared<List<E>> RecordOn(Object& owner, bool onView) {
    const auto events = Make<List<E>>();
    const Action<E> add(&owner, [events](const E& e) { events->Add(e); });
    if (onView) {
        ViewEventBus::Subscribe<E>(add);
    } else {
        ServiceEventBus::Subscribe<E>(add);
    }
    return events;
}

// The balance belongs to the token type and not to an event, so the hand-built event and the
// shipped one read the same number.
int Tokens() { return Get::Service<TokenSystem>()->GetTokenAmount(TokenType::Eagle); }

// A token event of our own on the shipped puzzle, driven by hand. The game's clock stands long
// before the shipped event, whose logic therefore ignores everything here.
class TokenEventTest : public GameTest {
protected:
    // In seconds: the reveal starts after 999,400, the run after 1,000,000, and both end at
    // 1,003,600.
    static constexpr int Start = 1'000'000;
    static constexpr int Duration = 3'600;
    static constexpr int Notify = Start - 600;
    inline static const std::string Id = "TestPuzzle";

    // The economy is the shipped one, but the setting carries its own EventId, which keeps this
    // run's record under a key apart from the shipped event's. Subscribing here, before any
    // activation, is what lets the logic hear tokens and purchases.
    void SetUp() override {
        StartGame();
        _economy = EconomyUtils::GetEconomy<TokenEventEconomy>("Solvenday");
        ASSERT_TRUE(_economy);
        _setting = Make<TimeLimitedEventSettingData>();
        _setting->EventId = Id;
        _setting->StartAt = Start;
        _setting->NotifyAt = Notify;
        _setting->Duration = Duration;
        _logic = Make<TokenEventSpecialLogic>();
        _logic->Init(_economy, _setting);
        _logic->Subscribe();
    }

    // TryActivateEvent only answers whether a run may start; ActivateEvent starts it. A failed
    // ASSERT in a helper leaves just the helper, so the calling test would carry on without a
    // running event.
    void Activate() {
        ASSERT_TRUE(_logic->TryActivateEvent(Start + 1));
        _logic->ActivateEvent();
    }
    TokenEventViewOrigin& Origin() const { return *_logic->ViewOrigin(); }
    // Null while the event has no saved record, which is how the tests tell a run that has ended
    // for good from one still waiting for its claim.
    static Shared<TLEModel> Record() { return GameState::Progress().TLEModels.GetOr(Id); }
    static void Give(int tokens) {
        Get::Service<TokenSystem>()->ModifyTokenItem(TokenType::Eagle, tokens, false);
    }
    // The request is handled within Publish: tests read tokens and pieces on the next line without
    // running a frame.
    static void Buy() { ViewEventBus::Publish(EventBuyNextPuzzlePieceRequest{.EventId = Id}); }
    // Copies the states out in milestone order, so a list taken earlier can be compared with a
    // later one.
    List<RewardItemState> States() const {
        return Origin().Milestones.Value().Select(
            [](const auto& milestone) { return milestone->RewardItemState.Value(); });
    }

    Shared<TokenEventEconomy> _economy;
    // The logic reads this same object while it works, so a change made after Init, such as
    // clearing IsActive, takes effect at once.
    Shared<TimeLimitedEventSettingData> _setting;
    Shared<TokenEventSpecialLogic> _logic;
};

} // namespace

TEST_F(TokenEventTest, TheRunOpensStrictlyBetweenItsStartAndItsEnd) {
    // Both ends are exclusive: 1,000,000 is refused, 1,000,001 and 1,003,599 are accepted,
    // 1,003,600 is refused. Two accepted calls in a row show that asking does not start the run.
    EXPECT_FALSE(_logic->TryActivateEvent(Start));
    EXPECT_TRUE(_logic->TryActivateEvent(Start + 1));
    EXPECT_TRUE(_logic->TryActivateEvent(Start + Duration - 1));
    EXPECT_FALSE(_logic->TryActivateEvent(Start + Duration));

    // The reveal has the same end as the run but opens 600 seconds earlier: 999,400 is still too
    // soon, 999,401 is not.
    EXPECT_FALSE(_logic->CanRevealEvent(Notify));
    EXPECT_TRUE(_logic->CanRevealEvent(Notify + 1));
    EXPECT_FALSE(_logic->CanRevealEvent(Start + Duration));
    // The switch stays off for the rest of the test, and Activate below still succeeds. It hides
    // an event that is not running yet, but TryActivateEvent does not depend on it.
    _setting->IsActive = false;
    EXPECT_FALSE(_logic->CanRevealEvent(Notify + 1));
    EXPECT_FALSE(_logic->IsStarsRequirementsMet());

    // A running event stays visible when it is switched off.
    Activate();
    EXPECT_TRUE(_logic->CanRevealEvent(Start + 10));
    EXPECT_FALSE(_logic->TryActivateEvent(Start + 10)); // already running

    // 1,003,600 - 1,000,100 leaves 3,500 seconds.
    _logic->UpdateTimer(Start + 100);
    EXPECT_EQ(Origin().EventLeftSeconds.Value(), Duration - 100);
    // The remaining time is not clamped: five seconds past the end reads -5, so whoever shows it
    // must cope with negative values.
    _logic->UpdateTimer(Start + Duration + 5); // the end has not been acknowledged yet
    EXPECT_EQ(Origin().EventLeftSeconds.Value(), -5);

    // A second Unsubscribe must do no harm, and the logic must be able to subscribe again
    // afterwards.
    _logic->Unsubscribe();
    _logic->Unsubscribe();
    _logic->Subscribe();
}

TEST_F(TokenEventTest, TokensSpentOnPiecesAreThePointsAndTheLastPieceCompletesThePicture) {
    Activate();
    ASSERT_TRUE(Record());
    // The record keeps the scheduled start, not the moment of activation one second later.
    EXPECT_EQ(Record()->StartEventTime, Start);
    EXPECT_EQ(Record()->NumberOfWeek, DateTimeUtils::GetNumberOfWeek());
    // Indexed by how many pieces are already open, not by piece id: whichever piece is drawn first
    // costs prices[0], and the next costs prices[1].
    const auto& prices = _economy->PiecePrices;
    // Recorded from after the activation, so the single request expected below can come only from
    // the purchases.
    const auto windows = RecordOn<EventRequestShowMilestoneEventWindow>(*this, true);
    const auto bought = RecordOn<EventBuyPuzzlePiece>(*this, true);

    // Gaining counts nothing, and too few tokens buy nothing.
    Give(prices[0] - 1);
    Buy();
    EXPECT_EQ(Tokens(), prices[0] - 1);
    EXPECT_EQ(Record()->EventPoints, 0);
    EXPECT_TRUE(Record()->UnlockedPieces.IsEmpty());

    Give(1);
    Buy();
    EXPECT_EQ(Tokens(), 0);
    EXPECT_EQ(Record()->EventPoints, prices[0]);
    EXPECT_EQ(Origin().CurrentEventPoints.Value(), prices[0]);
    ASSERT_EQ(Record()->UnlockedPieces.Count(), 1);
    EXPECT_EQ(Origin().UnlockedPieces.Value(), Record()->UnlockedPieces);
    EXPECT_EQ(Origin().NextPiecePrice, prices[1]);
    ASSERT_EQ(bought->Count(), 1);
    EXPECT_EQ(bought->First().Id, Record()->UnlockedPieces.First());
    // The draw picks from this pool. An opened piece must leave it, or it could be drawn and paid
    // for twice.
    EXPECT_FALSE(_logic->LockedPiecesWeights().Contains(bought->First().Id));

    // The first piece is already paid and the balance is 0, so the remaining purchases cost total
    // - prices[0]. Giving the full total therefore leaves exactly prices[0] at the end, and the
    // points equal all that was spent, not all that was received.
    int total = 0;
    for (const int price : prices) total += price;
    Give(total); // one price more than is left to pay
    for (int i = 1; i < prices.Count(); ++i) Buy();
    EXPECT_EQ(Tokens(), prices[0]);
    EXPECT_EQ(Record()->EventPoints, total);
    EXPECT_EQ(Record()->UnlockedPieces.Count(), TokenEventViewLogic::GridSize);
    // Sorts a copy, since the record keeps the pieces in the order they were opened. Finding id i
    // at index i for the whole grid proves that no piece came twice and none is absent.
    List<int> sorted = Record()->UnlockedPieces;
    sorted.SortBy([](int piece) { return piece; });
    for (int piece = 0; piece < sorted.Count(); ++piece) EXPECT_EQ(sorted[piece], piece);
    // -1 stands for no further piece.
    EXPECT_EQ(Origin().NextPiecePrice, -1);
    // Completing the picture adds the event's id to the special cards, once.
    EXPECT_EQ(GameState::Progress().SpecialCards, List<std::string>({Id}));
    EXPECT_EQ(windows->Count(), 1);
    EXPECT_TRUE(Origin().IsUnclaimedRewardActive.Value());
    using enum RewardItemState;
    EXPECT_EQ(States(), List<RewardItemState>({CanClaim, CanClaim, CanClaim, CanClaim}));

    // The leftover prices[0] is more than the -1 that now stands as the price, so a bare
    // comparison would let this purchase through. The refusal has to come from the picture being
    // full.
    Buy(); // nothing is left to buy
    EXPECT_EQ(Tokens(), prices[0]);
    EXPECT_EQ(Record()->EventPoints, total);
}

TEST_F(TokenEventTest, ReactivatingKeepsTheOpenedPiecesAndTheMilestoneStates) {
    Activate();
    Give(200);
    for (int i = 0; i < 10; ++i) Buy();
    // Both lists are copies taken before the loop; references would follow the record and compare
    // it with itself.
    const List<int> opened = Record()->UnlockedPieces;
    const List<RewardItemState> states = States();
    // Each round activates the running event again and renews its subscriptions. This must pick up
    // the existing record instead of starting a fresh one.
    for (int second = 0; second < 3; ++second) {
        _logic->ActivateEvent();
        _logic->Unsubscribe();
        _logic->Subscribe();
    }
    EXPECT_EQ(Origin().UnlockedPieces.Value(), opened);
    EXPECT_EQ(States(), states);
    // The pool is rebuilt without the ten open pieces, so a later draw cannot repeat one.
    EXPECT_EQ(_logic->LockedPiecesWeights().Count(), TokenEventViewLogic::GridSize - 10);
}

// Feeds points straight to the reward system, without tokens or purchases, so that exact fractions
// can be reached.
TEST_F(TokenEventTest, TheBarsFollowThePointsAcrossTheMilestones) {
    Activate();
    auto& rewards = *Get::Service<SpecialEventRewardSystem>();
    const auto& milestones = _economy->MilestoneRewards();
    ASSERT_EQ(milestones.Count(), 4);
    const float first = static_cast<float>(milestones[0]->Requirement);
    const float second = static_cast<float>(milestones[1]->Requirement);
    const float third = static_cast<float>(milestones[2]->Requirement);
    const float last = static_cast<float>(milestones[3]->Requirement);
    // Counts the tier reports sent to analytics. The counter is shared because the lambda's own
    // captures are const.
    const auto tiers = Make<int>(0);
    Get::Service<AnalyticsService>()->Events->SendEvent.Add(
        this, [tiers](const AnalyticsEventData& e) { *tiers += e.Title == "EventTierUpdate"; });

    struct Case {
        float Points;
        // The id of the milestone being worked towards, counted from 1. It stops at the last one
        // even when the points go on.
        int Current;
        // Share of the way from the previous milestone to the current one. Points exactly on a
        // requirement count as reached, so the bar starts again at 0 for the next milestone.
        float Hud;
        // Share of the whole window bar, where milestones have fixed places whatever their
        // requirements: the first at 1/7, the second at 3/7. Half way to the first is 1/14, and
        // half way between the two is (1/7 + 3/7) / 2 = 2/7. A negative value skips the check.
        float Window;
        List<RewardItemState> States;
    };
    using enum RewardItemState;
    // The cases run on one origin and build on each other, so the points must rise from case to
    // case.
    const List<Case> cases = {
        {first / 2, 1, 0.5f, 1.0f / 14, {NotClaimed, NotClaimed, NotClaimed, NotClaimed}},
        {(first + second) / 2, 2, 0.5f, 2.0f / 7, {CanClaim, NotClaimed, NotClaimed, NotClaimed}},
        {second, 3, 0, 3.0f / 7, {CanClaim, CanClaim, NotClaimed, NotClaimed}},
        {last * 2,
         4,
         (last * 2 - third) / (last - third),
         -1,
         {CanClaim, CanClaim, CanClaim, CanClaim}},
    };
    for (const Case& c : cases) {
        rewards.UpdateGoalProgress(Origin(), c.Points);
        EXPECT_EQ(Origin().CurrentMilestone.Value()->MilestoneId, c.Current) << c.Points;
        EXPECT_FLOAT_EQ(Origin().HudPanelGoalProgress.Value(), c.Hud) << c.Points;
        if (c.Window >= 0) EXPECT_FLOAT_EQ(Origin().WindowGoalProgress.Value(), c.Window);
        EXPECT_EQ(States(), c.States) << c.Points;
    }
    // Past the last requirement the HUD value is not capped and exceeds 1.
    EXPECT_GT(Origin().HudPanelGoalProgress.Value(), 1);
    // One report for each milestone reached: none in the first case, one in the second, one in the
    // third and two in the last, which jumps over two requirements at once. A milestone already
    // reported is not sent again.
    EXPECT_EQ(*tiers, 4);
    // The saved states are keyed by milestone number from 1, so key 4 belongs to milestones[3].
    EXPECT_EQ(Record()->RewardItemStates.At(4), RewardItemState::CanClaim);
    EXPECT_EQ(Origin().MaxMilestoneRequirement, milestones[3]->Requirement);
    EXPECT_EQ(Origin().Milestones.Value()[0]->PreviousMilestoneRequirement, 0);
}

TEST_F(TokenEventTest, AClaimPaysEveryReachedMilestoneOnceAndClosesTheWindow) {
    Activate();
    const auto& milestones = _economy->MilestoneRewards();
    // Exactly the requirement is enough to reach the milestone.
    Get::Service<SpecialEventRewardSystem>()->UpdateGoalProgress(
        Origin(), static_cast<float>(milestones[0]->Requirement));
    ASSERT_TRUE(Origin().IsUnclaimedRewardActive.Value());
    // Read before the claim, so that the comparison further down can tell whether paying out
    // changed the shared reward data.
    const int gems = milestones[0]->Reward->HardCurrency->Amount();
    ASSERT_GT(gems, 0);

    const float before = GameState::Held(CurrencyType::Hard);
    const EventClaimSpecialEventReward claim{.EventId = Id,
                                             .PopupType = PopupType::SolvendayEventWindow,
                                             .ViewOrigin = _logic->ViewOrigin()};
    ViewEventBus::Publish(claim);
    // Gives the payout time to reach the wallet before it is compared.
    RunFor(1);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), before + gems);
    using enum RewardItemState;
    EXPECT_EQ(States(), List<RewardItemState>({IsClaimed, NotClaimed, NotClaimed, NotClaimed}));
    EXPECT_EQ(Record()->RewardItemStates.At(milestones[0]->Milestone), IsClaimed);
    EXPECT_FALSE(Origin().IsUnclaimedRewardActive.Value());
    EXPECT_EQ(milestones[0]->Reward->HardCurrency->Amount(), gems); // the balance data is intact

    // The same claim again finds the milestone already in IsClaimed and pays nothing.
    ViewEventBus::Publish(claim);
    RunFor(1);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), before + gems);

    // Without a ViewOrigin the claim has nothing to work on: the handler must log one error and
    // stop.
    ViewEventBus::Publish(EventClaimSpecialEventReward{.EventId = Id});
    EXPECT_EQ(Logged.TakeErrors("OnClaimTokenReward origin is null"), 1);
}

// A milestone with a visitor card beside its gems gives both with the claim: a game ended while the
// card's window waits still finds the gems at its next start.
TEST_F(TokenEventTest, AGameEndedWhileAClaimsCardWindowWaitsKeepsItsGems) {
    Activate();
    const auto& milestones = _economy->MilestoneRewards();
    // Changes the reward before the milestone is reached, so the claim finds a card beside the
    // gems.
    milestones[0]->Reward->AddedRewardEntity(
        Make<GuestSkinRewardEntity>(4, GuestCharacterSkinType{}));
    Get::Service<SpecialEventRewardSystem>()->UpdateGoalProgress(
        Origin(), static_cast<float>(milestones[0]->Requirement));
    const int gems = milestones[0]->Reward->HardCurrency->Amount();
    const float before = GameState::Held(CurrencyType::Hard);
    ViewEventBus::Publish(EventClaimSpecialEventReward{.EventId = Id,
                                                       .PopupType = PopupType::SolvendayEventWindow,
                                                       .ViewOrigin = _logic->ViewOrigin()});
    // The card window is left open on purpose. The gems must already be saved at this point, and
    // not only once the window is closed.
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::CardsRewardWindow); }, 10));
    Restart();
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), before + gems);
}

TEST_F(TokenEventTest, ADrawAtTheVeryTopOpensTheLastPieceThatHasAChance) {
    // The last piece now has no chance, which makes the one before it the last that may be drawn.
    _economy->PieceWeight.Last() = 0;
    Activate();
    Give(_economy->PiecePrices[0]);
    // The first draw after this seed is the top of its range, past every piece's share.
    constexpr std::uint64_t topDraw = 38557328;
    // Checking the value uses up the draw, so the generator is seeded a second time for the
    // purchase. Should the generator ever change, the ASSERT fails first and shows that the seed
    // no longer fits.
    Random::Seed(topDraw);
    ASSERT_EQ(Random::Value(), 1.0f);
    Random::Seed(topDraw);
    Buy();
    // Ids start at 0, so the last piece is GridSize - 1, and GridSize - 2 is the last one with a
    // weight. A draw of 1.0 that falls past all shares must end there, and neither open the
    // weightless piece nor take the tokens for nothing.
    EXPECT_EQ(Record()->UnlockedPieces, List<int>({TokenEventViewLogic::GridSize - 2}));
    EXPECT_EQ(Tokens(), 0);
}

TEST_F(TokenEventTest, TheEndRemovesRecordAndTokensAtOnceWhenNothingIsLeftToClaim) {
    Activate();
    // The first piece costs 5 of these 7 tokens. That leaves 5 points, short of the first
    // milestone, and 2 tokens for the end to take away.
    Give(7);
    Buy();
    // The end comes at 1,003,600, the very second from which TryActivateEvent refuses, so a
    // finished run cannot start again at once.
    EXPECT_FALSE(_logic->TryDeactivateEvent(Start + Duration - 1));
    EXPECT_TRUE(_logic->TryDeactivateEvent(Start + Duration));
    EXPECT_FALSE(Record());
    EXPECT_EQ(Tokens(), 0);
    EXPECT_FALSE(Origin().IsEventRunning.Value());
    EXPECT_FALSE(_logic->IsExpiredStarted());
    // A run that has already ended does not end a second time.
    EXPECT_FALSE(_logic->TryDeactivateEvent(Start + Duration + 1));

    // A later run draws among every piece again.
    Activate();
    // Nothing of the former run's opened pieces may linger in the logic once the record is gone.
    EXPECT_EQ(_logic->LockedPiecesWeights().Count(), TokenEventViewLogic::GridSize);
}

TEST_F(TokenEventTest, TheEndWaitsForTheMilestoneWindowWhileRewardsAreLeft) {
    Activate();
    // Purchases come in whole prices and may overshoot the requirement, so 20 spare tokens keep
    // the last of them from falling short.
    Give(_economy->MilestoneRewards()[0]->Requirement + 20);
    for (int i = 0; i < 8; ++i) Buy();
    ASSERT_TRUE(Origin().IsUnclaimedRewardActive.Value());
    const int points = Record()->EventPoints;
    const auto windows = RecordOn<EventRequestShowMilestoneEventWindow>(*this, true);

    // True here means that the end was handled, not that the event is gone. With a reward
    // unclaimed, the logic asks for the milestone window and keeps the record, the points and the
    // running flag until the claim.
    EXPECT_TRUE(_logic->TryDeactivateEvent(Start + Duration));
    ASSERT_EQ(windows->Count(), 1);
    EXPECT_EQ(windows->First().EventId, Id);
    EXPECT_TRUE(Record());
    EXPECT_EQ(Record()->EventPoints, points);
    EXPECT_TRUE(Origin().IsEventRunning.Value());
    // The next second must not ask for the window again.
    EXPECT_FALSE(_logic->TryDeactivateEvent(Start + Duration + 1));
    EXPECT_EQ(windows->Count(), 1);
}

TEST_F(TokenEventTest, ATokenRewardOpensTheMainWindowAtOnceEvenOutsideTheRun) {
    // No activation in this test: the subscription from SetUp alone has to be enough.
    const auto requests = RecordOn<EventRequestShowEventWindow>(*this, true);
    ServiceEventBus::Publish(EventTokenApplied{.Type = TokenType::Piastres});
    ServiceEventBus::Publish(EventTokenApplied{.Type = TokenType::Eagle});
    // Requests from other events' logics are filtered out. The single one left also shows that the
    // Piastres token was ignored.
    const auto ours = requests->Where([](const auto& e) { return e.EventId == Id; });
    ASSERT_EQ(ours.Count(), 1);
    EXPECT_TRUE(ours.First().IsForce);
    EXPECT_TRUE(ours.First().IsActive);
}

namespace {

// The shipped schedule, a day into its token event.
class ShippedTokenEventTest : public GameTest {
protected:
    inline static const std::string Id = "Solvenday";

    void SetUp() override {
        // The clock must be set before the game starts, so that the schedule is first read inside
        // the run.
        SetUtcNow(DateTime(2026, 12, 22, 12, 0, 0, DateTimeKind::Utc));
        StartGame();
    }

    // The star is not earned by play, so both places that hold it are set by hand: the saved
    // progress and the live view variable.
    static void GiveStar() {
        GameState::Progress().Locations.At("Location0")->Stars = 1;
        Get::ViewVars().GlobalLocationStars.SetValue(1);
    }
    // Starting a run asks for no save of its own.
    void SaveAndRestart(TimeSpan away = {}) {
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
        Restart(away);
        // The event inns that run in the same weeks have tests of their own; here their windows
        // would only cover the HUD.
        for (const auto& event : EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>()->Events) {
            if (event->IsLocationEvent) event->IsActive = false;
        }
    }
    static SpecialEventSystem& System() { return *Get::Service<SpecialEventSystem>(); }
    static Shared<TLEModel> Record() { return GameState::Progress().TLEModels.GetOr(Id); }
    // Looked up at each call, since loading a progress makes new logics: an origin kept from
    // before would no longer follow the event.
    static Shared<EventGoalStateViewOrigin> Origin() {
        return System().GetSpecialLogic(Id)->GetViewOrigin();
    }
    static bool IsListed() {
        return System().GetCalendarEvents(0).Any([](const auto& e) { return e.Id == Id; });
    }
};

} // namespace

TEST_F(ShippedTokenEventTest, ANewPlayerWaitsFiveMinutesAfterTheFirstStarAndARestartResumesTheRun) {
    const auto requests = RecordOn<EventRequestShowEventWindow>(*this, true);
    RunFor(2);
    EXPECT_FALSE(Record());
    EXPECT_FALSE(IsListed());

    GiveStar();
    RunFor(10);
    EXPECT_FALSE(Record());
    EXPECT_FALSE(IsListed());
    EXPECT_FALSE(Origin()->IsEventVisible.Value());

    // The second argument is the upper limit of the wait, not the expected delay; RunUntil returns
    // as soon as the record appears. The checks that follow dereference the record, hence the
    // ASSERT.
    ASSERT_TRUE(
        RunUntil([] { return Record() != nullptr; }, SpecialEventSystem::StartDelaySeconds * 90));
    EXPECT_TRUE(Origin()->IsEventRunning.Value());
    EXPECT_TRUE(Origin()->IsEventVisible.Value());
    EXPECT_TRUE(IsListed());
    ASSERT_EQ(requests->Count(), 1);
    EXPECT_EQ(requests->First().EventId, Id);
    EXPECT_FALSE(requests->First().IsForce);
    // Find yields a pointer to a shared pointer, so it takes two dereferences to reach the
    // setting.
    const auto& setting =
        **EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>()->GetSpecialEvents().Find(
            [](const auto& entry) { return entry->EventId == Id; });
    // A player who joins late still gets the scheduled start, so the time left is counted to the
    // common end and is not a full Duration. The tolerance of 2 covers a timer that moves in whole
    // seconds.
    EXPECT_EQ(Record()->StartEventTime, setting.StartAt);
    RunFor(1.5f);
    const int now = DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetLocalTime());
    EXPECT_NEAR(Origin()->EventLeftSeconds.Value(), setting.StartAt + setting.Duration - now, 2);

    SaveAndRestart();
    // A separate recorder for the restarted game: resuming a run must not ask for the event window
    // the way starting one does.
    const auto again = RecordOn<EventRequestShowEventWindow>(*this, true);
    RunFor(1.5f);
    EXPECT_TRUE(Origin()->IsEventRunning.Value());
    EXPECT_TRUE(again->IsEmpty());
}

TEST_F(ShippedTokenEventTest, UpgradesEarnTokensByTheirPriceAndTheEndTakesThemAway) {
    // Any prestige level meets every star requirement and spares the wait.
    GameState::Progress().PrestigeLevel = 1;
    SaveAndRestart();
    ASSERT_TRUE(RunUntil([] { return Record() != nullptr; }, 3));

    GameState::Hold(CurrencyType::Soft, 100000);
    // Upgrades are announced on the service bus, unlike the window requests recorded elsewhere.
    const auto upgrades = RecordOn<EventBuildingUpgraded>(*this, false);
    ServiceEventBus::Publish(
        EventRequestBuildingUpgrade{.BuildingId = "Room1", .UpgradeId = "Bed"});
    ASSERT_EQ(upgrades->Count(), 1);
    const auto& upgrade = upgrades->First();
    // The event carries the level just reached, while the price is listed under the level it was
    // bought from: reaching level 2 costs the price of level 1.
    const int cost = upgrade.Building->GetViewOrigin()->GetBuildingUpgradeCostForLevel(
        upgrade.UpgradeId, upgrade.Level - 1);
    const double a = 0.3, b = 1; // the first inn's "EagleTokensParamA" and "EagleTokensParamB"
    // Tokens are cost^a * b, rounded to the nearest whole number. A cost of 1000 would give
    // 1000^0.3 = 7.94, so 8 tokens.
    EXPECT_EQ(Tokens(), static_cast<int>(std::nearbyint(std::pow(cost, a) * b)));
    EXPECT_GT(Tokens(), 0);
    EXPECT_EQ(Record()->EventPoints, 0);

    // The run ends while the game is closed, with nothing to claim.
    SaveAndRestart(TimeSpan::FromDays(21));
    // It ends at the first second at which the clock can be trusted.
    EXPECT_TRUE(RunUntil([] { return !Record(); }, 5));
    EXPECT_FALSE(Record());
    EXPECT_EQ(Tokens(), 0);
    EXPECT_FALSE(Origin()->IsEventRunning.Value());
}

// A location's load is handed out over several frames, so the seconds of the live events go on
// while it is on its way; the running event must still hear it.
TEST_F(ShippedTokenEventTest, ARunningEventHearsALocationThatLoadsWhileItsSecondsPass) {
    GameState::Progress().PrestigeLevel = 1;
    SaveAndRestart();
    ASSERT_TRUE(RunUntil([] { return Record() != nullptr; }, 3));

    const auto seconds = Make<int>(0);
    // Runs a second of the live events from inside the delivery of the load event, ahead of the
    // logics that subscribe later. A logic that dropped and renewed its subscription on such a
    // tick could miss the very event being delivered.
    ServiceEventBus::Subscribe<EventLocationLoaded>(
        Action<EventLocationLoaded>(this, [seconds](const EventLocationLoaded&) {
            System().UpdateSecond();
            ++*seconds;
        }));
    // A progress loaded again, as a cloud copy does, makes logics that hear after the listener,
    // and that know no location yet.
    const auto isLoaded = Make<bool>(false);
    Get::Service<ProgressStorageService>()->PublishProgressLoaded(
        {this, [isLoaded] { *isLoaded = true; }});
    ASSERT_TRUE(RunUntil([isLoaded] { return *isLoaded; }, 5));
    // Lets the newly made logic take up the running event before it is inspected.
    System().UpdateSecond();
    const auto logic = System().GetSpecialLogic(Id).As<TokenEventSpecialLogic>();
    ASSERT_TRUE(logic && logic->IsActive());
    // With no location known there are no parameters to work with, so even a price of 1000 earns
    // nothing.
    ASSERT_EQ(logic->GetTokensAmount(1000), 0);

    TravelTo("Location1");
    // Guards the test itself: had no second passed during the load, the result below would prove
    // nothing.
    EXPECT_GT(*seconds, 0);
    // The second inn's "EagleTokensParamA" and "EagleTokensParamB": 0.3 and 0.5.
    EXPECT_FLOAT_EQ(logic->GetTokensAmount(1000), static_cast<float>(std::pow(1000.0, 0.3) * 0.5));
}

TEST_F(ShippedTokenEventTest, ThePlayerBuysPiecesWithTokensAndClaimsTheReachedMilestonesAtTheEnd) {
    GameState::Progress().PrestigeLevel = 1;
    SaveAndRestart();
    ASSERT_TRUE(RunUntil([] { return Record() != nullptr; }, 3));
    // The start shows the puzzle once; closed, it opens again from the HUD.
    Play("until-window SolvendayWindow\ntap SolvendayWindow/Close\nwait 1");
    // A player who has started over also meets the week's event inn.
    CloseEventWindows();
    Play("tap SpecialEventButton/Plate\nuntil-window SolvendayWindow");
    Get::Service<TokenSystem>()->ModifyTokenItem(TokenType::Eagle, 60, false);
    // Seven pieces cost 5, 5, 5, 6, 6, 7 and 7 tokens: 41 points, past the first milestone.
    for (int i = 0; i < 7; ++i) {
        Play("tap Buy\nwait 0.3");
        // Screenshots are optional: without this environment variable getenv returns null and the
        // step is skipped, with no effect on the checks.
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"); shots && i == 0)
            Play(Format("screenshot {0}/solvenday_piece_flying.png", shots));
    }
    // 60 - 41 = 19.
    EXPECT_EQ(Tokens(), 19);
    EXPECT_EQ(Record()->EventPoints, 41);
    // Leaves time for the last piece to finish its flight before the covers are counted.
    RunFor(2);
    const auto puzzle =
        PopupManager::Instance()->GetPopupByType<MainTokenEventWindow>(PopupType::SolvendayWindow);
    int opened = 0;
    // An open piece is one whose own image is switched off, so the disabled images are counted.
    for (const auto& view : puzzle->PieceViews()) opened += view->Image()->IsEnabled() ? 0 : 1;
    EXPECT_EQ(opened, 7);
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/solvenday_puzzle_bought.png", shots));

    Play("tap MilestonePanel\nuntil-window SolvendayEventWindow");
    EXPECT_EQ(Origin()->Milestones.Value().First()->RewardItemState.Value(),
              RewardItemState::CanClaim);
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/solvenday_milestones_reached.png", shots));
    // Closed without claiming, so that a reward is still waiting when the run ends.
    Play("tap SolvendayEventWindow/Close\nwait 1");

    // The run ends while the game is closed: its milestone window offers the reached reward, and
    // the event goes once that is claimed.
    SaveAndRestart(TimeSpan::FromDays(21));
    Play("until-window OfflineIncomeWindow\ntap OfflineIncomeWindow/Accept\nwait 0.5");
    // By then the merge fair has begun, and shows its milestones too.
    CloseEventWindows();
    Play("until-window SolvendayEventWindow 10");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/solvenday_over.png", shots));
    Play("tap ClaimAll");
    // The claim is what finally removes the record, and the 19 tokens left over go with it. The
    // window then has to close by itself.
    EXPECT_TRUE(RunUntil([] { return !Record(); }, 5));
    EXPECT_EQ(Tokens(), 0);
    EXPECT_TRUE(RunUntil(
        [] { return !PopupManager::Instance()->IsPopupShowed(PopupType::SolvendayEventWindow); },
        2));
}

TEST(EventWindowTables, EachKindHasItsWindowsAndEveryOtherNone) {
    EXPECT_EQ(EventUtils::GetEventPopupTypeByLocationType(LocationType::FishingEvent),
              PopupType::FishingLocationEventWindow);
    EXPECT_EQ(EventUtils::GetFinishedEventPopupType(LocationType::WizardryEvent),
              PopupType::WizardryEventFinishedWindow);
    EXPECT_EQ(EventUtils::GetTokenEventWindowPopupType(SpecialEventType::HalloweenEvent),
              PopupType::HalloweenEventWindow);
    EXPECT_EQ(EventUtils::GetTokenEventFinishedWindowPopupType(SpecialEventType::MergeEvent),
              PopupType::MergeEventFinishedWindow);
    // Here the milestone window also serves as the finished window, whereas MergeEvent has one of
    // its own.
    EXPECT_EQ(EventUtils::GetTokenEventFinishedWindowPopupType(SpecialEventType::ValentineDay),
              PopupType::ValentineDayMilestoneWindow);
    // Kinds without a window must answer None, and so must a raw number cast to the enum.
    for (const auto none :
         {EventUtils::GetEventPopupTypeByLocationType(LocationType::Regular),
          EventUtils::GetFinishedEventPopupType(LocationType::Regular),
          EventUtils::GetTokenEventWindowPopupType(SpecialEventType::LocationEvent),
          EventUtils::GetTokenEventMilestoneWindowPopupType(static_cast<SpecialEventType>(9))}) {
        EXPECT_EQ(none, PopupType::None);
    }
    // Pins two numeric values, so that a shift in the numbering of PopupType is noticed here.
    EXPECT_EQ(static_cast<int>(PopupType::SolvendayWindow), 78);
    EXPECT_EQ(static_cast<int>(PopupType::WizardryEventFinishedWindow), 110);
}

TEST(EventLocationListeners, RunAtOnceAndStopAfterDispose) {
    // Declared first and therefore destroyed last, so the owner outlives the subscriptions made in
    // its name.
    struct Owner : Object {
    } owner;
    const auto item = Make<GlobalLocationItem>("Brewery");
    item->IsEventLocationRunning.SetValue(true);
    GlobalLocationItemSubscribeUtils utils(item);
    List<bool> running;
    List<float> seconds;
    // Subscribing calls the handler at once with the current value: true here, and the initial 0
    // for the seconds. After Dispose, neither the false nor the 4 may arrive.
    utils.SubscribeToIsEventLocationRunning({&owner, [&](bool value) { running.Add(value); }});
    utils.SubscribeToEventLocationLeftSeconds({&owner, [&](float value) { seconds.Add(value); }});
    EXPECT_EQ(running, List<bool>({true}));
    item->EventLocationLeftSeconds.SetValue(5);
    utils.Dispose();
    item->IsEventLocationRunning.SetValue(false);
    item->EventLocationLeftSeconds.SetValue(4);
    EXPECT_EQ(running, List<bool>({true}));
    EXPECT_EQ(seconds, List<float>({0, 5}));
    EXPECT_EQ(utils.LocationId(), "Brewery");
}

} // namespace Testing

namespace Testing {

TEST_F(ShippedTokenEventTest, TheHudButtonCountsDownToTheEndAndATapAsksForTheEventWindow) {
    RunFor(2);
    // With neither a star nor prestige the event has not started, so the widget tree must hold no
    // button for it.
    EXPECT_EQ(Play("tree").find("SpecialEventButton"), std::string::npos);

    GameState::Progress().PrestigeLevel = 1;
    SaveAndRestart();
    ASSERT_TRUE(RunUntil([] { return Record() != nullptr; }, 3));
    // The start shows the event's puzzle once.
    Play("until-window SolvendayWindow\ntap SolvendayWindow/Close\nwait 1.5");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/hud_special_event.png", shots));
    const std::string tree = Play("tree");
    EXPECT_NE(tree.find("Ends in 19d"), std::string::npos) << tree;

    // Recorded only after the start's own window request, so the one request counted belongs to
    // the tap. It is not forced, in contrast to the request that follows a token reward.
    const auto requests = RecordOn<EventRequestShowEventWindow>(*this, true);
    CloseEventWindows();
    Play("tap SpecialEventButton/Plate");
    ASSERT_EQ(requests->Count(), 1);
    EXPECT_EQ(requests->First().EventId, Id);
    EXPECT_TRUE(requests->First().IsActive);
    EXPECT_FALSE(requests->First().IsForce);
}

} // namespace Testing

#include "engine/assets/asset_library.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/text.h"
#include "events/widgets/hud_event_milestone_panel.h"

namespace Testing {
namespace {

class EventMilestonePanelTest : public GameTest {
protected:
    // The origin is filled by hand and no logic updates it, so the panel shows just what a test
    // sets.
    void SetUp() override {
        StartGame();
        _panel =
            Instantiate(Resources().LoadTemplate<HudEventMilestonePanel>("Hud/EventMilestonePanel"),
                        &PopupManager::Instance()->GetCanvas()->GetNode());
        _panel->Open(true);
        _origin = Make<EventGoalStateViewOrigin>();
        _origin->EventId = "Panelled";
        _origin->MaxMilestoneRequirement = 10000;
        int previous = 0;
        for (const int requirement : {6000, 10000}) {
            auto milestone = Make<EventRewardMilestone>();
            // The count is read before the milestone is added, which numbers them 1 and 2. The
            // second then starts from 6,000, the requirement of the first.
            milestone->MilestoneId = milestone->RewardData.Milestone = _milestones.Count() + 1;
            milestone->RewardData.Requirement = requirement;
            milestone->PreviousMilestoneRequirement = previous;
            previous = requirement;
            _milestones.Add(milestone);
        }
    }

    // The milestone is given by its id, counted from 1. This works before the panel is bound, when
    // Set picks the values up, and afterwards, when the panel follows the change.
    void Show(int points, int milestone) {
        _origin->CurrentEventPoints.SetValue(points);
        _origin->CurrentMilestone.SetValue(_milestones[milestone - 1]);
    }
    // The path must exist and hold a Text, as neither result is checked.
    std::string TextOf(std::string_view path) const {
        return _panel->GetNode().Find(path)->GetComponent<Text>()->GetText();
    }
    bool IsShown(std::string_view path) const {
        return _panel->GetNode().Find(path)->IsActiveSelf();
    }

    Handle<HudEventMilestonePanel> _panel;
    Shared<EventGoalStateViewOrigin> _origin;
    List<Shared<EventRewardMilestone>> _milestones;
};

} // namespace

TEST_F(EventMilestonePanelTest, ShowsTheMilestonesAndThePointsAgainstTheGoal) {
    Show(5400, 1);
    // 5,400 of 6,000, set by hand: the panel passes this value to its slider and does not work it
    // out from the points.
    _origin->HudPanelGoalProgress.SetValue(0.9f);
    _panel->Set(_origin);
    EXPECT_FLOAT_EQ(_panel->GetNode().Find("Bar")->GetComponent<Slider>()->Value(), 0.9f);
    EXPECT_EQ(TextOf("Current/Number"), "1");
    EXPECT_EQ(TextOf("Previous/Number"), "0");
    // The first milestone has no predecessor, so a start mark takes the place of the previous
    // milestone's icon; from the second on it is the other way round.
    EXPECT_TRUE(IsShown("Start"));
    EXPECT_FALSE(IsShown("Previous/Icon"));
    EXPECT_EQ(TextOf("Points"), "5,400 / 6,000");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS")) {
        _panel->GetRectTransform().SetAnchoredPosition({0, 400});
        RunFor(0.5f);
        Play(Format("screenshot {0}/hud_event_milestone_panel.png", shots));
    }

    Show(12000, 2);
    EXPECT_EQ(TextOf("Current/Number"), "2");
    EXPECT_FALSE(IsShown("Start"));
    EXPECT_TRUE(IsShown("Previous/Icon"));
    // The points shown stop at the goal, although the origin holds 12,000.
    EXPECT_EQ(TextOf("Points"), "10,000 / 10,000");

    const auto requests = RecordOn<EventRequestShowMilestoneEventWindow>(*this, true);
    _panel->GetNode().GetComponent<Button>()->Click();
    ASSERT_EQ(requests->Count(), 1);
    EXPECT_EQ(requests->First().EventId, "Panelled");

    // Binding the same origin again adds no second listener; unbinding stops the taps.
    _panel->Set(_origin);
    // One tap adds one request, 1 + 1 = 2; a doubled listener would have made it 3.
    _panel->GetNode().GetComponent<Button>()->Click();
    EXPECT_EQ(requests->Count(), 2);
    _panel->Set(nullptr);
    _panel->GetNode().GetComponent<Button>()->Click();
    EXPECT_EQ(requests->Count(), 2);
    // Once unbound, the panel must no longer follow the old origin, so its text keeps the last
    // values shown.
    Show(100, 1);
    EXPECT_EQ(TextOf("Points"), "10,000 / 10,000");
}

} // namespace Testing
