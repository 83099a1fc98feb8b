// Creates the services of a table, owns them, and walks them in the order of their priority.
#pragma once

#include "core/prelude.h"
#include "engine/base/process.h"

#include <typeinfo>

namespace Source {

class Service;

template <class T> struct ServiceSlot {
    Handle<T> Instance;
};

class ServiceTable {
public:
    struct Entry {
        Shared<Service> (*Create)();
        int Priority;
        const std::type_info* Type;
    };

    // Higher priorities run earlier; equal ones run in the order in which they were added.
    template <class T> void Add(int priority = 0) {
        _entries.Add({&Create<T>, priority, &typeid(T)});
    }
    const List<Entry>& Entries() const { return _entries; }

private:
    template <class T> static Shared<Service> Create() {
        const Shared<T> service = Make<T>();
        Global<ServiceSlot<T>>().Instance = service;
        return service;
    }

    List<Entry> _entries;
};

class ServiceLocator {
public:
    // The start hook. Does nothing unless the active scene is "Gameplay".
    static void Init(const ServiceTable& table);

    template <class T> static const Handle<T>& Get() { return Global<ServiceSlot<T>>().Instance; }

    template <class T> static List<Handle<T>> GetAllDerivedFrom() {
        List<Handle<T>> matches;
        for (const Handle<Object>& service : Registered()) {
            if (const Handle<T> match = service.As<T>()) matches.Add(match);
        }
        return matches;
    }

    // The walks that the ticker drives. A service's failure ends its walk.
    static void OnAwake();
    static void OnStart();
    static void OnUpdate(float delta, float totalTime);
    static void OnApplicationFocus(bool isFocused);
    static void OnApplicationPause(bool isPaused);
    static void OnApplicationQuit();

private:
    static const List<Handle<Object>>& Registered();
};

} // namespace Source
