#include "backend_client/http/slot_gate.h"

#include "engine/async/threads.h"

#include <deque>

namespace ApiClientSdk {

namespace {

struct SlotWaiter {
    // The permit once it may go in, empty once it gave up. A waiter that is gone drops the permit
    // it was handed, which passes the slot on.
    Completion<SlotGate::Permit> Admitted;
};

} // namespace

struct SlotGate::State {
    // Stays set while the slot passes from one caller to the next, so nobody can jump the line.
    bool IsTaken = false;
    std::deque<std::shared_ptr<SlotWaiter>> Waiting;
};

namespace {

SlotGate::Permit MakePermit(const std::shared_ptr<SlotGate::State>& state);

void PassOn(const std::shared_ptr<SlotGate::State>& state) {
    while (!state->Waiting.empty()) {
        const std::shared_ptr<SlotWaiter> next = state->Waiting.front();
        state->Waiting.pop_front();
        // A waiter that gave up has its answer already.
        if (!next->Admitted.IsSet()) return void(next->Admitted.Set(MakePermit(state)));
    }
    state->IsTaken = false;
}

SlotGate::Permit MakePermit(const std::shared_ptr<SlotGate::State>& state) {
    return SlotGate::Permit(state.get(), [state, main = MainThread::Current()](void*) {
        main.Post([state] { PassOn(state); });
    });
}

Task<SlotGate::Permit> EnterSlot(std::shared_ptr<SlotGate::State> state, CancellationToken token) {
    if (token.IsCancelled()) co_return nullptr;
    if (!std::exchange(state->IsTaken, true)) co_return MakePermit(state);

    const auto waiter = std::make_shared<SlotWaiter>();
    state->Waiting.push_back(waiter);
    token.OnCancelled({Owner::Everlasting(), [weak = std::weak_ptr(waiter)] {
                           if (const auto left = weak.lock()) left->Admitted.Set(nullptr);
                       }});
    co_return co_await waiter->Admitted.Result();
}

} // namespace

SlotGate::SlotGate() : _state(std::make_shared<State>()) {}

Task<SlotGate::Permit> SlotGate::Enter(CancellationToken token) const {
    return EnterSlot(_state, std::move(token));
}

bool SlotGate::IsTaken() const { return _state->IsTaken; }

} // namespace ApiClientSdk
