#include "app/game.h"
#include "core/events/buses.h"
#include "core/time/network_time_helper.h"
#include "engine/widgets/input/screen.h"
#include "events/special/special_event_system.h"
#include "merge/merge_test_support.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_input_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/tutorial/merge_feature_unlock_service.h"
#include "merge/views/merge_field_view.h"
#include "merge/window/merge_window.h"
#include "merge/windows/extras/merge_tutorial_window.h"
#include "quests/books/quest_hint_system.h"
#include "quests/model/tutorial_action_data.h"
#include "quests/model/tutorial_common_vars.h"
#include "quests/model/tutorial_trigger_data.h"
#include "quests/tutorial/triggers/tutorial_trigger.h"
#include "quests/tutorial/tutorial_action.h"
#include "quests/tutorial/tutorial_system.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using namespace Merge;

Handle<MergeWindow> Board() {
    return PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
}

Handle<MergeTutorialWindow> Hand() {
    return PopupManager::Instance()->GetPopupByType<MergeTutorialWindow>(
        PopupType::MergeTutorialWindow);
}

const Shared<MergeModel>& Model() { return Get::Service<MergeStorageService>()->Model(); }

Shared<MergeElement> At(int x, int y) { return Model()->TryGetElement({x, y}); }

List<GridPosition> TutorialLocked() {
    List<GridPosition> cells;
    Model()->ForEachCell([&](const Shared<MergeElement>& e) {
        if (e->IsTutorialLocked) cells.Add(e->Index);
    });
    return cells;
}

Vec3 PlaceOf(GridPosition cell) {
    return Board()->FieldView()->GetViewAt(cell)->GetNode().Position();
}

template <class T> Shared<T> Record(MergeElementType type, const char* clarifyType, int level) {
    const auto record = Make<T>();
    record->ElementType = type;
    record->ClarifyType = clarifyType;
    record->Level = level;
    return record;
}

// The small board of the merge tests, shown:
//   (0,0) garden spawner  (1,0) vegetable 1  (2,0) vegetable 2
//   (0,1) vegetable 1     (1,1) empty        (2,1) closed chest
class MergeTutorialActionTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
        ShowBoard();
    }

    void ShowBoard() {
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
        // The pieces' views take their places in the grid.
        Step(2);
    }

    void Start(const Shared<TutorialActionData>& record) {
        _action = TutorialActionsFactory::CreateTutorialAction(record);
        ASSERT_TRUE(_action);
        _action->Execute({this, [this] { ++_completions; }});
        Step(2);
    }

    static void Put(GridPosition cell, const Shared<MergeElement>& piece) {
        piece->Index = cell;
        Model()->SetElement(cell, piece);
    }

    Shared<ITutorialAction> _action;
    int _completions = 0;
};

} // namespace

TEST_F(MergeTutorialActionTest, AMergeFreesEveryMatchAndAnyOfTheirMergesCompletes) {
    Put({1, 1}, Piece(MergeElementType::Item, "Vegetables", 1, SmallEconomy()));
    Start(Record<TutorialActionData_MergeElements>(MergeElementType::Item, "Vegetables", 1));

    // The hand drags from the first match to the second; the rest of the board is frozen.
    ASSERT_TRUE(GameState::IsShown(PopupType::MergeTutorialWindow));
    EXPECT_TRUE(Hand()->IsDragLooping());
    EXPECT_EQ(TutorialLocked(), (List<GridPosition>{{0, 0}, {2, 0}, {2, 1}}));

    // Holding a match stops the loop on the piece to drop it on; letting go starts it again.
    const auto& input = Get::Service<MergeInputService>();
    input->OnDragStartEndState(At(1, 0), true);
    EXPECT_FALSE(Hand()->IsDragLooping());
    EXPECT_EQ(Hand()->PointerPosition(), PlaceOf({0, 1}));
    input->OnDragStartEndState(At(1, 0), false);
    EXPECT_TRUE(Hand()->IsDragLooping());
    // Holding another piece changes nothing.
    input->OnDragStartEndState(At(2, 0), true);
    EXPECT_TRUE(Hand()->IsDragLooping());

    // The third match, not pointed at, may be merged too.
    Drag({1, 1}, {1, 0});
    EXPECT_EQ(_completions, 1);
    EXPECT_TRUE(TutorialLocked().IsEmpty());
    EXPECT_FALSE(GameState::IsShown(PopupType::MergeTutorialWindow));
    EXPECT_EQ(At(1, 0)->Level, 2);
}

