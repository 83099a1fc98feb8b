/*
 * Plays the tutorial through the windows that a player sees, and checks where its hand and ring
 * point, what it leaves locked, and how single tutorial actions behave when started by hand. The
 * tests share one loop: wait until a tutorial window asks for something, answer it, and go on
 * while a tutorial is active. TutorialTest holds the plain form of that loop, and the hand and
 * ring tests run their own, measuring the pointer before they tap. The two window samples at the
 * top show the same windows with fixed content.
 */
#include "engine/stage/camera.h"
#include "engine/stage/collider.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"
#include "presentation/buildings/building_view.h"
#include "presentation/input/input_service.h"
#include "presentation/model/view_common_vars.h"
#include "quests/model/tutorial_action_data.h"
#include "quests/model/tutorial_common_vars.h"
#include "quests/tutorial/tutorial_action.h"
#include "quests/tutorial/tutorial_system.h"
#include "quests/tutorial/views/tutorial_ask_click_window.h"
#include "quests/tutorial/views/tutorial_dialogue_window.h"
#include "quests/windows/pointing.h"
#include "services/device/game_speed_service.h"
#include "state/model/events/income_events.h"
#include "state/model/events/progress_events.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/windows/abstract_popup_base.h"
#include "world/buildings/building.h"
#include "world/buildings/buildings_system.h"
#include "world/clock/game_time_service.h"

#include <filesystem>

namespace Testing {

namespace {

// Asks the running TutorialSystem for the element, so the service must exist by the time this is
// called. Both flips are set, which turns the hand over on both axes.
TutorialPointerData PointerAt(TutorialElementType element) {
    return {.TutorElement = Get::Service<TutorialSystem>()->GetTutorialElement(element),
            .PointerFlippedHoriz = true,
            .PointerFlippedVert = true};
}

// As the tutorial shows them: first the window, then what it says.
const WindowSample Dialogue(PopupType::TutorialWindow, [] {
    const auto line = Make<TutorialActionData_ShowDialogue>();
    line->SetAssetName("Energy.Short");
    line->MentorType = MentorType::Baron;
    line->Emotion = MentorEmotions::Shocked;
    const auto window =
        PopupManager::Instance()->GetPopupByType<TutorialDialogueWindow>(PopupType::TutorialWindow);
    window->Show();
    window->Set({.DialogueData = line,
                 .PointerData = PointerAt(TutorialElementType::AskClickEnergyWidget)});
    // The content has already gone in through Set, so a default argument is enough here.
    return PopupArgument();
});
const WindowSample AskClick(PopupType::TutorialAskClickWindow, [] {
    const auto window = PopupManager::Instance()->GetPopupByType<TutorialAskClickWindow>(
        PopupType::TutorialAskClickWindow);
    window->Show();
    window->Set({.PointerData = PointerAt(TutorialElementType::AskClickInventory)});
    return PopupArgument();
});

} // namespace

class TutorialTest : public GameTest {
protected:
    // Runs before the test body, so a test that wants a game past the tutorial sets the flag back
    // to true ahead of StartGame.
    TutorialTest() { HasPassedTutorial = false; }

