/*
 * Drives the merge cheat panel through its dropdowns, text field and click handlers, and checks
 * what they do to a board built from the small economy. Set-up binds the board and then
 * instantiates the panel template, so the handlers have a model to work on. Results are read back
 * from the stored model, the input service's selection and the order service's active list.
 */
#include "core/events/buses.h"
#include "engine/assets/asset_library.h"
#include "engine/widgets/controls/dropdown.h"
#include "engine/widgets/controls/text_field.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_order.h"
#include "merge/services/merge_input_service.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/windows/extras/merge_cheat_panel.h"
#include "merge_test_support.h"
#include "support/game_test.h"

namespace Testing {
namespace {

using namespace Merge;

class MergeCheatPanelTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        _economy = SmallEconomy();
        Get::Service<MergeService>()->InitMergeService(_economy, nullptr);
        const Handle<Node> root = Instantiate(Resources().LoadTemplate("Merge/CheatPanel"));
        _panel = root->GetComponent<MergeCheatPanel>();
    }

    // Asks the storage service at each call, so a test that binds the board again does not go on
    // reading a model it kept from before.
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    Handle<Dropdown> DropdownAt(const char* path) const {
        return _panel->GetNode().Find(path)->GetComponent<Dropdown>();
    }

    Shared<MergeEconomy> _economy;
    Handle<MergeCheatPanel> _panel;
};

} // namespace

// ConnectControls is not called here, so this is the state that the template and its start-up
// leave by themselves.
TEST_F(MergeCheatPanelTest, TheShippedPanelStaysHidden) {
    EXPECT_FALSE(_panel->GetNode().Find("Root")->IsActiveSelf());
    EXPECT_FALSE(_panel->GetNode().Find("Toggle")->IsActiveSelf());
}

TEST_F(MergeCheatPanelTest, SubTypesFollowTheKindAndSpawnPlacesALevelOnePiece) {
    EXPECT_EQ(MergeCheatPanel::GetClarifyValues(MergeElementType::Chest),
              (List<std::string>{"SmallChest", "MediumChest", "LargeChest"}));
    EXPECT_TRUE(MergeCheatPanel::GetClarifyValues(MergeElementType::Bubble).IsEmpty());

    // Must come before the dropdowns are set, so that choosing a kind can refill the list of
    // sub-types.
    _panel->ConnectControls();
    // Bubbles have no sub-types, and spawn nothing.
    DropdownAt("Root/Elements")->SetValue(3);
    EXPECT_TRUE(DropdownAt("Root/SubTypes")->Options().IsEmpty());
    _panel->OnSpawnClicked();
    // The second spawn below lands in this same cell, so the check looks where a piece would have
    // appeared.
    EXPECT_TRUE(Board()->TryGetElement({1, 1})->ElementType() == MergeElementType::Empty);

    DropdownAt("Root/Elements")->SetValue(0);
    DropdownAt("Root/SubTypes")->SetValue(1);
    _panel->OnSpawnClicked();
    const auto placed = Board()->TryGetElement({1, 1});
    EXPECT_EQ(placed->ElementType(), MergeElementType::Item);
    EXPECT_EQ(placed->ClarifyType(), "Vegetables");
    EXPECT_EQ(placed->Level, 1);
}

TEST_F(MergeCheatPanelTest, LevelsStayWithinTheChain) {
    const struct {
        int Level;
        bool Up;
        // The Vegetables chain runs from level 1 to 3: level 2 moves either way, while 1 cannot
        // sink and 3 cannot rise.
        int After;
    } cases[] = {{1, false, 1}, {2, false, 1}, {2, true, 3}, {3, true, 3}};
    // They act on the piece the board has selected.
    for (const auto& c : cases) {
        const auto piece = Piece(MergeElementType::Item, "Vegetables", c.Level, _economy);
        piece->Index = {1, 1};
        Board()->SetElement({1, 1}, piece);
        // The tap selects the piece, so the piece has to be on the board first. The assertion that
        // follows stops the test if another piece would receive the click.
        Tap({1, 1});
        ASSERT_EQ(Get::Service<MergeInputService>()->SelectedElement(), piece);
        c.Up ? _panel->OnUpgradeClicked() : _panel->OnDowngradeClicked();
        EXPECT_EQ(piece->Level, c.After) << c.Level << c.Up;
    }
}

TEST_F(MergeCheatPanelTest, SetOrderMarksTheFirstOrdersCompleted) {
    const auto field = _panel->GetNode().Find("Root/Orders/Count")->GetComponent<TextField>();
    // The rows share one board and depend on their order: "x3" is not a number and expects what
    // "5" left behind, not three completed orders. With ids 0 to 6, completing five leaves just 5
    // and 6 to activate, while "0" clears the list and brings back the first three.
    const struct {
        const char* Text;
        List<int> Completed;
        List<int> Active;
    } cases[] = {
        {"5", {0, 1, 2, 3, 4}, {5, 6}}, {"x3", {0, 1, 2, 3, 4}, {5, 6}}, {"0", {}, {0, 1, 2}}};
    // The orders are added after set-up has bound the board, so the economy is bound a second time
    // to take them in.
    for (int id = 0; id < 7; ++id) _economy->Orders.Add(MergeOrderEconomy{.OrderId = id});
    Get::Service<MergeService>()->InitMergeService(_economy, nullptr);
    for (const auto& c : cases) {
        field->SetText(c.Text);
        _panel->OnSetOrderClicked();
        EXPECT_EQ(Board()->CompletedOrders, c.Completed) << c.Text;
        // The active orders are chosen again, passing over those now handed in.
        EXPECT_EQ(Get::Service<MergeOrderService>()->ActiveOrders()->Select(
                      [](const auto& order) { return order->Economy.OrderId; }),
                  c.Active)
            << c.Text;
    }
}

} // namespace Testing
