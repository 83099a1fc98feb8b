/*
 * Plays the real game through short scripts of taps and waits, then checks what quests, their
 * books, the quest log and the pointing hand did. Most tests start or launch a game, do deeds
 * through the buildings system or publish events on the buses, and read the outcome from saved
 * quest states, held currency and shown windows. Tests that need a task in isolation build one
 * through the factory and start it by hand. Restart carries saved progress into a new run, so
 * values read after it show what was stored. A few window samples at the top prepare the hint,
 * mentor and banner windows with arguments from the running game.
 */
#include "app/game.h"
#include "characters/model/character_events.h"
#include "core/events/buses.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"
#include "features/model/feature_save_records.h"
#include "features/model/landmark_events.h"
#include "features/model/prestige_origin.h"
#include "presentation/camera/game_camera.h"
#include "presentation/hints/hint_click_element.h"
#include "presentation/model/hint_click_element_type.h"
#include "presentation/model/view_common_vars.h"
#include "quests/books/quest_book.h"
#include "quests/books/quest_book_story_system.h"
#include "quests/books/quest_system.h"
#include "quests/mentor/mentor_window.h"
#include "quests/model/hint_click_window_args.h"
#include "quests/model/quest_events.h"
#include "quests/tasks/quest_task_factory.h"
#include "quests/tutorial/tutorial_system.h"
#include "quests/windows/quest_task_widget.h"
#include "services/model/ads_events.h"
#include "state/model/balance/location_economy.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/progress/progress_surfing_service.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/confirm_window_args.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/buildings/building.h"
#include "world/buildings/buildings_system.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

