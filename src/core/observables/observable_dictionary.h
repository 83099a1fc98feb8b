// A keyed table that announces every entry that is added, written, removed or announced again, so
// that a view can mirror it. Entries keep their order, and a change is stored before it is told.
#pragma once

#include "core/observables/event_variable.h"

namespace Source {

template <class K, class V> class ObservableDictionary {
public:
    using Pair = typename Map<K, V>::Entry;

    // Walks the entries as they were when the walk began.
    class Cursor {
    public:
        explicit Cursor(List<Pair> pairs) : _pairs(std::move(pairs)) {}
        const Pair& operator*() const { return _pairs[_index]; }
        Cursor& operator++() { return ++_index, *this; }
        bool operator==(std::default_sentinel_t) const { return _index >= _pairs.Count(); }

    private:
        List<Pair> _pairs;
        int _index = 0;
    };

    int Count() const { return _pairs.Count(); }
    bool ContainsKey(const K& key) const { return _pairs.Contains(key); }
    bool Contains(const Pair& item) const {
        const V* value = _pairs.Find(item.Key);
        if constexpr (std::same_as<V, float>) {
            if (value && std::isnan(*value)) return std::isnan(item.Value);
        }
        return value && *value == item.Value;
    }

    // Throws when the key is missing.
    V At(const K& key) const {
        const V* value = _pairs.Find(key);
        if (!value) throw ArgumentError("Key not found");
        return *value;
    }
    V GetOr(const K& key, V fallback = {}) const { return _pairs.GetOr(key, std::move(fallback)); }
    bool TryGetValue(const K& key, V& value) const {
        value = GetOr(key);
        return ContainsKey(key);
    }

    // Throws when the key is taken.
    void Add(K key, V value) {
        if (ContainsKey(key)) throw ArgumentError("The dictionary already contains the key");
        Set(std::move(key), std::move(value));
    }
    // Announces also a value that did not change.
    void Set(K key, V value) {
        _pairs.Set(key, value);
        KeyModified(key, value);
    }
    // Announced with the default value; `ContainsKey` tells it from a write of that value.
    bool Remove(K key) {
        if (!_pairs.Remove(key)) return false;
        KeyModified(key, V{});
        return true;
    }
    // These two announce nothing.
    bool Remove(const Pair& item) { return Contains(item) && _pairs.Remove(K(item.Key)); }
    void Clear() { _pairs.Clear(); }

    bool ForceUpdate(K key) const {
        if (!ContainsKey(key)) return false;
        KeyModified(key, At(key));
        return true;
    }

    // With `execute`, the listener is called at once for every entry.
    Action<K, V> Subscribe(const Action<K, V>& action, bool execute) {
        KeyModified.Add(action);
        if (!execute) return action;
        for (const Pair& pair : *this) action(pair.Key, pair.Value);
        return action;
    }
    void UnSubscribe(const Action<K, V>& action) { KeyModified.Remove(action); }

    List<K> Keys() const { return _pairs.Keys(); }
    List<V> Values() const { return _pairs.Values(); }
    Cursor begin() const { return Cursor(_pairs.Entries()); }
    std::default_sentinel_t end() const { return {}; }

    Signal<K, V> KeyModified;

private:
    Map<K, V> _pairs;
};

} // namespace Source
