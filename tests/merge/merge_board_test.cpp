/*
 * Runs the merge board end to end: the fixture starts the game on a small economy, opens the
 * board's window through a popup request, and the tests then send taps, drags and panel requests
 * as a player would. Requests go out on the view event bus, results are heard on the service event
 * bus, and checks read the live model, the views, the info panel and the saved file. Services and
 * windows are reached through global getters, so tests change the live board in place, and later
 * steps of a test depend on what earlier ones left there. Changes to the economy take a fresh
 * InitMergeService, done with the window hidden where the slots or the grid change.
 */
#include "core/events/buses.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/text.h"
#include "host/headless/headless_host.h"
#include "merge/inventory/merge_inventory_service.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_inventory_events.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_input_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_external_elements.h"
#include "merge/views/merge_field_view.h"
#include "merge/window/merge_window.h"
#include "merge/window/merge_window_info_panel.h"
#include "merge/windows/extras/merge_chest_window.h"
#include "merge_test_support.h"
#include "state/serialization/data_providers.h"
#include "state/serialization/serialization_factory.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using namespace Merge;

// The small board, bound and shown:
//   (0,0) garden spawner  (1,0) vegetable 1  (2,0) vegetable 2
//   (0,1) vegetable 1     (1,1) empty        (2,1) closed chest
class MergeBoardTest : public GameTest {
protected:
    // The service gets its economy before the window is asked for, because the window shows the
    // board that the service sets up. The popup request is only published here; the two steps give
    // the window time to appear before a test touches it.
    void SetUp() override {
        StartGame();
        _economy = SmallEconomy();
        Get::Service<MergeService>()->InitMergeService(_economy, nullptr);
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
        Step(2);
    }

    // Asked from the storage service on each call instead of being kept, so a test that
    // initialises the service again reads the model held after that.
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    static Shared<MergeElement> At(int x, int y) { return Board()->TryGetElement({x, y}); }
    // An empty cell holds an element of type Empty, not a null, so this works for each cell of the
    // grid. The position must lie on the board, since the result of At is used unchecked.
    static MergeElementType TypeAt(int x, int y) { return At(x, y)->ElementType(); }
    static Handle<MergeWindow> Window() {
        return PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
    }
    static const Handle<MergeInputService>& Input() { return Get::Service<MergeInputService>(); }

    // The board as its file holds it now.
    Shared<MergeModel> Saved() const {
        // Each call reads and parses the file afresh, so its elements are other objects than those
        // on Board(). Compare saved pieces by type, lock or count, never by pointer.
        return FromJsonText<Shared<MergeModel>>(
            SerializationFactory::ReadText(Data::Serialization::DataProviders::FileGameDataReader(
                                               DataPath(MergeStorageService::FileName)),
                                           true));
    }
    // The Merge:: prefix is needed: the bare name would find this one-argument member instead of
    // the free function. Only the model is handed over here, so tests that tap the bubble also
    // call SpawnNewElementAt on the field view.
    static Shared<MergeBubble> PutBubble(GridPosition cell) {
        return Merge::PutBubble(*Board(), cell);
    }

    // The same object is given to InitMergeService, so a test edits it in place and then
    // initialises the service again.
    Shared<MergeEconomy> _economy;
};

TEST_F(MergeBoardTest, APieceDroppedOnTheInventoryButtonIsStored) {
    Window()->Hide();
    Step(1);
    // One slot at the start and one at most: the first stored piece fills the inventory, which
    // gives the "1/1" below and makes the second drop fail.
    _economy->Constants.Add({.id = "MergeInventoryStartSlotsAmount", .value = "1"});
    _economy->Constants.Add({.id = "MergeMaxInventorySlotsAmount", .value = "1"});
    Get::Service<MergeService>()->InitMergeService(_economy, nullptr);
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
    Step(2);
    // The pointer is parked over the button, while the drag below starts and ends on the piece's
    // own cell. Without the pointer there, the same drag would leave the piece where it is, as the
    // drop test shows.
    Engine::Input::Feed::Move(Window()->InventoryButton()->ScreenRect().Center());
    Step(2);
    const auto field = Window()->FieldView();
    // Fetched before the drag, because afterwards At(1, 0) gives the empty element. The later
    // comparison then shows that this very object was stored, not a copy of it.
    const Shared<MergeElement> piece = At(1, 0);
    Drag({1, 0}, {1, 0});
    EXPECT_EQ(TypeAt(1, 0), MergeElementType::Empty);
    EXPECT_FALSE(field->GetViewAt({1, 0}));
    ASSERT_EQ(Board()->MergeInventoryData.Count(), 1);
    EXPECT_EQ(Board()->MergeInventoryData[0]->MergeElement, piece);
    EXPECT_TRUE(piece->IsInInventory);
    EXPECT_EQ(Window()->InventoryCounterText(), "1/1");

    // With the one slot taken, the next piece goes back to its cell; a chest never goes in.
    for (const GridPosition cell : {GridPosition{2, 0}, GridPosition{2, 1}}) {
        const auto before = At(cell.x, cell.y);
        Drag(cell, cell);
        EXPECT_EQ(At(cell.x, cell.y), before);
        EXPECT_TRUE(field->GetViewAt(cell));
    }
    EXPECT_EQ(Board()->MergeInventoryData.Count(), 1);
}