namespace Testing {

namespace {

// Needs a running game whose HUD is already open, since the button is looked up in the HUD's node
// tree on each call. The window sample and the test that destroys the hinted element both take
// their arguments from here.
HintClickWindowArgs HintAtQuestButton() {
    const Node& hud = PopupManager::Instance()->GetPopupByType(PopupType::IngameHud)->Root();
    return {.Element = hud.Find("QuestButton")->GetComponent<HintClickElement>()};
}

// The lookup sits in a lambda because this constant is initialised before any test has started a
// game, when there is no HUD to search.
const WindowSample HintSample(PopupType::HintClickWindow, [] { return HintAtQuestButton(); });
// The story of the first book, as it opens.
const WindowSample StorySample(PopupType::MentorWindow, [] {
    // This sample fills the window itself: it shows the mentor window, then hands it the current
    // book's actions with the Start condition, and returns an empty argument. A current quest book
    // must exist, as it is dereferenced without a check.
    const auto window =
        PopupManager::Instance()->GetPopupByType<MentorWindow>(PopupType::MentorWindow);
    window->Show();
    window->ShowStory(Get::ViewVars().CurrentQuestBook.Value()->Data->Actions,
                      StoryQuestConditionType::Start, ESheet::StoryQuests);
    return PopupArgument();
});
const WindowSample BannerSample(PopupType::QuestCompletionNotificationPopup, [] {
    return Get::Service<QuestSystem>()->GetQuestTaskInfo("L0_b1_q1");
});
// The first inn's longest task in most languages, which the banner still holds whole.
const WindowSample LongBannerSample(PopupType::QuestCompletionNotificationPopup, "Long", [] {
    return Get::Service<QuestSystem>()->GetQuestTaskInfo("L0_b4_q1");
});

} // namespace

// The helpers ask the services and view variables afresh on each call and keep nothing between
// calls, so they can be used on both sides of a Restart.
class QuestsTest : public GameTest {
protected:
    // Meant for quests that already have a saved state. Where an entry may be missing, as for a
    // task not yet done, use Find and check the pointer, as the claim test does.
    static RewardItemState Saved(const std::string& questId) {
        return SavedQuestBooks().QuestStates.At(questId);
    }
    // Dereferences the current book, so it cannot serve once the last book is completed; the tests
    // for that state check CurrentQuestBook itself.
    static std::string ActiveBook() {
        return Get::ViewVars().CurrentQuestBook.Value()->Data->QuestBookId;
    }
    // Holds plenty of soft currency first, so that the price does not decide the outcome. It
    // changes the coin balance, so a test that compares coins must read its starting amount after
    // this call. The result of the purchase is not checked here; a refusal shows in the
    // expectations that follow.
    static void Upgrade(const std::string& building, const std::string& upgrade) {
        GameState::Hold(CurrencyType::Soft, 10000);
        Get::Service<BuildingsSystem>()->TryUpgradeBuilding(building, upgrade);
    }
    // Builds a task outside any book, so a test can choose type, count and options without
    // depending on the location's quests. The data is taken by value, which lets a caller start a
    // second task from the same constant, as the restart test does. The task reacts to events from
    // Start on.
    static Shared<IQuestTask> Started(QuestTaskData data) {
        const auto task = QuestTaskFactory::CreateQuestTask(Make<QuestTaskData>(std::move(data)));
        task->Start();
        return task;
    }
    // Does the first book's tasks, hearing its start story, and claims them all, which starts its
    // end story.
    void ClaimTheFirstBooksTasks() {
        for (const auto* upgrade : {"Bed", "Rug", "Armchair"}) Upgrade("Room1", upgrade);
        // Buying takes the economy id "Room", which the rooms share, while upgrading takes the id
        // of one building. The purchase comes before the upgrade of Room2 because that room has to
        // be owned first.
        Get::Service<BuildingsSystem>()->BuyBuilding("Room");
        Upgrade("Room2", "Rug");
        Play("wait 5 \n tap QuestButton");
        // The first opening by the quest button tells the start story, which has to be tapped away
        // before the log's buttons can be used.
        HearStory();
        // The remaining task is done by way of its own Go button, which leads to the service
        // building's menu, where hiring fulfils it.
        Play("tap Tasks/Go \n until-window ServiceBuildingMenu \n tap Hire \n wait 5 \n back \n "
             "wait 1");
        Play("tap QuestButton \n until-window QuestLogWindow \n wait 1");
        // The start story was heard at the first opening, so this second one must lead straight to
        // the log.
        EXPECT_FALSE(GameState::IsShown(PopupType::MentorWindow));
        // The path stays the same for all four claims: a claimed line remains for a moment but its
        // Claim button is switched off, so the next tap finds the button of the next claimable
        // line.
        for (int task = 0; task < 4; ++task) Play("tap Tasks/Claim \n wait 0.2");
    }
    // Waits for the mentor window, then taps Continue until it closes; a story that closes at the
    // third tap ends the loop after three rounds. The limit of ten keeps a window that never
    // closes from hanging the test. Whether it did close is left to the caller's next steps.
    void HearStory() {
        Play("until-window MentorWindow");
        for (int line = 0; line < 10 && GameState::IsShown(PopupType::MentorWindow); ++line) {
            Play("tap MentorWindow/Continue \n wait 0.3");
        }
    }
};

TEST_F(QuestsTest, ADeedShowsTheBannerAndItsRewardOutlastsARestart) {
    StartGame();
    Upgrade("Room1", "Bed");
    EXPECT_TRUE(Get::ViewVars().IsQuestRewardAvailable.Value());
    Play("wait 1 \n expect-text Quest complete \n tap Banner \n until-window QuestLogWindow");
    // Opening the log from the banner skips the start story and leaves it unheard. That is why the
    // quest button still tells it after the restart below.
    EXPECT_FALSE(GameState::IsShown(PopupType::MentorWindow));

    Restart();
    // The unclaimed reward has to come back from the save, while the banner, which announced the
    // deed once, must not appear again.
    EXPECT_EQ(Saved("L0_b1_q1"), RewardItemState::CanClaim);
    EXPECT_FALSE(GameState::IsShown(PopupType::QuestCompletionNotificationPopup));
    Play("tap QuestButton");
    HearStory();
    const float coins = GameState::Held(CurrencyType::Soft);
    Play("tap Tasks/Claim");
    EXPECT_EQ(Saved("L0_b1_q1"), RewardItemState::IsClaimed);
    // Compared from below, so that coins arriving from another source during the tap do not fail
    // the test; 25 is the least the claim must add.
    EXPECT_GE(GameState::Held(CurrencyType::Soft), coins + 25);
    // One deed was done and its reward is now taken, so the sign that something can be claimed has
    // to go out.
    EXPECT_FALSE(Get::ViewVars().IsQuestRewardAvailable.Value());
}

// A claim pays only a task of the active book that is done and not claimed: a second request for
// it in the same frame, as two quick taps send, one for a task not yet done and one for a task of
// a book that is not open pay nothing.
TEST_F(QuestsTest, OnlyADoneTaskOfTheOpenBookPaysItsRewardAndOnlyOnce) {
    StartGame();
    // All three quests get the same reward of 15 gems, so a wrong payment for any of them shows in
    // the balance. Hard currency is used because Upgrade tops up soft currency and would blur the
    // count.
    const auto gems = Make<RewardArray>();
    gems->HardCurrency = Make<HardCurrencyRewardEntity>(15);
    for (const char* id : {"L0_b1_q1", "L0_b1_q2", "L0_b2_q1"})
        Get::Service<QuestSystem>()->GetQuestTaskInfo(id)->RewardArray = gems;
    // Publishes the request directly, without the log's buttons, so that it can also be sent for
    // tasks the log would not let a player claim.
    const auto claim = [](const char* id) {
        ViewEventBus::Publish(EventRequestClaimQuestReward{.QuestID = id});
    };
    const float held = GameState::Held(CurrencyType::Hard);
    const struct {
        const char* Quest;
        bool IsDone;
        int Requests;
        float Paid;
    } cases[] = {
        {"L0_b1_q2", false, 1, 0},
        {"L0_b2_q1", false, 1, 0},
        {"L0_b1_q1", true, 2, 15},
        {"L0_b1_q1", true, 1, 0},
    };
    // Running total of what should have been paid so far. With H gems at the start, the balance
    // must read H after the first two rows, H + 15 after the double request, and still H + 15
    // after the last row.
    float paid = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("{0}, {1} requests", c.Quest, c.Requests));
        // The last row orders the bed upgrade a second time, so it also checks that repeating the
        // deed does not make a claimed task claimable again.
        if (c.IsDone) Upgrade("Room1", "Bed");
        const RewardItemState* state = SavedQuestBooks().QuestStates.Find(c.Quest);
        // Checks the precondition of each row. In the third row paid is still 0, so the state must
        // be CanClaim; in the fourth it is 15, so the same quest must no longer be claimable. A
        // quest without a saved state counts as not claimable.
        ASSERT_EQ(state && *state == RewardItemState::CanClaim, c.IsDone && paid == 0);
        for (int i = 0; i < c.Requests; ++i) claim(c.Quest);
        paid += c.Paid;
        // Read before any frame runs, so the payment has to happen while the request is being
        // handled, and the second of two requests must already find the task claimed.
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), held + paid);
        RunFor(0.5f);
    }
    EXPECT_EQ(Saved("L0_b1_q1"), RewardItemState::IsClaimed);
}