    static TutorialSystem& Tutorial() { return *Get::Service<TutorialSystem>(); }
    // Either window counts as a request. It is static and takes nothing, so it can be handed to
    // RunUntil as the condition to wait for.
    static bool IsAsking() {
        return GameState::IsShown(PopupType::TutorialWindow) ||
               GameState::IsShown(PopupType::TutorialAskClickWindow);
    }
    // Does the next thing that the tutorial asks for, after trying to get out of it.
    void Obey() {
        // A failed ASSERT leaves Obey alone, not the test that called it. The loops around Obey
        // therefore look at HasFatalFailure as well, or they would go on for as long as the
        // tutorial stayed active.
        ASSERT_TRUE(RunUntil(IsAsking, 60));
        // Going back must not dismiss the request: the taps below still need its window.
        Play("wait 0.6 \n back");
        if (GameState::IsShown(PopupType::TutorialWindow)) {
            // The close handler is called directly, and Continue is tapped after it, so the
            // dialogue has to outlast the attempt to close it.
            PopupManager::Instance()
                ->GetPopupByType(PopupType::TutorialWindow)
                ->HandleCloseButton();
            Play("tap TutorialWindow/Continue");
        } else {
            // The two stray taps come first, while the request is still open. If one of them
            // closed the window, the tap on Target would have nothing to land on.
            Play("tap 1070 10 \n tap 10 700 \n tap Target");
        }
    }
    int ObeyToTheEnd() {
        int requests = 0;
        // Counts the calls of Obey, so the result is 0 when no tutorial is active at the start.
        for (; Tutorial().IsAnyTutorialActive() && !HasFatalFailure(); ++requests) Obey();
        return requests;
    }
    void ExpectNoLocks() {
        // Windows still open are closed and given time to go before anything is checked, so that
        // the checks see the game at rest.
        PopupManager::Instance()->HidePopupByType(PopupType::MentorWindow);
        PopupManager::Instance()->CloseAllEscapables();
        Play("wait 1.5");
        EXPECT_FALSE(Get::TutorialVars().IsTutorialActive.Value());
        EXPECT_FALSE(IsAsking());
        // What a tutorial may hold back is checked piece by piece: input, the game clock and
        // saving must all be running again.
        EXPECT_FALSE(Get::Service<InputService>()->IsInputLocked());
        EXPECT_TRUE(Get::Service<GameTimeService>()->IsTicking());
        EXPECT_TRUE(Get::Service<ProgressStorageService>()->SavingEnabled());
    }
};

TEST_F(TutorialTest, StrayTapsDoNoHarmAndItIsPlayedOnce) {
    StartGame();
    ObeyToTheEnd();
    ExpectNoLocks();
    Restart();
    // Asked after the restart, so the answer has to come from what was saved and not from the run
    // that played the tutorial.
    EXPECT_TRUE(Tutorial().IsStartTutorialPassed());
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
    // The exact level is compared: an upgrade lost in the restart and one made twice would both
    // fail.
    EXPECT_EQ(Get::Service<BuildingsSystem>()->GetBuildingById("Room1")->GetUpgradeLevel("Bed"), 2);

    // Until the first book is done, a hand keeps pointing at the quest button.
    Play("until-window HintClickWindow 9");
}

// Adds the locale as a parameter. Being a class of its own, it leaves the plain TutorialTest cases
// to run once and not once for each language.
class TutorialHandTest : public TutorialTest, public testing::WithParamInterface<const char*> {};

// Wherever the hand points at a control, it leaves the control's name and price in sight, and the
// labels of the window around it too, and so does the ring around its fingertip; the hand stays
// whole on the screen, and a tap where it points does what the control does. Played in the
// languages whose longer labels lay under the hand: Japanese, where it ran past the screen's left
// edge at Hire and hid "日給" beside it, Russian's "Зарплата в день" there, and Korean's "소비 3"
// above the staff tab.
TEST_P(TutorialHandTest, TheHandLeavesWhatItPointsAtInSight) {
    // Set before the start, so that the game comes up in this language.
    Outside<Application>().Locale = GetParam();
    StartGame();
    int controls = 0;
    for (int step = 0; Tutorial().IsAnyTutorialActive() && !HasFatalFailure(); ++step) {
        ASSERT_TRUE(RunUntil(IsAsking, 60));
        Play("wait 0.6");
        if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
            std::filesystem::create_directories(folder);
            // The step is padded to two digits so that the pictures sort in the order played: step
            // 3 in Japanese gives Tutorial_ja-JP_03.png. Dialogues count as steps too, since the
            // continue below still passes through ++step.
            Play(Format("screenshot {0}/Tutorial_{1}_{2:00}.png", folder, GetParam(), step));
        }
        if (GameState::IsShown(PopupType::TutorialWindow)) {
            Play("tap TutorialWindow/Continue");
            continue;
        }
        const auto window = PopupManager::Instance()->GetPopupByType<TutorialAskClickWindow>(
            PopupType::TutorialAskClickWindow);
        const Handle<Node> pointer = window->Root().Find("Pointer");
        const Handle<TutorialElement> element = window->Element();
        ASSERT_TRUE(element);
        // An element in the world has no window with labels around it, so it skips the measuring,
        // but it is tapped below like the rest.
        if (!element->IsWorld) {
            ++controls;
            const std::string pointedAt = NameOf(element->ElementType());
            // The hand reaches out from its fingertip, which rests on the control.
            const Rect box = RectTransform::Of(*pointer->Find("Hand")).ScreenRect();
            const Vec2 tip{pointer->Position().x, pointer->Position().y};
            // Takes, on each axis, the edge of the box that lies farther from the fingertip. With
            // the tip at x 500 and a box from 480 to 620, the distances are 20 and 120, so far.x
            // is 620, and the 20 behind the tip are left out.
            const Vec2 far{
                std::abs(box.Min().x - tip.x) > std::abs(box.Max().x - tip.x) ? box.Min().x
                                                                              : box.Max().x,
                std::abs(box.Min().y - tip.y) > std::abs(box.Max().y - tip.y) ? box.Min().y
                                                                              : box.Max().y};
            // The lower corner and the absolute differences keep the size positive whichever way
            // the hand is turned: a tip at 500 with far.x at 380 gives x 380 and width 120.
            const Rect hand{std::min(tip.x, far.x), std::min(tip.y, far.y), std::abs(far.x - tip.x),
                            std::abs(far.y - tip.y)};
            // The whole box is tested here, not the part trimmed at the fingertip, with one unit
            // of tolerance at each edge.
            EXPECT_TRUE(box.Min().x >= -1 && box.Min().y >= -1 &&
                        box.Max().x <= Screen::Size().x + 1 && box.Max().y <= Screen::Size().y + 1)
                << pointedAt << ": the hand leaves the screen";
            // The ring pulses up to a third wider than it is drawn at rest.
            Node& ringNode = *pointer->Find("TapCircle");
            const Rect circle = RectTransform::Of(ringNode).ScreenRect();
            // The measured width includes the pulse of the moment, so it is divided by the scale
            // to get the width at rest. A width of 120 at scale 1.2 gives 100, a radius of 50, and
            // 65 at the widest. The absolute value keeps a mirrored ring's radius positive.
            const float ringRadius = circle.Width / std::abs(ringNode.LocalScale().x) / 2 * 1.3f;
            const auto ringCovers = [&](const Rect& text) {
                const Vec2 middle = circle.Center();
                // Clamping the centre into the text's box gives the box's nearest point to it. For
                // a centre at (100, 100) and a text from x 150 to 250 and y 90 to 110, that is
                // (150, 100), a distance of 50, which a radius of 65 covers. A centre inside the
                // text has distance 0.
                const Vec2 nearest{Clamp(middle.x, text.Min().x, text.Max().x),
                                   Clamp(middle.y, text.Min().y, text.Max().y)};
                return (nearest - middle).Length() < ringRadius;
            };
            // What the control says, and every other label of the window that holds it.
            const auto holder = element->GetNode().GetComponentAbove<AbstractPopupBase>();
            ASSERT_TRUE(holder) << pointedAt;
            for (const Handle<Text>& label : holder->Root().GetComponentsBelow<Text>()) {
                if (label->PlainText().empty()) continue;
                const std::optional<Rect> drawn = DrawnArea(*label);
                // A label without a drawn area cannot be hidden, so it is passed over.
                if (!drawn) continue;
                EXPECT_FALSE(hand.Overlaps(*drawn))
                    << pointedAt << ": the hand hides \"" << label->PlainText() << "\"";
                EXPECT_FALSE(ringCovers(*drawn))
                    << pointedAt << ": the ring hides \"" << label->PlainText() << "\"";
            }
        }
        const Vec3 tip = pointer->Position();
        // Node positions count y from the bottom and taps count it from the top, hence the
        // subtraction: on a screen 1000 high, a tip at y 300 is tapped at 700. Tapping the point
        // itself, not Target by name, proves that the spot shown is the one that works.
        Play(Format("tap {0} {1}", static_cast<int>(tip.x),
                    static_cast<int>(Screen::Size().y - tip.y)));
    }
    // Guards against a run that passes because it met hardly any controls to measure.
    EXPECT_GE(controls, 5);
    EXPECT_EQ(Get::Service<BuildingsSystem>()->GetBuildingById("Room1")->GetUpgradeLevel("Bed"), 2);
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialHandTest, testing::Values("ja-JP", "ko-KR", "ru-RU"),
                         [](const auto& language) {
                             // GoogleTest allows no hyphen in a test's name, so "ja-JP" becomes
                             // "ja". Two locales of one language would clash here.
                             return std::string(language.param).substr(0, 2);
                         });

