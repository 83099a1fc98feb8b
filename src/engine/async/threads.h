// Threads do file and socket work and post their results back, or turn pictures into pixels while
// the main thread waits; game state is touched on the main thread only.
#pragma once

#include "engine/async/completion.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace Engine {

// The way back to the main thread. Take a copy there (`MainThread::Current()`); any thread may then
// post with it, even after the game has quit, when the work is dropped.
class MainThread {
public:
    static MainThread Current();

    // Never runs inline. Posted work is pumped every frame, and while the game is paused.
    void Post(std::function<void()> work) const;
    // Runs what was posted before this call.
    void Pump() const;

    struct Queue;

private:
    std::shared_ptr<Queue> _queue;
};

// One background thread that does its jobs in order. Destroying it finishes them first.
class Worker {
public:
    Worker() = default;
    ~Worker();

    // A job's failure is logged.
    void Enqueue(std::function<void()> job);
    // Drops the jobs that have not started.
    void DiscardQueued();
    void WaitUntilIdle();

private:
    void Serve();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _jobs;
    bool _isBusy = false;
    bool _isClosing = false;
    std::thread _thread;
};

// Runs `job` on a thread of its own and goes on, or rethrows, on the main thread. The job may
// outlive the routine, so it captures by value; results come back through a shared_ptr.
Task<> InBackground(std::function<void()> job);

// Calls `job(0)` to `job(count - 1)` on this thread and on helpers, on at most `threads` cores, and
// returns once all have ended; the first failure is then rethrown. For pure work on inputs that
// nothing changes meanwhile, where each call writes only its own result. On the main thread the
// helpers are kept from one call to the next, and a job never calls this again.
void InParallel(int count, const std::function<void(int)>& job, int threads = 0);

// Counts work that some other thread does for the game, such as the write of a save, with the jobs
// of `InBackground`: `done` is made ready once the work has posted back what it did. On the main
// thread.
void CountAsBackgroundJob(std::future<void> done);

// Blocks until the jobs of `InBackground`, and the work counted with them, have ended. The headless
// host does so between frames, so that a run repeats exactly and such work takes no game time.
void WaitForBackgroundJobs();

} // namespace Engine