// A claimed line keeps its place while its reward flies, so that a second tap does not land on the
// next line's button; and the log opens at its first line, whatever it showed when it closed.
TEST_F(QuestsTest, AClaimedLineStaysUntilItsRewardHasFlownAndTheLogReopensAtTheTop) {
    StartGame();
    for (const auto* upgrade : {"Bed", "Rug"}) Upgrade("Room1", upgrade);
    Play("wait 2 \n tap QuestButton");
    HearStory();
    Play("until-window QuestLogWindow \n wait 1");
    // Searches again on each call and skips inactive lines, so the count follows the lines on view
    // as they leave the log.
    const auto lines = [] {
        return PopupManager::Instance()
            ->GetPopupByType(PopupType::QuestLogWindow)
            ->Root()
            .GetComponentsBelow<QuestTaskWidget>(Inactive::Skip);
    };
    const auto top = [](const Handle<QuestTaskWidget>& line) {
        return RectTransform::Of(line->GetNode()).ToScreen().Origin.y;
    };
    const int shown = lines().Count();
    ASSERT_GE(shown, 3);
    const auto list = lines()[0]->GetNode().GetComponentAbove<ScrollView>();
    // Position 0 is the bottom of the list and 1 the top. The check after the next frame makes
    // sure the list really moved; with too few lines to scroll, the reopening below would prove
    // nothing.
    list->SetVerticalPosition(0);
    Step();
    ASSERT_LT(list->VerticalPosition(), 0.5f) << "the list has nothing to scroll";
    Play("back \n wait 1 \n tap QuestButton \n until-window QuestLogWindow \n wait 1");
    EXPECT_FLOAT_EQ(list->VerticalPosition(), 1);
    // Taken after the reopening, with the list back at the top, so that its height on the screen
    // can be compared before and after the claim.
    const Handle<QuestTaskWidget> second = lines()[1];
    const float secondAt = top(second);

    Play("tap Tasks/Claim \n wait 0.5");
    EXPECT_EQ(lines().Count(), shown) << "the claimed line went at once";
    EXPECT_FLOAT_EQ(top(second), secondAt);
    // The claimed line is the first one. It stays in its place, but its button is gone, so a
    // second tap there has nothing to press.
    EXPECT_FALSE(lines()[0]->GetNode().Find("Claim")->IsActiveSelf());
    // By now the reward has flown, and exactly the claimed line must have left: with five lines
    // shown before, four remain.
    Play("wait 2");
    EXPECT_EQ(lines().Count(), shown - 1);
}

