// The main thread's end of a request that runs on a network thread. The waiting routine holds it,
// so stopping the routine stops the request. The thread only carries a handle to post back with.
#pragma once

#include "engine/async/threads.h"

#include <stop_token>

namespace Host {

using namespace Engine;

template <class T> struct PendingCall : Object {
    ~PendingCall() override { Stop.request_stop(); }

    static void PostResult(const MainThread& main, Handle<PendingCall> call, T result) {
        main.Post([call, result = std::move(result)] {
            if (call) call->Done.Set(result);
        });
    }

    Completion<T> Done;
    std::stop_source Stop;
    Action<float> OnProgress;
    Action<std::int64_t> OnArrived;
};

} // namespace Host
