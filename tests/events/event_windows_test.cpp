/*
 * Opens the event windows on made-up progress and checks what they show and which messages their
 * buttons send. Fill sets up an origin's milestones, bars and time, and TokenOrigin, MergeOrigin
 * and LocationOrigin wrap it for the three kinds of event; the WindowSample constants use the same
 * builders. A test passes such an origin to Open, finds nodes by path, and collects messages with
 * Recorded before it clicks. A window type has one instance that is shown again and again, so
 * tests hide it and let time run before the next showing.
 */
#include "cards/card.h"
#include "cards/card_service.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "events/model/event_goal_progress.h"
#include "events/model/live_events.h"
#include "events/model/special_event_view_origin.h"
#include "events/widgets/milestone_widget.h"
#include "events/widgets/token_widgets.h"
#include "events/windows/token_event_windows.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/event_economies.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/save/player_progress_data.h"
#include "state/wallet/token_system.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

// Gathers the messages of type E sent from now on, so it must be called before the click that
// sends them. The handler shares the list with the caller, and the subscription belongs to
// `owner`.
template <class E> Shared<List<E>> Recorded(Object& owner) {
    const auto events = Make<List<E>>();
    ViewEventBus::Subscribe<E>(Action<E>(&owner, [events](const E& e) { events->Add(e); }));
    return events;
}

// Fills an event's origin with the shipped puzzle's milestones, reached up to `points`; the first
// `claimed` of them are claimed already.
template <class T>
void Fill(T& origin, int points, int claimed = 0, float leftSeconds = 86'400,
          const std::string& economyName = "Solvenday") {
    const auto economy = EconomyUtils::GetEconomy<SpecialEventEconomy>(economyName);
    List<Shared<EventRewardMilestone>> milestones;
    int previous = 0;
    for (const auto& data : economy->MilestoneRewards()) {
        auto milestone = Make<EventRewardMilestone>();
        milestone->RewardData = *data;
        milestone->MilestoneId = data->Milestone;
        // A milestone starts where the one before it ends, so `previous` trails the loop by one
        // and is 0 for the first.
        milestone->PreviousMilestoneRequirement = previous;
        previous = data->Requirement;
        RewardItemState state = RewardItemState::NotClaimed;
        // The milestone is added at the end of the loop body, so Count() is still its index here.
        // With 500 points and one claimed, the first tier is IsClaimed, the second and third are
        // CanClaim, and the fourth, at 900, stays NotClaimed. A tier beyond the points is not
        // claimed, whatever `claimed` says.
        if (data->Requirement <= points)
            state = milestones.Count() < claimed ? RewardItemState::IsClaimed
                                                 : RewardItemState::CanClaim;
        milestone->RewardItemState.SetValue(state);
        milestones.Add(milestone);
    }
    // After the loop `previous` holds the last milestone's requirement, 900 for "Solvenday".
    origin.MaxMilestoneRequirement = previous;
    origin.Milestones.SetValue(milestones);
    origin.CurrentEventPoints.SetValue(points);
    // The running flag follows from the time left, so passing 0 makes an event that is over.
    origin.IsEventRunning.SetValue(leftSeconds > 0);
    origin.EventLeftSeconds.SetValue(leftSeconds);
    const auto current =
        EventGoalProgress::FindCurrentMilestone(milestones, static_cast<float>(points));
    origin.CurrentMilestone.SetValue(current);
    // The bars and the claimable flag are worked out from the origin itself, so they come after
    // its milestones and its largest requirement are set.
    EventGoalProgress::SetBars(origin, *current, static_cast<float>(points));
    origin.IsUnclaimedRewardActive.SetValue(EventGoalProgress::HasClaimableMilestone(origin));
}