TEST_F(MergeBoardTest, TheBoardShowsItsPiecesInTheirCells) {
    ASSERT_TRUE(Window()->IsShowed());
    const auto field = Window()->FieldView();
    // The board has 3 x 2 = 6 cells, and the empty one at (1,1) gets no view, which leaves five.
    EXPECT_EQ(field->SpawnedItems().Count(), 5);
    EXPECT_TRUE(field->GetViewAt({0, 0}));
    EXPECT_FALSE(field->GetViewAt({1, 1}));
    EXPECT_EQ(field->GetViewAt({2, 0})->Data, At(2, 0));
    EXPECT_TRUE(Board()->IsOpened);

    // Hiding and showing again reuses the pooled views.
    Window()->Hide();
    Step(30);
    EXPECT_TRUE(field->SpawnedItems().IsEmpty());
    // Counted while no item is shown, so the views waiting for reuse are included. An equal count
    // after the second round means that showing the board again added no nodes.
    const int copies = field->FieldRoot()->ChildCount();
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
    Step(2);
    EXPECT_EQ(field->SpawnedItems().Count(), 5);
    Window()->Hide();
    Step(30);
    EXPECT_EQ(field->FieldRoot()->ChildCount(), copies);
}

// The stages run on one board, each starting from the last one's result, so they cannot be
// reordered: the move puts the sprout at (1,1), the merge takes it to (1,0) at level 2, and the
// swap takes it to (2,0).
TEST_F(MergeBoardTest, ADropMovesMergesSwapsOrSnapsBack) {
    List<Shared<MergeElement>> merged;
    // The list stays subscribed through all stages. It holds one entry after the merge and still
    // one after the swap, which tells a swap from a merge.
    ServiceEventBus::Subscribe(Action<EventMergeElementMerged>(
        this, [&](const EventMergeElementMerged& e) { merged.Add(e.Element); }));

    // Onto an empty cell: a move.
    const auto sprout = At(0, 1);
    Drag({0, 1}, {1, 1});
    EXPECT_EQ(At(1, 1), sprout);
    EXPECT_EQ(sprout->Index, (GridPosition{1, 1}));
    EXPECT_EQ(TypeAt(0, 1), MergeElementType::Empty);
    EXPECT_EQ(Window()->FieldView()->GetViewAt({1, 1})->Data, sprout);

    // Onto an equal piece: the dragged one rises a level in the target's cell.
    Drag({1, 1}, {1, 0});
    EXPECT_EQ(At(1, 0), sprout);
    EXPECT_EQ(sprout->Level, 2);
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Empty);
    EXPECT_EQ(merged, List<Shared<MergeElement>>{sprout});
    // Five pieces less the one used up by the merge; a view left behind for it would make this 5.
    EXPECT_EQ(Window()->FieldView()->SpawnedItems().Count(), 4);

    // Two pieces at the top of their chain do not merge; they swap.
    sprout->UpgradeElement(1);
    At(2, 0)->UpgradeElement(1);
    const auto other = At(2, 0);
    Drag({1, 0}, {2, 0});
    EXPECT_EQ(At(2, 0), sprout);
    EXPECT_EQ(At(1, 0), other);
    EXPECT_EQ(other->Index, (GridPosition{1, 0}));
    EXPECT_EQ(merged.Count(), 1);

    // A locked piece neither swaps nor merges: the dragged one goes back.
    other->IsLocked = true;
    Drag({2, 0}, {1, 0});
    EXPECT_EQ(At(2, 0), sprout);
    EXPECT_EQ(At(1, 0), other);

    // Let go on its own cell, or outside the board: it stays.
    Drag({2, 0}, {2, 0});
    // A start and an end with no drag event between them name no cell to drop on, which stands for
    // letting go outside the board.
    Touch<EventMergeInputElementDragStart>({2, 0});
    Touch<EventMergeInputElementDragEnd>({2, 0});
    EXPECT_EQ(At(2, 0), sprout);
    // The piece that went back also stays selected.
    EXPECT_EQ(Input()->SelectedElement(), sprout);
}

TEST_F(MergeBoardTest, AMergeUncoversTheFourNeighboursOfTheTargetCellOnly) {
    At(2, 0)->IsHidden = true; // beside the target (1, 0)
    At(2, 1)->IsHidden = true; // diagonal to it, and beside the start (1, 1)
    // This first drag is a plain move to (1,1), which lies beside the covered (2,1). That piece
    // must still be covered at the end, so neither a move nor the cell a merge starts from
    // uncovers anything.
    Drag({0, 1}, {1, 1});
    Drag({1, 1}, {1, 0});
    EXPECT_EQ(At(1, 0)->Level, 2);
    EXPECT_FALSE(At(2, 0)->IsHidden);
    EXPECT_TRUE(At(2, 1)->IsHidden);
}

