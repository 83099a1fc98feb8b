/*
 * Exercises windows through the window manager, then the queue that holds windows back until the
 * screen is free. The confirmation tests share one set of arguments, changed before it is asked,
 * whose two actions note each answer in a list; time must run for a window's transition to end.
 * The queue tests start the whole game for its services and note the order in which requests are
 * released.
 */
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_test.h"
#include "host/headless/recording_device.h"
#include "presentation/input/input_service.h"
#include "quests/model/tutorial_common_vars.h"
#include "support/window_samples.h"
#include "ui/ui_test.h"
#include "ui/windows/base_scroll_window.h"
#include "ui/windows/confirm_window.h"
#include "ui/windows/popup_queue_service.h"

namespace Testing {
namespace {

using testing::ElementsAre;

ConfirmWindowArgs SampleQuestion() {
    return {.Title = "Spend gems?",
            .Description = "Finish the clock tower right now?",
            .YesButtonText = "Yes",
            .NoButtonText = "No",
            .CatType = CatType::GemsCat};
}

const WindowSample ConfirmSample(PopupType::ConfirmWindow, SampleQuestion);

class WindowTest : public UiTest {
protected:
    WindowTest() {
        Question.ConfirmAction = {this, [this] { Answers.push_back("yes"); }};
        Question.CancelAction = {this, [this] { Answers.push_back("no"); }};
    }

    // The half second lets the opening transition end, so a script can tap the window straight
    // away.
    void Ask() {
        Windows->ShowPopup(PopupType::ConfirmWindow, Question);
        RunFor(0.5f);
    }
    Handle<Node> Part(std::string_view name) {
        return Windows->GetPopupByType(PopupType::ConfirmWindow)->Root().Find(name);
    }

    ConfirmWindowArgs Question = SampleQuestion();
    std::vector<std::string> Answers;
};

TEST_F(WindowTest, AConfirmationAnswersOnceByButtonOrBackKey) {
    Ask();
    // Asking again while the question is up must not make a second window or a second answer.
    Ask();
    Play("expect-text Spend gems?\n tap Yes");
    EXPECT_EQ(Windows->GetLastOpenPopupType(), PopupType::None);
    EXPECT_TRUE(Windows->IsPopupShowed(PopupType::ConfirmWindow)) << "until its transition ends";
    // The window is on its way out but still has its button: a click now must not answer "yes"
    // again.
    Part("Yes")->GetComponent<Button>()->Click();
    RunFor(0.5f);
    EXPECT_FALSE(Windows->IsAnyPopupShowed());

    Ask();
    Play("tap No");
    Question.CanCanceled = false;
    Ask();
    EXPECT_FALSE(Part("No")->IsActiveSelf());
    // The back key cancels even with the No button hidden, which gives the second "no".
    Play("back");
    EXPECT_THAT(Answers, ElementsAre("yes", "no", "no"));
}

TEST_F(WindowTest, AConfirmationFollowsItsArguments) {
    Question.Title = "";
    Question.Description = "<link=https://example.org/terms>Read the terms</link>";
    Question.CatType = CatType::SadCat;
    Question.IsSwapButton = true;
    Question.Size = 700;
    Ask();

    EXPECT_FALSE(Part("Title")->IsActiveInHierarchy());
    EXPECT_TRUE(Part("Cat")->IsActiveInHierarchy());
    EXPECT_FALSE(Part("MagicDust")->IsActiveSelf());
    // Swapping the buttons puts Yes first among its siblings.
    EXPECT_EQ(Part("Yes")->SiblingIndex(), 0);
    EXPECT_EQ(RectTransform::Of(*Part("Panel")).Height(), 700);
    Play("tap Description");
    EXPECT_THAT(Device().OpenedUrls.Std(), ElementsAre("https://example.org/terms"));
}

TEST_F(WindowTest, AnAnswerSurvivesTheNextQuestionArrivingAsItCloses) {
    Ask();
    // The new question arrives while the old one is closing, and carries no actions. If it
    // replaced the old arguments too early, the "yes" would be lost.
    Windows->OnClosePopup.Add(
        this, [&] { Windows->ShowPopup(PopupType::ConfirmWindow, SampleQuestion()); });
    Play("tap Yes");
    EXPECT_THAT(Answers, ElementsAre("yes"));
}

TEST_F(WindowTest, TheBackKeyReachesOnlyTheLastWindowAndNotDuringATutorial) {
    Ask();
    Windows->ShowPopup(PopupType::LoadingScreenWindow);
    // The loading screen is on top, so the question beneath it must not take this key.
    Play("back");
    Windows->HidePopupByType(PopupType::LoadingScreenWindow);
    EXPECT_EQ(Windows->GetLastOpenPopupType(), PopupType::ConfirmWindow);
    Get::TutorialVars().IsTutorialActive.SetValue(true);
    Play("back");
    EXPECT_TRUE(Answers.empty());

    Windows->ShowPopup(PopupType::LoadingScreenWindow);
    // Goes past both the window order and the tutorial, which is still active: the question is
    // cancelled, while the loading screen, which cannot be escaped, stays.
    Windows->CloseAllEscapables();
    EXPECT_THAT(Answers, ElementsAre("no"));
    EXPECT_EQ(Windows->GetLastOpenPopupType(), PopupType::LoadingScreenWindow);
}

TEST_F(WindowTest, EveryHideOfALoadedWindowIsAnnounced) {
    int closes = 0;
    Windows->OnClosePopup.Add(this, [&] { ++closes; });
    Windows->ShowPopup(PopupType::AccountChangedWindow);
    Windows->HidePopupByType(PopupType::AccountChangedWindow);
    // Neither hide is announced, as no window of either type has been loaded by now.
    Windows->HidePopupByType(PopupType::LoadingScreenWindow);
    EXPECT_EQ(closes, 0);

    Windows->ShowPopupWithTimer(PopupType::LoadingScreenWindow, 1);
    RunFor(1.1f);
    EXPECT_FALSE(Windows->IsAnyPopupShowed());
    // The timer's hide was the first announcement. This one is the second, although the window is
    // already hidden.
    Windows->HidePopupByType(PopupType::LoadingScreenWindow);
    EXPECT_EQ(closes, 2);
}

TEST_F(WindowTest, AScrollUnrollsAndRollsUpBeforeItHides) {
    const auto scroll = BuildAs<BaseScrollWindow>(R"({"Use": "Frames/Scroll",
        "BaseScrollWindow": {"_animatedRectTransform": "#Panel", "_closeButton": "#Close"}})");
    const RectTransform& panel = RectTransform::Of(*scroll->Root().Find("Panel"));
    scroll->SetOpenedHeight(500);
    scroll->Show();
    EXPECT_EQ(panel.Height(), 150);
    RunFor(0.6f);
    // The panel ends 90 above the height set: 500 + 90 = 590. Rolled up, it is 150.
    EXPECT_EQ(panel.Height(), 590);

