/*
 * Drives each started routine from one wait to the next. Run registers a fiber and takes its first
 * step at once; a wait inside it then files the fiber in one of three lists of the current
 * scheduler. The Resume methods empty those lists and step the fibers again, until the routine
 * ends, is stopped or loses its owner. Running names the fiber being stepped, which is how a wait
 * finds out whom to file.
 */
#include "engine/async/scheduler.h"

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/process.h"

namespace Engine {

namespace Detail {

// The first resume point is the routine's own frame, still suspended before its body.
Fiber::Fiber(Owner owner, Routine routine)
    : _owner(std::move(owner)), _routine(std::move(routine)), _resumeAt(_routine->_frame) {}

std::shared_ptr<Fiber> Fiber::SuspendCurrent(std::coroutine_handle<> resumeAt) {
    Fiber* fiber = Scheduler::Current().Running;
    if (!fiber) throw StateError("Only a routine can wait");
    // This may be the frame of a nested task, so resuming goes straight to the innermost wait.
    fiber->_resumeAt = resumeAt;
    return fiber->shared_from_this();
}

void Fiber::Resume() {
    if (!IsRunning()) return Stop();
    // The step may drop the last other references to the fiber and its owner, so both are held
    // until it ends.
    const std::shared_ptr<Fiber> self = shared_from_this();
    const std::shared_ptr<const Object> owner = _owner.Pin();
    Scheduler& scheduler = Scheduler::Current();

    // Steps nest when a routine starts or wakes another, so the outer one is put back afterwards.
    Fiber* outer = std::exchange(scheduler.Running, this);
    _isExecuting = true;
    _resumeAt.resume();
    _isExecuting = false;
    scheduler.Running = outer;

    const bool isDone = _routine->_frame.done();
    // Rethrows, inside the guard, a failure that the promise had stored.
    if (isDone) Guarded([&] { _routine->await_resume(); });
    if (isDone || _isStopped) Finish();
}

void Fiber::Stop() {
    _isStopped = true;
    // A frame must not be destroyed while it executes, so a routine that stops itself is finished
    // by Resume after its step.
    if (_routine && !_isExecuting) Finish();
}

void Fiber::Finish() {
    const std::shared_ptr<Fiber> self = shared_from_this();
    // Its locals may stop this fiber again while they are destroyed.
    std::exchange(_routine, std::nullopt).reset();
    Finished.ResumeAll();
}

Scheduler& Scheduler::Current() { return Global<Scheduler>(); }

Scheduler::~Scheduler() { StopAll(); }

bool Scheduler::IsDue(const Sleeper& sleeper) {
    // A condition or a zero wait begun in this frame is thus not looked at before the next.
    if (sleeper.SinceFrame == Clock::FrameCount()) return false;
    if (!sleeper.Condition) {
        return (sleeper.IsRealTime ? Clock::PreciseUnscaledTime() : Clock::PreciseTime()) >=
               sleeper.Until;
    }
    bool holds = false;
    if (!Guarded([&] { holds = sleeper.Condition(); })) sleeper.Routine->Stop();
    return holds;
}

void Scheduler::ResumeFrameWaits() {
    // Resumed routines may wait again, which adds to the emptied member and not to the list being
    // walked.
    std::vector<Sleeper> sleepers = std::exchange(FrameWaits, {});
    std::erase_if(sleepers, [](const Sleeper& sleeper) {
        if (sleeper.Routine->IsRunning() && !IsDue(sleeper)) return false;
        sleeper.Routine->Resume();
        return true;
    });
    std::ranges::move(FrameWaits, std::back_inserter(sleepers));
    FrameWaits = std::move(sleepers);
}

void Scheduler::ResumeFixedStepWaits() {
    for (const auto& fiber : std::exchange(FixedStepWaits, {})) fiber->Resume();
}

void Scheduler::ResumeEndOfFrameWaits() {
    for (const auto& fiber : std::exchange(EndOfFrameWaits, {})) fiber->Resume();
}

void Scheduler::Sweep() {
    // By index, because those who waited for a stopped routine may start others.
    for (std::size_t i = 0; i < Fibers.size(); ++i) {
        if (!Fibers[i]->IsRunning()) Fibers[i]->Stop();
    }
    // A stopped fiber that is still executing keeps its routine, and so its place here.
    std::erase_if(Fibers, [](const auto& fiber) { return !fiber->_routine; });
}

void Scheduler::StopAll() {
    // All are marked first, so that none goes on because another has ended.
    for (const auto& fiber : Fibers) fiber->_isStopped = true;
    Sweep();
    FrameWaits.clear();
    FixedStepWaits.clear();
    EndOfFrameWaits.clear();
}

} // namespace Detail

bool RoutineHandle::IsRunning() const { return _fiber && _fiber->IsRunning(); }

void RoutineHandle::Stop() const {
    if (_fiber) _fiber->Stop();
}

void RoutineHandle::await_suspend(std::coroutine_handle<> waiter) const {
    _fiber->Finished.Join().await_suspend(waiter);
}

RoutineHandle Run(Owner owner, Routine routine) {
    const auto fiber = std::make_shared<Detail::Fiber>(std::move(owner), std::move(routine));
    Detail::Scheduler::Current().Fibers.push_back(fiber);
    fiber->Resume();
    return RoutineHandle(fiber);
}

void Wait::await_suspend(std::coroutine_handle<> waiter) {
    Detail::Scheduler& scheduler = Detail::Scheduler::Current();
    const std::shared_ptr<Detail::Fiber> fiber = Detail::Fiber::SuspendCurrent(waiter);
    if (_kind == Kind::EndOfFrame) return scheduler.EndOfFrameWaits.push_back(fiber);
    if (_kind == Kind::FixedStep) return scheduler.FixedStepWaits.push_back(fiber);

    const bool isRealTime = _kind == Kind::RealSeconds;
    const double now = isRealTime ? Clock::PreciseUnscaledTime() : Clock::PreciseTime();
    // At time 10, a wait of -2 seconds is clamped to 0 and gets Until 10, as NextFrame does.
    scheduler.FrameWaits.push_back({.Routine = fiber,
                                    .SinceFrame = Clock::FrameCount(),
                                    .Until = now + static_cast<double>(std::max(0.0f, _seconds)),
                                    .IsRealTime = isRealTime,
                                    .Condition = std::move(_condition)});
}

Routine CallAfter(Wait wait, Action<> action) {
    co_await wait;
    action();
}

} // namespace Engine
