/*
 * Sorts positions in a linked list, whose merging only relinks nodes, so a contradictory
 * comparison still returns each position exactly once.
 */
#include "engine/base/list.h"

#include <list>
#include <numeric>

namespace Engine {

std::vector<int> StableOrder(int count, const std::function<bool(int, int)>& isBefore) {
    std::list<int> positions(static_cast<std::size_t>(count));
    std::iota(positions.begin(), positions.end(), 0);
    positions.sort(std::cref(isBefore));
    return {positions.begin(), positions.end()};
}

} // namespace Engine
