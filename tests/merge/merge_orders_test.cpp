#include "core/events/buses.h"
#include "core/storage/utils.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "events/model/live_events.h"
#include "merge/model/merge_order.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_field_view.h"
#include "merge/views/merge_order_views.h"
#include "merge/views/merge_order_window.h"
#include "merge/window/merge_window.h"
#include "merge/window/merge_window_orders_panel.h"
#include "merge_test_support.h"
#include "presentation/model/view_common_vars.h"
#include "quests/tutorial/tutorial_system.h"
#include "quests/tutorial/views/tutorial_element.h"
#include "state/progress/progress_storage_service.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

#include <iostream>

namespace Testing {
namespace {

using namespace Merge;

MergeOrderEconomy Order(int id, List<MergeOrderTaskEconomy> tasks, int points = 10) {
    MergeOrderEconomy order;
    order.OrderId = id;
    order.GuestName = "Merge_Guest_Farmer";
    order.GuestIcon = "Farmer";
    order.EventPoints = points;
    order.Tasks = std::move(tasks);
    return order;
}

const MergeOrderTaskEconomy Carrot{.ItemType = MergeItemType::Vegetables, .Level = 2};
const MergeOrderTaskEconomy Sprout{.ItemType = MergeItemType::Vegetables, .Level = 1};
const MergeOrderTaskEconomy Ale{.ItemType = MergeItemType::Beer, .Level = 2};

// The small board (two sprouts, one carrot) with orders of our own.
class MergeOrdersTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    void Bind(List<MergeOrderEconomy> orders, List<int> completed = {}) {
        auto economy = SmallEconomy();
        economy->Orders = std::move(orders);
        Get::Service<MergeService>()->InitMergeService(economy, nullptr);
        Board()->CompletedOrders = std::move(completed);
        Service()->ReInitOrders();
    }

    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    static const Handle<MergeOrderService>& Service() { return Get::Service<MergeOrderService>(); }
    static List<int> ActiveIds() {
        return Service()->ActiveOrders()->Select(
            [](const auto& order) { return order->Economy.OrderId; });
    }
    static Shared<MergeOrder> Active(int id) {
        const auto* found = Service()->ActiveOrders()->Find(
            [&](const auto& order) { return order->Economy.OrderId == id; });
        return found ? *found : nullptr;
    }
    static void Complete(int id) {
        ViewEventBus::Publish(EventRequestCompleteMergeOrder{.OrderId = id});
    }
    static Shared<MergeItem> ItemAt(int x, int y) {
        return Board()->TryGetElement({x, y}).As<MergeItem>();
    }
};

TEST_F(MergeOrdersTest, OrdersComeInListOrderSkippingThoseHandedIn) {
    Bind({Order(1, {Sprout}), Order(2, {Sprout}), Order(3, {Carrot}), Order(4, {Ale}),
          Order(5, {Ale})},
         {2});
    EXPECT_EQ(ActiveIds(), (List<int>{1, 3, 4}));

    List<int> points;
    ServiceEventBus::Subscribe(Action<EventCollectMergeEventPoints>(
        this, [&](const EventCollectMergeEventPoints& e) { points.Add(e.Points); }));
    Complete(3);
    EXPECT_EQ(ActiveIds(), (List<int>{1, 4, 5}));
    EXPECT_EQ(Board()->CompletedOrders, (List<int>{2, 3}));
    EXPECT_EQ(points, List<int>{10});
    // The carrot went to the guest.
    EXPECT_FALSE(ItemAt(2, 0));

    Complete(1);
    EXPECT_EQ(ActiveIds(), (List<int>{4, 5}));

    // An order that is not ready, or not active, is not handed in.
    Complete(4);
    Complete(3);
    EXPECT_EQ(ActiveIds(), (List<int>{4, 5}));
    EXPECT_EQ(points.Count(), 2);
}

TEST_F(MergeOrdersTest, OneItemServesEveryOrderThatWantsItUntilItIsHandedIn) {
    Bind({Order(1, {Carrot}), Order(2, {Carrot})});
    EXPECT_TRUE(Active(1)->IsReady());
    EXPECT_TRUE(Active(2)->IsReady());
    EXPECT_TRUE(ItemAt(2, 0)->IsOrderFulfilled.Value());
    EXPECT_TRUE(Get::ViewVars().UINotifications.Value().GetOr(
        UINotificationType::MergeOrderReadyToComplete));

    Complete(1);
    EXPECT_FALSE(Active(2)->IsReady());
    EXPECT_FALSE(Get::ViewVars().UINotifications.Value().GetOr(
        UINotificationType::MergeOrderReadyToComplete));
}

TEST_F(MergeOrdersTest, TasksTakeDistinctUsableItemsAndSpareOnesAreMarkedAsWanted) {
    // Two sprouts lie on the board: (0, 1) and (1, 0).
    Bind({Order(1, {Sprout, Sprout})});
    const auto order = Active(1);
    EXPECT_TRUE(order->IsReady());
    const auto& tasks = order->ViewOrigin->Tasks;
    EXPECT_NE(tasks[0]->ReservedItem, tasks[1]->ReservedItem);
    EXPECT_TRUE(tasks[1]->ViewOrigin->IsCompleted.Value());

    // A locked item fills no task and is not newly marked.
    ItemAt(1, 0)->IsLocked = true;
    ItemAt(1, 0)->IsTaskReserved.SetValue(false);
    Service()->RecalculateOrders();
    EXPECT_FALSE(order->IsReady());
    EXPECT_FALSE(ItemAt(1, 0)->IsTaskReserved.Value());

    // A third sprout, beyond what the order needs, is marked as wanted, and as fulfilled once the
    // order is ready.
    ItemAt(1, 0)->IsLocked = false;
    const auto spare = Piece<MergeItem>(MergeElementType::Item, "Vegetables", 1);
    ASSERT_TRUE(Get::Service<MergeService>()->TrySpawnElement(spare));
    EXPECT_TRUE(order->IsReady());
    EXPECT_TRUE(spare->IsTaskReserved.Value());
    EXPECT_TRUE(spare->IsOrderFulfilled.Value());
    EXPECT_NE(tasks[0]->ReservedItem, spare);
    EXPECT_NE(tasks[1]->ReservedItem, spare);
}

TEST_F(MergeOrdersTest, TheBoardWindowShowsTheOrdersAndScrollsToTheNext) {
    Bind({Order(1, {Carrot}), Order(2, {Sprout, Ale}), Order(3, {Ale})});
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
    Step(2);
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
    const auto& panel = window->OrdersPanel();
    ASSERT_TRUE(panel->HasOrders());
    EXPECT_EQ(panel->Views()[0]->OrderId(), 1);
    EXPECT_EQ(panel->Views()[1]->OrderId(), 2);
    // The board says which order can be handed in.
    const auto isMarkedReady = [&](int card) {
        return panel->Views()[card]->GetNode().Find("Ready")->IsActiveInHierarchy();
    };
    EXPECT_TRUE(isMarkedReady(0));
    EXPECT_FALSE(isMarkedReady(1));
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/MergeWindow_Orders.png", shots));

    // With nothing selected, the orders and the panel's empty look show together, side by side.
    const auto& info = window->InfoPanel();
    EXPECT_TRUE(info->GetNode().IsActiveInHierarchy());
    const auto empty = info->GetNode().Find("Empty");
    ASSERT_TRUE(empty && empty->IsActiveInHierarchy());
    EXPECT_TRUE(panel->GetNode().IsActiveInHierarchy());
    EXPECT_FALSE(empty->GetComponent<RectTransform>()->ScreenRect().Overlaps(
        panel->Views()[0]->GetNode().GetComponent<RectTransform>()->ScreenRect()));
    Play("expect-text Tap a piece to see what it is");
    // A selected piece takes the orders' place.
    Tap({2, 0});
    EXPECT_FALSE(panel->GetNode().IsActiveInHierarchy());
    EXPECT_EQ(info->State(), MergeWindowInfoPanelState::Selected);
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/MergeWindow_Selected.png", shots));
    ViewEventBus::Publish(EventMergeInputCellClicked{});

    panel->OnNextClicked();
    RunFor(1);
    EXPECT_EQ(panel->Index(), 1);
    EXPECT_EQ(panel->Views()[0]->OrderId(), 2);
    EXPECT_EQ(panel->Views()[1]->OrderId(), 3);

    // Handing in an order refreshes the panel.
    Complete(1);
    EXPECT_EQ(panel->Views()[0]->OrderId(), 3);
    EXPECT_FALSE(isMarkedReady(0));
}

// After a merge the new piece stays selected and its panel takes the orders' place; a tap meant
// for the ready order's button must not throw that piece away.
TEST_F(MergeOrdersTest, ATapWhereHandOverStoodRightAfterAMergeKeepsThePiece) {
    Bind({Order(1, {Carrot}), Order(2, {Ale})});
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
    Step(2);
    // Opened by the test rather than by a tap, the board waits a moment before it takes taps.
    Play("wait 1");
    ASSERT_TRUE(GameState::TakesTaps(PopupType::MergeWindow));
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
    const auto& panel = window->OrdersPanel();
    const auto screenRect = [](const Node& node) {
        return node.GetComponent<RectTransform>()->ScreenRect();
    };
    const auto scriptPoint = [](Vec2 point) {
        return Format("{0} {1}", ToInt(point.x), ToInt(Screen::Size().y - point.y));
    };
    const auto ready = panel->Views()[0]->GetNode().Find("Ready");
    ASSERT_TRUE(ready && ready->IsActiveInHierarchy());
    const Rect handOver = screenRect(*ready);
    const Rect next = screenRect(*panel->GetNode().Find("Next"));
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/MergeWindow_BeforeMerge.png", shots));

    // The two sprouts merge into a carrot, which stays selected.
    const auto cell = [&](int x, int y) {
        return screenRect(window->FieldView()->CellAt({x, y})->GetNode()).Center();
    };
    Play(Format("drag {0} {1} \n wait 0.5", scriptPoint(cell(1, 0)), scriptPoint(cell(0, 1))));
    const auto merged = ItemAt(0, 1);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->Level, 2);
    const auto& info = window->InfoPanel();
    ASSERT_EQ(info->State(), MergeWindowInfoPanelState::Selected);
    EXPECT_FALSE(panel->GetNode().IsActiveInHierarchy());
    const auto trash = info->GetNode().Find("Trash");
    ASSERT_TRUE(trash && trash->IsActiveInHierarchy());
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/MergeWindow_AfterMerge.png", shots));
    // The bin stands clear of every button that the orders showed there.
    EXPECT_FALSE(screenRect(*trash).Overlaps(handOver));
    EXPECT_FALSE(screenRect(*trash).Overlaps(next));

