// A map and a set that keep insertion order. As with `List`, a reference to an entry holds only
// until the next addition or removal.
#pragma once

#include "engine/base/list.h"

#include <functional>
#include <vector>

namespace Engine {

// Finds positions by hash for `Map`, in one piece of code for every key type.
class HashIndex {
public:
    using Matches = bool (*)(const void* context, int position);

    // Returns the position, or -1. Hashes are compared first, and `matches` settles equal ones. Up
    // to 8 entries are scanned in order; beyond that the search starts at the hash's slot and
    // steps on, wrapping round, until it meets a match or a free slot.
    int Find(std::size_t hash, Matches matches, const void* context) const;
    // The new hash gets the next position, so the caller must add its entry at the end too. The
    // table is rebuilt when it would be more than half full: the 9th entry makes 32 slots, and the
    // 17th makes 64.
    void Append(std::size_t hash);
    // Later positions drop by one, just as the entries do in a list. Falling to 8 entries drops
    // the table.
    void RemoveAt(int position);
    void Clear();

private:
    void Rebuild();
    // Needs a free slot, or its search would not end; keeping the table at most half full provides
    // one.
    void Place(int position);

    // One hash per entry, in entry order.
    std::vector<std::size_t> _hashes;
    // Positions into `_hashes`, or -1 for a free slot. Empty while there are few entries;
    // otherwise the size is a power of two, which the masking in FirstSlot relies on.
    std::vector<int> _slots;
};

// Entries lie in insertion order in a list, and the index finds their positions by hash. Both must
// change together: position i has to mean the same entry in each.
template <class K, class V> class Map {
public:
    // A walk over a non-const map hands out changeable entries. Only Value may be changed there,
    // since the index keeps the hash of the old key.
    struct Entry {
        K Key;
        V Value;
        bool operator==(const Entry&) const = default;
    };

    Map() = default;
    Map(std::initializer_list<Entry> entries) {
        // For a repeated key the last value wins, but the entry keeps its first place.
        for (const Entry& entry : entries) Set(entry.Key, entry.Value);
    }

    int Count() const { return _entries.Count(); }
    bool IsEmpty() const { return _entries.IsEmpty(); }
    bool Contains(const K& key) const { return IndexOf(key) >= 0; }

    // Null when the key is missing.
    V* Find(const K& key) {
        const int index = IndexOf(key);
        return index < 0 ? nullptr : &_entries[index].Value;
    }
    const V* Find(const K& key) const { return const_cast<Map*>(this)->Find(key); }
    // Throws when the key is missing.
    V& At(const K& key) {
        V* value = Find(key);
        if (!value) ThrowMissingKey();
        return *value;
    }
    const V& At(const K& key) const { return const_cast<Map*>(this)->At(key); }
    V GetOr(const K& key, V fallback = {}) const {
        const V* value = Find(key);
        return value ? *value : fallback;
    }
    // A missing key is added with a value-initialised V, so a counter starts at 0.
    V& GetOrAdd(const K& key) {
        V* value = Find(key);
        return value ? *value : Append(key, V{});
    }

    void Set(const K& key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            Append(key, std::move(value));
        }
    }
    bool TryAdd(const K& key, V value) {
        if (Contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }
    // Throws when the key is taken.
    void Add(const K& key, V value) {
        if (!TryAdd(key, std::move(value))) ThrowDuplicateKey();
    }
    bool Remove(const K& key) {
        // The position is found before anything goes, so `key` may refer to the very entry that is
        // removed.
        const int index = IndexOf(key);
        if (index < 0) return false;
        _index.RemoveAt(index);
        _entries.RemoveAt(index);
        return true;
    }
    // `test` takes an entry. The index is rebuilt once, however many go.
    template <class Test> int RemoveAll(Test test) {
        const int removed = _entries.RemoveAll(test);
        if (removed > 0) {
            // Removal shifted the remaining positions, so their hashes are appended afresh in the
            // new order.
            _index.Clear();
            for (const Entry& entry : _entries) _index.Append(std::hash<K>()(entry.Key));
        }
        return removed;
    }
    void Clear() {
        _index.Clear();
        _entries.Clear();
    }

    List<K> Keys() const {
        return _entries.Select([](const Entry& entry) { return entry.Key; });
    }
    List<V> Values() const {
        return _entries.Select([](const Entry& entry) { return entry.Value; });
    }
    const List<Entry>& Entries() const { return _entries; }

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // Order counts: the same pairs added in another order compare unequal.
    bool operator==(const Map& other) const { return _entries == other._entries; }

private:
    int IndexOf(const K& key) const {
        // Spares hashing the key when there is nothing to find.
        if (_entries.IsEmpty()) return -1;
        struct Query {
            const List<Entry>& Entries;
            const K& Key;
        } query{_entries, key};
        // Captures nothing, so it converts to the plain function pointer that HashIndex takes. The
        // entries and the wanted key travel through the context pointer, which is used only during
        // the call.
        const auto matches = [](const void* context, int position) -> bool {
            const auto& wanted = *static_cast<const Query*>(context);
            return wanted.Entries[position].Key == wanted.Key;
        };
        return _index.Find(std::hash<K>()(key), matches, &query);
    }
    // The caller must know that the key is missing: nothing here checks, and a second entry with
    // the same key would stay hidden behind the first.
    V& Append(const K& key, V value) {
        _index.Append(std::hash<K>()(key));
        _entries.Add({key, std::move(value)});
        return _entries.Last().Value;
    }

    List<Entry> _entries;
    HashIndex _index;
};

// Searches linearly: the game's sets hold a handful of blockers or ids.
template <class T> class Set {
public:
    Set() = default;
    // Repeated items are kept once, at their first place.
    Set(std::initializer_list<T> items) {
        for (const T& item : items) Add(item);
    }

    int Count() const { return _items.Count(); }
    bool IsEmpty() const { return _items.IsEmpty(); }
    bool Contains(const T& item) const { return _items.Contains(item); }
    // False when the item was there already.
    bool Add(const T& item) {
        if (Contains(item)) return false;
        _items.Add(item);
        return true;
    }
    bool Remove(const T& item) { return _items.Remove(item); }
    void Clear() { _items.Clear(); }
    const List<T>& Items() const { return _items; }

    // Walks are read-only, so a loop cannot turn one item into a duplicate of another.
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    // Compares in insertion order, so equal members added in another order are not equal here.
    bool operator==(const Set& other) const { return _items == other._items; }

private:
    List<T> _items;
};

} // namespace Engine
