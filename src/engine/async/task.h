// Work that waits across frames, as coroutines. A `Task` does nothing until it is awaited or given
// to `Run`; its first step then runs inside that call. Take parameters by value, and never make a
// capturing lambda a coroutine: both would dangle at the first wait.
#pragma once

#include "engine/base/action.h"

#include <coroutine>
#include <exception>
#include <optional>

namespace Engine {

template <class T> class Task;

namespace Detail {

class Fiber;

struct PromiseBase {
    struct ReturnToCaller : std::suspend_always {
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
            return self.promise().Caller;
        }
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    ReturnToCaller final_suspend() noexcept { return {}; }
    void unhandled_exception() { Failure = std::current_exception(); }
    void RethrowFailure() const {
        if (Failure) std::rethrow_exception(Failure);
    }

    std::coroutine_handle<> Caller = std::noop_coroutine();
    std::exception_ptr Failure;
};

template <class T> struct Promise : PromiseBase {
    Task<T> get_return_object();
    void return_value(T value) { Result = std::move(value); }
    T TakeResult() {
        RethrowFailure();
        return std::move(*Result);
    }

    std::optional<T> Result;
};

template <> struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() {}
    void TakeResult() const { RethrowFailure(); }
};

} // namespace Detail

template <class T = void> class [[nodiscard]] Task {
public:
    using promise_type = Detail::Promise<T>;

    explicit Task(promise_type& promise)
        : _frame(std::coroutine_handle<promise_type>::from_promise(promise)) {}
    Task(Task&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Task& operator=(Task&& other) noexcept {
        std::swap(_frame, other._frame);
        return *this;
    }
    ~Task() {
        if (_frame) _frame.destroy();
    }

    bool await_ready() const { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) {
        _frame.promise().Caller = caller;
        return _frame;
    }
    T await_resume() { return _frame.promise().TakeResult(); }

private:
    friend class Detail::Fiber;

    std::coroutine_handle<promise_type> _frame;
};

template <class T> Task<T> Detail::Promise<T>::get_return_object() { return Task<T>(*this); }
inline Task<void> Detail::Promise<void>::get_return_object() { return Task<void>(*this); }

using Routine = Task<void>;

// A routine that was started. Dropping the handle does not stop it; awaiting the handle waits
// until it has finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(std::nullptr_t) {}
    explicit RoutineHandle(std::shared_ptr<Detail::Fiber> fiber) : _fiber(std::move(fiber)) {}

    // True when the handle was given a routine, finished or not.
    explicit operator bool() const { return _fiber != nullptr; }
    bool IsRunning() const;
    // A routine that stops itself runs on to its next wait.
    void Stop() const;

    bool operator==(const RoutineHandle&) const = default;

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const {}

private:
    std::shared_ptr<Detail::Fiber> _fiber;
};

// Starts a routine that ends with its owner. A failure that escapes it is logged.
RoutineHandle Run(Owner owner, Routine routine);

} // namespace Engine
