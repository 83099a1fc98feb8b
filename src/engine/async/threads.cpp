#include "engine/async/threads.h"

#include "engine/base/log.h"
#include "engine/base/map.h"
#include "engine/base/process.h"

#include <atomic>

namespace Engine {

struct MainThread::Queue {
    std::mutex Mutex;
    std::vector<std::function<void()>> Work;
    bool IsClosed = false;
};

namespace {

struct PostedWork {
    ~PostedWork() {
        std::vector<std::function<void()>> dropped;
        const std::scoped_lock lock(Queue->Mutex);
        Queue->IsClosed = true;
        dropped.swap(Queue->Work);
    }

    std::shared_ptr<MainThread::Queue> Queue = std::make_shared<MainThread::Queue>();
};

// Each thread is joined when its result is delivered, and at the latest when the game ends.
struct BackgroundJobs {
    Map<int, std::shared_ptr<std::jthread>> Threads;
    int NextId = 0;
    // See `CountAsBackgroundJob`.
    std::vector<std::future<void>> Counted;
};

} // namespace

MainThread MainThread::Current() {
    MainThread mainThread;
    mainThread._queue = Global<PostedWork>().Queue;
    return mainThread;
}

void MainThread::Post(std::function<void()> work) const {
    if (!_queue) ThrowNull();
    const std::scoped_lock lock(_queue->Mutex);
    if (!_queue->IsClosed) _queue->Work.push_back(std::move(work));
}

void MainThread::Pump() const {
    std::unique_lock lock(_queue->Mutex);
    const std::vector<std::function<void()>> due = std::exchange(_queue->Work, {});
    lock.unlock();
    for (const std::function<void()>& work : due) Guarded(work);
}

Worker::~Worker() {
    {
        const std::scoped_lock lock(_mutex);
        _isClosing = true;
    }
    _changed.notify_all();
    if (_thread.joinable()) _thread.join();
}

void Worker::Enqueue(std::function<void()> job) {
    const std::scoped_lock lock(_mutex);
    _jobs.push_back(std::move(job));
    if (!_thread.joinable()) _thread = std::thread(&Worker::Serve, this);
    _changed.notify_all();
}

void Worker::DiscardQueued() {
    const std::scoped_lock lock(_mutex);
    _jobs.clear();
    _changed.notify_all();
}

void Worker::WaitUntilIdle() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return _jobs.empty() && !_isBusy; });
}

void Worker::Serve() {
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [&] { return !_jobs.empty() || _isClosing; });
        if (_jobs.empty()) return;
        const std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        _isBusy = true;
        lock.unlock();
        Guarded(job);
        lock.lock();
        _isBusy = false;
        _changed.notify_all();
    }
}

Task<> InBackground(std::function<void()> job) {
    const MainThread mainThread = MainThread::Current();
    const Completion<> done;
    BackgroundJobs& jobs = Global<BackgroundJobs>();
    const int id = jobs.NextId++;
    jobs.Threads.Add(id, std::make_shared<std::jthread>([=, job = std::move(job)] {
                         std::exception_ptr failure;
                         try {
                             job();
                         } catch (...) {
                             failure = std::current_exception();
                         }
                         mainThread.Post([=] {
                             Global<BackgroundJobs>().Threads.Remove(id);
                             failure ? done.Fail(failure) : done.Set();
                         });
                     }));
    co_await done.Result();
}

