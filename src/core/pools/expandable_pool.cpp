/*
 * Keeps one scene pool for each template and remembers which of them made each copy, so that a
 * release needs only the copy. Copies enter that lookup through `OnWarm`, whether they are warmed
 * ahead or made during a spawn. `OnRelease` leads back here to run the handlers waiting on the
 * copy.
 */
#include "core/pools/expandable_pool.h"

namespace Source {

ExpandablePool::ExpandablePool(Handle<Node> container, PoolAction overrideReleaseAction)
    : Container(std::move(container)), _overrideReleaseAction(std::move(overrideReleaseAction)) {}

void ExpandablePool::Warm(const Handle<IScenePoolObject>& original, int count) {
    ScenePool& pool = PoolOf(original);
    for (int i = 0; i < count; ++i) pool.Warm();
}

bool ExpandablePool::Release(Handle<IScenePoolObject> clone) {
    const Handle<ScenePool> pool = _cloneLookup.GetOr(clone);
    if (!pool) return false;
    const bool wasInUse = pool->Release(clone);
    OnAfterRelease(clone);
    return wasInUse;
}

void ExpandablePool::ReleaseAll() {
    // Goes straight to the scene pools, so `OnAfterRelease` is not raised here, while the handlers
    // added for single copies still run through `OnRelease`.
    for (const Shared<ScenePool>& pool : _poolLookup.Values()) pool->ReleaseAll();
}

void ExpandablePool::AddReleaseHandler(const Handle<IScenePoolObject>& obj,
                                       const PoolAction& action) {
    _onReleaseEvents.GetOrAdd(obj).Add(action);
}

int ExpandablePool::GetSpawnedCount(const Handle<IScenePoolObject>& original) const {
    const Shared<ScenePool> pool = _poolLookup.GetOr(original);
    return pool ? pool->GetSpawnedCount() : 0;
}

Handle<IScenePoolObject> ExpandablePool::SpawnAny(const Handle<IScenePoolObject>& original,
                                                  Vec3 pos, Quat rotation) {
    // False holds back the scene pool's own `OnSpawnFromPool` call, which follows below once the
    // pose is set. The copy is already active by then.
    const Handle<IScenePoolObject> clone = PoolOf(original).Spawn(false);
    NodeOf(*clone).SetPosition(pos);
    NodeOf(*clone).SetRotation(rotation);
    clone->OnSpawnFromPool();
    return clone;
}

ScenePool& ExpandablePool::PoolOf(const Handle<IScenePoolObject>& original) {
    if (!original) ThrowNull();
    if (const Shared<ScenePool>* known = _poolLookup.Find(original)) return **known;

    const Shared<ScenePool> pool = Make<ScenePool>(Container, original, _overrideReleaseAction);
    pool->OnWarm.Add(this, [this, maker = Handle<ScenePool>(pool)](const auto& clone) {
        ForgetDestroyedClones();
        _cloneLookup.Set(clone, maker);
    });
    pool->OnRelease.Add(this, &ExpandablePool::RunReleaseHandlers);
    _poolLookup.Add(original, pool);
    return *pool;
}

// Some users destroy their copies instead of giving them back. They are looked for whenever the
// pool has doubled, so that a copy costs the same in a crowd as alone.
void ExpandablePool::ForgetDestroyedClones() {
    // The limit starts at 0, so the first copy sweeps an empty table and sets it to 8. If 3 of 8
    // entries are then gone, 5 stay and the next sweep comes at 10.
    if (_cloneLookup.Count() < _forgetAt) return;
    const auto isGone = [](const auto& entry) { return !entry.Key; };
    _cloneLookup.RemoveAll(isGone);
    _onReleaseEvents.RemoveAll(isGone);
    constexpr int fewest = 8;
    _forgetAt = std::max(2 * _cloneLookup.Count(), fewest);
}

void ExpandablePool::RunReleaseHandlers(const Handle<IScenePoolObject>& clone) {
    if (auto* handlers = _onReleaseEvents.Find(clone)) handlers->RaiseOnce(clone);
}

} // namespace Source
