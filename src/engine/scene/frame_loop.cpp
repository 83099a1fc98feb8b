/*
 * Drives the game one frame at a time through the world, the scheduler and the signals. `Step`
 * begins with the clock, because the fixed steps are counted from its delta, and destroys late, so
 * that what was doomed during the frame lasts through its drawing.
 */
#include "engine/scene/frame_loop.h"

#include "engine/async/scheduler.h"
#include "engine/async/threads.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/process.h"
#include "engine/scene/world.h"

namespace Engine {

FrameLoop& FrameLoop::Current() { return Global<FrameLoop>(); }

void FrameLoop::Start(const std::string& firstScene, const std::function<void()>& startHook) {
    World::Current().LoadSceneNow(firstScene);
    Guarded(startHook);
}

void FrameLoop::Step(float realSeconds) {
    World& world = World::Current();
    Detail::Scheduler& routines = Detail::Scheduler::Current();

    Clock::BeginFrame(realSeconds);
    Guarded(Input);
    MainThread::Current().Pump();
    world.StartNewComponents();
    RunFixedSteps();
    world.Update();
    routines.ResumeFrameWaits();
    Guarded(Tweens);
    world.LateUpdate();
    Guarded(LateUpdated);
    Guarded(Layout);
    Guarded(Drawing);
    routines.ResumeEndOfFrameWaits();
    world.DestroyDoomed();
    routines.Sweep();
}

void FrameLoop::SetFocused(bool isFocused) {
    if (std::exchange(_isFocused, isFocused) != isFocused) World::Current().NotifyFocus(isFocused);
}

void FrameLoop::SetPaused(bool isPaused) {
    if (std::exchange(_isPaused, isPaused) != isPaused) World::Current().NotifyPause(isPaused);
}

void FrameLoop::Quit() {
    if (!_isPlaying) return;
    World::Current().NotifyQuit();
    Guarded(Quitting);
    _isPlaying = false;
    Detail::Scheduler::Current().StopAll();
    World::Current().DestroyAll();
    // Callbacks run by the destruction may have started routines after the first stop.
    Detail::Scheduler::Current().StopAll();
}

void FrameLoop::RunFixedSteps() {
    // What is left over carries to the next frame. With a fixed step of 0.02, a frame of 0.05 runs
    // two steps and leaves 0.01 owed.
    _fixedTimeOwed += Clock::DeltaTime();
    for (; _fixedTimeOwed >= Clock::FixedDeltaTime; _fixedTimeOwed -= Clock::FixedDeltaTime) {
        World::Current().FixedUpdate();
        Guarded(FixedStepped);
        Detail::Scheduler::Current().ResumeFixedStepWaits();
    }
}

} // namespace Engine
