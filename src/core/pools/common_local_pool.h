// The scene-wide pool. Most code reaches it through `ObjectPoolExtensions`.
#pragma once

#include "core/pools/expandable_pool.h"
#include "core/scene/scene_singleton.h"

namespace Source {

// Forwards to one `ExpandablePool`. The forwarding calls dereference it unchecked, so callers must
// see `IsReady` return true first, as `ObjectPoolExtensions::ReadyPool` does.
class CommonLocalPool : public SceneSingleton<CommonLocalPool> {
public:
    // False until the component has woken.
    bool IsReady() const { return static_cast<bool>(_pool); }

    void Warm(const Handle<IScenePoolObject>& original, int count) { _pool->Warm(original, count); }
    template <class T> Handle<T> Spawn(const Handle<T>& original, Vec3 pos, Quat rotation) {
        return _pool->Spawn(original, pos, rotation);
    }
    // False also for a copy that was free already or that came from elsewhere.
    bool Release(const Handle<IScenePoolObject>& clone) { return _pool->Release(clone); }
    void ReleaseAll() { _pool->ReleaseAll(); }
    void AddReleaseHandler(const Handle<IScenePoolObject>& obj, const PoolAction& action) {
        _pool->AddReleaseHandler(obj, action);
    }

private:
    void Init() override;

    // Empty until `Init` has run.
    Shared<ExpandablePool> _pool;
};

} // namespace Source
