// Typed publish and subscribe. The declared class of an event, not that of the object, selects the
// handlers. A handler that fails is logged and the others still run.
#pragma once

#include "core/events/event_base.h"

#include <mutex>
#include <typeindex>

namespace Source {

// Names one subscription. An empty token names none, and releasing it changes nothing.
struct SubscriptionToken {
    std::uint64_t Token = 0;
    std::type_index EventItemType = typeid(void);

    explicit operator bool() const { return Token != 0; }
    bool operator==(const SubscriptionToken&) const = default;
};

template <class E>
concept EventRecord = std::derived_from<E, EventBase>;

class EventBus {
public:
    // An empty action subscribes nothing.
    template <EventRecord E> SubscriptionToken Subscribe(const Action<E>& action) {
        return Subscribe(typeid(E), action);
    }
    void Unsubscribe(const SubscriptionToken& token);

    // Walks the live list: a handler added meanwhile is called, and one removed meanwhile is not.
    template <EventRecord E> void Publish(const E& eventItem) { Publish(typeid(E), &eventItem); }

    // Walks a copy of the list but honours removals, and waits for the end of the frame whenever a
    // slice has used its time.
    template <EventRecord E> Routine PublishCoroutine(E eventItem, Action<> endAction) {
        return PublishInSlices(typeid(E), std::make_shared<E>(std::move(eventItem)), endAction);
    }

private:
    struct Subscription {
        std::uint64_t Token;
        AnyAction Handler;
    };
    struct Subscribers {
        List<Subscription> Items;
        // Handlers whose owner is gone are dropped when the list has grown to this length.
        int SweepAt = 0;
    };

    SubscriptionToken Subscribe(std::type_index type, const AnyAction& action);
    void Publish(std::type_index type, const void* eventItem);
    Routine PublishInSlices(std::type_index type, std::shared_ptr<const void> eventItem,
                            Action<> endAction);
    std::optional<Subscription> FirstFrom(std::type_index type, std::uint64_t token);

    // Never held while a handler runs.
    std::mutex _subscriptionsLock;
    // Each list is ordered by token, which is the order of subscribing.
    Map<std::type_index, Subscribers> _subscriptions;
};

// Makes the handler of a subscription that `owner` holds, from one of its methods or from a lambda.
// The event class is taken from a method's parameter; otherwise name it: `Subscribe<EventX>(...)`.
template <class E = void, class Self, class T, class R, class Parameter>
auto EventHandlerOf(Self* owner, R (T::*method)(const Parameter&)) {
    static_assert(std::is_void_v<E> || std::same_as<E, Parameter>);
    return Action<Parameter>(static_cast<T*>(owner), method);
}

template <EventRecord E, class Self, class T, class R>
Action<E> EventHandlerOf(Self* owner, R (T::*method)()) {
    return Action<E>(static_cast<T*>(owner), method);
}

template <EventRecord E, class Self, class F>
    requires std::is_class_v<F>
Action<E> EventHandlerOf(Self* owner, F function) {
    if constexpr (std::same_as<F, Action<E>>)
        return function;
    else
        return Action<E>(owner, std::move(function));
}

} // namespace Source
