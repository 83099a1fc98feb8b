/*
 * Moves the map camera by fed touches, wheel turns and direct calls, and checks it by its position
 * and size or by where points of the world land on the screen. The gesture helpers feed input one
 * frame at a time, since a drag or pinch is made of changes between frames. They differ in how
 * they end: Drag leaves the finger down, so that a test can rest, lock or lose focus before LetGo,
 * while Pinch lifts both fingers and waits for the camera to settle.
 */
#include "engine/scene/frame_loop.h"
#include "presentation/camera/follow_character_gesture.h"
#include "presentation/locations/location_view.h"
#include "presentation/map_test.h"
#include "world/locations/location_load_service.h"

namespace Testing {

class MapCameraTest : public MapTest {
protected:
    static Vec3 Position() { return MapCamera().GetNode().Position(); }
    static float Size() { return MapCamera().Camera->OrthographicSize; }

    // Leaves the finger down.
    void Drag(Vec2 by, int frames) {
        Input::Feed::Press(ScreenMiddle);
        Step();
        // Each point is counted from the start, so rounding does not add up: {200, 0} in 5 frames
        // visits 40, 80, 120, 160 and 200. The casts prevent an integer division, which would give
        // 0 until the last frame.
        for (int frame = 1; frame <= frames; ++frame) {
            Input::Feed::Move(ScreenMiddle +
                              by * (static_cast<float>(frame) / static_cast<float>(frames)));
            Step();
        }
    }
    void LetGo() {
        // Lifts the finger where it already is, so the release itself adds no movement.
        Input::Feed::Release(Input::PointerPosition());
        RunFor(2);
    }
    // The second finger stays in the middle while the first moves, so the distance between them
    // goes from fromPixels to toPixels.
    void Pinch(float fromPixels, float toPixels) {
        Input::Feed::Press(ScreenMiddle + Vec2{fromPixels, 0}, 0);
        Input::Feed::Press(ScreenMiddle, 1);
        Step();
        Input::Feed::Move(ScreenMiddle + Vec2{toPixels, 0}, 0);
        Step();
        Input::Feed::Release(ScreenMiddle + Vec2{toPixels, 0}, 0);
        Input::Feed::Release(ScreenMiddle, 1);
        RunFor(3);
    }
};

TEST_F(MapCameraTest, TheGroundFollowsTheFingerAndAFlingCarriesItFurther) {
    const Vec3 held = MapCamera().CurrentCenterPlanePos();
    Drag({200, 0}, 5);
    // The rest before the release takes away the fling, so the ground has moved by just the 200
    // pixels of the finger.
    RunFor(1);
    LetGo();
    EXPECT_NEAR(OnScreen(held).x, ScreenMiddle.x + 200, 1);

    // This drag alone would bring the point back to the middle. Ending more than 50 pixels beyond
    // it is the work of the fling.
    Drag({-200, 0}, 5);
    LetGo();
    EXPECT_LT(OnScreen(held).x, ScreenMiddle.x - 50);
}

TEST_F(MapCameraTest, DraggingStopsAtTheBoundsOfTheLocation) {
    for (int i = 0; i < 6; ++i) {
        Drag({0, -900}, 3);
        LetGo();
    }
    const Bounds& bounds = Get::Service<LocationLoadService>()->CurrentLocationView()->Bounds;
    EXPECT_NEAR(Position().x, bounds.Max().x, 0.01f);
    EXPECT_NEAR(Position().z, bounds.Max().z, 0.01f);
}

TEST_F(MapCameraTest, NeitherALockedDragNorAChangeOfFocusMovesIt) {
    const Vec3 start = Position();
    MapInput().LockInput(this);
    Drag({300, 0}, 3);
    MapInput().UnlockInput(this);
    FrameLoop::Current().SetFocused(false);
    // The finger is still down from the drag, so without focus this jump of the pointer must not
    // be taken for more dragging.
    Input::Feed::Move({100, 400});
    RunFor(1);
    EXPECT_LT(Distance(Position(), start), 0.01f);
}

TEST_F(MapCameraTest, ZoomOvershootsItsLimitsAndSpringsBack) {
    const float limit = MapCamera().ZoomMaxSize;
    for (int frame = 0; frame < 60; ++frame) {
        Input::Feed::Wheel(-10);
        Step();
    }
    // While the wheel keeps turning, the size may pass the limit by 10 to 20 percent; it returns
    // once the wheel rests.
    EXPECT_GT(Size(), limit * 1.1f);
    EXPECT_LE(Size(), limit * 1.2f);
    RunFor(3);
    EXPECT_NEAR(Size(), limit, 0.01f);

    // Doubling the distance halves the size. The next pinch goes from 20 to 220, a ratio of 11,
    // and is ignored.
    Pinch(200, 400);
    EXPECT_NEAR(Size(), limit / 2, 0.01f);
    Pinch(20, 220);
    EXPECT_NEAR(Size(), limit / 2, 0.01f) << "a jump of more than ten times is no pinch";
}

TEST_F(MapCameraTest, ReturnsFromCloseViewsToWhereTheFirstBegan) {
    const Vec3 start = Position();
    const float size = Size();
    // Two close views in a row: the second must not replace the remembered start with the view of
    // the first.
    for (const char* id : {"Room1", "Laundry"}) {
        MapCamera().SwitchToViewTransform(&ViewOf(id)->GetNode(), 5, /*defaultOffset=*/false);
        RunFor(0.5f);
        EXPECT_LT(Distance(OnScreen(ViewOf(id)->GetNode().Position()), ScreenMiddle), 2);
        EXPECT_FLOAT_EQ(Size(), 5);
    }
    MapCamera().SwitchToDefaultState(/*returnToPrevPos=*/true);
    RunFor(1);
    EXPECT_EQ(MapCamera().State(), GameCameraState::Default);
    EXPECT_LT(Distance(Position(), start), 0.01f);
    EXPECT_NEAR(Size(), size, 0.01f);
}

TEST_F(MapCameraTest, ABuildingMenuLeavesItsBuildingInViewAboveIt) {
    // Screen points count from the bottom; the top eighth of the screen is the HUD's.
    const Vec2 screen = Screen::Size();
    for (const auto& [id, menu] : {std::pair{"Room1", PopupType::RoomBuildingMenu},
                                   {"Reception", PopupType::ServiceBuildingMenu}}) {
        Play(Format("tap {0} \n wait 2", id));
        const float menuTop =
            PartOf(menu, "Panel")->GetComponent<RectTransform>()->ScreenRect().Max().y;
        // The height between the menu and the HUD. On a screen 960 high with the menu's top at 400
        // it is 840 - 400 = 440, so the floor must lie between 532 and 664.
        const float free = screen.y * 7 / 8 - menuTop;
        const Vec2 floor = OnScreen(ViewOf(id)->GetNode().Position());
        // The middle of the floor sits low in the free band, so that the front of the floor
        // clears the menu and the walls and roof stay under the HUD.
        EXPECT_GT(floor.y, menuTop + free * 0.3f) << id;
        EXPECT_LT(floor.y, menuTop + free * 0.6f) << id;
        EXPECT_NEAR(floor.x, screen.x / 2, screen.x / 4) << id;
        Play("back \n wait 1");
    }
}

TEST_F(MapCameraTest, StaysPutWhenSentHomeBeforeAnyCloseView) {
    const Vec3 start = Position();
    const float size = Size();
    MapCamera().SwitchToDefaultState(/*returnToPrevPos=*/true);
    // Checked in every frame, because a camera that glides away and comes back would pass a check
    // at the end.
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        ASSERT_LT(Distance(Position(), start), 0.01f);
        ASSERT_NEAR(Size(), size, 0.01f);
    }
}

TEST_F(MapCameraTest, FollowsATargetUntilItIsGone) {
    Node& target = ViewOf("Windmill")->GetNode();
    const Vec3 place = target.Position();
    MapCamera().SwitchToFollow(&target);
    RunFor(2);
    EXPECT_LT(Distance(OnScreen(place), ScreenMiddle), 2);

    // Without a target the camera keeps both its state and its last place.
    MapCamera().SwitchToFollow(nullptr);
    RunFor(1);
    EXPECT_EQ(MapCamera().State(), GameCameraState::Following);
    EXPECT_LT(Distance(OnScreen(place), ScreenMiddle), 2);
}

TEST_F(MapCameraTest, TheVideoGestureFollowsACharacterAndLetsGo) {
    ASSERT_TRUE(RunUntil([] { return !Get::ViewVars().CharacterViews.Values().IsEmpty(); }));
    Get::Service<FollowCharacterGesture>()->StartFollow();
    EXPECT_EQ(MapCamera().State(), GameCameraState::Following);
    Get::Service<FollowCharacterGesture>()->StopFollow();
    RunFor(1);
    EXPECT_EQ(MapCamera().State(), GameCameraState::Default);
}

} // namespace Testing
