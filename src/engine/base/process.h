// The one owner of all process-wide state, so that a test can quit the game and start it again.
// Nothing else keeps a mutable static: it keeps a struct and reaches it with `Global<T>()`.
#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

namespace Engine {

class Process {
public:
    // Becomes the current process; there is one at a time.
    Process();
    // Destroys the state in reverse order of its creation, and what the host provided last.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    static Process& Current();
    static bool Exists();
    static bool IsMainThread();

    // Installs the host's implementation of an interface to the outside, for
    // `Outside<Interface>()`.
    template <class Interface> void Provide(std::shared_ptr<Interface> implementation) {
        Store(SlotOf<Interface>(), std::move(implementation), true);
    }

private:
    template <class T> friend T& Global();
    template <class Interface> friend Interface& Outside();

    template <class T> static int SlotOf() {
        static const int slot = NewSlot();
        return slot;
    }
    static int NewSlot();
    static void* Find(int slot);
    void* Store(int slot, std::shared_ptr<void> state, bool isProvided);
    [[noreturn]] static void ThrowNotProvided(const std::type_info& type);

    std::vector<void*> _slots;
    std::vector<std::pair<int, std::shared_ptr<void>>> _created;
    std::vector<std::shared_ptr<void>> _provided;
};

// The process's one `T`, made on first use (on the main thread). Destructors must not call this.
template <class T> T& Global() {
    const int slot = Process::SlotOf<T>();
    void* state = Process::Find(slot);
    if (!state) state = Process::Current().Store(slot, std::make_shared<T>(), false);
    return *static_cast<T*>(state);
}

// What the host provided for an interface. Any thread may ask.
template <class Interface> Interface& Outside() {
    void* implementation = Process::Find(Process::SlotOf<Interface>());
    if (!implementation) Process::ThrowNotProvided(typeid(Interface));
    return *static_cast<Interface*>(implementation);
}

} // namespace Engine