// The ring around the fingertip marks the spot to tap, in every step that points: on the control,
// or on the building in the world. A step whose spot left the screen had its ring pushed to the
// nearest screen corner, where a tap did what the step asked all the same.
class TutorialRingTest : public TutorialTest {
protected:
    struct Ring {
        Vec2 Centre;
        Handle<TutorialElement> Target;
    };
    static std::optional<Ring> ShownRing() {
        for (const PopupType type :
             {PopupType::TutorialWindow, PopupType::TutorialAskClickWindow}) {
            if (!GameState::IsShown(type)) continue;
            const auto window = PopupManager::Instance()->GetPopupByType(type);
            const Handle<Node> pointer = window->Root().Find("Pointer");
            // A dialogue may point at nothing; then the other window is tried, and with neither
            // pointing the result is empty.
            if (!pointer || !pointer->IsActiveInHierarchy()) continue;
            // Without its ring, the hand's tip marks the spot.
            const Handle<Node> circle = pointer->Find("TapCircle");
            const Vec2 centre = circle && circle->IsActiveInHierarchy()
                                    ? RectTransform::Of(*circle).ScreenRect().Center()
                                    : Vec2{pointer->Position().x, pointer->Position().y};
            Handle<TutorialElement> target;
            // The two window classes give their element through differently named methods, so the
            // handle is cast according to the type that was found.
            if (type == PopupType::TutorialAskClickWindow)
                target = window.As<TutorialAskClickWindow>()->Element();
            else
                target = window.As<TutorialDialogueWindow>()->PointedElement();
            if (!target) continue;
            return Ring{centre, target};
        }
        return std::nullopt;
    }
    // Checks the ring of each step until the tutorial ends, and answers the step; returns how
    // many rings were checked.
    int CheckEveryRing() {
        int rings = 0;
        while (Tutorial().IsAnyTutorialActive() && !HasFatalFailure()) {
            // An ASSERT cannot be used in a function that returns a value, so a request that fails
            // to come ends the loop, and the caller sees the shortfall in the count.
            if (!RunUntil(IsAsking, 60)) break;
            // From the first frame that it shows until the tap.
            for (int frame = 0; frame < 18; ++frame) {
                // Checked on each frame, so a ring that starts in the wrong place and slides to
                // the right one fails too. Frames without a ring are let pass.
                if (const std::optional<Ring> ring = ShownRing()) ExpectOnTarget(*ring);
                Step();
            }
            if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
                std::filesystem::create_directories(folder);
                Play(Format("screenshot {0}/Ring_{1}_{2:00}.png", folder,
                            Tutorial().CurrentModuleId(), ++_shots));
            }
            if (const std::optional<Ring> ring = ShownRing()) {
                // Counted once for a step, after the frames above, so the result is the number of
                // steps that showed a ring and not the number of frames.
                ++rings;
                ExpectOnTarget(*ring);
            }
            if (GameState::IsShown(PopupType::TutorialWindow))
                Play("tap TutorialWindow/Continue");
            else
                Play("tap Target");
        }
        return rings;
    }
    // Runs on across tutorial modules, so the pictures' numbers do not start again when the module
    // changes.
    int _shots = 0;
    static void ExpectOnTarget(const Ring& ring) {
        const Vec2 screen = Screen::Size();
        // The centre must stay more than 30 from each edge, which catches a ring pushed into a
        // corner even where the target lies there too.
        EXPECT_TRUE(ring.Centre.x > 30 && ring.Centre.y > 30 && ring.Centre.x < screen.x - 30 &&
                    ring.Centre.y < screen.y - 30)
            << "the ring sits at the screen's edge, at " << ring.Centre.x << ", " << ring.Centre.y;
        if (!ring.Target->IsWorld) {
            const std::optional<Rect> area = ring.Target->ScreenArea();
            ASSERT_TRUE(area);
            EXPECT_TRUE(area->Contains(ring.Centre))
                << NameOf(ring.Target->ElementType()) << ": the ring is off the control";
            return;
        }
        // In the world, the ring is on the building that the step asks for, whose place the
        // step's marker takes.
        std::string asked;
        for (const auto& [id, view] : Get::ViewVars().BuildingViews) {
            // The marker carries no building id, so the building is recognised by standing within
            // 0.01 of the marker. Empty views are skipped.
            if (view &&
                (view->GetNode().Position() - ring.Target->GetNode().Position()).Length() < 0.01f)
                asked = id;
        }
        ASSERT_FALSE(asked.empty()) << "the marker stands at no building";
        // The ray goes through the ring's centre, so it meets what lies in front there. A building
        // that hides the one asked for would be hit first and fail the comparison of ids below.
        const std::optional<RaycastHit> hit =
            Physics::Raycast(Camera::Main()->ScreenPointToRay(ring.Centre));
        ASSERT_TRUE(hit) << asked << ": the ring is on nothing in the world";
        // The collider may sit on a node below the building's own, so the view is looked for
        // upwards.
        const auto view = hit->Collider->GetNode().GetComponentAbove<BuildingView>();
        ASSERT_TRUE(view) << asked << ": the ring is on no building";
        EXPECT_EQ(view->BuildingId, asked);
    }
};