TEST_F(MergeTutorialActionTest, ABlankSubTypeSelectsAnyButMergesOnlyBlankOnes) {
    Start(Record<TutorialActionData_MergeSelect>(MergeElementType::Item, " ", 1));
    EXPECT_TRUE(Hand()->IsRingShown());
    EXPECT_EQ(Hand()->PointerPosition(), PlaceOf({0, 1}));
    Tap({0, 0}); // a spawner is no vegetable
    EXPECT_EQ(_completions, 0);
    Tap({1, 0});
    EXPECT_EQ(_completions, 1);

    // The search finds the sprouts, but their merge makes no piece without a sub-type.
    Start(Record<TutorialActionData_MergeElements>(MergeElementType::Item, "", 1));
    EXPECT_TRUE(Hand()->IsDragLooping());
    Drag({1, 0}, {0, 1});
    EXPECT_EQ(At(0, 1)->Level, 2);
    EXPECT_EQ(_completions, 1);
}

TEST_F(MergeTutorialActionTest, WithoutEnoughMatchesTheStepLogsAndEndsAtOnce) {
    struct Case {
        Shared<TutorialActionData> record;
        const char* error;
    };
    const List<Case> cases = {
        {Record<TutorialActionData_MergeElements>(MergeElementType::Item, "Vegetables", 2),
         "CHECK MERGE TUTORIAL for merge"},
        {Record<TutorialActionData_MergeSelect>(MergeElementType::Box, "", 1),
         "CHECK MERGE TUTORIAL for selection"},
        {Record<TutorialActionData_MergeSpawn>(MergeElementType::Spawner, "FoodSpawner", 1),
         "CHECK MERGE TUTORIAL for spawn"},
    };
    for (const Case& c : cases) {
        Start(c.record);
        EXPECT_EQ(Logged.TakeErrors(c.error), 1) << c.error;
        EXPECT_TRUE(TutorialLocked().IsEmpty()) << c.error;
        EXPECT_FALSE(GameState::IsShown(PopupType::MergeTutorialWindow)) << c.error;
    }
    EXPECT_EQ(_completions, 3);
}

TEST_F(MergeTutorialActionTest, ASpawnerDropsTheFirstTimeTableUntilThePieceComes) {
    const auto spawn =
        Record<TutorialActionData_MergeSpawn>(MergeElementType::Spawner, "GardenSpawner", 1);
    spawn->FtueSpawnId = "Ftue";
    spawn->SpawnedElementType = MergeElementType::Item;
    spawn->SpawnedClarifyType = "Vegetables";
    spawn->SpawnedLevel = 3;
    Start(spawn);
    EXPECT_TRUE(Hand()->IsRingShown());
    EXPECT_EQ(Hand()->PointerPosition(), PlaceOf({0, 0}));
    // A tap looks at the spawner, the next one picks: the table's first drop is a cabbage.
    Tap({0, 0});
    EXPECT_EQ(_completions, 0);
    Tap({0, 0});
    EXPECT_EQ(At(1, 1)->Level, 3);
    EXPECT_EQ(_completions, 1);
    EXPECT_TRUE(TutorialLocked().IsEmpty());

    const auto& energy = *Get::Service<MergeEnergyService>();
    ASSERT_LT(energy.EnergyAmount(), energy.MaxEnergy());
    Start(Make<TutorialActionData_ModifyMergeEnergy>());
    EXPECT_EQ(energy.EnergyAmount(), energy.MaxEnergy());
    EXPECT_EQ(_completions, 2);

    // A first piece that is no spawner keeps its drops, and is pointed at all the same.
    const auto chest = At(2, 1).As<MergeChest>();
    const auto chestTable = chest->FtueSpawnerId();
    const auto other = Record<TutorialActionData_MergeSpawn>(MergeElementType::Chest, "", 1);
    other->FtueSpawnId = "Ftue";
    Start(other);
    EXPECT_EQ(Hand()->PointerPosition(), PlaceOf({2, 1}));
    EXPECT_EQ(chest->FtueSpawnerId(), chestTable);
}

TEST_F(MergeTutorialActionTest, TheHandWaitsForTheBoardAndLeavesWithIt) {
    Board()->Hide();
    RunFor(1);
    Start(Record<TutorialActionData_MergeSelect>(MergeElementType::Spawner, "", 1));
    EXPECT_FALSE(TutorialLocked().IsEmpty());
    EXPECT_FALSE(GameState::IsShown(PopupType::MergeTutorialWindow));
    ShowBoard();
    EXPECT_TRUE(GameState::IsShown(PopupType::MergeTutorialWindow));

    // Closing the board mid-step takes the hand away until it opens again.
    Board()->Hide();
    RunFor(1);
    EXPECT_FALSE(GameState::IsShown(PopupType::MergeTutorialWindow));
    ShowBoard();
    EXPECT_TRUE(GameState::IsShown(PopupType::MergeTutorialWindow));
    Tap({0, 0});
    EXPECT_EQ(_completions, 1);
}

