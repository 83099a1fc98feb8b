// A current and a previous state. Every switch is allowed, and announced even when nothing changes.
#pragma once

#include "core/prelude.h"

namespace Source {

template <class TState> class GenericStateMachine {
public:
    TState State() const { return _state; }
    TState PrevState() const { return _prevState; }

    // Announces nothing.
    void Initialize(TState state) { _state = state; }
    void Switch(TState nextState) {
        _prevState = std::exchange(_state, nextState);
        OnTransition(TState(_prevState), nextState);
    }

    // With the previous and the next state.
    Signal<TState, TState> OnTransition;

private:
    TState _state{};
    TState _prevState{};
};

} // namespace Source
