// The one argument of a window: nothing, or a copy of any value. The window asks for it by the
// exact type that was passed: `args.As<ConfirmWindowArgs>()`, `args.As<Shared<Building>>()`.
#pragma once

#include "core/prelude.h"

#include <any>

namespace Source {

class PopupArgument {
public:
    PopupArgument() = default;
    PopupArgument(std::nullptr_t) {}
    PopupArgument(const char* text) : _value(std::string(text)) {}
    template <class T>
        requires(!std::same_as<T, PopupArgument>)
    PopupArgument(T value) : _value(std::move(value)) {}

    explicit operator bool() const { return _value.has_value(); }

    // Null when the argument is missing or of another type.
    template <class T> const T* TryAs() const { return std::any_cast<T>(&_value); }

    // Throws when the argument is missing or of another type.
    template <class T> const T& As() const {
        if (const T* value = TryAs<T>()) return *value;
        throw ArgumentError("The window expects an argument of type " + TypeName(typeid(T)));
    }

    template <class T> T Or(T fallback) const {
        const T* value = TryAs<T>();
        return value ? *value : fallback;
    }

private:
    std::any _value;
};

} // namespace Source