TEST_F(MergeTutorialActionTest, AStoppedTutorialGivesTheBoardBack) {
    Get::TutorialVars().IsTutorialActive.SetValue(true);
    Start(Record<TutorialActionData_MergeSelect>(MergeElementType::Spawner, "", 1));
    ASSERT_TRUE(GameState::IsShown(PopupType::MergeTutorialWindow));
    Get::TutorialVars().IsTutorialActive.SetValue(false);
    EXPECT_TRUE(TutorialLocked().IsEmpty());
    EXPECT_FALSE(GameState::IsShown(PopupType::MergeTutorialWindow));
    // It does not call back later either.
    Tap({0, 0});
    EXPECT_EQ(_completions, 0);
}

TEST_F(MergeTutorialActionTest, BoardTriggersFireOnlyWhileTheBoardIsOpen) {
    const auto merge =
        TutorialTriggerFactory::CreateTutorialTrigger("Merge", Make<TutorialTriggerData_Merge>());
    const auto onField = Make<TutorialTriggerData_MergeElementSpawned>();
    onField->ElementType = MergeElementType::Chest;
    onField->IsTriggerIfOnField = true;
    const auto seen = TutorialTriggerFactory::CreateTutorialTrigger("Chest", onField);
    const auto spawnedData = Make<TutorialTriggerData_MergeElementSpawned>();
    spawnedData->ElementType = MergeElementType::Item;
    const auto spawned = TutorialTriggerFactory::CreateTutorialTrigger("Spawned", spawnedData);
    for (const auto& trigger : {merge, seen, spawned}) trigger->Init();

    Board()->Hide();
    RunFor(1);
    Model()->IsOpened = false;
    Get::Service<MergeFeatureUnlockService>()->SetFeatureUnlocked(true);
    EXPECT_FALSE(merge->TryTriggerTutorial());
    ShowBoard();
    EXPECT_TRUE(seen->TryTriggerTutorial());
    EXPECT_FALSE(spawned->TryTriggerTutorial());
    // A window over the board does not matter.
    PopupManager::Instance()->ShowPopup(PopupType::MergeTutorialWindow, MergeTutorialWindowData{});
    EXPECT_TRUE(merge->TryTriggerTutorial());
    EXPECT_FALSE(merge->TryTriggerTutorial());

    Start(Make<TutorialActionData_ModifyMergeEnergy>());
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_TRUE(spawned->TryTriggerTutorial());
}

namespace {

// The shipped board on the shipped merge event, for a player who has played the inn's tutorial.
class MergeTutorialTest : public GameTest {
protected:
    MergeTutorialTest() { HasPassedTutorial = false; }

    void SetUp() override {
        SetUtcNow(DateTime(2026, 12, 29, 10, 0, 0, DateTimeKind::Utc));
        Launch();
        for (const char* module : {"Tutor_Start", "Tutor_FirstUpgrades", "Tutor_Energy"})
            Tutorial().SetTutorialCompleted(module);
        Get::Service<QuestHintSystem>()->CheatSilence();
        ASSERT_TRUE(RunUntil(HasGameLoaded));
        // The event inns of the week have tests of their own; here their windows would only
        // cover the HUD.
        for (const auto& event : EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>()->Events) {
            if (event->IsLocationEvent) event->IsActive = false;
        }
        GameState::Progress().Locations.At("Location0")->Stars = 1;
        Get::ViewVars().GlobalLocationStars.SetValue(1);
        ASSERT_TRUE(RunUntil([] { return Get::ViewVars().IsMergeButtonAvailable.Value(); },
                             SpecialEventSystem::StartDelaySeconds * 90));
    }

    static TutorialSystem& Tutorial() { return *Get::Service<TutorialSystem>(); }

    void OpenBoard() {
        CloseEventWindows();
        Play("tap SpecialEventButton/Plate \n until-window MergeWindow");
    }
    void Shoot(const char* name) {
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("screenshot {0}/{1}.png", shots, name));
    }
    // The line closes, and a tap as quick as a double tap's second would be lost.
    void Continue() {
        Play(Format("until-window TutorialWindow 90 \n tap TutorialWindow/Continue \n wait {0}",
                    TapGuard::DoubleTapSeconds));
    }

