/*
 * Exercises the piece storage from both sides: directly through its service, and through the
 * events that its window answers. Pieces move between the board's cells and the inventory list in
 * the same board model, while the number of open slots is also kept in the player's progress.
 * Purchases take hard currency and open one slot each. The fixture listens on the service bus for
 * the item and slot counts and for hint updates, so that tests can check what a change announced
 * as well as what it stored.
 */
#include "core/events/buses.h"
#include "merge/inventory/merge_inventory_service.h"
#include "merge/inventory/merge_inventory_widgets.h"
#include "merge/inventory/merge_inventory_window.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_inventory_events.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge_test_support.h"
#include "state/model/save/player_progress_data.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using namespace Merge;

// The small board with a storage of 2 slots from the start, 5 at most, priced 50, 100 and 200.
Shared<MergeEconomy> StorageEconomy(int startSlots = 2) {
    auto economy = SmallEconomy();
    // Constants are held as text, even the numbers and the list of prices. The three prices match
    // the three slots between a start of 2 and the maximum of 5.
    economy->Constants.Add({.id = "MergeInventoryStartSlotsAmount", .value = ToText(startSlots)});
    economy->Constants.Add({.id = "MergeMaxInventorySlotsAmount", .value = "5"});
    economy->Constants.Add({.id = "MergeInventorySlotCosts", .value = "[50, 100, 200]"});
    return economy;
}

class MergeInventoryTest : public GameTest {
protected:
    // Binding comes before the subscriptions, so anything it publishes is not recorded: _hints is
    // still 0 and _counter still {0, 0} when a test begins.
    void SetUp() override {
        StartGame();
        Bind();
        ServiceEventBus::Subscribe(
            Action<EventOnUpdateMergeInventory>(this, [this](const EventOnUpdateMergeInventory& e) {
                _counter = {e.InventoryItemsAmount, e.InventorySlotsAmount};
            }));
        ServiceEventBus::Subscribe(
            Action<EventUpdateMergeHint>(this, [this](const EventUpdateMergeHint&) { ++_hints; }));
    }

    // Tests call this again in the middle of a run to stand for a later event with another
    // starting count.
    static void Bind(int startSlots = 2) {
        Get::Service<MergeService>()->InitMergeService(StorageEconomy(startSlots), nullptr);
    }
    static MergeInventoryService& Storage() { return *Get::Service<MergeInventoryService>(); }
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    static Handle<MergeInventoryWindow> Window() {
        return PopupManager::Instance()->GetPopupByType<MergeInventoryWindow>(
            PopupType::MergeInventoryWindow);
    }
    static void Open() {
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeInventoryWindow});
    }
    // Reads the slots of the window, so Open has to come first.
    static int LockedSlots() {
        int locked = 0;
        for (const auto& slot : Window()->Slots()) locked += slot->IsLocked() ? 1 : 0;
        return locked;
    }
    // Takes the piece at that cell off the board into the storage, as a drop does.
    static bool Store(GridPosition cell) {
        // The cell is cleared only once the storage has accepted the piece, so a refusal leaves
        // the board as it was. The local pointer keeps the piece at hand while it changes place.
        const Shared<MergeElement> element = Board()->TryGetElement(cell);
        if (!Storage().TryAddItemToInventory(element)) return false;
        Board()->ClearElementAt(cell);
        return true;
    }

    // Items first, then open slots, as last announced.
    std::pair<int, int> _counter;
    int _hints = 0;
};

} // namespace

TEST_F(MergeInventoryTest, BoughtSlotsOpenOneByOneAtTheirPricesAndOutlastTheBoard) {
    EXPECT_EQ(Storage().OpenSlots(), 2);
    EXPECT_EQ(GameState::Progress().UnlockMergeInventorySlots, 2);
    // The three purchases cost 350 together, which leaves the 50 that is checked after the refused
    // fourth one.
    GameState::Hold(CurrencyType::Hard, 400);
    Open();
    ASSERT_TRUE(Window()->IsShowed());
    EXPECT_EQ(Window()->Slots().Count(), 5);
    EXPECT_EQ(LockedSlots(), 3);
    EXPECT_TRUE(Window()->IsPurchaseShown());

    for (const int price : {50, 100, 200}) {
        // Measured anew for each purchase, so that every slot is checked against its own price and
        // not just the total.
        const int before = static_cast<int>(GameState::Held(CurrencyType::Hard));
        ViewEventBus::Publish(EventPurchaseExtraSlot{});
        EXPECT_EQ(before - GameState::Held(CurrencyType::Hard), price);
    }
    EXPECT_EQ(LockedSlots(), 0);
    EXPECT_FALSE(Window()->IsPurchaseShown());
    EXPECT_EQ(_counter.second, 5);
    // At the maximum, a purchase takes nothing.
    ViewEventBus::Publish(EventPurchaseExtraSlot{});
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 50);

    // A later event with a larger start raises the count; a smaller one keeps what was bought.
    GameState::Progress().UnlockMergeInventorySlots = 3;
    // The larger of the two counts wins: 3 kept against a start of 2 stays 3, while a start of 4
    // raises it to 4 and is written back to the progress.
    Bind(2);
    EXPECT_EQ(Storage().OpenSlots(), 3);
    Bind(4);
    EXPECT_EQ(Storage().OpenSlots(), 4);
    EXPECT_EQ(GameState::Progress().UnlockMergeInventorySlots, 4);
}

TEST_F(MergeInventoryTest, APurchaseThePlayerCannotPayChangesNothing) {
    // One short of the first price, 50.
    GameState::Hold(CurrencyType::Hard, 49);
    ViewEventBus::Publish(EventPurchaseExtraSlot{});
    EXPECT_EQ(Storage().OpenSlots(), 2);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 49);
}

