// Bases for scene components of which there is one, reached through a static accessor.
#pragma once

#include "core/prelude.h"
#include "engine/base/process.h"
#include "engine/scene/world.h"

namespace Source {

namespace SingletonLog {
void SeveralFound(const std::type_info& type);
void AlreadyExists(const std::type_info& type, int count);
void Duplicate(const std::type_info& type, const Node& dropped, const Node& kept);
} // namespace SingletonLog

// The instance gets registered by whichever comes first: a lookup that finds it, `CreateInstance`,
// or its own `Awake`. `T` must be the derived class itself, since `Awake` casts this object to it.
template <class T> class SceneSingleton : public Component {
public:
    // Looks through the scenes when none is registered; never creates one.
    static Handle<T> Instance() {
        Registry& registry = Global<Registry>();
        if (registry.Instance) return registry.Instance;
        const List<Handle<T>> found = World::Current().FindAll<T>();
        if (found.Count() > 1) SingletonLog::SeveralFound(typeid(T));
        // A search that finds nothing registers null, so the next call searches again.
        return registry.Instance = found.IsEmpty() ? nullptr : found[0];
    }

    static bool HasInstance() { return static_cast<bool>(Global<Registry>().Instance); }

    static Handle<T> CreateInstance(bool dontDestroyOnLoad) {
        Registry& registry = Global<Registry>();
        if (registry.Instance) return registry.Instance;
        // An object placed in a scene may not have woken up yet and so not be registered.
        // Searching first keeps a second one from being created beside it.
        if (const List<Handle<T>> found = World::Current().FindAll<T>(); !found.IsEmpty()) {
            SingletonLog::AlreadyExists(typeid(T), found.Count());
            return registry.Instance = found[0];
        }
        const Handle<Node> node = Node::Create(TypeName(typeid(T)));
        if (dontDestroyOnLoad) World::Current().KeepAcrossScenes(*node);
        return registry.Instance = node->AddComponent<T>();
    }

    // Calls at once when there is an instance, else right after its `Init`.
    static void SubscribeOnInstance(const Action<Handle<T>>& action) {
        if (HasInstance()) return action(Instance());
        Global<Registry>().OnInstance.Add(action);
    }

protected:
    // Runs once, when this object wakes up as the instance.
    virtual void Init() {}

    // Final, so that a derived class cannot skip the registration; it puts its own setup in
    // `Init`.
    void Awake() final {
        Registry& registry = Global<Registry>();
        T* self = static_cast<T*>(this);
        // An earlier lookup may have registered this very object already. It then passes the next
        // check too and still gets its `Init`.
        if (!registry.Instance) registry.Instance = self;
        // A surplus object takes its whole node with it, and returns before `Init` and the signal.
        if (registry.Instance != self) return GetNode().Destroy();
        Init();
        registry.OnInstance.RaiseOnce(self);
    }

private:
    // Nested in the template, so each `T` has a registry of its own.
    struct Registry {
        Handle<T> Instance;
        Signal<Handle<T>> OnInstance;
    };
};

// The simpler base: it neither searches nor creates, so `Instance` stays null until an object has
// woken up.
template <class T> class SingletonBehaviour : public Component {
public:
    static Handle<T> Instance() { return Global<Registry>().Instance; }

protected:
    // A derived class that overrides this must call it, or it is never registered.
    void Awake() override {
        Handle<T>& instance = Global<Registry>().Instance;
        if (!instance) {
            instance = static_cast<T*>(this);
            return;
        }
        SingletonLog::Duplicate(typeid(T), GetNode(), instance->GetNode());
        GetNode().Destroy();
    }

private:
    struct Registry {
        Handle<T> Instance;
    };
};

} // namespace Source
