// A sequence with checked access and signed indices. Walking it with a range-for goes by index, so
// a change made by the loop's body is never undefined; walk a copy when the body may remove.
#pragma once

#include "engine/base/errors.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// The positions 0 to `count` - 1 in sorted order. Safe even when the comparison contradicts itself.
std::vector<int> StableOrder(int count, const std::function<bool(int, int)>& isBefore);

// Items sit in a vector, and access by index goes through Checked, which throws IndexError before
// the vector is touched. Some members walk the vector directly instead; callbacks given to those
// must not change the list.
template <class T> class List {
    using Storage = std::vector<T>;

    // Holds a list and an index rather than a vector iterator, so growth that moves the storage
    // does not invalidate it. Removing does shift items under it: in a, b, c, taking out a while
    // at index 0 makes the next step read c and skip b.
    template <class Self> class Cursor {
    public:
        using value_type = T;
        using difference_type = int;

        Cursor() = default;
        explicit Cursor(Self* list) : _list(list) {}
        decltype(auto) operator*() const { return (*_list)[_index]; }
        Cursor& operator++() { return ++_index, *this; }
        Cursor operator++(int) { return std::exchange(*this, ++Cursor(*this)); }
        // All finished cursors are equal, whatever their list or index. The default cursor from
        // end() has no list and counts as finished, so a loop stops as soon as its index reaches
        // the count of that moment, also when the list grew or shrank on the way.
        bool operator==(const Cursor& other) const {
            return IsDone() ? other.IsDone() : !other.IsDone() && _index == other._index;
        }

    private:
        bool IsDone() const { return !_list || _index >= _list->Count(); }

        Self* _list = nullptr;
        int _index = 0;
    };

public:
    using value_type = T;
    using iterator = Cursor<List>;
    using const_iterator = Cursor<const List>;

    List() = default;
    List(std::initializer_list<T> items) : _items(items) {}
    explicit List(Storage items) : _items(std::move(items)) {}

    int Count() const { return static_cast<int>(_items.size()); }
    bool IsEmpty() const { return _items.empty(); }
    bool HasIndex(int index) const { return index >= 0 && index < Count(); }

    // decltype(auto) passes on just what the vector returns: a reference as a rule, but a proxy
    // object for a list of bool.
    decltype(auto) operator[](int index) { return _items[Checked(index)]; }
    decltype(auto) operator[](int index) const { return _items[Checked(index)]; }
    decltype(auto) First() { return (*this)[0]; }
    decltype(auto) First() const { return (*this)[0]; }
    // On an empty list the index is -1, so this throws IndexError, as First does with index 0.
    decltype(auto) Last() { return (*this)[Count() - 1]; }
    decltype(auto) Last() const { return (*this)[Count() - 1]; }

    void Add(T item) { _items.push_back(std::move(item)); }
    // Takes its argument by value, so a list can be added to itself: the loop reads the copy while
    // this one grows.
    void AddRange(List items) {
        for (auto&& item : items._items) _items.push_back(std::move(item));
    }
    void Insert(int index, T item) {
        // An index equal to the count is allowed and appends.
        if (index != Count()) Checked(index);
        _items.insert(_items.begin() + index, std::move(item));
    }
    void RemoveAt(int index) { TakeAt(index); }
    T TakeAt(int index) {
        // The check throws before anything has moved, so a bad index leaves the list as it was.
        T item = std::move(_items[Checked(index)]);
        _items.erase(_items.begin() + index);
        return item;
    }
    // Removes the first occurrence.
    template <class U = T> bool Remove(const U& item) {
        // `item` may refer into this list: it is not read again once the removal starts.
        const int index = IndexOf(item);
        if (index >= 0) RemoveAt(index);
        return index >= 0;
    }
    template <class Test> int RemoveAll(Test test) {
        return static_cast<int>(std::erase_if(_items, test));
    }
    void Clear() { _items.clear(); }
    // A negative count empties the list; added items are value-initialised, such as 0 for numbers.
    void Resize(int count) { _items.resize(static_cast<std::size_t>(std::max(count, 0))); }
    void Reverse() { std::reverse(_items.begin(), _items.end()); }

    // -1 when there is none.
    template <class Test> int FindIndex(Test test) const {
        for (int i = 0; i < Count(); ++i) {
            if (test((*this)[i])) return i;
        }
        return -1;
    }
    template <class U = T> int IndexOf(const U& item) const {
        return FindIndex([&](const T& other) { return other == item; });
    }
    template <class U = T> bool Contains(const U& item) const { return IndexOf(item) >= 0; }

    // The first match, or null. The pointer holds until the list changes.
    template <class Test> T* Find(Test test) {
        const int index = FindIndex(test);
        return index < 0 ? nullptr : &(*this)[index];
    }
    template <class Test> const T* Find(Test test) const {
        return const_cast<List*>(this)->Find(test);
    }
    // A copy of the first match, or `T{}`: the form for lists of handles and shared objects.
    template <class Test> T FirstOrDefault(Test test) const {
        const int index = FindIndex(test);
        return index < 0 ? T{} : (*this)[index];
    }

    template <class Test> bool Any(Test test) const { return FindIndex(test) >= 0; }
    // True for an empty list, where Any is false.
    template <class Test> bool All(Test test) const {
        return !Any([&](const T& item) { return !test(item); });
    }
    template <class Test> int CountIf(Test test) const {
        return static_cast<int>(std::count_if(_items.begin(), _items.end(), test));
    }
    template <class Test> List Where(Test test) const {
        List matches;
        for (const T& item : _items) {
            if (test(item)) matches.Add(item);
        }
        return matches;
    }
    template <class F> auto Select(F convert) const {
        // The decayed type makes the result hold copies even when `convert` returns a reference.
        List<std::decay_t<std::invoke_result_t<F&, const T&>>> converted;
        for (const T& item : _items) converted.Add(convert(item));
        return converted;
    }
    // Adds up in list order, in the type that `value` returns.
    template <class F> auto Sum(F value) const {
        // Starts from a value-initialised sum, so an empty list of numbers gives 0.
        std::decay_t<std::invoke_result_t<F&, const T&>> sum{};
        for (const T& item : _items) sum += value(item);
        return sum;
    }

    // Both sorts are stable.
    template <class Less> void Sort(Less less) {
        const auto isBefore = [&](int a, int b) { return less((*this)[a], (*this)[b]); };
        Storage sorted;
        for (const int i : StableOrder(Count(), isBefore)) sorted.push_back(std::move((*this)[i]));
        _items = std::move(sorted);
    }
    // `key` runs twice for each comparison, so it should be cheap and give the same result each
    // time.
    template <class Key> void SortBy(Key key) {
        Sort([&](const T& a, const T& b) { return key(a) < key(b); });
    }

    iterator begin() { return iterator(this); }
    iterator end() { return {}; }
    const_iterator begin() const { return const_iterator(this); }
    const_iterator end() const { return {}; }
    // Changes made through this reference bypass the index checks.
    Storage& Std() { return _items; }
    const Storage& Std() const { return _items; }

    bool operator==(const List& other) const { return _items == other._items; }

private:
    std::size_t Checked(int index) const {
        // The check must come before the cast, which would turn -1 into a huge unsigned index.
        if (!HasIndex(index)) ThrowBadIndex(index, Count());
        return static_cast<std::size_t>(index);
    }

    Storage _items;
};

} // namespace Engine
