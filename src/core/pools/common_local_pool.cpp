/*
 * Makes the scene-wide pool, whose copies are parented to this component's node.
 */
#include "core/pools/common_local_pool.h"

namespace Source {

void CommonLocalPool::Init() { _pool = Make<ExpandablePool>(&GetNode()); }

} // namespace Source