    Play("tap Close");
    // The tap only starts the rolling up; the window counts as opened until that is over, and
    // hides after it.
    EXPECT_EQ(scroll->State(), UIElementState::Opened);
    RunFor(1);
    EXPECT_EQ(panel.Height(), 150);
    EXPECT_FALSE(scroll->IsShowed());
}

TEST_F(WindowTest, OnAScreenWiderThanTallPagesSheetsAndSpeechKeepToTheMiddle) {
    Screen::SetDisplay({1920, 1080});
    const Handle<Node> page = Build(R"({"Use": "Frames/Screen", "Args": {"OnClose": null}})");
    const Handle<Node> sheet = Build(R"({"Use": "Frames/Sheet", "Args": {"OnClose": null}})");
    const Handle<Node> speech = Build(R"({"Use": "Quests/MentorDialog"})");
    Step();
    const auto area = [](const Handle<Node>& root, std::string_view name) {
        return RectTransform::Of(name.empty() ? *root : *root->Find(name)).ScreenRect();
    };
    // A layout unit is 0.5625 pixels here.
    EXPECT_THAT(area(page, "Panel"), IsRect(555, 0, 810, 1080));
    // The sheet is 1080 units wide, 1080 * 0.5625 = 607.5 pixels, and is centred at (1920 - 607.5)
    // / 2 = 656.25. The page's 810 and the speech's 567 are centred the same way.
    EXPECT_THAT(area(sheet, "Panel"), IsRect(656.25, 0, 607.5, 618.75));
    EXPECT_THAT(area(speech, ""), IsRect(676.5, 33.75, 567, 225));
    // The shades and the band do not keep to the middle: they must reach both edges of the screen.
    for (const auto& [root, name] : {std::pair{page, "Shade"}, {page, "Band"}, {sheet, "Shade"}}) {
        const Rect cover = area(root, name);
        EXPECT_TRUE(cover.x <= 0 && cover.Max().x >= 1920) << name;
    }
}

class WindowQueueTest : public GameTest {
protected:
    WindowQueueTest() {
        StartGame();
        Queue = Get::Service<PopupQueueService>();
        // Anything queued by the start of the game would mix with the test's own requests.
        Queue->ClearQueue();
    }

    void Request(PopupType type, int priority) {
        Queue->RequestPopupShow(type, {}, {this, [this, type] { Released.push_back(type); }},
                                priority);
    }

    Handle<PopupQueueService> Queue;
    std::vector<PopupType> Released;
};

TEST_F(WindowQueueTest, RequestsWaitForAFreeScreenAndLeaveOneAtATimeByPriority) {
    using enum PopupType;
    // The screen is free, so this one is shown within the call, and it then blocks those below.
    Queue->RequestPopupShow(LoadingScreenWindow);
    ASSERT_TRUE(PopupManager::Instance()->IsPopupShowed(LoadingScreenWindow));
    EXPECT_TRUE(Get::Service<InputService>()->IsInputLocked());
    Request(RateWindow, 0);
    Request(NewStarWindow, 5);
    Request(NewBundlesWindow, 4);
    Request(InventoryWindow, 0);
    // A window already waiting is not queued twice, nor does the 9 move it up: it still leaves
    // once, after RateWindow, which has the same priority 0 and was asked for earlier.
    Request(InventoryWindow, 9);
    RunFor(2);
    EXPECT_TRUE(Released.empty());

    PopupManager::Instance()->HidePopupByType(LoadingScreenWindow);
    // Hiding the blocker releases the highest priority, 5, within the call. The others need frames
    // to run, and leave as 4, 0, 0.
    EXPECT_THAT(Released, ElementsAre(NewStarWindow));
    EXPECT_FALSE(Get::Service<InputService>()->IsInputLocked());
    EXPECT_FALSE(Queue->CanShowNewPopup());
    ASSERT_TRUE(RunUntil([&] { return Queue->IsQueueEmpty(); }));
    EXPECT_THAT(Released,
                ElementsAre(NewStarWindow, NewBundlesWindow, RateWindow, InventoryWindow));
}

} // namespace
} // namespace Testing
