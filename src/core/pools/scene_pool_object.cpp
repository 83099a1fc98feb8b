/*
 * Empty pool callbacks, for templates with nothing to reset between uses.
 */
#include "core/pools/scene_pool_object.h"

namespace Source {

void SimpleScenePoolObject::OnSpawnFromPool() {}

void SimpleScenePoolObject::OnReturnToPool() {}

} // namespace Source
