/*
 * Checks where tweens start and end, how a sequence lays out its parts, and which callbacks run on
 * looping, killing or losing the node. Time passes through Advance on one tween or through RunFor.
 * The results are read from the x of Box and from Trace, to which callbacks add words as they run.
 */
#include "engine/tween/node_tweens.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

class TweenTest : public EngineTest {
protected:
    Tween Slide(float to, float seconds) {
        return Tweens::LocalMove(Box, SpaceAxis::X, to, seconds).SetEase(Ease::Linear);
    }
    Action<> Note(std::string word) {
        return {this, [this, word] { Trace += word; }};
    }
    float X() const { return Box->LocalPosition().x; }

    Handle<Node> Box = Node::Create("Box");
    std::string Trace;
};

TEST_F(TweenTest, ATweenReadsItsStartWhenItFirstAdvancesAndEndsExactly) {
    const Tween tween = Slide(0.3f, 1).OnComplete(Note("done ")).OnKill(Note("killed"));
    // Moved after the tween was made: halfway from -0.1 to 0.3 is 0.1.
    Box->SetLocalPosition({-0.1f, 0, 0});
    tween.Advance(0.5f);
    EXPECT_FLOAT_EQ(X(), 0.1f);
    RunFor(1);
    EXPECT_EQ(X(), 0.3f);
    EXPECT_EQ(Trace, "done killed");
    EXPECT_FALSE(tween);
}

TEST_F(TweenTest, ASequenceRunsItsPartsInOrderEvenInOneLongFrame) {
    const Tween sequence = Tweens::Sequence(this)
                               .Append(Slide(2, 1).OnComplete(Note("a")))
                               .Join(Tweens::Scale(Box, 3, 2))
                               .AppendCallback(Note("b"))
                               .AppendInterval(1)
                               .Append(Slide(1, 1).SetRelative())
                               .OnComplete(Note("c"));
    // The joined scale takes 2 s, so the interval runs from 2 to 3 and the last slide to 4. At 3.5
    // that slide has added half of its 1 to 2.
    EXPECT_EQ(sequence.Duration(), 4);
    sequence.Advance(3.5f);
    EXPECT_EQ(X(), 2.5f);
    sequence.Advance(9);
    EXPECT_EQ(Trace, "abc");
}

TEST_F(TweenTest, LoopsRestartReturnOrAddUp) {
    const std::pair<LoopType, float> cases[] = {
        {LoopType::Restart, 1}, {LoopType::Yoyo, 3}, {LoopType::Incremental, 5}};
    for (const auto& [type, expected] : cases) {
        Box->SetLocalPosition({});
        // A quarter into the second loop: 1 from the start, 3 on the way back, or 1 on top of 4.
        Slide(4, 1).SetLoops(-1, type).Advance(1.25f);
        EXPECT_EQ(X(), expected);
        // Endless loops would otherwise still move Box in the next case.
        Tweens::Kill(Box);
    }
    Box->SetLocalPosition({});
    Tweens::Sequence(this).Append(Slide(4, 1)).AppendCallback(Note("x")).SetLoops(3).Advance(2.25f);
    EXPECT_EQ(X(), 1);
    EXPECT_EQ(Trace, "xx");
}

TEST_F(TweenTest, KillingCompletesOnlyWhenAsked) {
    Slide(4, 1).OnComplete(Note("no")).Kill();
    EXPECT_EQ(X(), 0);
    // Completing moves Box to 4 and runs OnComplete, but skips the callback inside the sequence.
    Tweens::Sequence(this)
        .Append(Slide(4, 1))
        .AppendCallback(Note("no"))
        .OnComplete(Note("yes"))
        .Kill(true);
    EXPECT_EQ(X(), 4);
    EXPECT_EQ(Trace, "yes");
}

TEST_F(TweenTest, ATweenEndsQuietlyWithItsNode) {
    Slide(4, 1).OnComplete(Note("no"));
    // Made for the test and not for Box, so it still completes.
    Tweens::Sequence(this).Append(Slide(4, 1)).OnComplete(Note("yes"));
    Box->Destroy();
    RunFor(2);
    EXPECT_EQ(Trace, "yes");
}

TEST_F(TweenTest, AdditiveTweensCombineAndACurveCanBringThemBack) {
    Tweens::LocalMoveBy(Box, {1, 0, 0}, 0.5f);
    // The curve peaks at 0.5 s, giving 1 + 10, and then takes its 10 back.
    Tweens::LocalMoveBy(Box, {10, 0, 0}, 1).SetEase(Curve{{{0, 0}, {0.5f, 1}, {1, 0}}});
    RunFor(0.5f);
    EXPECT_NEAR(X(), 11, 0.01f);
    RunFor(1);
    EXPECT_NEAR(X(), 1, 1e-4f);
}

} // namespace
} // namespace Testing
