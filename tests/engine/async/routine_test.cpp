/*
 * Runs coroutines on the engine and reads the order in which they went on from `Trace`, to which
 * the fixture's helpers add words. Time passes through `Step` and `RunFor`, so a wait for a frame
 * or for seconds ends inside those calls. Failures of a routine with nobody above it to catch them
 * are looked for in the log.
 */
#include "engine/async/threads.h"
#include "engine/async/waits.h"
#include "engine/base/clock.h"
#include "support/engine_test.h"

namespace Testing {
namespace {

class RoutineTest : public EngineTest {
protected:
    Routine Note(Wait wait, std::string word) {
        co_await wait;
        Trace += word;
    }
    // Waits a frame before it answers, so the result and the error both reach the caller after a
    // suspension.
    Task<int> Halve(int number) {
        co_await NextFrame();
        if (number % 2 == 1) throw ArgumentError("odd");
        co_return number / 2;
    }
    // Has no end of its own: the error that `Halve` throws for an odd number leaves the loop.
    Routine HalveUntilOdd(int number) {
        while (true) Trace += ToText(number = co_await Halve(number));
    }
    Routine Pass(Gate gate, std::string word) {
        // The permit lives as long as the routine's frame, so finishing and being stopped both
        // give the gate back.
        const Gate::Permit permit = co_await gate.Enter();
        co_await Note(Seconds(0.1f), word);
    }
    Routine Expect(Completion<std::string> completion) { Trace += co_await completion.Result(); }
    Routine Follow(RoutineHandle other) {
        co_await other;
        Trace += "after";
    }

    std::string Trace;
};

TEST_F(RoutineTest, OnlyScaledWaitsStandStillAtTimeScaleZero) {
    Clock::SetTimeScale(0);
    Engine::Run(this, Note(EndOfFrame(), "end "));
    Engine::Run(this, Note(Seconds(0.1f), "scaled "));
    Engine::Run(this, Note(RealSeconds(0.1f), "real "));
    Engine::Run(this, Note(Seconds(0), "zero "));
    Engine::Run(this, Note(Until([] { return true; }), "now "));
    RunFor(1);
    // The order is that of the waits, not of the starts: a condition already met goes on first.
    EXPECT_EQ(Trace, "now zero end real ");

    Clock::SetTimeScale(1);
    RunFor(0.2f);
    EXPECT_EQ(Trace, "now zero end real scaled ");
}

TEST_F(RoutineTest, ResultsAndFailuresTravelToTheCaller) {
    const RoutineHandle routine = Engine::Run(this, HalveUntilOdd(12));
    Step(5);
    // 12 gives 6 and then 3, which is odd and throws.
    EXPECT_EQ(Trace, "63");
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(Logged.TakeErrors("odd"), 1);
}

TEST_F(RoutineTest, ARoutineEndsWithItsOwnerAndReleasesThoseWhoWait) {
    auto owner = std::make_unique<Object>();
    const RoutineHandle routine = Engine::Run(owner.get(), Note(NextFrame(), "never"));
    Engine::Run(this, Follow(routine));
    owner.reset();
    Step(2);
    EXPECT_EQ(Trace, "after");
}

TEST_F(RoutineTest, TheGateIsFairAndSurvivesStoppedRoutines) {
    const Gate gate;
    const RoutineHandle holder = Engine::Run(this, Pass(gate, "a"));
    // Stopped while it queues behind the holder; the gate must skip it.
    Engine::Run(this, Pass(gate, "b")).Stop();
    Engine::Run(this, Pass(gate, "c"));
    holder.Stop();
    Engine::Run(this, Pass(gate, "d"));
    RunFor(1);
    // Had a stopped routine kept its place, "c" and "d" would still be waiting.
    EXPECT_EQ(Trace, "cd");
    EXPECT_FALSE(gate.IsTaken());
}

TEST_F(RoutineTest, ACompletionIsSetOnce) {
    const Completion<std::string> completion;
    Engine::Run(this, Expect(completion));
    EXPECT_TRUE(completion.Set("x"));
    EXPECT_FALSE(completion.Set("y"));
    // Awaited after the value was set, so it must go on without another `Set`.
    Engine::Run(this, Expect(completion));
    EXPECT_EQ(Trace, "xx");
}

TEST_F(RoutineTest, BackgroundWorkComesBackOnTheMainThread) {
    MainThread::Current().Post([this] { Trace += "posted"; });
    Engine::Run(this, InBackground([] { throw FileError("disk full"); }));
    WaitForBackgroundJobs();
    // The jobs are done, yet their outcome waits for the main thread's next step.
    EXPECT_EQ(Trace, "");
    Step();
    EXPECT_EQ(Trace, "posted");
    EXPECT_EQ(Logged.TakeErrors("disk full"), 1);
}

} // namespace
} // namespace Testing
