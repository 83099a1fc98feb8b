/*
 * Checks the hints, the recorded chains and the chain and chest windows against one small board,
 * bound afresh before each test. Tests change the board through the model, ask the hint service to
 * recalculate, and read the chosen pair back as cells. Chain levels arrive in two ways, by events
 * on the service bus and by a direct call for orders, and are read from the board's own model. The
 * windows are opened by an event or by the popup manager, then inspected or tapped.
 */
#include "core/events/buses.h"
#include "core/settings/settings_linker.h"
#include "merge/hints/merge_chain_service.h"
#include "merge/hints/merge_hint_service.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_icons_settings.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_field_view.h"
#include "merge/windows/extras/merge_chain_window.h"
#include "merge/windows/extras/merge_chest_window.h"
#include "merge_test_support.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using namespace Merge;

// The small board: a spawner at (0, 0), level 1 vegetables at (0, 1) and (1, 0), an empty cell at
// (1, 1), level 2 vegetables at (2, 0) and a chest at (2, 1). Vegetables end at level 3.
class MergeHintsTest : public GameTest {
protected:
    // The game must run before its services are used, and the economy must be bound before the
    // merge window opens on it. Opening the window is part of the set-up because the first test
    // expects a hint pair before it has asked for one.
    void SetUp() override {
        StartGame();
        _economy = SmallEconomy();
        Get::Service<MergeService>()->InitMergeService(_economy, nullptr);
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
    }

    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    static MergeHintService& Hints() { return *Get::Service<MergeHintService>(); }
    // Replaces whatever lies in the cell. The piece is built from the economy the board is bound
    // to, and its Index is set to the cell because HintCells reports pieces by their Index. No
    // event is published from here.
    Shared<MergeElement> Put(GridPosition cell, int level, bool isLocked = false) {
        auto piece = Piece(MergeElementType::Item, "Vegetables", level, _economy);
        piece->Index = cell;
        piece->IsLocked = isLocked;
        Board()->SetElement(cell, piece);
        return piece;
    }
    // Recalculates first, so that the answer reflects the pieces put down since the last call.
    static List<GridPosition> HintCells() {
        Hints().RecalculateHint();
        return Hints().HintPair().Select([](const auto& element) { return element->Index; });
    }
    // Gives an empty list when the chain has no record, so callers cannot tell that from a record
    // without levels.
    static List<int> ChainLevels() {
        const auto& chains = Board()->Chains;
        const auto* chain = chains.Find([](const MergeChainData& c) {
            return c.ElementType == MergeElementType::Item && c.ClarifyType == "Vegetables";
        });
        return chain ? chain->Levels : List<int>();
    }
    static Handle<MergeChainWindow> ChainWindow() {
        return PopupManager::Instance()->GetPopupByType<MergeChainWindow>(
            PopupType::MergeChainWindow);
    }

    Shared<MergeEconomy> _economy;
};

} // namespace

TEST_F(MergeHintsTest, TheHintPicksTheHighestPairThatCanMerge) {
    // The first opening of the board already has its pair.
    EXPECT_EQ(Hints().HintPair().Count(), 2);
    EXPECT_EQ(HintCells(), (List<GridPosition>{{0, 1}, {1, 0}}));

    // A second level 2 piece makes the higher pair.
    Put({1, 1}, 2);
    EXPECT_EQ(HintCells(), (List<GridPosition>{{1, 1}, {2, 0}}));

    // One locked piece may still be merged into; two locked ones may not.
    Put({2, 0}, 2, true);
    EXPECT_EQ(HintCells(), (List<GridPosition>{{1, 1}, {2, 0}}));
    // Both level 2 pieces are locked now, so the choice falls back to the level 1 pair.
    Put({1, 1}, 2, true);
    EXPECT_EQ(HintCells(), (List<GridPosition>{{0, 1}, {1, 0}}));

    // Pieces at the top of their chain never pulse; with nothing else, no hint.
    Put({0, 1}, 3);
    Put({1, 0}, 3);
    EXPECT_TRUE(HintCells().IsEmpty());
}

TEST_F(MergeHintsTest, ThePairPulsesOnceThePlayerHasWaited) {
    List<Handle<Node>> views;
    for (int i = 0; i < 2; ++i) views.Add(Node::Create("HintView"));
    // Plain nodes take the place of the board's views: the piece at (0, 1) gets the first, its
    // partner the second.
    Hints().ViewLookup = [&](const MergeElement& element) {
        return element.Index == GridPosition{0, 1} ? views[0] : views[1];
    };
    Hints().RecalculateHint();
    Hints().ShowHint();
    ASSERT_TRUE(Hints().IsPulsing());
    RunFor(0.25f);
    // Accepts a scale from 1.20 to 1.30 a quarter of a second into the pulse.
    EXPECT_NEAR(views[0]->LocalScale().x, 1.25f, 0.05f);
    Hints().StopHint();
    EXPECT_FALSE(Hints().IsPulsing());
    // No time runs after StopHint, so the scale has to be back at 1 at once, not eased back over
    // later frames.
    EXPECT_FLOAT_EQ(views[1]->LocalScale().x, 1);
    // The lookup refers to this test's local list, so it is taken out before the list is
    // destroyed.
    Hints().ViewLookup = nullptr;
}