Shared<EventGoalStateViewOrigin> TokenOrigin(int points, int claimed, float leftSeconds) {
    auto origin = Make<TokenEventViewOrigin>();
    origin->EventId = "Solvenday";
    origin->SpecialEventType = SpecialEventType::Solvenday;
    origin->TokenType = TokenType::Eagle;
    origin->NextPiecePrice = 7;
    origin->UnlockedPieces.SetValue({0, 9, 10, 18, 27, 35, 36});
    Fill(*origin, points, claimed, leftSeconds);
    return origin;
}

// The first tier counts as claimed once it is reached; with 0 points nothing is.
Shared<EventGoalStateViewOrigin> MergeOrigin(int points, float leftSeconds) {
    auto origin = Make<SpecialEventViewOrigin>();
    origin->EventId = "MergeEvent";
    origin->SpecialEventType = SpecialEventType::MergeEvent;
    Fill(*origin, points, 1, leftSeconds, "MergeEvent");
    return origin;
}

// Made without goal data or a leaderboard, and filled with the "Solvenday" milestones, none of
// them claimed. The window state is passed apart from the time left, and nothing here makes the
// two agree; the caller picks a pair that suits its case.
Shared<LocationEventGoalStateViewOrigin> LocationOrigin(LocationEventWindowState state, int points,
                                                        float leftSeconds) {
    auto origin = Make<LocationEventGoalStateViewOrigin>("Brewery", nullptr, nullptr);
    Fill(*origin, points, 0, leftSeconds);
    origin->WindowState.SetValue(state);
    const auto card = Get::Service<CardService>()->FindCard(CardType::Supervisor_Agnes);
    origin->SupervisorReward.SetValue(card);
    // Set by hand and not derived from the rewards. These two numbers appear in the supervisor
    // caption that the tests compare.
    origin->SupervisorMilestones.SetValue({2, 4});
    return origin;
}