// A language switch shows the open log again in the new language, where the player had scrolled.
TEST_F(QuestsTest, TheLogKeepsItsPlaceAcrossALanguageSwitch) {
    StartGame();
    for (const auto* upgrade : {"Bed", "Rug"}) Upgrade("Room1", upgrade);
    Play("wait 2 \n tap QuestButton");
    HearStory();
    Play("until-window QuestLogWindow \n wait 1");
    const auto list = PopupManager::Instance()
                          ->GetPopupByType(PopupType::QuestLogWindow)
                          ->Root()
                          .GetComponentsBelow<QuestTaskWidget>(Inactive::Skip)[0]
                          ->GetNode()
                          .GetComponentAbove<ScrollView>();
    // Scrolls to the end, away from the position a freshly opened log has; otherwise a log that
    // jumped back to the top could pass unnoticed.
    list->SetVerticalPosition(0);
    Step();
    ASSERT_LT(list->VerticalPosition(), 0.5f) << "the list has nothing to scroll";
    const float scrolled = list->VerticalPosition();

    Get::LocalizationUtils().SetLanguage(LanguageCode::DE);
    Play("wait 0.5");
    ASSERT_TRUE(GameState::IsShown(PopupType::QuestLogWindow));
    // The list was found before the switch and is read again here, so the same scroll view has to
    // live on through the change of language.
    EXPECT_FLOAT_EQ(list->VerticalPosition(), scrolled);
}

TEST_F(QuestsTest, AClaimedBookOpensTheNextWithItsStory) {
    StartGame();
    ClaimTheFirstBooksTasks();
    Play("expect-text turnip");
    HearStory();

    // Closing the scroll by hand while it rolls up must not lose the next book.
    Play("tap ClaimBook \n back \n wait 1");
    EXPECT_EQ(ActiveBook(), "L0_b2");
    EXPECT_EQ(Saved("L0_b1_q1"), RewardItemState::IsClaimed);
    Play("until-window MentorWindow \n expect-text dining room");
}

// The game closes while the first book's end story is told: the next start tells it again over
// the log, and the next book still opens with its own story, also when the book was claimed from
// a log opened at once (as the banner opens it), without the end story.
class EndStoryCutShortTest : public QuestsTest, public testing::WithParamInterface<bool> {
protected:
    void FinishTheFirstBookAndCloseDuringItsEnd() {
        StartGame();
        ClaimTheFirstBooksTasks();
        // The words identify the end story; the restart comes before any tap on Continue, so the
        // story is cut off untold.
        Play("until-window MentorWindow \n expect-text turnip");
        Restart();
    }
};

