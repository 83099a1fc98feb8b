#include "engine/base/map.h"

#include <bit>

namespace Engine {

namespace {

// Up to this many entries, comparing hashes in a row beats a table.
constexpr std::size_t MostWithoutTable = 8;
constexpr int FreeSlot = -1;

// Pointers and numbers hash to themselves, so their bits are mixed first.
std::size_t FirstSlot(std::size_t hash, std::size_t slotCount) {
    return (hash * 0x9E3779B97F4A7C15u >> 32) & (slotCount - 1);
}

} // namespace

int HashIndex::Find(std::size_t hash, Matches matches, const void* context) const {
    const auto isMatch = [&](int position) {
        return _hashes[static_cast<std::size_t>(position)] == hash && matches(context, position);
    };
    if (_slots.empty()) {
        for (int position = 0; position < std::ssize(_hashes); ++position) {
            if (isMatch(position)) return position;
        }
        return -1;
    }
    std::size_t slot = FirstSlot(hash, _slots.size());
    while (_slots[slot] != FreeSlot && !isMatch(_slots[slot])) slot = (slot + 1) % _slots.size();
    return _slots[slot];
}

void HashIndex::Append(std::size_t hash) {
    _hashes.push_back(hash);
    if (_hashes.size() * 2 > _slots.size()) return Rebuild();
    Place(static_cast<int>(_hashes.size()) - 1);
}

// The slot is emptied by moving later entries of its run back, and the positions after the removed
// one move down by one: no hash is looked at twice, and nothing is allocated.
void HashIndex::RemoveAt(int position) {
    if (_slots.empty() || _hashes.size() <= MostWithoutTable + 1) {
        _hashes.erase(_hashes.begin() + position);
        return Rebuild();
    }
    const std::size_t count = _slots.size();
    std::size_t hole = FirstSlot(_hashes[static_cast<std::size_t>(position)], count);
    while (_slots[hole] != position) hole = (hole + 1) % count;
    for (std::size_t next = (hole + 1) % count; _slots[next] != FreeSlot;
         next = (next + 1) % count) {
        const std::size_t home = FirstSlot(_hashes[static_cast<std::size_t>(_slots[next])], count);
        // An entry stays when its home lies after the hole, up to where it is.
        const bool staysPut =
            hole <= next ? hole < home && home <= next : hole < home || home <= next;
        if (staysPut) continue;
        _slots[hole] = _slots[next];
        hole = next;
    }
    _slots[hole] = FreeSlot;
    for (int& slot : _slots) {
        if (slot > position) --slot;
    }
    _hashes.erase(_hashes.begin() + position);
}

void HashIndex::Clear() {
    _hashes.clear();
    _slots.clear();
}

void HashIndex::Rebuild() {
    _slots.clear();
    if (_hashes.size() <= MostWithoutTable) return;
    _slots.assign(std::bit_ceil(_hashes.size() * 3), FreeSlot);
    for (int position = 0; position < std::ssize(_hashes); ++position) Place(position);
}

void HashIndex::Place(int position) {
    std::size_t slot = FirstSlot(_hashes[static_cast<std::size_t>(position)], _slots.size());
    while (_slots[slot] != FreeSlot) slot = (slot + 1) % _slots.size();
    _slots[slot] = position;
}

} // namespace Engine
