// The classes that assets may name, by their name without namespace.
#pragma once

#include "engine/base/map.h"
#include "engine/data/fields.h"

#include <typeindex>

namespace Engine {

class ClassTable {
public:
    using Factory = std::unique_ptr<Described> (*)();

    template <class T> static std::unique_ptr<Described> Create() {
        return std::unique_ptr<Described>(new T());
    }

    // A base class that cannot be created is passed over.
    template <class T> void Add() {
        if constexpr (std::is_default_constructible_v<T>) Add(typeid(T), &Create<T>);
    }

    // Null for a class that is not listed.
    Factory Find(const std::string& name) const { return _byName.GetOr(name); }
    Factory Find(const std::type_info& type) const { return _byType.GetOr(type); }

private:
    void Add(const std::type_info& type, Factory factory);

    Map<std::string, Factory> _byName;
    Map<std::type_index, Factory> _byType;
};

} // namespace Engine