TEST_F(MergeBoardTest, AMergeOnAFullBoardLeavesItsBubbleInTheFreedCell) {
    // A chance of 1 makes the bubble certain. Levels[1] is the entry for level 2, the level that
    // two pieces of level 1 merge into, and its cost of 4 is found again on the bubble.
    _economy->Items[0]->Levels[1]->BubbleChance = 1;
    _economy->Items[0]->Levels[1]->BubbleCost = 4;
    Get::Service<MergeService>()->InitMergeService(_economy, nullptr);
    // Fills the only empty cell, so the one place left for the bubble is (0,1), which the dragged
    // piece frees. Index is set to match the cell, since a piece's Index names the cell it stands
    // in.
    const auto filler = Piece(MergeElementType::Item, "Vegetables", 3, _economy);
    filler->Index = {1, 1};
    Board()->SetElement({1, 1}, filler);
    List<bool> spawns;
    ServiceEventBus::Subscribe(Action<EventMergeElementSpawned>(
        this, [&](const EventMergeElementSpawned& e) { spawns.Add(e.IsEnergySpent); }));

    Drag({0, 1}, {1, 0});
    const auto bubble = At(0, 1).As<MergeBubble>();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->SpawnData.Level, 2);
    EXPECT_EQ(bubble->Cost, 4);
    // Exactly one spawn is announced, the bubble's, and it is marked as costing no energy.
    EXPECT_EQ(spawns, List<bool>{false});
    EXPECT_TRUE(Window()->FieldView()->GetViewAt({0, 1}));
}

TEST_F(MergeBoardTest, ASecondTapOnASpawnerSpawnsForOneEnergyWhileThereIsRoom) {
    const auto spawner = At(0, 0).As<MergeSpawner>();
    const int energy = Get::Service<MergeEnergyService>()->EnergyAmount();
    // The first tap only selects the spawner. It stays selected after the second, so each later
    // tap in this test is a request to spawn.
    Tap({0, 0});
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Empty);
    Tap({0, 0});
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Item);
    EXPECT_EQ(spawner->CountLeft, 3);
    EXPECT_EQ(Get::Service<MergeEnergyService>()->EnergyAmount(), energy - 1);
    EXPECT_TRUE(Window()->FieldView()->GetViewAt({1, 1}));

    // With the board full nothing spawns, and nothing is spent.
    Tap({0, 0});
    EXPECT_EQ(spawner->CountLeft, 3);
    EXPECT_EQ(Get::Service<MergeEnergyService>()->EnergyAmount(), energy - 1);

    // Without energy the offer of energy opens instead.
    Board()->ClearElementAt({1, 1});
    // One energy is already spent, so taking away energy - 1 leaves none. Starting from 10, say, 9
    // are left and -9 brings them to 0.
    Get::Service<MergeEnergyService>()->AddEnergy(-(energy - 1));
    int offers = 0;
    ViewEventBus::Subscribe(Action<EventRequestAddMergeEnergy>(this, [&] { ++offers; }));
    Tap({0, 0});
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(spawner->CountLeft, 3);
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Empty);
}

TEST_F(MergeBoardTest, ABoxPlacedFromOutsideGivesItsLastPieceAndGoesInTheSameTap) {
    const auto box = Piece(MergeElementType::Box, "GardenBox", 1);
    // The only empty cell is (1,1), so the box lands there and fills the board. The place is read
    // from its Index, not assumed.
    ASSERT_TRUE(Get::Service<MergeService>()->TrySpawnElement(box));
    const GridPosition boxCell = box->Index;
    EXPECT_EQ(box.As<MergeBox>()->CountLeft, 1);
    // Now the board is full: a further piece finds no room.
    EXPECT_FALSE(Get::Service<MergeService>()->TrySpawnElement(
        Piece(MergeElementType::Item, "Vegetables", 1)));

    // Gives the box's piece a cell of its own to land in. The listeners are added after this, so
    // the list records only what the two taps cause.
    Board()->ClearElementAt({0, 1});
    List<std::string> order;
    ServiceEventBus::Subscribe(
        Action<EventMergeElementRemoved>(this, [&] { order.Add("removed"); }));
    ServiceEventBus::Subscribe(
        Action<EventMergeElementSpawned>(this, [&] { order.Add("spawned"); }));
    Tap(boxCell);
    Tap(boxCell);
    // The box announces that it is gone before its last piece is announced, yet the piece goes to
    // (0,1) and the box's own cell ends up empty.
    EXPECT_EQ(order, (List<std::string>{"removed", "spawned"}));
    EXPECT_EQ(TypeAt(0, 1), MergeElementType::Item);
    EXPECT_EQ(TypeAt(boxCell.x, boxCell.y), MergeElementType::Empty);
    EXPECT_FALSE(Window()->FieldView()->GetViewAt(boxCell));
}

