// The copies of one template. Free copies wait inactive under the container, and the one that has
// been free longest is handed out first.
#pragma once

#include "core/pools/scene_pool_object.h"

namespace Source {

using PoolAction = Action<Handle<IScenePoolObject>>;

class ScenePool : public Object {
public:
    using WarmFunction = std::function<Handle<IScenePoolObject>()>;

    // `overrideReleaseAction` runs in place of deactivating a copy that is given back.
    ScenePool(Handle<Node> container, WarmFunction warmFunc, PoolAction overrideReleaseAction = {});
    ScenePool(Handle<Node> container, Handle<IScenePoolObject> original,
              PoolAction overrideReleaseAction = {});

    // Makes one free copy.
    void Warm();
    Handle<IScenePoolObject> Spawn(bool callOnSpawn = true);
    // False when the copy was free already.
    bool Release(Handle<IScenePoolObject> clone);
    void ReleaseAll();
    int GetSpawnedCount() const;

    Signal<Handle<IScenePoolObject>> OnWarm;
    Signal<Handle<IScenePoolObject>> OnRelease;

private:
    Handle<Node> _container;
    WarmFunction _warmFunc;
    PoolAction _overrideReleaseAction;
    List<Handle<IScenePoolObject>> _spawnedClones;
    List<Handle<IScenePoolObject>> _pooledClones;
    int _spawnedSweepAt = 0;
};

} // namespace Source
