// The threads on which requests run. Destroying this stops and joins them all.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <list>
#include <stop_token>
#include <thread>

namespace Host {

class NetworkThreads {
public:
    // The job must end soon after a stop is requested, and must not throw.
    std::stop_source Start(std::function<void(std::stop_token)> job);
    // Counts work on some other thread as a running request.
    void Expect(std::future<void> done);

    // For hosts on virtual time. Waits for the running requests, so that a prompt server's answer
    // always arrives in the next frame. One that is slow holds a frame up for `frame` only.
    void Settle(std::chrono::duration<float> frame);
    // A request is still running.
    bool IsBusy();

private:
    struct Job {
        std::chrono::steady_clock::time_point Started;
        std::future<void> Done;
        std::jthread Thread;
    };

    void ForgetFinished();

    std::list<Job> _jobs;
};

} // namespace Host
