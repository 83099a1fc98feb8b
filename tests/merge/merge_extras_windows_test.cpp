/*
 * Drives the tutorial popup through the popup manager and advances time by hand with RunFor, so
 * that the pointer can be read at known moments. One target gives a ring and a resting hand, while
 * a pair of targets gives a looping drag. The sound test expects nothing after its calls beyond
 * getting through them. The sample at the end creates a target of its own, since it runs outside
 * the fixture.
 */
#include "merge/windows/extras/merge_audio_handler.h"
#include "merge/windows/extras/merge_tutorial_window.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

class MergeTutorialWindowTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        for (int i = 0; i < 2; ++i) {
            _targets.Add(Node::Create("Target"));
            // The targets stand at x = 100 and x = 200, which are the bounds the drag test checks
            // against.
            _targets[i]->SetPosition({100.0f * (i + 1), 50, 0});
        }
    }

    static Handle<MergeTutorialWindow> Window() {
        return PopupManager::Instance()->GetPopupByType<MergeTutorialWindow>(
            PopupType::MergeTutorialWindow);
    }

    List<Handle<Node>> _targets;
};

} // namespace

TEST_F(MergeTutorialWindowTest, ASingleTargetGetsTheRingAndTheHandFollowsIt) {
    PopupManager::Instance()->ShowPopup(PopupType::MergeTutorialWindow,
                                        MergeTutorialWindowData{.From = _targets[0]});
    EXPECT_TRUE(Window()->IsRingShown());
    EXPECT_FALSE(Window()->IsDragLooping());
    // Moved after the popup has opened, so the position taken at the start would not pass.
    _targets[0]->SetPosition({300, 80, 0});
    RunFor(0.1f);
    EXPECT_EQ(Window()->PointerPosition(), (Vec3{300, 80, 0}));
}

TEST_F(MergeTutorialWindowTest, ADragLoopsUntilItIsStoppedOnATarget) {
    PopupManager::Instance()->ShowPopup(
        PopupType::MergeTutorialWindow,
        MergeTutorialWindowData{.From = _targets[0], .To = _targets[1]});
    EXPECT_FALSE(Window()->IsRingShown());
    ASSERT_TRUE(Window()->IsDragLooping());
    // Half-way through the drag the hand is between the two.
    RunFor(1.0f);
    EXPECT_GT(Window()->PointerPosition().x, 100);
    EXPECT_LT(Window()->PointerPosition().x, 200);
    // It starts over after a whole pass.
    RunFor(2.5f);
    EXPECT_TRUE(Window()->IsDragLooping());

    Window()->ShowDrag(false, _targets[0]);
    EXPECT_FALSE(Window()->IsDragLooping());
    EXPECT_EQ(Window()->PointerPosition(), _targets[0]->Position());
    // Restarting without a target must loop again, which also gives the Hide below a running drag
    // to end.
    Window()->ShowDrag(true, nullptr);
    EXPECT_TRUE(Window()->IsDragLooping());
    Window()->Hide();
    EXPECT_FALSE(Window()->IsDragLooping());
}

TEST_F(MergeTutorialWindowTest, TheBoardSoundsAreInTheScene) {
    const auto sounds = MergeAudioHandler::Instance();
    ASSERT_TRUE(sounds);
    sounds->PlaySpawn();
    sounds->PlayOrderComplete();
    for (const int level : {1, 3, 12}) sounds->PlayMerge(level);
}

namespace {

const WindowSample MergeTutorialSample(PopupType::MergeTutorialWindow, [] {
    const Handle<Node> target = Node::Create("TutorialTarget");
    target->SetPosition({540, 960, 0});
    return MergeTutorialWindowData{.From = target};
});

} // namespace
} // namespace Testing
