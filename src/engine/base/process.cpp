/*
 * Keeps a table with one raw pointer per type of process-wide state, beside the shared pointers
 * that own that state. Slot numbers are given out once per type and outlast a Process, so a later
 * one reuses them with an empty table.
 */
#include "engine/base/process.h"

#include "engine/base/object.h"

#include <atomic>
#include <thread>

namespace Engine {

namespace {

// Fixed, so that other threads can read the table while the main thread adds to it.
constexpr int SlotCount = 2048;

Process* currentProcess = nullptr;
std::thread::id mainThread;

} // namespace

Process::Process() : _slots(SlotCount) {
    if (currentProcess) throw StateError("A game is running in this process already");
    currentProcess = this;
    mainThread = std::this_thread::get_id();
}

Process::~Process() {
    while (!_created.empty()) {
        auto [slot, state] = std::move(_created.back());
        _created.pop_back();
        // Its threads may still ask for it while it waits for them.
        state.reset();
        _slots[static_cast<std::size_t>(slot)] = nullptr;
    }
    while (!_provided.empty()) _provided.pop_back();
    // Cleared last, so that destructors above can still look up state that remains.
    currentProcess = nullptr;
}

Process& Process::Current() {
    if (!currentProcess) throw StateError("No game is running");
    return *currentProcess;
}

bool Process::Exists() { return currentProcess != nullptr; }

bool Process::IsMainThread() { return std::this_thread::get_id() == mainThread; }

int Process::NewSlot() {
    // Atomic, because the first request for a type may come from any thread.
    static std::atomic<int> next = 0;
    const int slot = next++;
    if (slot >= SlotCount) throw StateError("Too many kinds of process-wide state");
    return slot;
}

void* Process::Find(int slot) {
    // Null means no process or an empty slot; Global then creates the state, while Outside throws.
    return currentProcess ? currentProcess->_slots.data()[slot] : nullptr;
}

void* Process::Store(int slot, std::shared_ptr<void> state, bool isProvided) {
    // Providing an interface again redirects the slot, but the earlier implementation stays owned
    // until the process ends.
    void* address = _slots[static_cast<std::size_t>(slot)] = state.get();
    if (isProvided)
        _provided.push_back(std::move(state));
    else
        _created.emplace_back(slot, std::move(state));
    return address;
}

void Process::ThrowNotProvided(const std::type_info& type) {
    throw StateError("The host provides no " + TypeName(type));
}

} // namespace Engine