    Play(Format("tap {0} \n wait 0.5", scriptPoint(handOver.Center())));
    EXPECT_EQ(ItemAt(0, 1), merged);
    EXPECT_FALSE(Get::Service<MergeService>()->LastDeletedItem());
    EXPECT_NE(info->State(), MergeWindowInfoPanelState::Undo);

    // Back on the orders, the ready badge only says so: its tap opens the orders window, where
    // the order is handed over.
    ViewEventBus::Publish(EventMergeInputCellClicked{});
    ASSERT_TRUE(ready->IsActiveInHierarchy());
    Play("expect-text Ready!");
    Play(Format("tap {0} \n until-window MergeOrdersWindow", scriptPoint(handOver.Center())));
    EXPECT_EQ(ActiveIds(), (List<int>{1, 2}));
    const auto orders =
        PopupManager::Instance()->GetPopupByType<MergeOrderWindow>(PopupType::MergeOrdersWindow);
    ASSERT_TRUE(orders->IsShowed());
    const auto readyCard = orders->Views().Find([](const auto& v) { return v->OrderId() == 1; });
    ASSERT_TRUE(readyCard);
    ASSERT_TRUE((*readyCard)->CompleteButton()->IsInteractable());
    (*readyCard)->CompleteButton()->Click();
    EXPECT_EQ(ActiveIds(), List<int>{2});
}

