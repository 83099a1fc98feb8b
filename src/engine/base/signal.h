// A list of listeners. Raising walks a snapshot: a listener added meanwhile waits for the next
// raise, and one removed meanwhile is still called. A listener's failure ends the walk and reaches
// the raiser.
#pragma once

#include "engine/base/action.h"

#include <cstdint>
#include <vector>

namespace Engine {

// The part of `Signal` that does not depend on the arguments.
class AnySignal {
public:
    void RemoveAllOf(const Owner& owner);
    void Clear() { _listeners.reset(); }
    // True when no listener with a living owner is left.
    bool IsEmpty() const;

    // A copy stays equal to its original until either is changed.
    bool operator==(const AnySignal& other) const { return _listeners == other._listeners; }

protected:
    void AddAny(const AnyAction& listener);
    void RemoveAny(const AnyAction& listener);
    void Raise(const void* const* arguments) const;

private:
    struct Listeners;

    // The list to change: this signal's own, or a copy while a raise or another signal shares it.
    Listeners& Editable() const;
    void DropListenersWithoutOwner(Listeners& listeners) const;
    // Takes out the listeners of the owners who have left a long list since it was last raised.
    void TakeOutLeaving() const;

    // Changed by a raise only to take out what was already removed.
    mutable std::shared_ptr<Listeners> _listeners;
    // Listeners whose owner is gone are dropped when the list has grown to this length.
    mutable std::uint32_t _sweepAt = 0;
    // Set while the list may hold leaving owners, so that a raise asks nothing of the list's
    // memory to learn that it holds none.
    mutable bool _mayHoldLeaving = false;
};

template <class... Args> class Signal : public AnySignal {
public:
    // The returned action is the token with which a lambda is removed again.
    Action<Args...> Add(Action<Args...> listener) {
        AddAny(listener);
        return listener;
    }
    template <class O, class F> Action<Args...> Add(const O& owner, F function) {
        return Add(Action<Args...>(owner, std::move(function)));
    }

    // Removes the occurrence added last.
    void Remove(const Action<Args...>& listener) { RemoveAny(listener); }
    template <class O, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Remove(const O& object, Method method) {
        RemoveAny(Action<Args...>(object, method));
    }

    void operator()(const Args&... args) const {
        const void* const arguments[] = {std::addressof(args)..., nullptr};
        Raise(arguments);
    }

    // For one-shot lists: empties the list, then calls those who were in it.
    void RaiseOnce(const Args&... args) { std::exchange(*this, {})(args...); }
};

} // namespace Engine
