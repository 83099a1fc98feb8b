/*
 * Builds small scenes from JSON and checks how their components react when nodes are switched,
 * values change or time passes. In the JSON a text such as "#Lamp" refers to the node of that name
 * in the same scene. Many tests compare Shown(), the active children of Root, before and after a
 * trigger. Others run the clock or change the display and then read positions, scales and
 * rectangles.
 */
#include "core/audio/audio_parking_contoller.h"
#include "core/components/building_components.h"
#include "core/effects/tween_set.h"
#include "core/scene/engine_object_extensions.h"
#include "core/screen/custom_ui_outline.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/input/screen.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/model/interactable_object_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "support/engine_test.h"

namespace Testing {

class SceneComponentsTest : public EngineTest {
protected:
    // The names of the root's active children.
    std::string Shown() const {
        List<std::string> names;
        for (const Handle<Node>& child : Root->Children()) {
            // Names come in child order, so an expected text such as "A B ForA" follows the order
            // in the JSON.
            if (child->IsActiveSelf()) names.Add(child->Name());
        }
        return Join(names, " ");
    }
    void Switch(const char* name, bool isActive) { Root->Find(name)->SetActive(isActive); }

    Handle<Node> Root;
};

TEST_F(SceneComponentsTest, AnAssociatorFollowsTheFirstActiveWatchedNode) {
    Root = Build(R"({
      "ActiveSceneObjectAssociator": {
        "Pairs": {"m_keys": ["#A", "#B"], "m_values": ["#ForA", "#ForB"]}, "FallbackObject": "#Else"},
      "Children": [{"Name": "A", "Active": false, "SceneActivityAssociatorChild": {}},
                   {"Name": "B", "Active": false, "SceneActivityAssociatorChild": {}},
                   {"Name": "ForA"}, {"Name": "ForB"}, {"Name": "Else"}]})");
    EXPECT_EQ(Shown(), "Else");
    Switch("B", true);
    EXPECT_EQ(Shown(), "B ForB");
    // Both watched nodes are active now. The first pair wins, so ForA replaces ForB although B was
    // switched on earlier.
    Switch("A", true);
    EXPECT_EQ(Shown(), "A B ForA");
    Switch("A", false);
    Switch("B", false);
    // Else was shown at the start, but it doesn't return once the watched nodes have been on and
    // off again.
    EXPECT_EQ(Shown(), "");
}

TEST_F(SceneComponentsTest, APeriodicEnablerKeepsItsRhythm) {
    Root = Build(R"({"PeriodicSceneObjectEnabler": {"Target": "#Sign"},
                     "Children": [{"Name": "Sign", "Active": false}]})");
    std::string timeline;
    RunFor(1);
    // The sign is sampled at the odd seconds 1, 3 and so on up to 23. The marks at places 6 and 12
    // of the text are seconds 11 and 23, so the sign comes back after 12 seconds.
    for (int second = 1; second <= 23; second += 2, RunFor(2))
        timeline += Shown().empty() ? '.' : '#';
    EXPECT_EQ(timeline, ".....#.....#");
}

TEST_F(SceneComponentsTest, ALocationKindShowsItsOwnNodes) {
    Root = Build(R"({"LocationTypeDependentView": {"_locationDependentData": [
                       {"LocationType": "FishingEvent", "ObjectsToEnable": ["#Rod", "#Both"]},
                       {"LocationType": "Regular", "ObjectsToEnable": ["#Bed", "#Both"]}]},
                     "Children": [{"Name": "Bed"}, {"Name": "Rod"}, {"Name": "Both"}]})");
    // The regular kind applies from the start, although its entry comes second in the list.
    EXPECT_EQ(Shown(), "Bed Both");
    Get::ViewVars().CurrentLocationType.SetValue(LocationType::FishingEvent);
    // Both belongs to the two kinds, so hiding the nodes of the old kind must not take it away
    // from the new one.
    EXPECT_EQ(Shown(), "Rod Both");
}

TEST_F(SceneComponentsTest, UpgradeDecorKeepsItsLastStep) {
    Root = Build(
        R"({"BuildingUpgradeView": {}, "BuildingCustomUpgradeDecor": {"_statesDecor": ["#One", "#Two"]},
                     "Children": [{"Name": "One"}, {"Name": "Two"}]})");
    const Signal<int>& levelChanged = Root->GetComponent<BuildingUpgradeView>()->OnLevelChanged;
    EXPECT_EQ(Shown(), "");
    levelChanged(2);
    // Level 5 lies beyond the two listed states, and the last state stays visible.
    levelChanged(5);
    EXPECT_EQ(Shown(), "Two");
}

TEST_F(SceneComponentsTest, TheVariantEnabledLastPlacesTheSharedNodes) {
    Root = Build(R"({"TransformFollowActivator": {"_followers": ["#Follower"]}, "Children": [
      {"Name": "Follower"}, {"Name": "Lamp", "Position": [1, 0, 0], "LocalPositionOffsetHandler": {}},
      {"Name": "Small", "Position": [0, 0, 1], "TransformFollowTarget": {},
       "LocalPositionOffsetSetter": {"_offsetHandler": "#Lamp", "_offset": [0, 1, 0]}},
      {"Name": "Large", "Position": [0, 0, 2], "Active": false, "TransformFollowTarget": {},
       "LocalPositionOffsetSetter": {"_offsetHandler": "#Lamp", "_offset": [0, 2, 0]}}]})");
    // Small is active from the start, so enabling Large makes it the later of the two, and its
    // offset and position must win.
    Switch("Large", true);
    Step();

    // The offset is added to the lamp's first position: (1, 0, 0) + (0, 2, 0). Adding it on top of
    // Small's offset would give a height of 3.
    EXPECT_EQ(Root->Find("Lamp")->Position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(Root->Find("Follower")->Position(), (Vec3{0, 0, 2}));
}

