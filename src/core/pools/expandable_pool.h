// One pool for each template, made when the template is first asked for.
#pragma once

#include "core/pools/scene_pool.h"

namespace Source {

class ExpandablePool : public Object {
public:
    // `overrideReleaseAction` runs in place of deactivating a copy that is given back.
    explicit ExpandablePool(Handle<Node> container = nullptr,
                            PoolAction overrideReleaseAction = {});
    ExpandablePool(const ExpandablePool&) = delete;

    void Warm(const Handle<IScenePoolObject>& original, int count);
    // The pose is in the world, and is set before `OnSpawnFromPool`.
    template <class T>
    Handle<T> Spawn(const Handle<T>& original, Vec3 pos = {}, Quat rotation = {}) {
        return SpawnAny(original, pos, rotation).template As<T>();
    }
    // False for a copy that was free already, or that this pool did not make.
    bool Release(Handle<IScenePoolObject> clone);
    void ReleaseAll();

    // Runs once, at the next release of `obj`.
    void AddReleaseHandler(const Handle<IScenePoolObject>& obj, const PoolAction& action);
    int GetSpawnedCount(const Handle<IScenePoolObject>& original) const;

    // The parent of the copies. Set it before the first one is made.
    Handle<Node> Container;
    // Raised also for a copy that was free already.
    Signal<Handle<IScenePoolObject>> OnAfterRelease;

private:
    Handle<IScenePoolObject> SpawnAny(const Handle<IScenePoolObject>& original, Vec3 pos,
                                      Quat rotation);
    ScenePool& PoolOf(const Handle<IScenePoolObject>& original);
    void ForgetDestroyedClones();
    void RunReleaseHandlers(const Handle<IScenePoolObject>& clone);

    PoolAction _overrideReleaseAction;
    Map<Handle<IScenePoolObject>, Shared<ScenePool>> _poolLookup;
    Map<Handle<IScenePoolObject>, Handle<ScenePool>> _cloneLookup;
    Map<Handle<IScenePoolObject>, Signal<Handle<IScenePoolObject>>> _onReleaseEvents;
    int _forgetAt = 0;
};

} // namespace Source