TEST_F(TutorialRingTest, EveryStepsRingLiesOnWhatIsToBeTapped) {
    StartGame();
    // The start points at the room, then the reception, then controls in their menus.
    EXPECT_GE(CheckEveryRing(), 8);
}

TEST_F(TutorialRingTest, TheEnergyStepsRingsLieOnTheCounterAndTheWindmill) {
    Launch();
    // Marked as completed before the HUD is awaited, so that the start tutorial does not stand in
    // the way of the energy one.
    Tutorial().SetTutorialCompleted("Tutor_Start");
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::IngameHud); }));
    RunGameMinutes(3);
    // Consumption raised to the whole of the energy is the shortage that brings up the energy
    // tutorial.
    Get::ViewVars().TotalConsumption.SetValue(Get::ViewVars().TotalEnergy.Value());
    RunGameMinutes(2);
    ASSERT_EQ(Tutorial().CurrentModuleId(), "Tutor_Energy");
    EXPECT_EQ(CheckEveryRing(), 2);
}

TEST_F(TutorialTest, QuittingAtAnyStepLeavesItPlayable) {
    StartGame();
    for (int requests = 1; Tutorial().IsAnyTutorialActive() && !HasFatalFailure(); ++requests) {
        // Each round answers one request more than the round before and then quits, so the
        // restarts fall after 1, 2, 3 requests and so on. The loop ends with the round that
        // reaches the tutorial's end, which is not restarted.
        for (int i = 0; i < requests && Tutorial().IsAnyTutorialActive(); ++i) Obey();
        if (Tutorial().IsAnyTutorialActive()) Restart();
    }
    ExpectNoLocks();
    EXPECT_TRUE(Tutorial().IsStartTutorialPassed());
}

