// Small helpers for texts, lists, and maps whose values are lists.
#pragma once

#include "core/prelude.h"
#include "engine/base/random.h"

namespace Source::MiscExtensions {

// `color` goes into the tag as it is: a name, or "#" and digits. An empty text gets no tag.
std::string SetColorTag(const std::string& s, const std::string& color);
// Counts characters, not bytes.
std::string Truncate(const std::string& s, int maxLength);
// Whole days and fractions of a second are ignored.
int GetCurrentDaySeconds(TimeSpan timespan);
constexpr Color SetAlpha(Color c, float a) { return c.WithAlpha(a); }

template <class T> using Condition = std::type_identity_t<std::function<bool(const T&)>>;

// The indices count within the elements that meet the condition; `T{}` when none does.
template <class T>
T GetRandom(const List<T>& list, int startInd, int endInd, const Condition<T>& condition = {}) {
    const List<T> candidates = condition ? list.Where(condition) : list;
    const int count = candidates.Count();
    if (count == 0) return T{};
    return candidates[Random::Range(Clamp(startInd, 0, count), Clamp(endInd, 0, count))];
}

template <class T> T GetRandom(const List<T>& list, const Condition<T>& condition = {}) {
    return GetRandom(list, 0, list.Count(), condition);
}

template <class T> void MoveItemAtIndexToFront(List<T>& list, int index) {
    list.Insert(0, list.TakeAt(index));
}

template <class T> void AddIfUnique(List<T>& list, const std::type_identity_t<T>& item) {
    if (!list.Contains(item)) list.Add(item);
}

template <class T> void AddRangeUnique(List<T>& list, const List<T>& range) {
    for (const T& item : range) AddIfUnique(list, item);
}

template <class K, class V> V GetValue(const Map<K, V>& d, const std::type_identity_t<K>& key) {
    return d.GetOr(key);
}

template <class K, class V, class Item>
void AddItem(Map<K, V>& d, const std::type_identity_t<K>& key, Item item) {
    d.GetOrAdd(key).Add(std::move(item));
}

template <class K, class V, class Item>
void RemoveItem(Map<K, V>& d, const std::type_identity_t<K>& key, const Item& item,
                bool removeKeyIfEmpty = false) {
    V* items = d.Find(key);
    if (!items) return;
    items->Remove(item);
    if (removeKeyIfEmpty && items->IsEmpty()) d.Remove(key);
}

template <class K, class V>
void AddAndHandleKey(Map<K, V>& d, const std::type_identity_t<K>& key,
                     const std::type_identity_t<std::function<void(const K&, V&)>>& action = {}) {
    V& value = d.GetOrAdd(key);
    if (action) action(key, value);
}

template <class K, class V>
void HandleAndRemoveKey(Map<K, V>& d, const std::type_identity_t<K>& key,
                        const std::type_identity_t<std::function<void(V&)>>& action = {}) {
    V* value = d.Find(key);
    if (!value) return;
    if (action) action(*value);
    d.Remove(key);
}

} // namespace Source::MiscExtensions
