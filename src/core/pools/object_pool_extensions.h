// Takes copies of templates from the scene-wide pool and gives them back. While there is no such
// pool, `Spawn` makes plain copies, which `Release` leaves alone.
#pragma once

#include "core/pools/common_local_pool.h"

namespace Source::ObjectPoolExtensions {

// Empty while there is none, or while it has not woken.
Handle<CommonLocalPool> ReadyPool();

template <class T> Handle<T> Spawn(const Handle<T>& original, Vec3 pos = {}, Quat rotation = {}) {
    if (const Handle<CommonLocalPool> pool = ReadyPool())
        return pool->Spawn(original, pos, rotation);
    return Instantiate(original, pos, rotation);
}

template <class T> Handle<T> Spawn(const Handle<T>& original, Vec3 pos, Vec3 eulerDegrees) {
    return Spawn(original, pos, Quat::Euler(eulerDegrees));
}

// For a template that is held by its root node.
template <class T> Handle<T> SpawnFrom(const Handle<Node>& root, Vec3 pos) {
    return Spawn(root->GetComponent<T>(), pos);
}

void Release(const Handle<IScenePoolObject>& obj);
// Runs once, at the next release of `obj`.
void AddOnReleaseHandler(const Handle<IScenePoolObject>& obj, const PoolAction& action);

} // namespace Source::ObjectPoolExtensions
