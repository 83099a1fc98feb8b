// Lifetimes. An `Object` can be pointed at weakly (`Handle`) and can own listeners, tweens and
// routines (`Owner`). `Shared` is the pointer for things that several owners hold. Both pointers
// throw when followed while empty, and both work with a type that is only forward-declared.
#pragma once

#include "engine/base/errors.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace Engine {

class Object;

// What outlives an object, so that those who point at it can tell that it is gone.
struct Lifeline {
    const Object* Target;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    // A copy is a new object: nothing that points at the original follows it.
    Object(const Object&) : enable_shared_from_this() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    const std::shared_ptr<Lifeline>& GetLifeline() const;
    bool IsExpired() const { return _lifeline && !_lifeline->Target; }

protected:
    // Ends this object's life before its memory goes: handles to it test false, and what it owns
    // is skipped from now on.
    void Expire();

private:
    mutable std::shared_ptr<Lifeline> _lifeline;
};

template <class T> class Shared {
public:
    Shared() = default;
    Shared(std::nullptr_t) {}
    explicit Shared(std::shared_ptr<T> pointer) : _pointer(std::move(pointer)) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Shared(const Shared<U>& other) : _pointer(other.Std()) {}

    T* operator->() const {
        if (!_pointer) ThrowNull();
        return _pointer.get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return _pointer != nullptr; }
    T* Get() const { return _pointer.get(); }
    const std::shared_ptr<T>& Std() const { return _pointer; }

    // Empty when the object is not a `U`.
    template <class U> Shared<U> As() const {
        return Shared<U>(std::dynamic_pointer_cast<U>(_pointer));
    }

    template <class U> bool operator==(const Shared<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::shared_ptr<T> _pointer;
};

template <class T, class... Args> Shared<T> Make(Args&&... args) {
    return Shared<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// A further share in an object that was created by `Make`: `auto self = Pin(this);`.
template <class T> Shared<T> Pin(T* object) {
    return Shared<T>(std::shared_ptr<T>(object->shared_from_this(), object));
}

// `T` is an `Object`, or an interface that the object implements.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(U* object) : _pointer(object) {
        if (object) _lifeline = dynamic_cast<const Object&>(*object).GetLifeline();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : _pointer(other.Get()) {
        if (_pointer) _lifeline = other.GetLifeline();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Shared<U>& object) : Handle(object.Get()) {}

    T* operator->() const {
        if (!*this) ThrowNull();
        return _pointer;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return _lifeline && _lifeline->Target; }
    T* Get() const { return *this ? _pointer : nullptr; }
    const std::shared_ptr<Lifeline>& GetLifeline() const { return _lifeline; }

    // Empty when the object is gone or is not a `U`.
    template <class U> Handle<U> As() const { return dynamic_cast<U*>(Get()); }

    // Identity survives the object, so a stale handle can still be found in a list or a map. Test
    // for "gone" with `!handle`.
    template <class U> bool operator==(const Handle<U>& other) const {
        return _lifeline == other.GetLifeline();
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _pointer = nullptr;
    std::shared_ptr<Lifeline> _lifeline;
};

// The object on whose behalf something runs later.
class Owner {
public:
    template <std::derived_from<Object> T>
    Owner(const T* object) : _lifeline(object ? object->GetLifeline() : nullptr) {}
    template <class T> Owner(const Handle<T>& object) : _lifeline(object.GetLifeline()) {}
    template <class T> Owner(const Shared<T>& object) : Owner(Handle<T>(object)) {}

    // For work that points at nothing that can go away.
    static Owner Everlasting();

    bool IsAlive() const { return _lifeline && _lifeline->Target; }
    const Object* Get() const { return _lifeline ? _lifeline->Target : nullptr; }
    // Keeps a shared owner in memory for the length of a call. Empty for any other owner.
    std::shared_ptr<const Object> Pin() const;

    bool operator==(const Owner&) const = default;

private:
    friend class AnyAction;
    Owner() = default;

    std::shared_ptr<Lifeline> _lifeline;
};

// "Source.UI.ShopWindow" and "ShopWindow".
std::string FullTypeName(const std::type_info& type);
std::string TypeName(const std::type_info& type);

} // namespace Engine

template <class T> struct std::hash<Engine::Shared<T>> {
    std::size_t operator()(const Engine::Shared<T>& shared) const {
        return std::hash<const void*>()(shared.Get());
    }
};

template <class T> struct std::hash<Engine::Handle<T>> {
    std::size_t operator()(const Engine::Handle<T>& handle) const {
        return std::hash<const void*>()(handle.GetLifeline().get());
    }
};
