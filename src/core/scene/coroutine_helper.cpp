/*
 * Starts routines on behalf of code that has no component, and short delayed calls for code that
 * has one. Delayed calls without a component become a wait followed by an action and go through
 * `Coroutine`, which starts the routine and files its handle under a place, so that a whole place
 * can be stopped together. Calls with a component are started on that component instead and are
 * not filed here.
 */
#include "core/scene/coroutine_helper.h"

namespace Source {

namespace {

RoutineHandle CallOnRunner(Wait wait, Action<> action, CoroutinePlace place) {
    return CoroutineHelper::Coroutine(Owner::Everlasting(), CallAfter(std::move(wait), action),
                                      place);
}

RoutineHandle CallOnComponent(const Handle<Component>& component, Wait wait, Action<> action) {
    // The caller gets a null handle when nothing was started, so it must test the handle before
    // relying on it.
    if (!component || !component->IsActiveAndEnabled()) return nullptr;
    return component->StartRoutine(CallAfter(std::move(wait), std::move(action)));
}

} // namespace

RoutineHandle CoroutineHelper::Coroutine(Owner owner, Routine routine, CoroutinePlace place) {
    const Handle<CoroutineHelper> runner = CreateInstance(true);
    runner->GetNode().SetActive(true);
    const RoutineHandle handle = Run(std::move(owner), std::move(routine));

    List<RoutineHandle>& started = runner->_coroutineLookup.GetOrAdd(place);
    // Finished routines are dropped only when the list would grow, which keeps a start cheap.
    if (started.Std().size() == started.Std().capacity()) {
        // An example: a full list of four with three finished routines shrinks to one, and the new
        // handle then fits without growing the list.
        started.RemoveAll([](const RoutineHandle& other) { return !other.IsRunning(); });
    }
    started.Add(handle);
    return handle;
}

RoutineHandle CoroutineHelper::After(float delay, Action<> action, CoroutinePlace place) {
    return CallOnRunner(Seconds(delay), std::move(action), place);
}

RoutineHandle CoroutineHelper::NextUpdate(Action<> action, CoroutinePlace place) {
    return CallOnRunner(NextFrame(), std::move(action), place);
}

RoutineHandle CoroutineHelper::NextFixedUpdate(Action<> action, CoroutinePlace place) {
    return CallOnRunner(FixedStep(), std::move(action), place);
}

void CoroutineHelper::Stop(const RoutineHandle& routine) { routine.Stop(); }

void CoroutineHelper::StopAllCoroutinesByPlace(CoroutinePlace place) {
    if (!HasInstance()) return;
    // The list is taken out of the map before anything is stopped, so a routine started under this
    // place meanwhile goes into a fresh list and is not stopped with the old ones.
    for (const RoutineHandle& routine :
         std::exchange(Instance()->_coroutineLookup.GetOrAdd(place), {})) {
        routine.Stop();
    }
}

RoutineHandle CoroutineExtensions::After(Handle<Component> component, float delay,
                                         Action<> action) {
    return CallOnComponent(component, Seconds(delay), std::move(action));
}

RoutineHandle CoroutineExtensions::NextUpdate(Handle<Component> component, Action<> action) {
    return CallOnComponent(component, NextFrame(), std::move(action));
}

RoutineHandle CoroutineExtensions::NextFixedUpdate(Handle<Component> component, Action<> action) {
    return CallOnComponent(component, FixedStep(), std::move(action));
}

} // namespace Source
