/*
 * Builds small node trees from JSON, sets off their tweens and checks what a player would see
 * after a number of frames or seconds. `Step` and `RunFor` move the game's time on, so a check
 * placed straight after a call, with neither in between, demands that the call itself had the
 * effect. The checks read positions, scales, colours, active flags and texts from the nodes, not
 * the state of the tweens.
 */
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "ui/animations/loading_circle_animation.h"
#include "ui/animations/sprite_reward_animation.h"
#include "ui/animations/switch_animations.h"
#include "ui/animations/transition_animations.h"
#include "ui/ui_test.h"

#include "engine/widgets/controls/button.h"

#include <cmath>
#include <cstring>

namespace Testing {
namespace {

using UiAnimationTest = UiTest;

TEST_F(UiAnimationTest, ARotationSwingsOneMoreTimeThanItsLoopsAndComesToRest) {
    const auto rotation =
        BuildAs<UI::UIAnimRotate>(R"({"UIAnimScale": {"Target": "#", "CustomDurationIn": 0.1},
        "UIAnimRotate": {"Target": "#", "_scaleAnim": "#", "LoopsAmount": 3, "CustomDuration": 3,
                         "CustomLeftBorder": [0, 0, 20], "CustomRightBorder": [0, 0, -20]}})");
    Step();
    rotation->Trigger(UITransitionTrigger::Open);

    // Gets a letter only when the side changes, so "LRLR" stands for four swings, one more than
    // the `LoopsAmount` of 3.
    std::string sides;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        // The height of the turned right-hand axis is the sine of the angle. A full swing of 20
        // degrees gives about 0.34, so the bound of 0.3 below counts only swings that come near
        // their border.
        const float lean = rotation->GetNode().Right().y;
        const char side = lean > 0 ? 'L' : 'R';
        if (std::abs(lean) > 0.3f && !sides.ends_with(side)) sides += side;
    }
    EXPECT_EQ(sides, "LRLR");
    EXPECT_NEAR(rotation->GetNode().Right().y, 0, 0.001f);
}

// Turned in steps up to its symmetry, a picture shows only whole steps, and each again exactly as
// before once the turn has passed its symmetry, so that the painter can keep what it drew.
TEST_F(UiAnimationTest, ATurnInStepsShowsFewAnglesEachExactlyAgain) {
    // A loop of 18 turns 20 degrees in each unit of time, so several frames share one step of 1
    // degree.
    const Handle<Node> rays = Build(R"({"LoadingCircleAnimation": {"_target": "#",
        "_loopDuration": 18, "_clockwise": true, "_angleStep": 1, "_symmetry": 30,
        "_useCustomCurve": true, "_customCurve": "Linear"}})");
    // Of each rotation shown, its whole degrees turned clockwise.
    std::vector<std::pair<int, Quat>> shown;
    for (int frame = 0; frame < 300; ++frame) {
        Step();
        const Quat rotation = rays->LocalRotation();
        // Compares bytes, since the painter's reuse needs the very same rotation and not a nearly
        // equal one. Frames that repeat the last rotation are dropped, leaving one entry to a
        // step.
        if (!shown.empty() && std::memcmp(&shown.back().second, &rotation, sizeof rotation) == 0)
            continue;
        // The angle about z grows anticlockwise: 355 means 5 degrees clockwise. The remainder
        // turns the 360 of an unturned picture into 0.
        const long degrees = std::lround(360 - rays->LocalEulerAngles().z) % 360;
        shown.emplace_back(static_cast<int>(degrees), rotation);
    }
    // Past 30 degrees more than twice.
    ASSERT_GT(shown.size(), 61u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, (shown.front().first + static_cast<int>(i)) % 30) << "step " << i;
        if (i >= 30) {
            EXPECT_EQ(std::memcmp(&shown[i].second, &shown[i - 30].second, sizeof(Quat)), 0)
                << "step " << i;
        }
    }
}

TEST_F(UiAnimationTest, ASwitchCompletesTheOneBeforeIt) {
    const auto tint = BuildAs<UISwitchTweenAnimation>(
        R"({"Image": {"Color": "#000000"}, "GraphicColorSwitchAnimation": {}})");
    const auto image = tint->GetNode().GetComponent<Image>();
    tint->SwitchState(true, false);
    Step(2);
    tint->SwitchState(false, false);
    // No frame runs between the second switch and this check, so the switch itself must bring the
    // first tween to its white end. Starting from the nearly black colour of two frames would also
    // spoil the 0.5 below.
    EXPECT_EQ(image->GetColor(), Color::White());
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.5f);
}