TEST_F(MergeInventoryTest, OnlyStorablePiecesGoInAndOnlyWhileThereIsRoom) {
    // The chest at (2, 1), the empty cell at (1, 1) and a bubble are refused.
    EXPECT_FALSE(Store({2, 1}));
    EXPECT_FALSE(Store({1, 1}));
    EXPECT_FALSE(Storage().AddItem(Piece(MergeElementType::Bubble, "Vegetables", 1)));
    EXPECT_FALSE(Storage().AddItem(nullptr));

    EXPECT_TRUE(Store({0, 1}));
    EXPECT_TRUE(Store({0, 0}));
    EXPECT_TRUE(Storage().IsFullInventory());
    // This piece is of a kind that was accepted above, so only the lack of room can refuse it.
    EXPECT_FALSE(Store({1, 0}));
    EXPECT_EQ(Board()->MergeInventoryData.Count(), 2);
    EXPECT_TRUE(Board()->MergeInventoryData[0]->MergeElement->IsInInventory);
    EXPECT_EQ(_counter, (std::pair{2, 2}));
    // One update for each piece stored; the refused attempts add none.
    EXPECT_EQ(_hints, 2);

    // The stored pieces are saved with the board.
    Get::Service<MergeStorageService>()->LoadOrCreate(StorageEconomy());
    // The board is fetched again after the load, not held from before it. The spawner went in
    // second and must come back second, so the order of the entries is checked too.
    ASSERT_EQ(Board()->MergeInventoryData.Count(), 2);
    EXPECT_EQ(Board()->MergeInventoryData[1]->MergeElement->ElementType(),
              MergeElementType::Spawner);
}

TEST_F(MergeInventoryTest, TappingAStoredPiecePutsItBackOrShakesItOnAFullBoard) {
    ASSERT_TRUE(Store({0, 1}));
    Open();
    ASSERT_EQ(Window()->ItemViews().Count(), 1);
    // The view and the item are kept for both taps, since the lists they come from are empty after
    // the second.
    const auto view = Window()->ItemViews()[0];
    const Shared<MergeInventoryItem> item = Board()->MergeInventoryData[0];

    // Two free cells now: (0, 1) and (1, 1). Fill both, so the tap finds none.
    Board()->SetElement({0, 1}, Piece(MergeElementType::Item, "Vegetables", 3));
    Board()->SetElement({1, 1}, Piece(MergeElementType::Item, "Vegetables", 3));
    ViewEventBus::Publish(EventUseMergeInventoryItem{.Item = item, .InventoryItem = view});
    EXPECT_EQ(Board()->MergeInventoryData.Count(), 1);

    // Only (1, 1) is freed, so the piece has to land there and not in the cell it came from, which
    // is still taken.
    Board()->ClearElementAt({1, 1});
    List<Shared<MergeElement>> spawned;
    ServiceEventBus::Subscribe(Action<EventMergeElementSpawned>(
        this, [&](const EventMergeElementSpawned& e) { spawned.Add(e.Element); }));
    ViewEventBus::Publish(EventUseMergeInventoryItem{.Item = item, .InventoryItem = view});
    // Exactly one spawn is announced, and it carries the stored piece itself.
    EXPECT_EQ(spawned, (List<Shared<MergeElement>>{item->MergeElement}));
    EXPECT_EQ(Board()->TryGetElement({1, 1}), item->MergeElement);
    EXPECT_FALSE(item->MergeElement->IsInInventory);
    EXPECT_TRUE(Board()->MergeInventoryData.IsEmpty());
    EXPECT_TRUE(Window()->ItemViews().IsEmpty());
    EXPECT_EQ(_counter, (std::pair{0, 2}));
}

TEST_F(MergeInventoryTest, ARedrawKeepsPreferredSlotsAndDropsEntriesWithoutAPiece) {
    ASSERT_TRUE(Store({0, 1}));
    // Asks for the second slot, so the first must stay empty even though it is free.
    Board()->MergeInventoryData[0]->InventorySlotIndex = 1;
    // An entry without a piece. Opening the window has to remove it from the board's data, not
    // just leave it undrawn, which takes the count from 2 back to 1.
    Board()->MergeInventoryData.Add(Make<MergeInventoryItem>());
    Open();
    EXPECT_EQ(Board()->MergeInventoryData.Count(), 1);
    EXPECT_TRUE(Window()->Slots()[0]->IsEmpty());
    EXPECT_FALSE(Window()->Slots()[1]->IsEmpty());
}

namespace {

// Three of five slots are open against a start of two, so one counts as bought. With two pieces
// inside, the sample has filled, empty and locked slots to show.
const WindowSample MergeInventorySample(PopupType::MergeInventoryWindow, [] {
    auto items = Make<List<Shared<MergeInventoryItem>>>();
    const auto economy = SmallEconomy();
    for (const auto& [type, sub, level] :
         {std::tuple{MergeElementType::Item, "Vegetables", 2},
          std::tuple{MergeElementType::Spawner, "GardenSpawner", 1}}) {
        const auto item = Make<MergeInventoryItem>();
        item->MergeElement = Piece(type, sub, level, economy);
        items->Add(item);
    }
    return MergeInventoryWindowArgs{.MergeInventoryItems = items,
                                    .MaxInventorySlotsAmount = 5,
                                    .UnlockInventorySlotAmount = 3,
                                    .MinUnlockSlotAmount = 2,
                                    .SlotsCost = {50, 100, 200}};
});

} // namespace
} // namespace Testing