TEST_F(MergeBoardTest, ATrashedPieceComesBackUnchangedByUndo) {
    const auto carrot = At(2, 0);
    // An unusual value on the piece, there to show that undo brings back its state and not just
    // its type and level.
    carrot->HiddenIconIndex = 2;
    Tap({2, 0});
    // The request names no piece: it acts on the selected one, which is why the tap comes first.
    ViewEventBus::Publish(EventRequestTrashMergeElement{});
    EXPECT_EQ(TypeAt(2, 0), MergeElementType::Empty);
    EXPECT_EQ(Window()->InfoPanel()->State(), MergeWindowInfoPanelState::Undo);
    EXPECT_TRUE(Window()->InfoPanel()->IsActionShown("Undo"));
    EXPECT_FALSE(Window()->InfoPanel()->IsActionShown("Trash"));
    EXPECT_FALSE(Input()->SelectedElement());

    ViewEventBus::Publish(EventRequestRestoreMergeElement{});
    EXPECT_EQ(At(2, 0), carrot);
    EXPECT_EQ(carrot->Level, 2);
    EXPECT_EQ(carrot->HiddenIconIndex, 2);
    EXPECT_TRUE(Window()->FieldView()->GetViewAt({2, 0}));
    // Undo works once for each trashed piece; after the restore nothing is left to return.
    EXPECT_FALSE(Get::Service<MergeService>()->TryReturnElementFromTrash());

    // A locked piece is never trashed.
    carrot->IsLocked = true;
    Tap({2, 0});
    ViewEventBus::Publish(EventRequestTrashMergeElement{});
    EXPECT_EQ(At(2, 0), carrot);
}

// The trash button's word, a verb in every language, stays on one line of the button.
TEST_F(MergeBoardTest, TheTrashButtonHoldsItsWordInEveryLanguage) {
    Tap({2, 0});
    ASSERT_TRUE(Window()->InfoPanel()->IsActionShown("Trash"));
    const Handle<Text> label =
        Window()->GetNode().Find("Trash")->Find("Label")->GetComponent<Text>();
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        Step(2);
        // A label that has not been laid out would have no width, and the check of its fit would
        // then say nothing about the button.
        ASSERT_GT(label->GetRect().Width(), 0);
        EXPECT_TRUE(label->Fits() && label->Block().LineCount == 1)
            << NameOf(language) << ": \"" << label->PlainText() << "\" takes "
            << label->Block().LineCount << " lines";
    }
    // The language holds for the whole game and not just for this window, so it is set back after
    // the loop.
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

TEST_F(MergeBoardTest, TapsSelectAndDragsOfLockedOrCoveredPiecesDoNothing) {
    List<Shared<MergeElement>> selected;
    ServiceEventBus::Subscribe(Action<EventMergeElementSelected>(
        this, [&](const EventMergeElementSelected& e) { selected.Add(e.Element); }));
    const auto sprout = At(0, 1);
    sprout->IsLocked = true;
    Tap({0, 1});
    EXPECT_EQ(Input()->SelectedElement(), sprout);
    EXPECT_EQ(Window()->InfoPanel()->SelectedElement(), sprout);
    // Starting to drag a locked piece does not pick it up, and it also drops the selection that
    // the tap had made.
    Touch<EventMergeInputElementDragStart>({0, 1});
    EXPECT_FALSE(Input()->SelectedElement());

    At(2, 0)->IsHidden = true;
    Tap({2, 0});
    Tap({1, 1}); // an empty cell holds no piece
    // The taps on the covered piece and on the empty cell added nothing, so the first tap's entry
    // is still alone.
    EXPECT_EQ(selected, List<Shared<MergeElement>>{sprout});

    Tap({1, 0});
    // Unlike the taps above, this reports a click on the cell itself, and that clears the
    // selection both in the input service and in the panel.
    Touch<EventMergeInputCellClicked>({1, 1});
    EXPECT_FALSE(Input()->SelectedElement());
    EXPECT_FALSE(Window()->InfoPanel()->SelectedElement());
}

