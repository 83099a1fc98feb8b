// The base of plain objects that talk on the buses: services, their dispatchers, AI modules and
// special logics.
//
//     Subscribe(&Wallet::OnLocationLoaded);          // void OnLocationLoaded(const EventX& e)
//     Subscribe<EventLocationUnloaded>(&Wallet::Clear);
//     SubscribeOnView<EventRequestRefill>([this](const auto& e) { Refill(e.Amount); });
#pragma once

#include "core/events/buses.h"

namespace Source {

class EventSubscriber : public Object {
protected:
    template <class E = void, class Handler> SubscriptionToken Subscribe(Handler handler) {
        return _subscriptions.Add(ServiceEventBus::Subscribe(EventHandlerOf<E>(this, handler)));
    }
    template <class E = void, class Handler> SubscriptionToken SubscribeOnView(Handler handler) {
        return _subscriptions.Add(ViewEventBus::Subscribe(EventHandlerOf<E>(this, handler)));
    }
    void ReleaseSubscriptions() { _subscriptions.Release(); }

    template <EventRecord E> static void Publish(const E& eventItem) {
        ServiceEventBus::Publish(eventItem);
    }
    template <EventRecord E> static void PublishOnView(const E& eventItem) {
        ViewEventBus::Publish(eventItem);
    }

private:
    Subscriptions _subscriptions;
};

// An object that publishes and subscribes on behalf of the service that created it.
class ServiceEventDispatcher : public EventSubscriber {
public:
    void Shutdown() { ReleaseSubscriptions(); }
};

template <class T> class ServiceGenericEventDispatcher : public ServiceEventDispatcher {
public:
    using ServiceType = T;

    explicit ServiceGenericEventDispatcher(T& service) : Service(service) {}

protected:
    T& Service;
};

} // namespace Source