    // Where a piece shows, in the pixels of a screenshot, which count from the top.
    static Vec2 PointOf(const Shared<MergeElement>& element) {
        const Vec2 centre =
            RectTransform::Of(Board()->FieldView()->GetViewAt(element->Index)->GetNode())
                .ScreenRect()
                .Center();
        return {centre.x, Screen::Size().y - centre.y};
    }
    static List<Shared<MergeElement>> Pieces(MergeElementType type, int level) {
        return Model()->GetAllVisibleElements().Where([&](const Shared<MergeElement>& e) {
            return e->ElementType() == type && e->Level == level && !e->IsTutorialLocked;
        });
    }
    // Until the step has frozen the board and freed what it points at.
    void AwaitPieces(MergeElementType type, int level, int count) {
        ASSERT_TRUE(RunUntil(
            [&] { return Model()->IsTutorialActive() && Pieces(type, level).Count() >= count; }));
    }
    void TapPiece(MergeElementType type) {
        AwaitPieces(type, 1, 1);
        const Vec2 at = PointOf(Pieces(type, 1)[0]);
        Play(Format("tap {0} {1}", at.x, at.y));
    }
    void MergeSprouts(int level) {
        AwaitPieces(MergeElementType::Item, level, 2);
        // New pieces fly to their cells first.
        RunFor(1);
        Shoot(Format("MergeTutorial_Pair{0}", level).c_str());
        const auto pair = Pieces(MergeElementType::Item, level);
        const Vec2 from = PointOf(pair[0]), to = PointOf(pair[1]);
        Play(Format("drag {0} {1} {2} {3} \n wait 0.5", from.x, from.y, to.x, to.y));
    }
};

} // namespace

TEST_F(MergeTutorialTest, TheBoardTeachesItselfTheFirstTimeItIsOpened) {
    OpenBoard();
    ASSERT_TRUE(RunUntil([] { return Tutorial().CurrentModuleId() == "Tutor_Merge"; }, 60));
    Play("until-window TutorialWindow \n wait 3");
    Shoot("MergeTutorial_Welcome");
    Continue();
    Continue();

    // Two sprouts make a carrot; nothing else on the board may be touched meanwhile.
    RunFor(1.5f);
    Shoot("MergeTutorial_Merge");
    EXPECT_TRUE(Pieces(MergeElementType::Spawner, 1).IsEmpty());
    MergeSprouts(1);
    Continue();

    // The garden bed: a tap looks at it, and each tap after that picks a sprout.
    TapPiece(MergeElementType::Spawner);
    RunFor(0.5f);
    Shoot("MergeTutorial_Spawn");
    TapPiece(MergeElementType::Spawner);
    Continue();
    TapPiece(MergeElementType::Spawner);
    MergeSprouts(1);
    MergeSprouts(2);
    Continue();

    ASSERT_TRUE(RunUntil([] { return !Tutorial().IsAnyTutorialActive(); }));
    EXPECT_TRUE(GameState::Progress().CompletedTutorModules.Contains("Tutor_Merge"));
    EXPECT_FALSE(Model()->IsTutorialActive());
    EXPECT_FALSE(GameState::IsShown(PopupType::MergeTutorialWindow));
    EXPECT_FALSE(Pieces(MergeElementType::Item, 3).IsEmpty());

    // It is taught once.
    Restart();
    ASSERT_TRUE(RunUntil([] { return Get::ViewVars().IsMergeButtonAvailable.Value(); },
                         SpecialEventSystem::StartDelaySeconds * 90));
    OpenBoard();
    RunGameMinutes(3);
    EXPECT_FALSE(Tutorial().IsAnyTutorialActive());
}

TEST_F(MergeTutorialTest, ABoardClosedMidStepLeavesTheBackKeyToTheOtherWindows) {
    OpenBoard();
    ASSERT_TRUE(RunUntil([] { return Tutorial().CurrentModuleId() == "Tutor_Merge"; }, 60));
    Continue();
    Continue();
    AwaitPieces(MergeElementType::Item, 1, 2);
    RunFor(1);
    ASSERT_TRUE(GameState::IsShown(PopupType::MergeTutorialWindow));

    // Away from the board, nothing of the tutorial is on the screen: the back key closes a window.
    Play("tap MergeWindow/Close \n wait 1");
    CloseEventWindows();
    Play("tap ShopButton \n until-window ShopWindow \n back \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::ShopWindow));

    // Back on the board the step holds it again, and goes on as before.
    OpenBoard();
    AwaitPieces(MergeElementType::Item, 1, 2);
    RunFor(1);
    ASSERT_TRUE(GameState::IsShown(PopupType::MergeTutorialWindow));
    Play("back \n wait 1");
    EXPECT_TRUE(GameState::IsShown(PopupType::MergeWindow));
    MergeSprouts(1);
    Continue();
    EXPECT_EQ(Tutorial().CurrentModuleId(), "Tutor_Merge");
}

} // namespace Testing
