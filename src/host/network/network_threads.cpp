/*
 * Keeps a list of running jobs, each with a future that tells when it is done and, if Start made
 * it, a thread. Finished jobs are dropped whenever the list is added to, settled or asked about.
 */
#include "host/network/network_threads.h"

namespace Host {

namespace {

constexpr std::chrono::seconds PromptAnswerTime(1);

} // namespace

std::stop_source NetworkThreads::Start(std::function<void(std::stop_token)> job) {
    ForgetFinished();
    std::packaged_task<void(std::stop_token)> task(std::move(job));
    // Braces evaluate from left to right, so the future is taken before the task moves into its
    // thread.
    _jobs.push_back(
        {std::chrono::steady_clock::now(), task.get_future(), std::jthread(std::move(task))});
    return _jobs.back().Thread.get_stop_source();
}

void NetworkThreads::Expect(std::future<void> done) {
    ForgetFinished();
    _jobs.push_back({std::chrono::steady_clock::now(), std::move(done)});
}

void NetworkThreads::Settle(std::chrono::duration<float> frame) {
    using namespace std::chrono;
    const auto frameEnd = steady_clock::now() + duration_cast<nanoseconds>(frame);
    for (const Job& job : _jobs) {
        // A job begun 0.2 seconds ago may hold this up for 0.8 more, one begun 5 seconds ago only
        // until the frame's end, which all jobs share.
        job.Done.wait_until(std::max(frameEnd, job.Started + PromptAnswerTime));
    }
    ForgetFinished();
}

bool NetworkThreads::IsBusy() {
    ForgetFinished();
    return !_jobs.empty();
}

void NetworkThreads::ForgetFinished() {
    _jobs.remove_if([](const Job& job) {
        return job.Done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

} // namespace Host