TEST_P(EndStoryCutShortTest, IsToldAgainAndTheNextBookOpensWithItsStory) {
    FinishTheFirstBookAndCloseDuringItsEnd();
    if (GetParam()) {
        ViewEventBus::Publish(
            EventRequestShowPopup{.PopupType = PopupType::QuestLogWindow, .InstantShow = true});
        Play("until-window QuestLogWindow \n wait 1");
        EXPECT_FALSE(GameState::IsShown(PopupType::MentorWindow));
    } else {
        Play("tap QuestButton \n until-window MentorWindow \n expect-text turnip");
        HearStory();
    }
    // Both branches arrive here with the log open and no story over it, which the tap on ClaimBook
    // needs.
    Play("tap ClaimBook \n wait 1");
    EXPECT_EQ(ActiveBook(), "L0_b2");
    Play("until-window MentorWindow \n expect-text dining room");
}

// The function names the two cases, giving test names that end in /AtOnce for true and
// /ByTheQuestButton for false. Such names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Opened, EndStoryCutShortTest, testing::Bool(), [](const auto& info) {
    return info.param ? "AtOnce" : "ByTheQuestButton";
});

// A finished book whose end story was heard to its close and whose reward waits: opening the log
// again, in the same game or after a restart, tells neither its end story again nor its start
// story, and the claim still opens the next book with its own story.
TEST_F(QuestsTest, AFinishedBooksStoriesAreNotToldAgainWhileItsRewardWaits) {
    StartGame();
    ClaimTheFirstBooksTasks();
    Play("expect-text turnip");
    HearStory();
    Play("back \n wait 1");
    for (const bool restarted : {false, true}) {
        if (restarted) Restart();
        Play("tap QuestButton \n until-window QuestLogWindow \n wait 1");
        EXPECT_FALSE(GameState::IsShown(PopupType::MentorWindow)) << "restarted: " << restarted;
        // If a story does appear, the expectation above has already failed; hearing it out clears
        // the way so the remaining checks still give a meaningful result.
        if (GameState::IsShown(PopupType::MentorWindow)) HearStory();
        // Closed after the first pass so that the restart begins without the log; after the second
        // pass it stays open for the claim below.
        if (!restarted) Play("back \n wait 1");
    }
    Play("tap ClaimBook \n wait 1");
    EXPECT_EQ(ActiveBook(), "L0_b2");
    Play("until-window MentorWindow \n expect-text dining room");
}

TEST_F(QuestsTest, AfterTheLastBookTheLogInvitesToTravel) {
    StartGame();
    // Marks the book as completed in the save data instead of playing through all of them. It must
    // be saved before the restart, as the new run works out the current book from what was stored;
    // finding none shows that no book follows this one.
    SavedQuestBooks().LastCompletedQuestBook = "L0_b4";
    Get::Service<ProgressStorageService>()->SaveProgress(true);
    Restart();
    EXPECT_FALSE(Get::ViewVars().CurrentQuestBook.Value());
    Play("tap QuestButton \n until-window QuestLogWindow \n wait 1 \n tap Journey/Travel \n "
         "until-window LocationsWindow");
}

TEST_F(QuestsTest, WithNoBookAndNoInvitationTheLogSaysSoInsteadOfShowingBlanks) {
    // An inn without quest books (the event inns) opens the log with nothing to invite to.
    StartGame();
    SavedQuestBooks().LastCompletedQuestBook = "L0_b4";
    Get::Service<ProgressStorageService>()->SaveProgress(true);
    Restart();
    ASSERT_FALSE(Get::ViewVars().CurrentQuestBook.Value());
    // Opened through the popup manager, not by the quest button as in the test above, which is
    // what leaves the log without its invitation to travel.
    PopupManager::Instance()->ShowPopup(PopupType::QuestLogWindow);
    Step(10);
    const auto window =
        PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(PopupType::QuestLogWindow);
    ASSERT_TRUE(window->IsShowed());
    // Both the heading and the travel text must hold words in this state, or the player would see
    // an empty log.
    for (const char* name : {"BookName", "TravelText"}) {
        EXPECT_FALSE(window->Root().Find(name)->GetComponent<Text>()->GetText().empty()) << name;
    }
    // Takes a picture only when the variable names a folder; in an ordinary run it is unset and
    // the test ends here.
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/quest_log_without_books.png", shots));
}