void CountAsBackgroundJob(std::future<void> done) {
    // A host that never waits for them keeps only those still running.
    std::vector<std::future<void>>& counted = Global<BackgroundJobs>().Counted;
    std::erase_if(counted, [](const std::future<void>& job) {
        return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    counted.push_back(std::move(done));
}

void WaitForBackgroundJobs() {
    BackgroundJobs& jobs = Global<BackgroundJobs>();
    jobs.Threads.Clear();
    for (const std::future<void>& job : jobs.Counted) job.wait();
    jobs.Counted.clear();
}

namespace {

// Helpers kept waiting between the batches of `InParallel`, so that a batch wakes threads rather
// than starting new ones, which a loaded machine runs late. A helper that a batch has not reached
// by the time the calling thread has taken the last job stays out of it, so the caller waits only
// for jobs that are being done, and, in `MadeInParallel`, for none.
struct ParallelHelpers {
    // What one caller shares out: each helper that joins calls a copy of its own.
    struct Round {
        std::function<void()> Work;
        int Joined = 0;
    };

    ParallelHelpers() = default;
    ParallelHelpers(const ParallelHelpers&) = delete;
    ParallelHelpers& operator=(const ParallelHelpers&) = delete;
    ~ParallelHelpers() {
        {
            const std::scoped_lock lock(Mutex);
            IsClosing = true;
        }
        Wake.notify_all();
        Threads.clear();
    }

    // Has up to `helpers` threads join in `work` while the caller does it too; returns once the
    // caller's own call has ended and no other helper can join, and hands back the round, whose
    // `Joined` says how many are still in it.
    std::shared_ptr<Round> Run(const std::function<void()>& work, int helpers) {
        const auto round = std::make_shared<Round>(Round{work});
        {
            const std::scoped_lock lock(Mutex);
            // Helpers still in a round that did not wait for them are not counted as free, but
            // their number stays bounded.
            const int limit =
                2 * std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
            while (static_cast<int>(Threads.size()) - Busy < helpers &&
                   static_cast<int>(Threads.size()) < limit)
                Threads.emplace_back([this] { Serve(); });
            Current = round;
            Wanted = helpers;
        }
        for (int i = 0; i < helpers; ++i) Wake.notify_one();
        work();
        const std::scoped_lock lock(Mutex);
        Wanted = 0;
        Current = nullptr;
        return round;
    }

    // Returns once every helper that joined `round` has left it.
    void WaitUntilLeft(const Round& round) {
        std::unique_lock lock(Mutex);
        Left.wait(lock, [&] { return round.Joined == 0; });
    }

    void WaitUntilIdle() {
        std::unique_lock lock(Mutex);
        Left.wait(lock, [&] { return Busy == 0; });
    }

    void Serve() {
        std::unique_lock lock(Mutex);
        while (true) {
            Wake.wait(lock, [&] { return IsClosing || (Wanted > 0 && Current); });
            if (IsClosing) return;
            --Wanted;
            ++Busy;
            std::shared_ptr<Round> round = Current;
            ++round->Joined;
            lock.unlock();
            round->Work();
            lock.lock();
            --round->Joined;
            --Busy;
            Left.notify_all();
            // What the work captured may go with this share of it, outside the lock.
            lock.unlock();
            round.reset();
            lock.lock();
        }
    }

    std::mutex Mutex;
    std::condition_variable Wake, Left;
    std::shared_ptr<Round> Current;
    int Wanted = 0;
    int Busy = 0;
    bool IsClosing = false;
    std::vector<std::jthread> Threads;
};

bool HasKeptHelpers() { return Process::Exists() && Process::IsMainThread(); }

} // namespace

namespace Detail {

int HelpersFor(int count, int threads) {
    const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    return std::max(std::min({count, cores, threads > 0 ? threads : cores}) - 1, 0);
}

bool CallBesideKeptHelpers(const std::function<void()>& work, int helpers) {
    if (!HasKeptHelpers()) return false;
    if (helpers > 0) {
        Global<ParallelHelpers>().Run(work, helpers);
    } else {
        work();
    }
    return true;
}

} // namespace Detail

void WaitForParallelHelpers() {
    if (HasKeptHelpers()) Global<ParallelHelpers>().WaitUntilIdle();
}

void InParallel(int count, const std::function<void(int)>& job, int threads) {
    if (count <= 0) return;
    std::atomic<int> next = 0;
    std::mutex failureMutex;
    std::exception_ptr failure;
    const std::function<void()> work = [&] {
        for (int i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (...) {
                const std::scoped_lock lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    const int helpers = Detail::HelpersFor(count, threads);
    if (helpers > 0 && HasKeptHelpers()) {
        ParallelHelpers& kept = Global<ParallelHelpers>();
        kept.WaitUntilLeft(*kept.Run(work, helpers));
    } else {
        std::vector<std::jthread> started;
        for (int i = 0; i < helpers; ++i) started.emplace_back(work);
        work();
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace Engine
