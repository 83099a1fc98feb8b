// Lookups in the ordered lists of key and value pairs that the settings are made of. The first pair
// whose key matches wins, and a miss is never logged.
#pragma once

#include "core/prelude.h"
#include "engine/data/codec.h"

namespace Source {

// `ValueOf(icons, &IdIconPair::Id, id, &IdIconPair::Icon)`. Empty when no pair has the key.
template <class Pair, class Key, class Value>
Value ValueOf(const List<Pair>& pairs, Key Pair::* key, const std::type_identity_t<Key>& wanted,
              Value Pair::* value) {
    const Pair* match = pairs.Find([&](const Pair& pair) { return pair.*key == wanted; });
    return match ? match->*value : Value{};
}

// The same, but the first pair stands in for a missing one. Empty only for an empty list.
template <class Pair, class Key, class Value>
Value ValueOrFirst(const List<Pair>& pairs, Key Pair::* key,
                   const std::type_identity_t<Key>& wanted, Value Pair::* value) {
    if (pairs.IsEmpty()) return {};
    const int index = pairs.FindIndex([&](const Pair& pair) { return pair.*key == wanted; });
    return pairs[std::max(index, 0)].*value;
}

// The base of a list of pairs that has lookups of its own. It is stored as a plain list.
template <class Pair> struct PairList : List<Pair> {
    using StoredAs = List<Pair>;
};

} // namespace Source

template <class T>
    requires std::derived_from<T, typename T::StoredAs>
struct Engine::Codec<T> : Codec<typename T::StoredAs> {};
