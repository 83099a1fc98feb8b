// A simpler kin of `EventVariable`: a value that notifies on every write, equal or not.
#pragma once

#include "core/prelude.h"

namespace Corvane::Utils::Properties {

template <class T> class BaseProperty {
public:
    BaseProperty() = default;
    explicit BaseProperty(T value) : _value(std::move(value)) {}

    const T& Value() const { return _value; }
    operator const T&() const { return _value; }
    void SetValue(T value) {
        _value = value;
        _updated(value);
    }

    Signal<T>& OnValueChanged() { return _updated; }
    // Adds a listener and calls it at once.
    void OnValueChangedWithRaise(const Action<T>& listener) { _updated.Add(listener)(_value); }

private:
    Signal<T> _updated;
    T _value{};
};

// Both operators write their result into the left operand, and return it.
template <class T> class NumberProperty : public BaseProperty<T> {
public:
    using BaseProperty<T>::BaseProperty;

    NumberProperty& operator+(T amount) { return Become(this->Value() + amount); }
    NumberProperty& operator-(T amount) { return Become(this->Value() - amount); }

private:
    NumberProperty& Become(T value) {
        this->SetValue(value);
        return *this;
    }
};

using BoolProperty = BaseProperty<bool>;
using FloatProperty = NumberProperty<float>;
using IntProperty = NumberProperty<int>;

} // namespace Corvane::Utils::Properties
