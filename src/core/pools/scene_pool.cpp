#include "core/pools/scene_pool.h"

#include "engine/tween/tween.h"

namespace Source {

namespace {

// A copy dies with whatever its user put it under, such as an unloaded location.
bool IsGone(const Handle<IScenePoolObject>& clone) { return !clone || NodeOf(*clone).IsDoomed(); }

ScenePool::WarmFunction CopierOf(Handle<IScenePoolObject> original, Handle<Node> container) {
    return [original, container] {
        return Instantiate(original.As<Component>(), container).As<IScenePoolObject>();
    };
}

} // namespace

ScenePool::ScenePool(Handle<Node> container, WarmFunction warmFunc,
                     PoolAction overrideReleaseAction)
    : _container(std::move(container)), _warmFunc(std::move(warmFunc)),
      _overrideReleaseAction(std::move(overrideReleaseAction)) {}

ScenePool::ScenePool(Handle<Node> container, Handle<IScenePoolObject> original,
                     PoolAction overrideReleaseAction)
    : ScenePool(container, CopierOf(std::move(original), container),
                std::move(overrideReleaseAction)) {}

void ScenePool::Warm() {
    const Handle<IScenePoolObject> clone = _warmFunc();
    _pooledClones.Add(clone);
    OnWarm(clone);
    NodeOf(*clone).SetActive(false);
}

Handle<IScenePoolObject> ScenePool::Spawn(bool callOnSpawn) {
    // Only the copy handed out must be alive. The rest are checked when they come to the front,
    // and the list of those in use whenever it has doubled, so that a spawn costs the same in a
    // crowd as alone.
    int gone = 0;
    while (gone < _pooledClones.Count() && IsGone(_pooledClones[gone])) ++gone;
    auto& pooled = _pooledClones.Std();
    pooled.erase(pooled.begin(), pooled.begin() + gone);
    if (_spawnedClones.Count() >= _spawnedSweepAt) {
        constexpr int fewest = 8;
        _spawnedClones.RemoveAll(IsGone);
        _spawnedSweepAt = std::max(2 * _spawnedClones.Count(), fewest);
    }
    if (_pooledClones.IsEmpty()) Warm();
    const Handle<IScenePoolObject> clone = _pooledClones.TakeAt(0);
    _spawnedClones.Add(clone);
    NodeOf(*clone).SetActive(true);
    if (callOnSpawn) clone->OnSpawnFromPool();
    return clone;
}

bool ScenePool::Release(Handle<IScenePoolObject> clone) {
    if (_pooledClones.Contains(clone)) return false;
    _spawnedClones.Remove(clone);
    if (!clone) return false;
    _pooledClones.Add(clone);
    clone->OnReturnToPool();

    Node& node = NodeOf(*clone);
    if (_overrideReleaseAction)
        _overrideReleaseAction(clone);
    else
        node.SetActive(false);
    Tweens::Kill(&ComponentOf(*clone));
    Tweens::Kill(&node);
    if (_container) node.SetParent(_container, Keep::LocalPose);
    OnRelease(clone);
    return true;
}

void ScenePool::ReleaseAll() {
    while (!_spawnedClones.IsEmpty()) Release(_spawnedClones.First());
}

int ScenePool::GetSpawnedCount() const {
    return _spawnedClones.Count() - _spawnedClones.CountIf(IsGone);
}

} // namespace Source
