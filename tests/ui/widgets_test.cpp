/*
 * Drives small widgets and layout helpers on the windows' canvas. The fixture first puts in place
 * the input, tooltip and notification services, since its base starts none. A test then builds its
 * widget from JSON, moves it on by scripted taps, direct calls or model values, lets frames run
 * where the result needs them, and reads back node activity, geometry, shown text or the log.
 */
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"
#include "presentation/input/input_service.h"
#include "presentation/model/location_item_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "support/window_samples.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/carousel/ui_carousel_view.h"
#include "ui/layout/canvas_safe_area.h"
#include "ui/layout/scroll_rect_utils.h"
#include "ui/layout/shared_rect_vertical_group.h"
#include "ui/tooltips/tooltip_service.h"
#include "ui/tooltips/tooltip_widget.h"
#include "ui/ui_test.h"
#include "ui/widgets/extended_button.h"
#include "ui/widgets/scene_objects_toggler.h"
#include "world/model/events/location_events.h"

namespace Testing {
namespace {

class Countdown : public Component, public ITooltipContainer {
public:
    std::string GetTooltipMessage(bool& needUpdate) override {
        // True asks to be called again. From 3, the calls give "2 frames left" and "1 frames left"
        // with true, then "0 frames left" with false, so that last text stays.
        needUpdate = --Left > 0;
        return Format("{0} frames left", Left);
    }
    int Left = 3;
};

// The arguments come from a function because the canvas exists only once there is a window
// manager, long after this static is constructed.
const WindowSample TooltipSample(PopupType::TooltipWindow, [] {
    const Handle<RectTransform> canvas = PopupManager::Instance()->GetCanvas();
    return EventRequestShowTooltip{.Tooltip = canvas->GetNode().AddComponent<Countdown>(),
                                   .HolderTransform = canvas};
});

class SmallWidgetTest : public UiTest {
protected:
    SmallWidgetTest() {
        ServiceTable services;
        services.Add<InputService>();
        services.Add<Tooltips::TooltipService>();
        services.Add<UINotificationService>();
        ServiceLocator::Init(services);
    }
};

TEST_F(SmallWidgetTest, ATooltipFollowsItsHolderAndTextUntilATap) {
    const auto widget = BuildAs<TooltipWidget>(
        R"({"Name": "Item", "Use": "Buttons/Icon", "TooltipWidget": {"_clickButton": "#"}})");
    Play("wait 0.1 \n tap Item");
    EXPECT_FALSE(Windows->IsAnyPopupShowed());

    const auto countdown = widget->GetNode().AddComponent<Countdown>();
    widget->RegisterContainer(countdown);
    Play("tap Item");
    // The holder moves close to the left edge while its tooltip is open: the tip must follow to x
    // = 40, but the bubble has to stay on the screen.
    widget->GetNode().SetPosition({40, 700, 0});
    Play("wait 1 \n expect-text 0 frames left");
    const Node& window = Windows->GetPopupByType(PopupType::TooltipWindow)->Root();
    EXPECT_NEAR(RectTransform::Of(*window.Find("Tip")).ScreenRect().Center().x, 40, 0.1f);
    EXPECT_GT(RectTransform::Of(*window.Find("Bubble")).ScreenRect().x, 0);

    Play("tap 900 100");
    EXPECT_FALSE(Windows->IsAnyPopupShowed());
}

TEST_F(SmallWidgetTest, ABadgeShowsWhileAnyOfItsKindsIsOn) {
    const auto set = UINotificationService::SetNotificationStatus;
    set(UINotificationType::Prestige, true);
    // Built after Prestige is already on, so the badge must read the current status and not just
    // wait for a change.
    const Handle<Node> dot =
        Build(R"({"Use": "Parts/Badge", "Args": {"Types": ["Prestige", "NewDailyGems"]}})")
            ->Find("Dot");
    EXPECT_TRUE(dot->IsActiveSelf());
    set(UINotificationType::Prestige, false);
    EXPECT_FALSE(dot->IsActiveSelf());
    set(UINotificationType::NewDailyGems, true);
    EXPECT_TRUE(dot->IsActiveSelf());
}

TEST_F(SmallWidgetTest, TheNextLocationIsBadgedUntilItIsBought) {
    const auto isBadged = [] {
        return Get::ViewVars().UINotifications.Value().At(
            UINotificationType::NextLocationAvailable);
    };
    const auto inn = Make<RegularLocationItemViewOrigin>("Location1");
    Get::ViewVars().AllLocations.SetValue({inn});
    EXPECT_FALSE(isBadged());
    inn->IsAvailableForPurchase.SetValue(true);
    EXPECT_TRUE(isBadged());
    inn->IsPurchased.SetValue(true);
    // The event follows the purchased flag, so whoever listens to it already reads the location as
    // bought.
    ServiceEventBus::Publish(EventLocationPurchased{});
    EXPECT_FALSE(isBadged());
}

TEST_F(SmallWidgetTest, ACarouselMovesOnByTimeSwipeAndPoint) {
    const auto carousel = BuildAs<UICarouselView>(R"({"Use": "Controls/Carousel"})");
    const auto add = [&](const char* name) {
        const auto item = BuildAs<UiCarouseObjectView>(
            R"({"Use": "Buttons/Icon", "UiCarouseObjectView": {"_button": "#"}})");
        item->GetNode().SetName(name);
        carousel->AddToCarousel(item);
        return item;
    };
    const auto shownAfter = [&](float seconds) {
        RunFor(seconds);
        // Two items held at once, as in the middle of a swap, would show up here as "A+B".
        const auto shown = carousel->GetNode().Find("Shown")->Children();
        return Join(shown.Select([](const auto& item) { return item->Name(); }), "+");
    };
    EXPECT_FALSE(carousel->GetNode().IsActiveSelf());
    const List<Handle<UiCarouseObjectView>> items{add("A"), add("B"), add("C")};
    EXPECT_EQ(shownAfter(0.1f), "A");
    // Long enough for one step by time, too short for a second.
    EXPECT_EQ(shownAfter(24), "B");

    Play("drag 510 960 580 960");
    // The drag has just started the swap from B to C, so this swipe must do nothing.
    items[1]->SwipeAction({50, 0});
    EXPECT_EQ(shownAfter(2), "C") << "a swipe in mid-swap is ignored";
    EXPECT_FALSE(Get::Service<InputService>()->IsInputLocked());

    const auto points = carousel->GetNode().GetComponentsBelow<UI::UiCarouselPoint>();
    points[0]->OnPointerClick();
    Step(3);
    // Unlike a swipe, a point clicked in mid-swap still counts: three frames into the move to A,
    // the carousel is sent on to B.
    points[1]->OnPointerClick();
    EXPECT_EQ(shownAfter(2), "B");

    for (const auto& item : items) carousel->RemoveFromCarousel(item);
    EXPECT_FALSE(carousel->GetNode().IsActiveSelf());
}

TEST_F(SmallWidgetTest, ASharedGroupSplitsWhatTheFixedChildrenLeave) {
    const auto group = BuildAs<SharedRectVerticalGroup>(R"({"RectTransform": {"Size": [100, 1000]},
        "SharedRectVerticalGroup": {"_specialElements": [{"Index": 1}]},
        "Children": [{"Image": {}}, {"Image": {}, "Active": false}, {"Image": {}}, {"Image": {}}]})");
    const auto heights = [&] {
        return group->LaidOutChildren().Select([](auto* child) { return child->Height(); }).Std();
    };
    Step();
    // The inactive child takes no part, so index 1 is the second child laid out. It keeps its 200,
    // and the other two share 1000 - 200 = 800 as 400 each. Set to 500, it leaves them 250 each.
    EXPECT_THAT(heights(), testing::ElementsAre(400, 200, 400));
    group->SetSpecialElement(1, 500);
    EXPECT_THAT(heights(), testing::ElementsAre(250, 500, 250));
}

TEST_F(SmallWidgetTest, WindowsKeepToTheSafeArea) {
    Screen::SetDisplay({1080, 2436});
    CanvasSafeArea::TestSafeArea() = true;
    Step(3);
    // The safe area runs from 132 to 2334 of the 2436 pixels: 132 / 2436 = 0.054187 and 2334 /
    // 2436 = 0.958128.
    EXPECT_NEAR(Windows->GetCanvas()->AnchorMin().y, 0.054187f, 1e-5f);
    EXPECT_NEAR(Windows->GetCanvas()->AnchorMax().y, 0.958128f, 1e-5f);
    // Three frames have passed, but the area is logged when it changes, not on each frame.
    EXPECT_EQ(Logged.Count("on full extents w=1080, h=2436"), 1);
}

TEST_F(SmallWidgetTest, FindsTheScrollPositionOfAnItem) {
    const auto scroll =
        BuildAs<ScrollView>(R"({"RectTransform": {"Size": [500, 1000]}, "ScrollView": {},
        "Children": [{"RectTransform": {"Anchor": "StretchTop", "Height": 2000}, "Children": [
            {"Name": "Item", "RectTransform": {"Anchor": "StretchTop", "Height": 100, "Position": [0, -500]}}]}]})");
    Step();
    const auto positionFor = [&](ScrollRectCentering centering) {
        const RectTransform& item = RectTransform::Of(*scroll->GetNode().Find("Item"));
        return ScrollRectUtils::GetRectNormalizedPosition(item, *scroll, scroll->Viewport(),
                                                          centering)
            .y;
    };
    // Position 1 is the top of the content, which can scroll by 2000 - 1000 = 1000. The item spans
    // 500 to 600 from the top: its top edge gives 1 - 500 / 1000 = 0.5, its centre 1 - (550 - 500)
    // / 1000 = 0.95. Its bottom edge would need 600 - 1000 = -400, which is held at 1.
    EXPECT_FLOAT_EQ(positionFor(ScrollRectCentering::Top), 0.5f);
    EXPECT_FLOAT_EQ(positionFor(ScrollRectCentering::Center), 0.95f);
    EXPECT_FLOAT_EQ(positionFor(ScrollRectCentering::Bottom), 1);
}

TEST_F(SmallWidgetTest, ATogglerSwitchesItsFirstTwoNodesAndReportsABadIndex) {
    const auto toggler =
        BuildAs<SceneObjectsToggler>(R"({"SceneObjectsToggler": {"_objects": ["#A", "#B", "#C"]},
        "Children": [{"Name": "A", "Active": false}, {"Name": "B"}, {"Name": "C"}]})");
    toggler->Toggle(true);
    // Past the three nodes: this logs an error and leaves them as the call above set them, with A
    // on, B off and C untouched.
    toggler->Toggle(5, true);
    const auto activity =
        toggler->GetNode().Children().Select([](const auto& node) { return node->IsActiveSelf(); });
    EXPECT_THAT(activity.Std(), testing::ElementsAre(true, false, true));
    EXPECT_EQ(Logged.TakeErrors("index 5"), 1);
}

// The swap lasts as long as its state: back to normal, the image shows its own sprite again.
TEST_F(SmallWidgetTest, AnExtendedButtonSwapsItsSpriteOnlyOutsideTheNormalState) {
    for (const bool swaps : {true, false}) {
        // Format turns doubled braces into single ones; {0} is the flag, the one difference
        // between the two runs.
        const auto button = BuildAs<ExtendedButton>(Format(
            R"({{"ExtendedButton": {{"HasSpriteSwapTransition": {0}, "_targetImage": "#Icon",
            "_stateSprites": {{"Disabled": "ui/lock"}}}},
            "Children": [{{"Name": "Icon", "Image": {{"Sprite": "ui/check"}}}}]}})",
            swaps ? "true" : "false"));
        const auto icon = button->GetNode().Find("Icon")->GetComponent<Image>();
        button->SetInteractable(false);
        EXPECT_EQ(icon->ShownSprite().Name, swaps ? "ui/lock" : "ui/check");
        button->SetInteractable(true);
        EXPECT_EQ(icon->ShownSprite().Name, "ui/check");
    }
}

} // namespace
} // namespace Testing