TEST_F(MergeBoardTest, TheInfoPanelOffersWhatSuitsThePiece) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        GridPosition cell;
        List<std::string> shown;
    };
    // The cases share one board and their changes stay, so order matters: the plain item and the
    // plain spawner must come before the cases that lock those same pieces. The helpers are
    // static, so the lambdas need no capture.
    const List<Case> cases = {
        {"item", [] {}, {1, 0}, {"Trash"}},
        {"locked item", [] { At(1, 0)->IsLocked = true; }, {1, 0}, {"Gems"}},
        {"spawner at its top level", [] {}, {0, 0}, {"Trash"}},
        {"locked spawner", [] { At(0, 0)->IsLocked = true; }, {0, 0}, {"Gems"}},
        {"closed chest", [] {}, {2, 1}, {"Open", "Gems"}},
        {"bubble",
         [] { Window()->FieldView()->SpawnNewElementAt(PutBubble({1, 1})); },
         {1, 1},
         {"Ad", "Gems"}},
    };
    // Each action is checked for every case, so one that should be hidden fails as well. For the
    // closed chest, "Open" and "Gems" must show and the other four must not.
    const List<std::string> actions = {"Trash", "Gems", "Ad", "Open", "Claim", "Undo"};
    const Handle<Node> card = Window()->GetNode().Find("InfoPanel/Selected");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        Tap(c.cell);
        for (const auto& action : actions)
            EXPECT_EQ(Window()->InfoPanel()->IsActionShown(action.c_str()),
                      c.shown.Contains(action))
                << action;
        // Two actions are offered one above the other, in the order listed, and each is whole on
        // the card: the chest's open button does not cover its price.
        Step(1);
        const Rect area = RectTransform::Of(*card).ScreenRect();
        List<Rect> places;
        for (const auto& action : c.shown)
            places.Add(RectTransform::Of(*card->Find(action)).ScreenRect());
        for (int i = 0; i < places.Count(); ++i) {
            EXPECT_GE(places[i].y, area.y - 0.5f) << c.shown[i];
            EXPECT_LE(places[i].Max().y, area.Max().y + 0.5f) << c.shown[i];
            // Screen points count from the bottom.
            if (i > 0) EXPECT_GE(places[i - 1].y, places[i].Max().y - 0.5f) << c.shown[i];
        }
        // Clears the selection between cases. Otherwise the locked spawner's tap would fall on a
        // piece still selected, and a second tap does more than select.
        Touch<EventMergeInputCellClicked>({1, 1});
    }

    // A piece on its way up names what it becomes.
    Tap({0, 1});
    Play("wait 0.5 \n expect-text Merge two to make: Carrot");
}