TEST_F(QuestsTest, CountersSurviveRestartsAndIgnoreOtherOffers) {
    const QuestTaskData campaign{.TaskType = QuestTaskType::StartX2VIPMarketingCampaign,
                                 .QuestID = "Ads",
                                 .RequiredCount = 2};
    StartGame();
    auto task = Started(campaign);
    ServiceEventBus::Publish(EventAdsOfferUsed{.AdsOfferType = AdsOfferType::VipCampaign});
    // An offer of the default type and an event of another kind must not count. The task stands at
    // 1 of 2, so if either were counted it would be completed at once.
    ServiceEventBus::Publish(EventAdsOfferUsed{});
    ServiceEventBus::Publish(EventRichGuyOfferExecuted{});
    EXPECT_FALSE(task->IsCompleted);

    // Lets go of the first run's task before the restart. The one created afterwards is a new
    // object from the same data, so its progress of 1 can come only from the save, and one more
    // campaign offer completes it.
    task = nullptr;
    Play("wait 2");
    Restart();
    task = Started(campaign);
    EXPECT_EQ(task->GetViewOrigin()->Progress.Value(), 1);
    ServiceEventBus::Publish(EventAdsOfferUsed{.AdsOfferType = AdsOfferType::VipCampaign});
    EXPECT_TRUE(task->IsCompleted);
}

TEST_F(QuestsTest, ARedirectLeadsToTheCheapestListedUpgrade) {
    StartGame();
    const auto task = Started({.TaskType = QuestTaskType::PurchaseBuildingUpgradeMultiple,
                               .RequiredCount = 2,
                               .BuildingEconomyIdOptions = {"Room"},
                               .PossibleUpgradeIds = {"Picture", "Wardrobe"}});
    task->Redirect(false);
    Play("until-window RoomBuildingMenu \n until-window HintClickWindow \n tap Purchase");
    // The script just taps Purchase, so the choice of upgrade comes from the redirect: Wardrobe at
    // level 1 means it was preferred to Picture. One purchase brings the task to 1 of 2.
    EXPECT_EQ(
        Get::Service<BuildingsSystem>()->GetBuildingById("Room1")->GetUpgradeLevel("Wardrobe"), 1);
    EXPECT_EQ(task->GetViewOrigin()->Progress.Value(), 1);
}

// Stars come from upgrades, so the task of a star leads to the cheapest one, out of the log.
TEST_F(QuestsTest, TheRedirectOfAStarTaskLeadsToTheCheapestUpgrade) {
    StartGame();
    const auto task = Started({.TaskType = QuestTaskType::CollectStars, .RequiredCount = 1});
    // Opens the log first, so that the redirect has a window to close on its way to the hinted
    // upgrade.
    PopupManager::Instance()->ShowPopup(PopupType::QuestLogWindow);
    Play("until-window QuestLogWindow");
    task->Redirect(false);
    Play("until-window HintClickWindow");
    EXPECT_FALSE(GameState::IsShown(PopupType::QuestLogWindow));
    // Adds up every upgrade level in all buildings, because the test does not fix which one the
    // redirect chooses; a single purchase raises the sum by one wherever it lands.
    const auto levels = [] {
        int sum = 0;
        for (const Shared<Building>& building : Get::Service<BuildingsSystem>()->Buildings())
            for (const auto& [id, level] : building->GetViewOrigin()->Upgrades) sum += level;
        return sum;
    };
    const int before = levels();
    Play("tap Purchase");
    EXPECT_EQ(levels(), before + 1);
}

