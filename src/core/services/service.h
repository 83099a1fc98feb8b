// The base of every game system. A service is created once, from the table in
// src/app/service_table.cpp, found through `Get::Service<T>()`, and driven through one life cycle
// in the order of its priority. It finds other services in `PreInit` and subscribes in `Init`.
#pragma once

#include "core/events/event_subscriber.h"
#include "core/observables/event_variable.h"
#include "core/services/get.h"

namespace Source {

class Service : public EventSubscriber {
public:
    Service() = default;
    Service(const Service&) = delete;

    // A service that is still loading may raise the counter; `Init` waits until it reads 0.
    virtual void PreInit(EventVariable<int>& /*lockInteger*/) {}
    virtual void Init() {}
    // Once a frame. The locator stops calling a service that does not override it; an override
    // does not call this one.
    virtual void Update(float deltaTime, float totalTime);
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnApplicationFocus(bool /*isFocused*/) {}
    virtual void OnApplicationPause(bool /*isPaused*/) {}
    virtual void OnApplicationQuit() {}

    // Releases the subscriptions of the service and of its dispatchers.
    void Shutdown();

protected:
    template <EventRecord E> static void PublishCoroutine(E eventItem, Action<> endAction) {
        ServiceEventBus::PublishCoroutine(std::move(eventItem), std::move(endAction));
    }
    template <EventRecord E> static void PublishThread(const E& eventItem) {
        ServiceEventBus::PublishThread(eventItem);
    }

    template <class T> Shared<T> CreateEventDispatcher() {
        const Shared<T> dispatcher = Make<T>(static_cast<typename T::ServiceType&>(*this));
        _eventsDispatchers.Add(dispatcher);
        return dispatcher;
    }

    RoutineHandle StartCoroutine(Routine routine);
    static void StopCoroutine(const RoutineHandle& routine);

private:
    friend class ServiceLocator;

    List<Shared<ServiceEventDispatcher>> _eventsDispatchers;
    bool _updatesNothing = false;
};

} // namespace Source
