// Ways for routines to wait for each other and for callbacks. Copies of each share their state.
// All of them belong to the main thread.
#pragma once

#include "engine/async/task.h"
#include "engine/base/signal.h"

#include <deque>
#include <variant>
#include <vector>

namespace Engine {

namespace Detail {

// Routines waiting for one thing, in the order they came.
class Waiters {
public:
    struct Awaiter : std::suspend_always {
        void await_suspend(std::coroutine_handle<> waiter) const;
        Waiters& Line;
    };

    Awaiter Join() { return {{}, *this}; }
    // False when nobody who is still running waits.
    bool ResumeFirst();
    void ResumeAll();

private:
    std::deque<std::weak_ptr<Fiber>> _fibers;
};

} // namespace Detail

// A result that arrives once: `T value = co_await completion.Result();`. Those waiting go on inside
// the call that sets it.
template <class T = std::monostate> class Completion {
public:
    bool IsSet() const { return _state->Value || _state->Failure; }

    // Both answer false, and change nothing, when there is a result already.
    bool Set(T value = {}) const {
        if (IsSet()) return false;
        _state->Value = std::move(value);
        return Announce(_state);
    }
    bool Fail(std::exception_ptr failure) const {
        if (IsSet()) return false;
        _state->Failure = std::move(failure);
        return Announce(_state);
    }

    Task<T> Result() const { return ResultOf(_state); }

private:
    struct State {
        std::optional<T> Value;
        std::exception_ptr Failure;
        Detail::Waiters Waiting;
    };

    static bool Announce(std::shared_ptr<State> state) {
        state->Waiting.ResumeAll();
        return true;
    }
    static Task<T> ResultOf(std::shared_ptr<State> state) {
        if (!state->Value && !state->Failure) co_await state->Waiting.Join();
        if (state->Failure) std::rethrow_exception(state->Failure);
        co_return *state->Value;
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};

class CancellationToken {
public:
    void Cancel() const;
    bool IsCancelled() const { return _state->IsCancelled; }
    // Throws a CancelledError.
    void ThrowIfCancelled() const;
    // Called at once when the token is cancelled already.
    void OnCancelled(const Action<>& action) const;

private:
    struct State {
        bool IsCancelled = false;
        Signal<> Cancelled;
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

// Lets one routine through at a time, first come first served:
// `const auto permit = co_await _gate.Enter();`. The next goes on in the frame's posted work after
// the permit was dropped.
class Gate {
public:
    using Permit = std::shared_ptr<void>;

    Gate();
    Task<Permit> Enter() const;
    bool IsTaken() const;

private:
    struct State;
    static Task<Permit> EnterGate(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
};

} // namespace Engine