TEST_F(MergeOrdersTest, TheOrdersWindowHandsInReadyOrdersAndBringsTheNext) {
    Bind({Order(1, {Ale}), Order(2, {Carrot}), Order(3, {Sprout, Sprout, Ale, Ale}),
          Order(4, {Ale, Ale, Ale, Ale, Ale})});
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeOrdersWindow});
    Step(2);
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeOrderWindow>(PopupType::MergeOrdersWindow);
    ASSERT_TRUE(window->IsShowed());
    const auto& views = window->Views();
    ASSERT_EQ(views.Count(), 3);
    // The ready order comes first, and only its button can be pressed.
    EXPECT_EQ(views[1]->OrderId(), 2);
    EXPECT_EQ(views[1]->GetNode().SiblingIndex(), 0);
    EXPECT_TRUE(views[1]->CompleteButton()->IsInteractable());
    EXPECT_FALSE(views[0]->CompleteButton()->IsInteractable());
    // A waiting order's button shows a clock; a ready one its own tick.
    const auto icon = [&](int view) {
        return views[view]
            ->CompleteButton()
            ->GetNode()
            .Find("Icon")
            ->GetComponent<Image>()
            ->ShownSprite()
            .Name;
    };
    EXPECT_EQ(icon(0), "ui/clock");
    EXPECT_EQ(icon(1), "ui/check");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/MergeOrdersWindow_Live.png", shots));

    views[1]->CompleteButton()->Click();
    EXPECT_EQ(ActiveIds(), (List<int>{1, 3, 4}));
    EXPECT_EQ(views.Count(), 4);
    RunFor(1);
    EXPECT_EQ(views.Select([](const auto& view) { return view->OrderId(); }), (List<int>{1, 3, 4}));
    EXPECT_FALSE(window->IsEmptyTextShown());
}