// The bubble's two buttons say what a tap does, so their words are whole on the button in every
// language and drawn no smaller than the theme's small size: the German video button's "Platzen
// lassen" ran past its button on one line, and now takes two.
TEST_F(MergeBoardTest, TheBubblesButtonsHoldTheirWordsInEveryLanguage) {
    Window()->FieldView()->SpawnNewElementAt(PutBubble({1, 1}));
    // The theme's caption size is the least size at which a character on these buttons may be
    // drawn.
    const float smallest =
        static_cast<float>(Resources().LoadJson("Theme")->At("CaptionSize").AsNumber());
    const Handle<Node> card = Window()->GetNode().Find("InfoPanel/Selected");
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        Tap({1, 1});
        Step(1);
        ASSERT_TRUE(Window()->InfoPanel()->IsActionShown("Ad")) << NameOf(language);
        for (const char* action : {"Ad", "Gems"}) {
            const Rect button = RectTransform::Of(*card->Find(action)).ScreenRect();
            for (const Handle<Text>& label :
                 card->Find(action)->GetComponentsBelow<Text>(Inactive::Skip)) {
                if (label->PlainText().empty()) continue;
                const Rect drawn = label->GetRect().ScreenRect();
                // How much the label is shrunk or enlarged apart from the canvas's own scaling.
                // With a canvas factor of 2 and an up vector 1 long on the screen, the scale is
                // 0.5, so a character of size 30 counts as 15.
                const float scale = label->GetRect().ToScreen().Up.Length() /
                                    Canvas::RootOf(label->GetNode())->ScaleFactor();
                // Finds the smallest letter drawn. Icons are left out because they are not words,
                // and a label with nothing but icons keeps the huge starting value and passes.
                float size = std::numeric_limits<float>::max();
                for (const PlacedCharacter& placed : label->Block().Characters)
                    if (label->Content().Characters[placed.Index].Code != RichText::IconCharacter)
                        size = std::min(size, placed.Size * scale);
                // Half a screen point of play at the sides and 0.01 in the size absorb rounding; a
                // word that really runs over the button still fails.
                EXPECT_TRUE(label->Fits() && drawn.Min().x >= button.Min().x - 0.5f &&
                            drawn.Max().x <= button.Max().x + 0.5f && size + 0.01f >= smallest)
                    << NameOf(language) << ": \"" << label->PlainText() << "\" on " << action
                    << ", needing " << label->Block().Size.x << " x " << label->Block().Size.y
                    << " of " << label->GetRect().Width() << " x " << label->GetRect().Height()
                    << ", drawn at " << size;
            }
        }
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

TEST_F(MergeBoardTest, OpeningAChestStartsItsTimerAndOnlyOneOpensAtATime) {
    const auto chest = At(2, 1).As<MergeChest>();
    Tap({2, 1});
    Tap({2, 1}); // closed: the panel's open button is pointed at, nothing else
    EXPECT_FALSE(chest->IsOpening);
    ViewEventBus::Publish(EventRequestOpenMergeElement{});
    EXPECT_TRUE(chest->IsOpening);
    EXPECT_FALSE(Window()->InfoPanel()->IsActionShown("Open"));
    // Only the fixed words are looked for, since the time shown after them changes as the chest
    // opens.
    EXPECT_NE(Window()->InfoPanel()->TimerText().find("Opens in"), std::string::npos);

    // Asked again while it opens, the chest window offers to finish it.
    ViewEventBus::Publish(EventRequestOpenMergeElement{});
    Step(2);
    const auto chestWindow =
        PopupManager::Instance()->GetPopupByType<MergeChestWindow>(PopupType::MergeChestWindow);
    ASSERT_TRUE(chestWindow->IsShowed());
    EXPECT_EQ(chestWindow->Chest(), chest);
}

TEST_F(MergeBoardTest, ClosingTheBoardClearsTheSelectionAndGivesBackTheSounds) {
    Tap({1, 0});
    // Makes sure there is a selection to lose; without it the check after closing could pass for
    // no reason.
    ASSERT_TRUE(Input()->SelectedElement());
    Window()->Hide();
    Step(30);
    EXPECT_FALSE(Input()->SelectedElement());
    EXPECT_FALSE(Get::Service<MergeService>()->IsMergeEventActiveInTime(DateTime::Now()));
}

TEST_F(MergeBoardTest, ABubblePopsForGemsOrAVideoIntoThePieceItHolds) {
    const auto& hub = Get::Service<MergeService>();

    // Too few gems: the shop opens at its gems, and the bubble stays.
    GameState::Hold(CurrencyType::Hard, 3);
    hub->SpendGems(PutBubble({1, 1}));
    Step(2);
    EXPECT_TRUE(GameState::IsShown(PopupType::ShopWindow));
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Bubble);
    PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(PopupType::ShopWindow)->Hide();
    Step(30);

    // Paid: the new piece is on the board before its neighbours are uncovered.
    At(2, 1)->IsHidden = true;
    List<bool> coveredAtSpawn;
    // Reads the neighbour's cover at the moment the spawn is announced. The list must hold one
    // true, while the check after the purchase finds the cover gone; together they fix the order
    // of the two.
    ServiceEventBus::Subscribe(
        Action<EventMergeElementSpawned>(this, [&] { coveredAtSpawn.Add(At(2, 1)->IsHidden); }));
    GameState::Hold(CurrencyType::Hard, 10);
    hub->SpendGems(PutBubble({1, 1}));
    Play("wait 1 \n tap ConfirmWindow/Yes \n wait 1");
    EXPECT_EQ(coveredAtSpawn, List<bool>{true});
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 6);
    ASSERT_EQ(TypeAt(1, 1), MergeElementType::Item);
    EXPECT_EQ(At(1, 1)->Level, 2);
    EXPECT_FALSE(At(2, 1)->IsHidden);

    // A video closed early leaves the bubble; one watched through pops it and is counted.
    Board()->ClearElementAt({1, 1});
    // The video is closed after about one second here and after about six below. Only the second
    // counts as watched, so AdTimesBubble stays empty first and then holds one entry.
    hub->WatchAd(PutBubble({1, 1}));
    Play("wait 1 \n tap Close \n wait 1");
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Bubble);
    EXPECT_TRUE(Board()->AdTimesBubble.IsEmpty());
    // Uses the bubble still on the board instead of putting a new one, which shows that an
    // abandoned video leaves it usable.
    hub->WatchAd(At(1, 1).As<MergeBubble>());
    Play("wait 6 \n tap Close \n wait 1");
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Item);
    EXPECT_EQ(Board()->AdTimesBubble.Count(), 1);
}

// The panel's actions after a pop reach the new piece: trash takes it, and undo brings it back,
// not the bubble that was paid for.
TEST_F(MergeBoardTest, ABubblePoppedForGemsHandsTheSelectionToItsPiece) {
    const auto bubble = PutBubble({1, 1});
    Window()->FieldView()->SpawnNewElementAt(bubble);
    GameState::Hold(CurrencyType::Hard, 10);
    Tap({1, 1});
    ASSERT_EQ(Input()->SelectedElement(), bubble);
    // Goes through the selection, unlike the direct SpendGems call of the test before, because the
    // point here is what is selected once the bubble is gone.
    ViewEventBus::Publish(EventRequestSpeedUpMergeElement{});
    Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
    const auto piece = At(1, 1);
    ASSERT_EQ(piece->ElementType(), MergeElementType::Item);
    // The piece is a different object from the bubble. Both the input service and the panel must
    // move on to it, or the trash request below would reach for a bubble that has left the board.
    EXPECT_EQ(Input()->SelectedElement(), piece);
    EXPECT_EQ(Window()->InfoPanel()->SelectedElement(), piece);

    ViewEventBus::Publish(EventRequestTrashMergeElement{});
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Empty);
    EXPECT_FALSE(Window()->FieldView()->GetViewAt({1, 1}));
    ViewEventBus::Publish(EventRequestRestoreMergeElement{});
    EXPECT_EQ(At(1, 1), piece);
    ASSERT_TRUE(Window()->FieldView()->GetViewAt({1, 1}));
    EXPECT_EQ(Window()->FieldView()->GetViewAt({1, 1})->Data, piece);
    // Trash and undo cost nothing and refund nothing: only the bubble's 4 of the 10 gems are gone.
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 6);
}

