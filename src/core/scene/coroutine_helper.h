// Runs routines and delayed calls for plain objects, such as services. It creates itself on first
// use and outlives every scene.
#pragma once

#include "core/scene/scene_singleton.h"
#include "engine/async/waits.h"

namespace Source {

ENGINE_ENUM(CoroutinePlace, Undefined);

class CoroutineHelper : public SceneSingleton<CoroutineHelper> {
public:
    // The routine also ends with `owner`.
    static RoutineHandle Coroutine(Owner owner, Routine routine, CoroutinePlace place = {});
    // `delay` is in scaled seconds.
    static RoutineHandle After(float delay, Action<> action, CoroutinePlace place = {});
    static RoutineHandle NextUpdate(Action<> action, CoroutinePlace place = {});
    static RoutineHandle NextFixedUpdate(Action<> action, CoroutinePlace place = {});
    static void Stop(const RoutineHandle& routine);
    static void StopAllCoroutinesByPlace(CoroutinePlace place);

private:
    Map<CoroutinePlace, List<RoutineHandle>> _coroutineLookup;
};

// The same waits for code that has a component of its own. Nothing starts unless the component is
// active and enabled, and deactivating its node drops the call.
namespace CoroutineExtensions {
RoutineHandle After(Handle<Component> component, float delay, Action<> action);
RoutineHandle NextUpdate(Handle<Component> component, Action<> action);
RoutineHandle NextFixedUpdate(Handle<Component> component, Action<> action);
} // namespace CoroutineExtensions

} // namespace Source