TEST_F(MergeOrdersTest, TheTutorialsMarkerTakesTheFirstCardsButtonAndHandsItsOrderIn) {
    Bind({Order(1, {Ale}), Order(2, {Carrot})});
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeOrdersWindow});
    Step(2);
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeOrderWindow>(PopupType::MergeOrdersWindow);
    const auto marker = Get::Service<TutorialSystem>()->GetTutorialElement(
        TutorialElementType::AskClickMergeOrderComplete);
    ASSERT_TRUE(marker);
    // The ready order's card comes first.
    const auto& first = window->Views()[1];
    ASSERT_EQ(first->GetNode().SiblingIndex(), 0);
    EXPECT_EQ(marker->GetNode().Parent(), first->CompleteButtonRect->GetNode().Parent());

    marker->Activate();
    EXPECT_EQ(ActiveIds(), (List<int>{1}));
}

TEST_F(MergeOrdersTest, AnOrderHandedInPaysItsReward) {
    GameState::Hold(CurrencyType::Hard, 0);
    auto paid = Order(2, {Carrot});
    paid.RewardArray->HardCurrency->Amount = 7;
    Bind({Order(1, {Ale}), paid});
    // An order that is not ready pays nothing.
    Complete(1);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 0);
    Complete(2);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 7);
    // Handing the same order in again pays nothing more.
    Complete(2);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 7);
}

// An order handed in writes the board, which holds it as done, and the progress, which holds its
// gems. A kill may leave the data folder as it stood after any change of a file; each is put back
// in turn, and at the next start, with the order handed in again wherever it is still offered, the
// order is done and its gems are paid once.
TEST_F(MergeOrdersTest, AKillAfterAnyWriteOfAnOrderHandedInPaysItsGemsOnce) {
    auto paid = Order(2, {Carrot});
    paid.RewardArray->HardCurrency->Amount = 7;
    const auto bind = [&] {
        auto economy = SmallEconomy();
        economy->Orders = {paid};
        // An hour between the shop's offers, as the shipped event has: without it the shop rolls,
        // and writes the board, at every tick.
        economy->Constants.Add({.id = MergeConstants::Merge_ShopRefreshTime, .value = "3600"});
        Get::Service<MergeService>()->InitMergeService(economy, nullptr);
        Service()->ReInitOrders();
    };
    GameState::Hold(CurrencyType::Hard, 0);
    bind();
    Get::Service<MergeStorageService>()->Save();
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(2);
    Utils::FinishPendingWrites();
    ASSERT_TRUE(Active(2) && Active(2)->IsReady());
    const FolderAtStep folder(DataPath(""));

    const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] {
        Complete(2);
        RunFor(1);
    });
    ASSERT_EQ(GameState::Held(CurrencyType::Hard), 7);
    int broken = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        StartGame();
        bind();
        if (Active(2) && Active(2)->IsReady()) Complete(2);
        RunFor(1);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), 7);
        EXPECT_TRUE(Board()->CompletedOrders.Contains(2));
        broken += GameState::Held(CurrencyType::Hard) != 7;
    }
    std::cout << Format("an order of 7 gems: killed after each of its {0} changes of files and "
                        "before the first; {1} paid other than once\n",
                        steps.size(), broken);
}

// Readiness follows the board even when no item is left to match: handing in an order whose item
// has gone pays nothing.
TEST_F(MergeOrdersTest, AnOrderWhoseLastItemLeavesIsNoLongerReadyAndPaysNothing) {
    Bind({Order(1, {Carrot})});
    const auto order = (*Service()->ActiveOrders())[0];
    ASSERT_TRUE(order->IsReady());
    // Every item leaves the board.
    for (const auto& item : Board()->GetAllElementsOfType<MergeItem>())
        Board()->ClearElementAt(item->Index);
    ServiceEventBus::Publish(EventMergeElementRemoved{});
    EXPECT_FALSE(order->IsReady());
    EXPECT_TRUE(order->ViewOrigin->Tasks.All(
        [](const auto& task) { return !task->ViewOrigin->IsCompleted.Value(); }));
    const auto gems = GameState::Held(CurrencyType::Hard);
    ViewEventBus::Publish(EventRequestCompleteMergeOrder{.OrderId = 1});
    EXPECT_EQ(ActiveIds(), List<int>{1});
    EXPECT_TRUE(Board()->CompletedOrders.IsEmpty());
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), gems);

    // An order that asks for nothing is ready at once.
    Bind({Order(2, {})});
    EXPECT_TRUE((*Service()->ActiveOrders())[0]->IsReady());
}

TEST_F(MergeOrdersTest, TheOrdersWindowSaysSoWhenNoGuestWaits) {
    Bind({Order(1, {Carrot})}, {1});
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeOrdersWindow});
    Step(2);
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeOrderWindow>(PopupType::MergeOrdersWindow);
    EXPECT_TRUE(window->Views().IsEmpty());
    EXPECT_TRUE(window->IsEmptyTextShown());
    window->CompleteOrder(7);
    EXPECT_TRUE(window->IsEmptyTextShown());
}

} // namespace
} // namespace Testing