TEST_F(TutorialTest, AnotherProgressStopsItAndReleasesEveryLock) {
    StartGame();
    Obey();
    // Waits for the next request, so that the progress arrives while the tutorial is in the middle
    // of a step.
    ASSERT_TRUE(RunUntil(IsAsking, 60));
    ServiceEventBus::Publish(
        EventProgressLoaded{.Progress = Get::Service<ProgressStorageService>()->ProgressData()});
    ExpectNoLocks();
    // Stopped is not the same as passed: the interrupted tutorial must not be recorded as done.
    EXPECT_FALSE(Tutorial().IsStartTutorialPassed());

    // Wages are paid again.
    bool isCharged = false;
    ServiceEventBus::Subscribe<EventPassiveSpendingProduced>({this, [&] { isCharged = true; }});
    JumpTo(23);
    RunGameMinutes(130);
    EXPECT_TRUE(isCharged);
}

TEST_F(TutorialTest, AScriptedGuestChecksInAndIsServedAtASpeed) {
    HasPassedTutorial = true;
    StartGame();
    int finished = 0;
    List<Shared<ITutorialAction>> running;
    const auto start = [&](const Shared<TutorialActionData>& record) {
        // The list holds a reference to each action until the test ends, so an action that takes
        // many frames is not destroyed before it reports that it has finished.
        running.Add(TutorialActionsFactory::CreateTutorialAction(record));
        running.Last()->Execute({this, [&] { ++finished; }});
    };
    const auto alone = Make<TutorialActionData_BlockGuestAutoSpawn>();
    alone->SpawnBlocked = alone->DestroyExistingGuests = true;
    start(alone);
    const auto spawn = Make<TutorialActionData_SpawnGuest>();
    // The name ties the records together: the later actions find this guest by the same id.
    spawn->GuestTutorialId = "Ada";
    start(spawn);
    const auto byHand = Make<TutorialActionData_ToggleCharacterDecisionAi>();
    byHand->CharacterTutorialId = "Ada";
    byHand->DecisionAiActive = false;
    start(byHand);
    const auto speed = Make<TutorialActionData_ServiceSpeed>();
    speed->GuestId = "Ada";
    start(speed);
    const auto factor = [] { return Get::Service<GameSpeedService>()->ServiceSpeedFactor(); };
    // The raised factor has to be seen while the guest is being served. Once all four actions have
    // finished, it must be back at 1, so the order of these two waits matters.
    ASSERT_TRUE(RunUntil([&] { return factor() == speed->TimeScale; }, 60));
    ASSERT_TRUE(RunUntil([&] { return finished == 4; }, 60));
    EXPECT_EQ(factor(), 1);

    const auto command = Make<TutorialActionData_GuestCommand>();
    command->GuestId = "Ada";
    command->Command = GuestCommandType::GoToHomeRoom;
    command->WaitUntilComplete = true;
    start(command);
    // With WaitUntilComplete set, starting the command must not finish it: the count stays at 4
    // until the guest has arrived, and then becomes 5.
    EXPECT_EQ(finished, 4);
    EXPECT_TRUE(RunUntil([&] { return finished == 5; }, 60));
}