TEST_F(UiAnimationTest, InstantSwitchesShowTheirEndAtOnce) {
    const Handle<Node> node =
        Build(R"({"RectTransform": {"Size": [10, 50]}, "RectTransformExpandAnimation": {},
        "GraphicFadeSwitchAnimation": {"Active": "#On", "Disabled": "#Off"},
        "Children": [{"Name": "On", "Active": false, "Image": {"Color": "#FFFFFF00"}}, {"Name": "Off", "Image": {}}]})");
    // Asking for the base type reaches both the width and the fade animation of the node.
    for (const auto& animation : node->GetComponents<UISwitchTweenAnimation>())
        animation->SwitchState(true, true);

    EXPECT_FALSE(node->Find("Off")->IsActiveSelf());
    EXPECT_TRUE(node->Find("On")->IsActiveSelf());
    EXPECT_EQ(node->Find("On")->GetComponent<Image>()->Alpha(), 1);
    EXPECT_EQ(RectTransform::Of(*node).Size(), (Vec2{500, 50}));
    // The switch is already on, so the new width for that state must show without another
    // `SwitchState`.
    node->GetComponent<RectTransformExpandAnimation>()->SetStateWidthValues(400, 200, true);
    EXPECT_EQ(RectTransform::Of(*node).Width(), 400);
}

TEST_F(UiAnimationTest, APumpedButtonSwellsAndReturnsHoweverOftenItIsClicked) {
    const auto button = BuildAs<Button>(R"({"Button": {},
        "ButtonPumpOnClick": {"Curves": {"X": [[0, 0], [0.5, 0.4], [1, 0]]}}})");
    button->Click();
    RunFor(0.5f);
    EXPECT_NEAR(button->GetNode().LocalScale().x, 1.4f, 0.02f);
    // This click comes at the peak of 1 + 0.4. A pump that took the present scale as its base
    // would come to rest at 1.4 instead of 1.
    button->Click();
    RunFor(1.2f);
    EXPECT_NEAR(Distance(button->GetNode().LocalScale(), Vec3::One()), 0, 0.001f);
}

TEST_F(UiAnimationTest, WavesComeOneDelayApartAndStartOverWhenEnabled) {
    const Handle<Node> root = Build(R"({"Children": [
        {"Name": "Spark", "TweenAnimation": {"PlayOnEnable": false}, "TweenAnimationObject": {"_tweenAnimation": "#"}},
        {"Name": "Waves", "Active": false, "TweenAnimationManager":
            {"_tweenUiElement": "#Spark", "_countShot": 3, "_countPerShot": 4, "_delayPerShot": 0.5}}]})");
    const Handle<Node> waves = root->Find("Waves");
    const auto shown = [&] { return waves->GetComponentsBelow<UIElement>().Count(); };

    waves->SetActive(true);
    // Waves of 4 start at 0, 0.5 and 1, and the counts are taken at 0, 0.6, 1.2 and 1.8. The
    // second 12 shows that no fourth wave follows.
    for (const int expected : {4, 8, 12, 12}) {
        EXPECT_EQ(shown(), expected);
        RunFor(0.6f);
    }
    // Twelve elements are left from the first run, so a count of 4 needs them gone as well as a
    // new first wave.
    waves->SetActive(false);
    waves->SetActive(true);
    EXPECT_EQ(shown(), 4);
}

TEST_F(UiAnimationTest, ARewardIconFliesToItsTargetAndVanishes) {
    const auto icon = BuildAs<SpriteRewardAnimation>(
        R"({"Image": {}, "Children": [{"Name": "Amount", "Text": {}}],
        "SpriteRewardAnimation": {"OpenedInitially": true, "_sprite": "#", "_amountText": "#Amount"}})");
    const auto amount = icon->GetNode().GetComponentBelow<Text>();
    const Handle<Node> target = Node::Create("Counter");
    target->SetPosition({100, 1800, 0});

    icon->SetAnimation({"ui/coin"}, *target, 1, 12);
    RunFor(1.1f);
    EXPECT_EQ(amount->GetText(), "12");
    EXPECT_NEAR(Distance(icon->GetNode().Position(), target->Position()), 0, 0.1f);
    EXPECT_EQ(icon->GetNode().LocalScale(), Vec3());
    // Plays the same icon again after it has shrunk to nothing. An amount of 1 leaves the label
    // empty, which must also clear the "12" of the flight before.
    icon->SetAnimation({"ui/coin"}, *target, 1, 1);
    EXPECT_EQ(amount->GetText(), "");
}

} // namespace
} // namespace Testing
