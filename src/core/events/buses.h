// The two process-wide buses: one on which services publish facts and requests, and one on which
// views publish requests. Both deliver only while the application is playing.
#pragma once

#include "core/events/event_bus.h"

namespace Source {

class ServiceEventBus {
public:
    template <EventRecord E> static void Publish(const E& eventItem) {
        if (IsPlaying()) Bus().Publish(eventItem);
    }
    // Skips the playing check, which only the main thread may make.
    template <EventRecord E> static void PublishThread(const E& eventItem) {
        Bus().Publish(eventItem);
    }
    template <EventRecord E> static void PublishCoroutine(E eventItem, Action<> endAction) {
        Start(Bus().PublishCoroutine(std::move(eventItem), std::move(endAction)));
    }

    template <EventRecord E> static SubscriptionToken Subscribe(const Action<E>& action) {
        return Bus().Subscribe(action);
    }
    static void Unsubscribe(const SubscriptionToken& token);
    static void Unsubscribe(const List<SubscriptionToken>& collection);

private:
    static EventBus& Bus();
    static bool IsPlaying();
    static void Start(Routine publication);
};

class ViewEventBus {
public:
    template <EventRecord E> static void Publish(const E& eventItem) {
        if (IsPlaying()) Bus().Publish(eventItem);
    }

    template <EventRecord E> static SubscriptionToken Subscribe(const Action<E>& action) {
        return Bus().Subscribe(action);
    }
    static void Unsubscribe(const SubscriptionToken& token);
    static void Unsubscribe(const List<SubscriptionToken>& collection);

private:
    static EventBus& Bus();
    static bool IsPlaying();
};

// The tokens that one holder has on either bus, to be released together.
class Subscriptions {
public:
    SubscriptionToken Add(const SubscriptionToken& token);
    void Release();

private:
    List<SubscriptionToken> _tokens;
};

} // namespace Source