TEST_F(SceneComponentsTest, ParkingIsHeardWhileAnySpotIsTaken) {
    Root = Build(
        R"({"AudioParkingContoller": {"_spawner": "#Hum", "_views": ["#Near", "#Far"]}, "Children": [
      {"Name": "Hum", "AudioSceneSpawner": {}},
      {"Name": "Near", "InteractableObjectView": {}}, {"Name": "Far", "InteractableObjectView": {}}]})");
    const auto spot = Make<InteractableObjectViewOrigin>();
    // Only Far gets an origin; Near stays without one and must not disturb the result.
    Root->Find("Far")->GetComponent<InteractableObjectView>()->SetOrigin(spot);
    // Hum is built active, so its absence here shows that the controller has turned it off while
    // no spot is taken.
    EXPECT_EQ(Shown(), "Near Far");
    spot->IsOccupied.SetValue(true);
    EXPECT_EQ(Shown(), "Hum Near Far");
    spot->IsOccupied.SetValue(false);
    EXPECT_EQ(Shown(), "Near Far");
}

TEST_F(SceneComponentsTest, ATweenSetAddsItsCurvesAndAReplayFinishesTheOneBefore) {
    Root = Build(R"({"TweenSetAnimation": {"TweenSet": {
                       "DirectMove": {"Y": [[0, 0], [1, 3]]}, "Scale": {"X": [[0, 0], [0.5, 1], [1, 0]]}}}})");
    const auto animation = Root->GetComponent<TweenSetAnimation>();
    animation->Play();
    RunFor(0.5f);
    // Halfway the scale curve stands at 1, which is added to the node's own scale of 1.
    EXPECT_NEAR(Root->LocalScale().x, 2, 0.01);

    animation->Play();
    // The replay first completes the earlier run, so Y is 3 at once.
    EXPECT_NEAR(Root->Position().y, 3, 1e-4);
    // The run lasts past the one-second curves. The second play adds another 3 to Y, while the
    // scale curve ends at 0 and leaves the scale at 1.
    RunFor(1.1f);
    EXPECT_NEAR(Root->Position().y, 6, 1e-4);
    EXPECT_NEAR(Root->LocalScale().x, 1, 1e-4);
    EXPECT_EQ(Root->Position().x, 0);
}

TEST_F(SceneComponentsTest, ADenseScreenIsLoweredAndTheCanvasFitsTheRest) {
    Screen::SetDisplay({1080, 2340}, 480);
    Root = Build(R"({"Canvas": {}, "CanvasScaler": {}, "ScreenAutoScaler": {}})");
    Step(3);
    // Both sides shrink by about 0.729, so the screen keeps its proportions.
    EXPECT_EQ(Screen::Size(), (Vec2{787, 1706}));
    // The factor is the width over 1080: 787 / 1080 = 0.7287 here, and 540 / 1080 = 0.5 below.
    EXPECT_NEAR(Root->GetComponent<CanvasScaler>()->ScaleFactor(), 0.7287, 1e-4);

    Screen::SetDisplay({540, 1200});
    EXPECT_EQ(Root->GetComponent<CanvasScaler>()->ScaleFactor(), 0.5f);
}

TEST_F(SceneComponentsTest, APanelFitsTheSafeAreaAndTouchingIsNotOverlapping) {
    // The safe area reaches from y = 960 to y = 1440 on a screen 1920 high.
    Screen::SetDisplay({1080, 1920}, 0, Rect{0, 960, 1080, 480});
    Root = Build(
        R"({"Canvas": {}, "Children": [{"Name": "Safe", "RectTransform": {}, "SafeAreaResizer": {}},
      {"Name": "Lower", "RectTransform": {"AnchorMin": [0, 0], "AnchorMax": [1, 0.5]}}]})");
    Step();
    const RectTransform& safe = RectTransform::Of(*Root->Find("Safe"));

    EXPECT_EQ(RectTransformExtensions::GetWorldRect(safe), (Rect{0, 960, 1080, 480}));
    EXPECT_TRUE(RectTransformExtensions::IsOverlapOther(safe, RectTransform::Of(*Root)));
    // Lower covers y from 0 to 960 and shares just an edge with the safe panel, which doesn't
    // count as an overlap.
    EXPECT_FALSE(
        RectTransformExtensions::IsOverlapOther(safe, RectTransform::Of(*Root->Find("Lower"))));
}

TEST_F(SceneComponentsTest, AnOutlineIsALargerCopyDrawnFirst) {
    Root = Build(R"({"RectTransform": {"Size": [100, 50]}, "CustomUIOutline": {"size": 5}})");
    // The vertex is the corner of a centred 100 by 50 rectangle, so an outline of 5 moves it to
    // (55, 30).
    List<MeshVertex> mesh{{.Position = {50, 25}, .Tint = Color::White().WithAlpha(0.5f)}};
    Root->GetComponent<CustomUIOutline>()->ModifyMesh(mesh);

    ASSERT_EQ(mesh.Count(), 2);
    EXPECT_LT(Distance(mesh[0].Position, {55, 30}), 1e-4f);
    // The copy is black with about half the alpha of the vertex it came from: 0.5 becomes 64 /
    // 255. It stands first in the mesh so that the original is drawn over it.
    EXPECT_EQ(mesh[0].Tint, (Color{0, 0, 0, 64.0f / 255}));
    EXPECT_EQ(mesh[1].Position, (Vec2{50, 25}));

    const auto copy = CopyComponent(*Node::Create("Other"), *Root->GetComponent<CustomUIOutline>());
    EXPECT_EQ(copy.As<CustomUIOutline>()->size, 5);
}

} // namespace Testing