TEST_F(TutorialTest, RunningShortOfEnergyLeadsToTheWindmill) {
    Launch();
    Tutorial().SetTutorialCompleted("Tutor_Start");
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::IngameHud); }));
    RunGameMinutes(3);
    // Shows that time alone does not start the energy tutorial, so its start below is owed to the
    // shortage.
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());

    Get::ViewVars().TotalConsumption.SetValue(Get::ViewVars().TotalEnergy.Value());
    RunGameMinutes(2);
    EXPECT_EQ(Tutorial().CurrentModuleId(), "Tutor_Energy");
    ObeyToTheEnd();
    // Checked before ExpectNoLocks, which closes windows.
    EXPECT_TRUE(GameState::IsShown(PopupType::EnergyBuildingMenu));
    ExpectNoLocks();
}

TEST_F(TutorialTest, GoldIsGivenOnlyForALevelThatExists) {
    HasPassedTutorial = true;
    StartGame();
    const auto record = Make<TutorialActionData_AddGoldForPurchase>();
    record->BuildingId = "Room1";
    record->UpgradeId = "Bed";
    const auto action = TutorialActionsFactory::CreateTutorialAction(record);
    const auto gift = [&] {
        // The purse is emptied before each run, so what it holds afterwards is the gift alone: 25
        // while the bed has a level left to buy, and 0 once it is fully upgraded.
        GameState::Hold(CurrencyType::Soft, 0);
        action->Execute({});
        return GameState::Held(CurrencyType::Soft);
    };
    EXPECT_EQ(gift(), 25);
    Get::Service<BuildingsSystem>()->GetBuildingById("Room1")->SetUpgradesFullById("Bed");
    EXPECT_EQ(gift(), 0);
}

} // namespace Testing
