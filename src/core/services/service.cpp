/*
 * Supplies what services share: the default frame step, the release of subscriptions, and
 * coroutines they own.
 */
#include "core/services/service.h"

#include "core/scene/coroutine_helper.h"
#include "engine/async/threads.h"

namespace Source {

// Reached when a service has no override. The flag makes the locator drop it after that frame.
void Service::Update(float /*deltaTime*/, float /*totalTime*/) { _updatesNothing = true; }

void Service::Shutdown() {
    ReleaseSubscriptions();
    for (const Shared<ServiceEventDispatcher>& dispatcher : _eventsDispatchers)
        dispatcher->Shutdown();
}

RoutineHandle Service::StartCoroutine(Routine routine) {
    // The service is the owner, so the routine ends with it.
    return CoroutineHelper::Coroutine(this, std::move(routine));
}

void Service::StopCoroutine(const RoutineHandle& routine) { CoroutineHelper::Stop(routine); }

MainThread Get::UiContext() { return MainThread::Current(); }

} // namespace Source
