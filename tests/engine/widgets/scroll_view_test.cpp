/*
 * Drags, flings, wheels and positions a scroll view, then reads how far its content has moved. The
 * fixture's constructor builds the view, so each test starts at the top with offset 0; the offset
 * grows as the list moves up, to 3000 - 1000 = 2000 at the end.
 */
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/widget_tweens.h"
#include "widget_test.h"

namespace Testing {

// A view 1000 high on a list 3000 high.
class ScrollViewTest : public WidgetTest {
protected:
    ScrollViewTest() {
        Show(
            R"({"Name": "View", "RectTransform": {"Anchor": "StretchBottom", "Height": 1000}, "ScrollView": {},
                 "Children": [{"RectTransform": {"Anchor": "StretchTop"}, "Column": {}, "Children": [
                    {"Name": "First", "RectTransform": {"Height": 2800}, "Button": {}},
                    {"Name": "Last", "RectTransform": {"Height": 200}}]}]})");
        View = The<ScrollView>("View");
    }

    float Offset() const { return View->Content().AnchoredPosition().y; }

    Handle<ScrollView> View;
};

TEST_F(ScrollViewTest, ADragCancelsTheClickAndAFlingCoastsToRest) {
    The<Button>("First")->Clicked.Add(this, [] { ADD_FAILURE(); });
    Press({500, 100});
    // Twenty moves of 10 pixels must shift the content by the full 200, with nothing lost to the
    // distance that starts a drag.
    for (float y = 110; y <= 300; y += 10) MoveTo({500, y});
    EXPECT_NEAR(Offset(), 200, 0.1);
    Release();
    RunFor(4);
    EXPECT_GT(Offset(), 400);
    EXPECT_EQ(View->Velocity(), Vec2{});
}

TEST_F(ScrollViewTest, APullPastTheEndResistsAndSpringsBack) {
    Press({500, 900});
    MoveTo({500, 500});
    // The pointer went 400 down, but the content follows only part of the way.
    EXPECT_THAT(Offset(), testing::AllOf(testing::Lt(-100), testing::Gt(-250)));
    Release();
    RunFor(2);
    EXPECT_NEAR(Offset(), 0, 0.01);
}

TEST_F(ScrollViewTest, TheWheelStopsAtTheEnd) {
    MoveTo({500, 500});
    Input::Feed::Wheel(-100);
    Step();
    EXPECT_NEAR(Offset(), 2000, 0.1);
}

TEST_F(ScrollViewTest, CanBePositionedWhileScaledToNothing) {
    // At scale zero all screen positions coincide, so scrolling has to be worked out in local
    // units. Position 1 is the top and 0 the end: (1 - 0.75) * 2000 = 500.
    NodeOf("View")->SetLocalScale({});
    Tweens::Scroll(View, {0, 0.75f}, 0.2f);
    RunFor(0.3f);
    EXPECT_NEAR(Offset(), 500, 0.1);
    View->Reveal(*The<RectTransform>("Last"));
    EXPECT_NEAR(View->VerticalPosition(), 0, 0.001);
}

TEST_F(ScrollViewTest, ContentThatBecomesShortReturnsToTheTop) {
    View->SetVerticalPosition(0);
    NodeOf("First")->SetActive(false);
    RunFor(2);
    EXPECT_THAT(AreaOn("Last"), IsRect(0, 800, 1080, 200));
}

} // namespace Testing
