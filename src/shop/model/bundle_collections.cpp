/*
 * Stores the entries in a vector of optional places, with a stack of the vacated indexes beside
 * it. Every index in the stack points to an empty place, which is what Count and Set rely on.
 * Lookups walk the places one by one.
 */
#include "shop/model/bundle_collections.h"

namespace Source {

int BundleCollectionMap::Count() const {
    return static_cast<int>(_places.size() - _vacated.size());
}

BundleCollection* BundleCollectionMap::Find(const std::string& key) {
    for (auto& place : _places)
        if (place && place->Key == key) return &place->Collection;
    return nullptr;
}

const BundleCollection* BundleCollectionMap::Find(const std::string& key) const {
    return const_cast<BundleCollectionMap*>(this)->Find(key);
}

void BundleCollectionMap::Set(const std::string& key, BundleCollection collection) {
    if (BundleCollection* existing = Find(key)) {
        *existing = std::move(collection);
        return;
    }
    if (_vacated.empty()) {
        _places.push_back(Entry{key, std::move(collection)});
        return;
    }
    // After A, B and C, removing A and then B leaves 0 and 1 in the stack: D takes place 1, E
    // takes 0, and the walk gives E, D, C.
    const int place = _vacated.back();
    _vacated.pop_back();
    _places[static_cast<std::size_t>(place)] = Entry{key, std::move(collection)};
}

bool BundleCollectionMap::Remove(const std::string& key) {
    for (std::size_t i = 0; i < _places.size(); ++i) {
        if (!_places[i] || _places[i]->Key != key) continue;
        // Emptied, not erased, so that the other entries and the stored indexes keep their places.
        _places[i].reset();
        _vacated.push_back(static_cast<int>(i));
        return true;
    }
    return false;
}

void BundleCollectionMap::Clear() {
    _places.clear();
    _vacated.clear();
}

const BundleCollectionMap::Entry* BundleCollectionMap::First() const {
    for (const auto& place : _places)
        if (place) return &*place;
    return nullptr;
}

List<BundleCollectionMap::Entry> BundleCollectionMap::Entries() const {
    List<Entry> entries;
    for (const auto& place : _places)
        if (place) entries.Add(*place);
    return entries;
}

} // namespace Source
