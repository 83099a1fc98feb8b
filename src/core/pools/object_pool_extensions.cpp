#include "core/pools/object_pool_extensions.h"

#include "engine/scene/frame_loop.h"

namespace Source::ObjectPoolExtensions {

Handle<CommonLocalPool> ReadyPool() {
    if (!CommonLocalPool::HasInstance()) return nullptr;
    const Handle<CommonLocalPool> pool = CommonLocalPool::Instance();
    return pool->IsReady() ? pool : nullptr;
}

void Release(const Handle<IScenePoolObject>& obj) {
    // While the game quits the scenes are being torn down, and nothing may be moved about in them.
    if (!FrameLoop::Current().IsPlaying()) return;
    if (const Handle<CommonLocalPool> pool = ReadyPool()) pool->Release(obj);
}

void AddOnReleaseHandler(const Handle<IScenePoolObject>& obj, const PoolAction& action) {
    if (const Handle<CommonLocalPool> pool = ReadyPool()) pool->AddReleaseHandler(obj, action);
}

} // namespace Source::ObjectPoolExtensions
