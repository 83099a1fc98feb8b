// An observable value. Logic writes it; views and other services listen instead of polling.
// Listeners are walked as a snapshot, and a listener's failure reaches the writer.
#pragma once

#include "core/prelude.h"

namespace Source {

// The listeners that a view holds on one origin, to be dropped together. Each is kept as the call
// that removes it, owned by its variable, so that a variable that is gone is asked nothing.
class Disposables {
public:
    void Add(Action<> removal) { _removals.Add(std::move(removal)); }
    // Removes every listener and empties the collection, which keeps its room for the next ones.
    void Dispose();

private:
    List<Action<>> _removals;
};

// A const reference is the read-and-listen face of a variable.
template <class T> class EventVariable : public Object {
    // A collection is announced as the live object and never equals another.
    static constexpr bool IsCollection = requires(const T& value) { value.Count(); };

public:
    EventVariable() = default;
    explicit EventVariable(T defaultValue) : _value(defaultValue), _previousValue(defaultValue) {}
    EventVariable(const EventVariable&) = delete;
    EventVariable& operator=(const EventVariable&) = delete;

    const T& Value() const { return _value; }
    operator const T&() const { return _value; }
    const T& PreviousValue() const { return _previousValue; }

    // Writing an equal value notifies nobody.
    void SetValue(T value) {
        if (AreEqual(_value, value)) return;
        _previousValue = std::exchange(_value, std::move(value));
        ForceEvent();
    }
    // For changing a held collection in place; announce the change with `ForceEvent`.
    T& Edit() { return _value; }

    void ForceEvent() const {
        if constexpr (IsCollection)
            _onValueChanged(_value);
        else
            _onValueChanged(T(_value));
    }

    // With `execute`, the listener is called at once with the current value. The result is the
    // token with which a lambda is removed again.
    Action<T> AddListener(const Action<T>& action, bool execute) const {
        _onValueChanged.Add(action);
        if (execute) action(_value);
        return action;
    }
    template <class O, class F>
    Action<T> AddListener(const O& owner, F listener, bool execute) const {
        return AddListener(Action<T>(owner, std::move(listener)), execute);
    }
    void AddListener(Disposables& subs, const Action<T>& action, bool execute) const {
        AddListener(action, execute);
        subs.Add({this, [this, action] { RemoveListener(action); }});
    }

    void RemoveListener(const Action<T>& action) const { _onValueChanged.Remove(action); }
    template <class O, class Method> void RemoveListener(const O& object, Method method) const {
        _onValueChanged.Remove(object, method);
    }
    void RemoveListenersOf(const Owner& owner) const { _onValueChanged.RemoveAllOf(owner); }

    // Drops every listener; the variable stays usable.
    void Dispose() { _onValueChanged.Clear(); }

private:
    static bool AreEqual(const T& a, const T& b) {
        if constexpr (std::same_as<T, float>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else if constexpr (std::same_as<T, std::optional<float>>)
            return a == b || (a && b && std::isnan(*a) && std::isnan(*b));
        else if constexpr (IsCollection || !std::equality_comparable<T>)
            return false;
        else
            return a == b;
    }

    mutable Signal<T> _onValueChanged;
    T _value{};
    T _previousValue{};
};

template <class T> using IEventVariable = const EventVariable<T>;

} // namespace Source
