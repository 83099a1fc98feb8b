// Keeps the running routines and resumes each when its wait is over. For the engine's own use.
#pragma once

#include "engine/async/completion.h"
#include "engine/async/waits.h"

namespace Engine::Detail {

// One started routine, together with the tasks it is awaiting.
class Fiber : public std::enable_shared_from_this<Fiber> {
public:
    Fiber(Owner owner, Routine routine);

    // Notes where the running fiber goes on, for whoever will resume it.
    static std::shared_ptr<Fiber> SuspendCurrent(std::coroutine_handle<> resumeAt);

    bool IsRunning() const { return _routine && !_isStopped && _owner.IsAlive(); }
    void Resume();
    void Stop();

    Waiters Finished;

private:
    friend class Scheduler;

    void Finish();

    Owner _owner;
    std::optional<Routine> _routine;
    std::coroutine_handle<> _resumeAt;
    bool _isExecuting = false;
    bool _isStopped = false;
};

class Scheduler {
public:
    struct Sleeper {
        std::shared_ptr<Fiber> Routine;
        int SinceFrame = -1;
        // On the scaled clock, or on the unscaled one for `IsRealTime`.
        double Until = 0;
        bool IsRealTime = false;
        std::function<bool()> Condition;
    };

    static Scheduler& Current();
    ~Scheduler();

    void ResumeFrameWaits();
    void ResumeFixedStepWaits();
    void ResumeEndOfFrameWaits();
    // Frees the routines whose owner is gone.
    void Sweep();
    void StopAll();

    std::vector<std::shared_ptr<Fiber>> Fibers;
    std::vector<Sleeper> FrameWaits;
    std::vector<std::shared_ptr<Fiber>> FixedStepWaits, EndOfFrameWaits;
    Fiber* Running = nullptr;

private:
    static bool IsDue(const Sleeper& sleeper);
};

} // namespace Engine::Detail