TEST_F(QuestsTest, StarsAFinishedBuildingAndTheLandmarkCompleteTheirTasks) {
    using enum QuestTaskType;
    StartGame();
    const List<Shared<IQuestTask>> tasks{
        Started({.TaskType = CompleteAllSoftCurrencyUpgradesInBuilding,
                 .RequiredCount = 1,
                 .BuildingEconomyIdOptions = {"Room"}}),
        Started({.TaskType = CollectStars, .RequiredCount = 2}),
        Started({.TaskType = Landmark, .RequiredCount = 1})};
    // Collects the indices of completed tasks in order. "01" means the building task and then the
    // star task; a task that completed twice would repeat its digit. The index is captured by
    // value, since the loop variable is gone when the callbacks run.
    std::string completed;
    for (int i = 0; i < tasks.Count(); ++i)
        tasks[i]->OnComplete.Add(this, [&completed, i] { completed += ToText(i); });

    Get::Service<BuildingsSystem>()->GetBuildingById("Room1")->SetAllUpgradesFull();
    Step(2);
    EXPECT_EQ(completed, "0");
    ServiceEventBus::Publish(
        EventLocationStarsChanged{.LocationId = "Location0", .StarsAmount = 2});
    const EventLandmarkBuildEnded stepBuilt{.LocationId = "Location0"};
    // The end of a building step alone must not complete the landmark task. The same event is sent
    // again once the landmark is marked completed, and only then may the third digit appear.
    ServiceEventBus::Publish(stepBuilt);
    EXPECT_EQ(completed, "01");
    Get::Service<ProgressSurfingService>()->GetLandmark("Location0")->IsCompleted = true;
    ServiceEventBus::Publish(stepBuilt);
    EXPECT_EQ(completed, "012");
}

TEST_F(QuestsTest, ATouchHidesTheHintEvenWhenItsElementIsGone) {
    StartGame();
    const HintClickWindowArgs hint = HintAtQuestButton();
    PopupManager::Instance()->ShowPopup(PopupType::HintClickWindow, hint);
    // Destroys the button while the hint still points at it, so the touch below has to close the
    // window without the element. The touch is given as a point, not by a button's name.
    hint.Element->GetNode().Destroy();
    Play("wait 0.2 \n tap 20 900");
    EXPECT_FALSE(GameState::IsShown(PopupType::HintClickWindow));
}

// The hand at the quest button stays until a touch, and comes again 15 seconds after it came; on
// the small screen too, where a drag given in the large one's points left the screen.
class TheQuestButtonsReminder : public QuestsTest, public testing::WithParamInterface<Vec2Int> {};

TEST_P(TheQuestButtonsReminder, LeavesTheMapFreeBetweenItsVisits) {
    // The display is set before the launch so the game builds its windows for that size.
    Screen::SetDisplay(GetParam());
    HasPassedTutorial = false;
    Launch();
    // The services exist only after Launch, so the tutorial is completed here and not before; the
    // game then finishes loading with the quest button's hand still to come.
    Get::Service<TutorialSystem>()->CheatCompleteAll();
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    Play("wait 9");
    ASSERT_TRUE(GameState::IsShown(PopupType::HintClickWindow));

    Play("wait 20");
    const Vec3 before = GameCamera::Instance()->GetNode().Position();
    const Vec2 screen = Screen::Size();
    // The drag is measured in shares of the screen to stay within it at either size: on 1080 by
    // 1920 it runs at x 540 from y 576 to about 1248, on 540 by 960 at x 270 from 288 to about
    // 624.
    Play(Format("drag {0} {1} {0} {2} \n wait 1", ToInt(screen.x / 2), ToInt(screen.y * 0.3f),
                ToInt(screen.y * 0.65f)));
    EXPECT_FALSE(GameState::IsShown(PopupType::HintClickWindow));
    // The camera must have moved by more than one unit, which shows that the drag reached the map
    // and was not used up by hiding the hand.
    EXPECT_GT(Distance(GameCamera::Instance()->GetNode().Position(), before), 1.0f);
    Play("wait 15");
    EXPECT_TRUE(GameState::IsShown(PopupType::HintClickWindow));
}