// In the game the pulse takes the icons of the pair's views on the board itself.
TEST_F(MergeHintsTest, ThePulseScalesTheIconsOfTheBoardViews) {
    // No ViewLookup is set in this test, so the service has to reach these views by itself.
    const auto field = Get::Service<MergeService>()->FieldView();
    ASSERT_TRUE(field);
    const auto first = field->GetViewAt({0, 1});
    const auto second = field->GetViewAt({1, 0});
    ASSERT_TRUE(first && second);
    Hints().RecalculateHint();
    Hints().ShowHint();
    ASSERT_TRUE(Hints().IsPulsing());
    RunFor(0.25f);
    EXPECT_NEAR(first->IconTransform()->LocalScale().x, 1.25f, 0.05f);
    EXPECT_NEAR(second->IconTransform()->LocalScale().x, 1.25f, 0.05f);
    Hints().StopHint();
}

TEST_F(MergeHintsTest, ChainsRecordSpawnedMergedAndOrderedLevels) {
    // Levels 1 and 2 are known from the pieces the small board starts with. The order then adds
    // level 3 although no such piece lies on the board.
    EXPECT_EQ(ChainLevels(), (List<int>{1, 2}));
    Get::Service<MergeChainService>()->RecordOrderTask(MergeItemType::Vegetables, 3);
    EXPECT_EQ(ChainLevels(), (List<int>{1, 2, 3}));

    auto beer = Piece(MergeElementType::Item, "Beer", 2);
    ServiceEventBus::Publish(EventMergeElementMerged{.Element = beer});
    auto bubble = Piece(MergeElementType::Bubble, "Beer", 1);
    // The bubble has the same sub-type but another element type, so its level 1 must stay out of
    // the item chain. The chain therefore ends as {2}: the merged level alone, without the
    // bubble's level and without level 1 being filled in below it.
    ServiceEventBus::Publish(EventMergeElementSpawned{.Element = bubble});
    const auto* chain = Board()->Chains.Find([](const MergeChainData& c) {
        return c.ElementType == MergeElementType::Item && c.ClarifyType == "Beer";
    });
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->Levels, (List<int>{2}));
}

TEST_F(MergeHintsTest, TheChainWindowShowsFoundLevelsAndTheAskedOne) {
    // A stored level 3 piece that the chain has not recorded is shown as found when forced.
    const auto piece = Put({1, 1}, 3);
    ViewEventBus::Publish(EventRequestShowMergeChainPopup{.Element = piece, .IsForceOpen = true});
    ASSERT_TRUE(ChainWindow()->IsShowed());
    const auto& items = ChainWindow()->Items();
    List<std::string> shown;
    for (const auto& item : items) {
        // Items that are switched off are left out, so the three entries expected below are the
        // chain's three levels.
        if (!item->GetNode().IsActiveSelf()) continue;
        // Each level becomes three characters: U if unlocked, S if selected, and > if its arrow
        // shows. "US." is thus the unlocked, selected last level, which has no arrow after it.
        shown.Add(Format("{0}{1}{2}", item->IsUnlocked() ? "U" : "-",
                         item->IsSelected() ? "S" : "-", item->IsArrowActive() ? ">" : "."));
    }
    EXPECT_EQ(shown, (List<std::string>{"U->", "U->", "US."}));
}

TEST_F(MergeHintsTest, ALongChainBreaksItsArrowsAtTheEndOfEachRow) {
    PopupManager::Instance()->ShowPopup(PopupType::MergeChainWindow,
                                        MergeChainWindowArgs{.SelectedLevel = 1, .TotalLevels = 9});
    List<int> arrows;
    const auto& items = ChainWindow()->Items();
    for (int i = 0; i < items.Count(); ++i) {
        if (items[i]->GetNode().IsActiveSelf() && items[i]->IsArrowActive()) arrows.Add(i + 1);
    }
    // Of nine levels, 4 and 8 end a row of four and 9 ends the chain, so these three have no
    // arrow.
    EXPECT_EQ(arrows, (List<int>{1, 2, 3, 5, 6, 7}));
}

TEST_F(MergeHintsTest, TheChestWindowAsksToSpeedUpItsChest) {
    const auto chest = Board()->TryGetElement({2, 1}).As<MergeChest>();
    ASSERT_TRUE(chest);
    Shared<MergeChest> asked;
    // The handler writes to a local variable, which works because the request is published while
    // the script below plays.
    ViewEventBus::Subscribe(Action<EventRequestSpeedUpMergeChest>(
        this, [&](const EventRequestSpeedUpMergeChest& e) { asked = e.MergeChest; }));
    PopupManager::Instance()->ShowPopup(PopupType::MergeChestWindow, chest);
    ASSERT_TRUE(GameState::IsShown(PopupType::MergeChestWindow));
    // The script waits for the window before it taps, then gives it a second to close, as the last
    // check needs it gone.
    Play("until-window MergeChestWindow \n tap MergeChestWindow/Buy \n wait 1");
    EXPECT_EQ(asked, chest);
    EXPECT_FALSE(GameState::IsShown(PopupType::MergeChestWindow));
}

namespace {

const WindowSample MergeChainSample(PopupType::MergeChainWindow, [] {
    const auto economy = SmallEconomy();
    const auto piece = Piece(MergeElementType::Item, "Vegetables", 2, economy);
    // Two of five levels are recorded and the second is selected, so the sample has both found and
    // unfound levels to show.
    MergeChainData chain{
        .ElementType = MergeElementType::Item, .ClarifyType = "Vegetables", .Levels = {1, 2}};
    return MergeChainWindowArgs{.ChainData = chain,
                                .Icons = Get::Settings().MergeIconsSettings->GetChainIcons(*piece),
                                .SelectedLevel = 2,
                                .TotalLevels = 5,
                                .TitleLocPair =
                                    LocalizationPair("merge_item_title_Vegetables", ESheet::Merge)};
});

const WindowSample MergeChestSample(PopupType::MergeChestWindow, [] {
    return Piece<MergeChest>(MergeElementType::Chest, "SmallChest", 1, SmallEconomy());
});

} // namespace
} // namespace Testing