// The samples are globals, made before a game is running. Their origins are built inside lambdas,
// so services such as TokenSystem and CardService are not asked for until a sample is used.
const WindowSample Puzzle(PopupType::SolvendayWindow, [] {
    // 12 tokens cover the price of 7 that TokenOrigin sets for the next piece, so the sample shows
    // a purchase the player can afford.
    Get::Service<TokenSystem>()->ModifyTokenItem(TokenType::Eagle, 12, false);
    return TokenOrigin(220, 1, 86'400 * 3);
});
const WindowSample Milestones(PopupType::SolvendayEventWindow,
                              [] { return TokenOrigin(220, 1, 86'400 * 3); });
// The same window type as the sample before it, told apart by the extra name.
const WindowSample MilestonesAtTheEnd(PopupType::SolvendayEventWindow, "Over",
                                      [] { return TokenOrigin(950, 1, 0); });
const WindowSample MergeMilestones(PopupType::MergeEventMilestonePopup,
                                   [] { return MergeOrigin(200, 86'400 * 2); });
const WindowSample MergeFinished(PopupType::MergeEventFinishedWindow,
                                 [] { return MergeOrigin(350, 0); });
const WindowSample Brewery(PopupType::BreweryLocationEventWindow, [] {
    return LocationOrigin(LocationEventWindowState::EventStartedAndIsOff, 220, 86'400);
});
const WindowSample Chocolate(PopupType::ChocolateLocationEventWindow, [] {
    return LocationOrigin(LocationEventWindowState::EventStartedAndIsOn, 30, 7'200);
});
const WindowSample BreweryOver(PopupType::BreweryEventFinishedWindow, [] {
    return LocationOrigin(LocationEventWindowState::EventFinishedWithRewardsLeft, 500, 0);
});
const WindowSample ChocolateOver(PopupType::ChocolateEventFinishedWindow, [] {
    return LocationOrigin(LocationEventWindowState::EventFinishedNoRewardsLeft, 30, 0);
});

class EventWindowTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // Returns the manager's window for the type, so a second Open of the same type shows the same
    // object and an earlier handle stays valid. The short run lets the window fill itself in but
    // does not wait for longer animations, which tests wait out on their own.
    template <class W = AbstractPopupBase> Handle<W> Open(PopupType type, PopupArgument args) {
        const auto window = PopupManager::Instance()->GetPopupByType<W>(type);
        window->Show(std::move(args));
        RunFor(0.1f);
        return window;
    }
    // Returns a reference, so the path must exist; a node that may be missing cannot be looked up
    // this way.
    static Node& Find(const Handle<AbstractPopupBase>& window, std::string_view path) {
        return *window->Root().Find(path);
    }
    // Reads the node's own switch. A node under a hidden parent still counts as shown here.
    static bool IsShown(const Handle<AbstractPopupBase>& window, std::string_view path) {
        return Find(window, path).IsActiveSelf();
    }
    static std::string TextOf(const Handle<AbstractPopupBase>& window, std::string_view path) {
        return Find(window, path).GetComponent<Text>()->GetText();
    }
};

} // namespace

// A strip begins with half a tier, 250 / 2 = 125, and grows by 250 + 75 = 325 for each further
// milestone: 125 + 9 x 325 = 3050.
TEST(MilestoneStripTest, TheStripGrowsByOneTierAndItsGapPerMilestone) {
    EXPECT_FLOAT_EQ(MilestoneStrip::Length(1, 250, 75), 125);
    EXPECT_FLOAT_EQ(MilestoneStrip::Length(10, 250, 75), 3050);
    // The numbers stand where the caption puts them, which in Japanese is before its verb.
    EXPECT_EQ(SupervisorMilestonesText("At {0}", ", ", "<color=#FFB800>", {3, 6, 9}),
              "At <color=#FFB800>3, 6, 9</color>");
    // The numbers are listed as given: 3 appears twice, so they are neither sorted nor freed of
    // repeats.
    EXPECT_EQ(SupervisorMilestonesText("目標{0}で監督をゲット", "、", "<c>", {3, 6, 3}),
              "目標<c>3、6、3</color>で監督をゲット");
}

TEST_F(EventWindowTest, TheMilestoneWindowLaysOutItsStripAndShowsEachTiersReward) {
    const auto window = Open(PopupType::SolvendayEventWindow, TokenOrigin(220, 1, 3'600));
    // Four milestones: 125 + 3 x 325 long, with the indent on either side.
    EXPECT_FLOAT_EQ(RectTransform::Of(Find(window, "StripContent")).Width(), 1100 + 500);
    EXPECT_FLOAT_EQ(RectTransform::Of(Find(window, "Bar")).Width(), 1100);
    const auto tiers = Find(window, "Milestones").Children();
    ASSERT_EQ(tiers.Count(), 4);
    const auto widget = [&](int i) { return tiers[i]->GetComponent<MilestoneWidget>(); };
    EXPECT_EQ(widget(0)->MilestoneId(), 1);
    EXPECT_EQ(tiers[3]->Find("Goal")->GetComponent<Text>()->GetText(), "900");
    // Five gems show their count, a single skin none; the claimed first tier is marked.
    EXPECT_TRUE(tiers[0]->Find("Reward/Count")->IsActiveSelf());
    EXPECT_EQ(tiers[0]->Find("Reward/Count/Label")->GetComponent<Text>()->GetText(), "5");
    EXPECT_FALSE(tiers[1]->Find("Reward/Count")->IsActiveSelf());
    EXPECT_TRUE(tiers[0]->Find("Reward/Claimed")->IsActiveSelf());
    // A claimed tier hides its reward title as well, which is why the strip test further down
    // skips hidden titles.
    EXPECT_FALSE(tiers[0]->Find("RewardTitle")->IsActiveSelf());
    EXPECT_FALSE(tiers[1]->Find("Reward/Claimed")->IsActiveSelf());
    EXPECT_EQ(TextOf(window, "Tip/Points"), "220");
    EXPECT_TRUE(IsShown(window, "Timer"));
    EXPECT_TRUE(IsShown(window, "Close"));
    // Time is left and the last milestone is far: nothing to claim yet.
    EXPECT_FALSE(IsShown(window, "ClaimAll"));

    // A tier reached while open lights up; a second showing keeps the reached tiers as they are.
    widget(2)->Milestone()->RewardItemState.SetValue(RewardItemState::CanClaim);
    EXPECT_EQ(tiers[2]->Find("Tier")->GetComponent<Image>()->GetColor(),
              tiers[0]->Find("Tier")->GetComponent<Image>()->GetColor());
    window->Hide();
    RunFor(1);
    EXPECT_EQ(Find(window, "Milestones").Children().Count(), 4);
}

TEST_F(EventWindowTest, ATierWithoutRewardKeepsNoTitleOfTheTierItShowedBefore) {
    const auto window = Open(PopupType::SolvendayEventWindow, TokenOrigin(220, 0, 3'600));
    window->Hide();
    RunFor(1);
    // The same widgets come back from the pool for tiers that pay nothing.
    const auto origin = TokenOrigin(220, 0, 3'600);
    // The reward data was copied into the milestone, but its reward is a shared pointer into the
    // balance data. Replacing the pointer leaves the shipped rewards as they are; emptying the
    // array behind it would change them for later openings.
    for (const auto& milestone : origin->Milestones.Value())
        milestone->RewardData.Reward = Make<RewardArray>();
    Open(PopupType::SolvendayEventWindow, origin);
    // Sets the language already in use before the titles are read. A label that had its text
    // blanked but kept the old title's key could bring the title back at this point.
    Get::LocalizationUtils().SetLanguage(Lang::CurrLanguage());
    const auto tiers = Find(window, "Milestones").Children();
    ASSERT_EQ(tiers.Count(), 4);
    for (const auto& tier : tiers) {
        EXPECT_EQ(tier->Find("RewardTitle")->GetComponent<Text>()->GetText(), "");
        EXPECT_FALSE(tier->Find("Reward/Count")->IsActiveSelf());
    }
}

TEST_F(EventWindowTest, AMilestoneWindowWhoseTimeIsUpStaysUntilItsRewardsAreClaimed) {
    // 950 points reach the last tier at 900 and one tier is claimed, so three rewards are waiting
    // when the time is up.
    const auto origin = TokenOrigin(950, 1, 0);
    GameState::Progress().TLEModels.Set("Solvenday", Make<TLEModel>());
    const auto window = Open(PopupType::SolvendayEventWindow, origin);
    EXPECT_FALSE(IsShown(window, "Timer"));
    EXPECT_FALSE(IsShown(window, "Close"));
    EXPECT_TRUE(IsShown(window, "ClaimAll"));
    // Called directly, since the close button is hidden. The window must refuse while rewards
    // wait, not merely hide its button.
    window->HandleCloseButton();
    EXPECT_TRUE(window->IsShowed());

    const auto claims = Recorded<EventClaimSpecialEventReward>(*this);
    Find(window, "ClaimAll").GetComponent<Button>()->Click();
    ASSERT_EQ(claims->Count(), 1);
    EXPECT_EQ(claims->First().EventId, "Solvenday");
    EXPECT_EQ(claims->First().PopupType, PopupType::SolvendayEventWindow);
    // The message carries the very origin the window was opened with, not a copy, so whoever
    // handles the claim changes the states that the window shows.
    EXPECT_EQ(claims->First().ViewOrigin, origin);
}

// With nothing left to claim its close button shows, beside the claim once the time is up, and it
// closes the window, as the back key does, also once the time is up: before it opened or while it
// was open.
TEST_F(EventWindowTest, AMilestoneWindowWithNothingToClaimClosesAlsoOnceTheTimeIsUp) {
    struct Case {
        float LeftSeconds;
        bool RunsOutWhileOpen;
        const char* Close;
    };
    // Two ways of closing, the button and the back key, are each tried with time left, with the
    // time up before opening, and with the time running out while open.
    const Case cases[] = {{3'600, false, "tap SolvendayEventWindow/Close"},
                          {0, false, "tap SolvendayEventWindow/Close"},
                          {3'600, true, "tap SolvendayEventWindow/Close"},
                          {3'600, false, "back"},
                          {0, false, "back"},
                          {3'600, true, "back"}};
    for (const Case& c : cases) {
        const auto origin = TokenOrigin(950, 4, c.LeftSeconds);
        const auto window = Open(PopupType::SolvendayEventWindow, origin);
        // The test changes just the seconds and leaves IsEventRunning as it was, so the window
        // must notice the end from the seconds.
        if (c.RunsOutWhileOpen) origin->EventLeftSeconds.SetValue(0);
        const std::string name = Format("{0} s left, {1}, {2}", c.LeftSeconds,
                                        c.RunsOutWhileOpen ? "runs out" : "stays", c.Close);
        EXPECT_TRUE(IsShown(window, "Close")) << name;
        Play(std::string("wait 1 \n") + c.Close + " \n wait 1");
        EXPECT_FALSE(window->IsShowed()) << name;
        // Closes the window by force after a failed case, so that the next case starts from a
        // hidden window and its result stands by itself.
        if (window->IsShowed()) window->Hide();
        RunFor(1);
    }
}

TEST_F(EventWindowTest, TheLocationWindowOffersVisitLeaveOrClaimByTheEventsState) {
    using S = LocationEventWindowState;
    struct Case {
        S State;
        int Points; // 950 reaches the last milestone, which then waits to be claimed.
        bool Timer, Visit, Exit, Claim;
    };
    // The timer goes with the two started states, even though the origins here have 3,600 seconds
    // left. In a started event, reaching the last milestone puts the claim in place of Visit or
    // Exit; 220 points, with tiers still ahead, do not.
    const Case cases[] = {
        {S::EventNotStarted, 0, false, false, false, false},
        {S::EventStartedAndIsOn, 220, true, false, true, false},
        {S::EventStartedAndIsOn, 950, true, false, false, true},
        {S::EventStartedAndIsOff, 220, true, true, false, false},
        {S::EventStartedAndIsOff, 950, true, false, false, true},
        {S::EventFinishedNoRewardsLeft, 220, false, false, false, false},
        {S::EventFinishedWithRewardsLeft, 220, false, false, false, true},
    };
    for (const Case& c : cases) {
        const auto window =
            Open(PopupType::BreweryLocationEventWindow, LocationOrigin(c.State, c.Points, 3'600));
        SCOPED_TRACE(NameOf(c.State) + " " + std::to_string(c.Points));
        EXPECT_EQ(IsShown(window, "Timer"), c.Timer);
        EXPECT_EQ(IsShown(window, "Visit"), c.Visit);
        EXPECT_EQ(IsShown(window, "Exit"), c.Exit);
        EXPECT_EQ(IsShown(window, "Claim"), c.Claim);
        EXPECT_TRUE(IsShown(window, "Close"));
        window->Hide();
        RunFor(0.5f);
    }

    const auto window = Open(PopupType::BreweryLocationEventWindow,
                             LocationOrigin(S::EventFinishedWithRewardsLeft, 220, 0));
    EXPECT_EQ(TextOf(window, "SupervisorMilestones"),
              "Supervisor at milestones <color=#FFB800>2, 4</color>");
    const auto claims = Recorded<EventCompleteEventClicked>(*this);
    const auto travels = Recorded<EventEventWindowTravelClicked>(*this);
    Find(window, "Claim").GetComponent<Button>()->Click();
    ASSERT_EQ(claims->Count(), 1);
    EXPECT_EQ(claims->First().LocationId, "Brewery");
    EXPECT_FALSE(claims->First().IsLeaderboardEvent);
    // A click on the claim also closes the window, within two seconds. The Visit check below shows
    // the same window again and so needs it gone first.
    EXPECT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 2));

    const auto off = Open(PopupType::BreweryLocationEventWindow,
                          LocationOrigin(S::EventStartedAndIsOff, 220, 60));
    Find(off, "Visit").GetComponent<Button>()->Click();
    ASSERT_EQ(travels->Count(), 1);
    EXPECT_EQ(travels->First().LocationId, "Brewery");
    EXPECT_EQ(travels->First().PopupType, PopupType::BreweryLocationEventWindow);
}

// The milestones that pay the supervisor are parted as each language lists things: Japanese
// read "目標2, 4で監督をゲット" with a Latin comma among its own signs.
TEST_F(EventWindowTest, TheSupervisorsMilestonesArePartedAsTheLanguageListsThings) {
    const std::pair<LanguageCode, const char*> rows[] = {
        {LanguageCode::EN, "Supervisor at milestones <color=#FFB800>2, 4</color>"},
        {LanguageCode::JA, "目標<color=#FFB800>2、4</color>で監督をゲット"},
        {LanguageCode::KO, "목표 <color=#FFB800>2, 4</color>에서 감독관 획득"},
    };
    for (const auto& [language, expected] : rows) {
        Get::LocalizationUtils().SetLanguage(language);
        const auto window =
            Open(PopupType::BreweryLocationEventWindow,
                 LocationOrigin(LocationEventWindowState::EventStartedAndIsOn, 220, 60));
        EXPECT_EQ(TextOf(window, "SupervisorMilestones"), expected) << NameOf(language);
        window->Hide();
        RunFor(0.5f);
    }
    // Goes back to English, in which the other tests of this file expect their captions.
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

// The strip scrolls as far as the progress puts it, and then shows whole the reward title at its
// left edge and that of the milestone in play: the first tier in view read "innahmen" in German,
// "時間の収入" in Japanese, its title cut by the edge. At every stage of the fair, in every
// language.
TEST_F(EventWindowTest, TheStripShowsWholeTheTitleAtItsEdgeAndThatOfTheMilestoneInPlay) {
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        for (const int points : {0, 60, 100, 200, 330, 600, 2000}) {
            SCOPED_TRACE(Format("{0}, {1} points", NameOf(language), points));
            const auto origin = MergeOrigin(points, 86'400 * 2);
            const auto window = Open(PopupType::MergeEventMilestonePopup, origin);
            const Rect view = RectTransform::Of(Find(window, "Strip")).ScreenRect();
            // Both start as true and are cleared by a title in the wrong place. If the milestone
            // in play has a hidden title, the second check therefore passes.
            bool isLeftEdgeWhole = true, isInPlayWhole = true;
            for (const Handle<Node>& tier : Find(window, "Milestones").Children()) {
                Node& title = *tier->Find("RewardTitle");
                if (!title.IsActiveInHierarchy()) continue;
                // Where its letters stand, centred in the title's box.
                const Rect box = RectTransform::Of(title).ScreenRect();
                // Turns the text's width from layout units into screen units with the ratio of the
                // box's two widths, and caps it at the box. Text 100 units wide in a box of 200
                // units that covers 100 pixels is 50 pixels wide and starts 25 pixels in.
                const float letters =
                    std::min(box.Width, title.GetComponent<Text>()->Block().Size.x * box.Width /
                                            RectTransform::Of(title).Width());
                const Rect rect{box.x + (box.Width - letters) / 2, box.y, letters, box.Height};
                // A title is cut when it starts left of the strip's edge and ends inside it. One
                // that lies wholly to the left is out of view and does not count. A pixel of slack
                // absorbs rounding.
                if (rect.x < view.x - 1 && rect.Max().x > view.x + 1) isLeftEdgeWhole = false;
                // Compares the milestone objects themselves, which works because the widgets hold
                // the milestones of this origin. Unlike the edge check, this one wants the title
                // within both sides of the strip.
                if (tier->GetComponent<MilestoneWidget>()->Milestone() ==
                    origin->CurrentMilestone.Value())
                    isInPlayWhole = rect.x >= view.x - 1 && rect.Max().x <= view.Max().x + 1;
            }
            EXPECT_TRUE(isLeftEdgeWhole) << "a title is cut at the left edge";
            EXPECT_TRUE(isInPlayWhole) << "the title of the milestone in play is not in view";
            window->Hide();
            RunFor(0.5f);
        }
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

TEST_F(EventWindowTest, TheFinishedWindowReplaysTheProgressAndLightsOnlyReachedTiers) {
    // 500 points: the first tier claimed, the next two claimable, the last not reached.
    const auto origin = TokenOrigin(500, 1, 0);
    const auto window = Open<TokenEventFinishedWindow>(PopupType::MergeEventFinishedWindow, origin);
    int finished = 0;
    window->FinishEventComplete.Add(this, [&] { ++finished; });
    // Once the time is up the merge event's window always offers the claim.
    EXPECT_TRUE(IsShown(window, "ClaimAll"));

    const float final = origin->WindowGoalProgress.Value();
    // Moves the replay by hand to half of its final value; the points shown follow in proportion,
    // half of 500.
    window->OnTweenSliderValue(final / 2);
    EXPECT_EQ(TextOf(window, "Tip/Points"), "250");
    // Tier k of 4 stands at (2k - 1) / 7; a value exactly there lights it.
    EXPECT_FLOAT_EQ(BaseEventFinishedWindow::MilestonePosition(4, 4), 1);
    const auto tiers = Find(window, "Milestones").Children();
    const auto colorOf = [&](int i) {
        return tiers[i]->Find("Tier")->GetComponent<Image>()->GetColor();
    };
    // Tier 4 needs 900 points and stays unlit throughout, so its colour serves as the unlit one.
    // `colorOf` counts from 0.
    const Color dark = colorOf(3);
    // Tier 2 stands at 3/7, about 0.43, and lights exactly there; tier 3 at 5/7, about 0.71, must
    // not be lit yet.
    window->OnTweenSliderValue(BaseEventFinishedWindow::MilestonePosition(2, 4));
    EXPECT_NE(colorOf(1), dark);
    EXPECT_EQ(colorOf(2), dark);

    // The replay started by Open runs by itself and ends within four seconds, raising its
    // completion once. Stepping the slider by hand above did not raise it.
    ASSERT_TRUE(RunUntil([&] { return finished == 1; }, 4));
    EXPECT_TRUE(IsShown(window, "ClaimAll"));
    EXPECT_NE(colorOf(2), dark);
    EXPECT_EQ(colorOf(3), dark);
    EXPECT_EQ(TextOf(window, "Tip/Points"), "500");

    // Hidden halfway, the animation raises nothing more.
    window->Hide();
    RunFor(1);
    window->Show(origin);
    // One second is short of the whole replay, so hiding interrupts it. The four seconds
    // afterwards would be long enough for a replay still running to finish and raise `finished` to
    // 2.
    RunFor(1);
    window->Hide();
    RunFor(4);
    EXPECT_EQ(finished, 1);
}

TEST_F(EventWindowTest, TheLocationFinishedWindowShowsLeaveOrClaimAroundItsAnimation) {
    using S = LocationEventWindowState;
    // With no rewards left the player can leave from the start, and the end of the animation
    // changes nothing.
    const auto done = Open(PopupType::ChocolateEventFinishedWindow,
                           LocationOrigin(S::EventFinishedNoRewardsLeft, 30, 0));
    EXPECT_TRUE(IsShown(done, "Exit"));
    EXPECT_FALSE(IsShown(done, "ClaimAll"));
    EXPECT_FALSE(IsShown(done, "Close"));
    RunFor(3.5f);
    EXPECT_TRUE(IsShown(done, "Exit"));
    EXPECT_FALSE(IsShown(done, "ClaimAll"));
    done->Hide();
    RunFor(0.5f);

    const auto left = Open(PopupType::BreweryEventFinishedWindow,
                           LocationOrigin(S::EventFinishedWithRewardsLeft, 500, 0));
    EXPECT_FALSE(IsShown(left, "Exit"));
    EXPECT_FALSE(IsShown(left, "ClaimAll"));
    // Outlasts the animation. While it plays, a window with rewards left offers neither button;
    // afterwards the claim appears, and Exit stays away so that the rewards are not left behind.
    RunFor(3.5f);
    EXPECT_FALSE(IsShown(left, "Exit"));
    EXPECT_TRUE(IsShown(left, "ClaimAll"));
    const auto claims = Recorded<EventCompleteEventClicked>(*this);
    Find(left, "ClaimAll").GetComponent<Button>()->Click();
    ASSERT_EQ(claims->Count(), 1);
    EXPECT_EQ(claims->First().PopupType, PopupType::BreweryEventFinishedWindow);
}

TEST_F(EventWindowTest, TheBuyButtonRoundsItsPriceAndGreysWhileTokensAreShort) {
    const auto window = Open(PopupType::SolvendayWindow, TokenOrigin(0, 0, 3'600));
    RunFor(0.2f);
    const auto button = Find(window, "Buy").GetComponent<PurchaseByTokensButton>();
    const auto price = [&] { return TextOf(window, "Buy/Label"); };
    auto& tokens = *Get::Service<TokenSystem>();
    // Halves go to the even number: 12.5 shows as 12 and 13.5 as 14.
    button->Set(TokenType::Eagle, 12.5f);
    EXPECT_EQ(price(), "12");
    EXPECT_FALSE(button->Button()->IsInteractable());
    button->Set(TokenType::Eagle, 13.5f);
    EXPECT_EQ(price(), "14");
    // No new Set follows the gain, so the button must watch the token count itself. 14 tokens
    // against a price shown as 14 are enough.
    tokens.ModifyTokenItem(TokenType::Eagle, 14, false);
    EXPECT_TRUE(button->Button()->IsInteractable());
    // The lock is a plain field, so Set is called after it to bring it into effect. The tokens
    // would suffice, and the lock alone keeps the button grey.
    button->IsLocked = true;
    button->Set(TokenType::Eagle, 14);
    EXPECT_FALSE(button->Button()->IsInteractable());
}

TEST_F(EventWindowTest, TheTokenCounterCountsUpAndASecondGainStartsFromItsOwnPreviousValue) {
    auto& tokens = *Get::Service<TokenSystem>();
    // Given before the window opens, so the counter starts at 1,000 at once instead of counting up
    // to it.
    tokens.ModifyTokenItem(TokenType::Eagle, 1000, false);
    const auto window = Open(PopupType::SolvendayEventWindow, TokenOrigin(220, 1, 3'600));
    const auto shown = [&] { return TextOf(window, "Tokens/Label"); };
    EXPECT_EQ(shown(), "1,000");
    tokens.ModifyTokenItem(TokenType::Eagle, 1000, false);
    // Stops partway through the count, where the label must show a number between the old and the
    // new amount.
    RunFor(0.35f);
    const std::string halfway = shown();
    EXPECT_NE(halfway, "1,000");
    EXPECT_NE(halfway, "2,000");
    // The second gain finishes the first count at once, then counts on from 2,000.
    tokens.ModifyTokenItem(TokenType::Eagle, 10, false);
    // Read without running the game in between: the gain itself must finish the old count, not a
    // later frame.
    EXPECT_EQ(shown(), "2,000");
    RunFor(1);
    EXPECT_EQ(shown(), "2,010");
    // A loss is shown at once.
    tokens.TryWasteTokens(TokenType::Eagle, 2'000);
    // 2,010 less 2,000 is 10, again read without a step in between.
    EXPECT_EQ(shown(), "10");
}

} // namespace Testing