// A drag of a piece that cannot move still ends its drop: the next piece let go outside the
// board goes back to its own cell.
TEST_F(MergeBoardTest, ADropCellNeverOutlivesItsDrag) {
    At(0, 1)->IsLocked = true;
    // Names (1,1) as the drop cell for a piece that may not move. If that cell were remembered,
    // the carrot's drag below, which names no new one, would end there.
    Drag({0, 1}, {1, 1});
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Empty);
    const auto carrot = At(2, 0);
    Touch<EventMergeInputElementDragStart>({2, 0});
    Touch<EventMergeInputElementDrag>({2, 0});
    Touch<EventMergeInputElementDragEnd>({2, 0});
    EXPECT_EQ(At(2, 0), carrot);
    EXPECT_EQ(TypeAt(1, 1), MergeElementType::Empty);
}

// What a kill must not undo is in the file at once: a gem payment, a stored piece (on the grid
// no more), a piece placed from the queue or the inventory (gone from there), an undo; and
// everything else at a pause and at the quit.
TEST_F(MergeBoardTest, TheFileFollowsGemsAndPiecesThatMoveAndIsWrittenAtPauseAndQuit) {
    Window()->Hide();
    Step(1);
    // Two slots, set before the window opens again, so the inventory has room for the piece stored
    // below.
    _economy->Constants.Add({.id = "MergeInventoryStartSlotsAmount", .value = "2"});
    _economy->Constants.Add({.id = "MergeMaxInventorySlotsAmount", .value = "2"});
    Get::Service<MergeService>()->InitMergeService(_economy, nullptr);
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
    Step(2);

    // Unlocking for gems.
    At(0, 1)->IsLocked = true;
    // Writes the lock to the file first. Nothing below saves explicitly, so finding the lock gone
    // shows that the payment itself wrote the file.
    Get::Service<MergeStorageService>()->Save();
    GameState::Hold(CurrencyType::Hard, 10);
    Tap({0, 1});
    ViewEventBus::Publish(EventRequestSpeedUpMergeElement{});
    Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 7);
    EXPECT_FALSE(Saved()->TryGetElement({0, 1})->IsLocked);

    // Into the inventory and back.
    const auto& inventory = Get::Service<MergeInventoryService>();
    ASSERT_TRUE(inventory->TryAddItemToInventory(At(1, 0)));
    EXPECT_EQ(Saved()->TryGetElement({1, 0})->ElementType(), MergeElementType::Empty);
    EXPECT_EQ(Saved()->MergeInventoryData.Count(), 1);
    // Reads three numbers from the file: items on the grid, pieces in the inventory, rewards in
    // the queue. Taking them together shows that a moved piece is neither lost nor held in two
    // places.
    const auto counts = [&] {
        const auto saved = Saved();
        int items = 0;
        saved->ForEachCell(
            [&](const auto& e) { items += e->ElementType() == MergeElementType::Item; });
        return std::tuple{items, saved->MergeInventoryData.Count(), saved->RewardsQueue.Count()};
    };
    // With one vegetable stored, two are left on the grid. The file should then go from (3, 0, 0)
    // after the piece is used, to (3, 0, 1) with the reward queued, to (4, 0, 0) once it is
    // claimed, which fills the last cell.
    const auto onGrid = std::get<0>(counts());
    ViewEventBus::Publish(EventUseMergeInventoryItem{.Item = Board()->MergeInventoryData[0]});
    EXPECT_EQ(counts(), std::tuple(onGrid + 1, 0, 0));

    // From the queue.
    auto reward = MergeRewardArray();
    auto entry = Make<MergeRewardEntity_MergeItem>(1);
    entry->ItemType = MergeItemType::Vegetables;
    entry->Level = 1;
    reward.MergeItems.Add(entry);
    Get::Service<MergeRewardService>()->ApplyReward(reward, "MergeOrder");
    EXPECT_EQ(counts(), std::tuple(onGrid + 1, 0, 1));
    ASSERT_TRUE(Get::Service<MergeRewardService>()->TryClaimQueueReward());
    EXPECT_EQ(counts(), std::tuple(onGrid + 2, 0, 0));

    // Trash is undone in the file too.
    Tap({2, 0});
    ViewEventBus::Publish(EventRequestTrashMergeElement{});
    EXPECT_EQ(Saved()->TryGetElement({2, 0})->ElementType(), MergeElementType::Empty);
    ViewEventBus::Publish(EventRequestRestoreMergeElement{});
    EXPECT_EQ(Saved()->TryGetElement({2, 0})->ElementType(), MergeElementType::Item);

    // Set straight on the model with no request, so only the pause can bring it into the file. The
    // quit gets another number, 43, to tell its write from this one.
    Board()->Energy = 42;
    GetHost().StayAway({});
    EXPECT_EQ(Saved()->Energy, 42);
    Board()->Energy = 43;
    Quit();
    EXPECT_EQ(Saved()->Energy, 43);
}