INSTANTIATE_TEST_SUITE_P(Screens, TheQuestButtonsReminder,
                         testing::Values(Vec2Int{1080, 1920}, Vec2Int{540, 960}),
                         [](const auto& screen) {
                             return Format("Of{0}x{1}", screen.param.x, screen.param.y);
                         });

// A notice asked for while the hand points at the quest button opens by itself in the hand's
// place. One asked for while a finger is down, as when the press that hides the hand lets the
// queue go, waits for the finger to lift, and the tap still reaches the button under it.
TEST_F(QuestsTest, ANoticeNeitherWaitsBehindTheHandNorTakesTheTapBeingMade) {
    HasPassedTutorial = false;
    Launch();
    Get::Service<TutorialSystem>()->CheatCompleteAll();
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    Play("wait 9");
    ASSERT_TRUE(GameState::IsShown(PopupType::HintClickWindow));
    const auto notice = [] {
        Get::Service<PopupQueueService>()->RequestPopupShow(
            PopupType::ConfirmWindow, ConfirmWindowArgs{.Title = "Notice", .CanCanceled = false});
    };
    notice();
    Play("wait 0.5");
    EXPECT_TRUE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_FALSE(GameState::IsShown(PopupType::HintClickWindow));
    // Answers the first notice and waits for the hand to return, as the second half needs it on
    // the screen again.
    Play("until-window ConfirmWindow \n tap Yes \n wait 16");

    ASSERT_TRUE(GameState::IsShown(PopupType::HintClickWindow));
    const Handle<IPopup> hint =
        PopupManager::Instance()->GetPopupByType(PopupType::HintClickWindow);
    // Asks for the notice at the very moment the hand closes, while the finger that closed it is
    // still pressing the quest button.
    hint->OnClosePopup.Add(this, [notice](PopupType) { notice(); });
    Play("hold QuestButton 0.3");
    // Removed right after the press, so that a later closing of the hand does not ask for a
    // further notice.
    hint->OnClosePopup.RemoveAllOf(this);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    // The press went through to the quest button, so its start story and log come first. The
    // notice stays in the queue until the log is closed.
    HearStory();
    EXPECT_TRUE(GameState::IsShown(PopupType::QuestLogWindow));
    Play("back \n until-window ConfirmWindow");
}

TEST_F(QuestsTest, TheBooksOfEveryInnNameRealThingsAndHaveTheirTexts) {
    StartGame();
    for (const auto* inn : {"Location0", "Location1", "Location2", "Location3", "Location4",
                            "Location5", "Location6"}) {
        SCOPED_TRACE(inn);
        // The economy read below is that of the current location, so each inn has to be visited;
        // the journey is skipped for the one the game is already in.
        if (Get::ViewVars().CurrentLocationId.Value() != inn) TravelTo(inn);
        const LocationEconomy& economy =
            *Get::Service<LocationLoadService>()->CurrentLocationEconomy();
        economy.EconomySanityCheck();
        for (const auto& quest : economy.Quests) {
            EXPECT_TRUE(Lang::Has(quest->Title, ESheet::Questsv2)) << quest->Title;
            for (const std::string& option : quest->BuildingEconomyIdOptions) {
                const auto building =
                    Get::Service<BuildingsSystem>()->GetBuildingsByEconomyId(option).First();
                for (const std::string& upgrade : quest->PossibleUpgradeIds) {
                    // A task is achievable only if each listed upgrade has enough levels: one that
                    // requires level 3 needs an upgrade with at least 3. Quests without building
                    // or upgrade options pass through these loops unchecked.
                    EXPECT_GE(building->GetUpgradeMaxLevel(upgrade), quest->RequiredLevelForEach);
                }
            }
        }
        for (const auto& book : economy.QuestBooks) {
            for (const auto& key :
                 {book->Title, book->Description, book->GuestName, book->ResponseDescription}) {
                EXPECT_TRUE(Lang::Has(key, ESheet::Questbook)) << key;
            }
            // Story lines are looked up in the same sheet that the mentor window is given when it
            // shows a story.
            for (const auto& line : book->Actions)
                EXPECT_TRUE(Lang::Has(line.Text, ESheet::StoryQuests));
        }
    }
}

} // namespace Testing
