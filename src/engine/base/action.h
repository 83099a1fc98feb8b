// A callback with an owner: `{this, &Shop::OnBought}` or `{this, [this, id] { Buy(id); }}`.
// Calling one that is empty, or whose owner is gone, does nothing. The target may take all the
// arguments or none.
#pragma once

#include "engine/base/object.h"

#include <array>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

// The part of `Action` that does not depend on the arguments.
class AnyAction {
public:
    AnyAction() = default;

    // True while there is something to call.
    explicit operator bool() const { return _target && _owner.IsAlive(); }
    const Owner& GetOwner() const { return _owner; }
    // What tells owners apart, also once they are gone.
    const void* OwnerKey() const { return _owner._lifeline.get(); }
    static const void* KeyOf(const Owner& owner) { return owner._lifeline.get(); }
    // The same method of the same object, or copies of one action.
    bool operator==(const AnyAction& other) const;
    // A living listener of the same owner and kind: the same method, or the same lambda, perhaps
    // with other captures. Added beside this one, it answers one cause twice.
    bool IsRepeatOf(const AnyAction& other) const;
    // Its owner's class and its target's, for a message.
    std::string Describe() const;

    // `arguments` holds the address of each argument.
    void Invoke(const void* const* arguments) const;
    // The same, for an action that its caller keeps for the length of the call.
    void InvokeKept(const void* const* arguments) const;
    // Ask the memory for what a call reads, some calls before it: first the owner's lifeline and
    // the target, then, once the lifeline may have come, the owner. Each lies elsewhere.
    void FetchLinks() const {
        __builtin_prefetch(_owner._lifeline.get());
        __builtin_prefetch(_target.get());
    }
    void FetchOwner() const {
        if (_owner._lifeline) __builtin_prefetch(_owner._lifeline->Target);
    }

protected:
    using MethodId = std::array<std::byte, 2 * sizeof(void*)>;

    struct Target {
        virtual ~Target() = default;
        virtual void Call(const void* const* arguments) = 0;
        MethodId Method{};
    };

    AnyAction(Owner owner, Target* target);

private:
    Owner _owner;
    std::shared_ptr<Target> _target;
};

// While a test watches, the listeners that joined a signal or a bus beside a repeat of
// themselves (see `IsRepeatOf`): a subscription that was made again without the first one ending.
struct ListenerRepeats {
    bool IsWatching = false;
    std::vector<std::string> Found;

    // The watch, while it is on; only the main thread is watched.
    static ListenerRepeats* Watching();
};

template <class... Args> class Action : public AnyAction {
    template <class F>
    static constexpr bool Fits = std::invocable<F&, const Args&...> || std::invocable<F&>;

public:
    Action() = default;
    Action(std::nullptr_t) {}

    template <class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    Action(T* object, Method method) : AnyAction(object, Bind(object, method)) {}

    template <class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    Action(const Handle<T>& object, Method method) : AnyAction(object, Bind(&*object, method)) {}

    template <class F>
        requires(std::is_class_v<F> && Fits<F>)
    Action(Owner owner, F function)
        : AnyAction(std::move(owner), new Function<F>(std::move(function))) {}

    // A lambda that captures nothing needs no owner.
    template <class F>
        requires(std::is_empty_v<F> && Fits<F>)
    Action(F function) : Action(Owner::Everlasting(), function) {}

    void operator()(const Args&... args) const {
        const void* const arguments[] = {std::addressof(args)..., nullptr};
        Invoke(arguments);
    }

private:
    template <class F> struct Function final : Target {
        explicit Function(F function) : Body(std::move(function)) {}

        void Call(const void* const* arguments) override {
            if constexpr (std::invocable<F&, const Args&...>) {
                Spread(arguments, std::index_sequence_for<Args...>());
            } else {
                Body();
            }
        }
        template <std::size_t... I>
        void Spread([[maybe_unused]] const void* const* arguments, std::index_sequence<I...>) {
            Body(*static_cast<const Args*>(arguments[I])...);
        }

        F Body;
    };

    template <class T, class Method> static Target* Bind(T* object, Method method) {
        auto call = [object, method]([[maybe_unused]] const Args&... args) {
            if constexpr (std::invocable<Method, T*, const Args&...>) {
                (object->*method)(args...);
            } else {
                (object->*method)();
            }
        };
        Target* target = new Function<decltype(call)>(call);
        static_assert(sizeof method == sizeof(MethodId));
        std::memcpy(target->Method.data(), &method, sizeof method);
        return target;
    }
};

} // namespace Engine
