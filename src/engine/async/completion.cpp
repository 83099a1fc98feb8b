/*
 * Lets coroutines wait in line, be cancelled, and pass a single permit from one to the next.
 * Shared state behind each token and gate keeps late callbacks valid.
 */
#include "engine/async/completion.h"

#include "engine/async/scheduler.h"
#include "engine/async/threads.h"

namespace Engine {

namespace Detail {

void Waiters::Awaiter::await_suspend(std::coroutine_handle<> waiter) const {
    Line._fibers.push_back(Fiber::SuspendCurrent(waiter));
}

bool Waiters::ResumeFirst() {
    while (!_fibers.empty()) {
        const std::shared_ptr<Fiber> fiber = _fibers.front().lock();
        // Removed before it is resumed, since the fiber may join the line again at once. Fibers
        // that are gone or stopped are passed over.
        _fibers.pop_front();
        if (!fiber || !fiber->IsRunning()) continue;
        fiber->Resume();
        return true;
    }
    return false;
}

void Waiters::ResumeAll() {
    while (ResumeFirst()) {
    }
}

} // namespace Detail

void CancellationToken::Cancel() const {
    // The flag is set before the event is raised, so a second `Cancel` does nothing, even from
    // within a handler.
    if (!std::exchange(_state->IsCancelled, true)) _state->Cancelled.RaiseOnce();
}

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw CancelledError("The operation was cancelled");
}

void CancellationToken::OnCancelled(const Action<>& action) const {
    if (IsCancelled()) return action();
    _state->Cancelled.Add(action);
}

struct Gate::State {
    // Stays set while the permit passes from one routine to the next, so nobody can jump the line.
    bool IsTaken = false;
    int WaitingCount = 0;
    Detail::Waiters Waiting;
};

Gate::Gate() : _state(std::make_shared<State>()) {}

bool Gate::IsTaken() const { return _state->IsTaken; }

Task<Gate::Permit> Gate::Enter() const { return EnterGate(_state); }

Task<Gate::Permit> Gate::EnterGate(std::shared_ptr<State> state) {
    if (std::exchange(state->IsTaken, true)) {
        ++state->WaitingCount;
        co_await state->Waiting.Join();
        --state->WaitingCount;
    }
    co_return Permit(state.get(), [state, mainThread = MainThread::Current()](void*) {
        state->IsTaken = state->WaitingCount > 0;
        if (!state->IsTaken) return;
        mainThread.Post([state] {
            // Stopped waiters never lower `WaitingCount`, so when nobody could be resumed the
            // state starts afresh and the gate opens.
            if (!state->Waiting.ResumeFirst()) *state = {};
        });
    });
}

} // namespace Engine