TEST_F(MergeBoardTest, ASpawnerMarkLaidOutInALocationLeavesOnlyItsPlace) {
    const Handle<Node> root = Node::Create("MergeMarks");
    const auto container = root->AddComponent<MergeExternalElementsContainer>();
    for (const float x : {3.0f, 7.0f}) {
        const Handle<Node> mark = Node::Create("Mark", root);
        mark->SetPosition({x, 0, 2});
        mark->AddComponent<MergeExternalSpawnerView>();
    }
    // Takes the marks' positions into PointData, in the order the marks were made, and keeps no
    // views.
    container->CacheFromEditor();
    EXPECT_EQ(container->PointData, (List<Vec3>{{3, 0, 2}, {7, 0, 2}}));
    EXPECT_TRUE(container->Views().IsEmpty());
    // The mark nodes are counted after a step, once their removal has had time to take effect.
    Step(1);
    EXPECT_EQ(root->ChildCount(), 0);
    root->Destroy();
}

} // namespace
} // namespace Testing

namespace Testing {

// A saved grid of any size that the board keeps is shown whole, also when the window showed another
// shape before: each cell has its place on the screen, apart from the others.
TEST_F(MergeBoardTest, EveryGridShapeTheBoardKeepsIsShownWhole) {
    // A square grid and the two extremes, longest across and longest down. The integer division
    // keeps each within the cell limit: if the limits were 12 along and 100 in all, the shapes
    // would be 12 x 8 and 8 x 12, with 96 cells.
    const struct {
        int Width, Height;
    } shapes[] = {{3, 3},
                  {MergeModel::MostCellsAlong, MergeModel::MostCells / MergeModel::MostCellsAlong},
                  {MergeModel::MostCells / MergeModel::MostCellsAlong, MergeModel::MostCellsAlong}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(Format("{0} x {1}", shape.Width, shape.Height));
        Window()->Hide();
        Step(1);
        MergeGrid grid;
        // The grid is a list of columns: the outer index is x and the inner one is y, so each
        // element is added to the last column and its Index matches its place.
        for (int x = 0; x < shape.Width; ++x) {
            grid.Add({});
            for (int y = 0; y < shape.Height; ++y) {
                // Only the corners hold a piece and the rest are empty elements, which is why four
                // views are expected for every shape. This needs at least two cells each way, or
                // corners would coincide.
                const bool isCorner =
                    (x == 0 || x == shape.Width - 1) && (y == 0 || y == shape.Height - 1);
                auto element = isCorner ? Piece(MergeElementType::Item, "Vegetables", 1)
                                        : Make<MergeElement>();
                element->Index = {x, y};
                grid.Last().Add(element);
            }
        }
        Board()->Field = grid;
        // Saved before the service is initialised again, so the file and the model hold the same
        // grid; the size check then confirms that the shape was kept and not replaced.
        Get::Service<MergeStorageService>()->Save();
        Get::Service<MergeService>()->InitMergeService(_economy, nullptr);
        ASSERT_EQ(Board()->GetFieldSize(), GridPosition(shape.Width, shape.Height));
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
        Step(2);
        const auto field = Window()->FieldView();
        const Rect frame = Window()->GetNode().GetComponent<RectTransform>()->ScreenRect();
        List<Rect> places;
        for (int x = 0; x < shape.Width; ++x) {
            for (int y = 0; y < shape.Height; ++y) {
                const auto cell = field->CellAt({x, y});
                ASSERT_TRUE(cell) << x << ", " << y;
                ASSERT_TRUE(cell->GetNode().IsActiveInHierarchy());
                const Rect place = cell->GetNode().GetComponent<RectTransform>()->ScreenRect();
                // The far corner is drawn in by half a point, so a cell that ends right at the
                // window's edge still counts as inside.
                EXPECT_TRUE(frame.Contains(place.Min()) &&
                            frame.Contains(place.Max() - Vec2(0.5f, 0.5f)))
                    << x << ", " << y;
                // Compared with the cells already placed, so each pair is checked once.
                for (const Rect& other : places)
                    EXPECT_FALSE(place.Overlaps(other)) << x << ", " << y;
                places.Add(place);
            }
        }
        EXPECT_EQ(field->SpawnedItems().Count(), 4);
        // Pictures are taken only when this variable names a folder. The shape is part of the file
        // name, so the three do not overwrite one another.
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("wait 1 \n screenshot {0}/board_{1}x{2}.png", shots, shape.Width,
                        shape.Height));
    }
}

} // namespace Testing
