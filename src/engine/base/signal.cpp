#include "engine/base/signal.h"

#include "engine/base/process.h"

#include <algorithm>
#include <utility>

namespace Engine {

AnyAction::AnyAction(Owner owner, Target* target) : _owner(std::move(owner)), _target(target) {}

bool AnyAction::operator==(const AnyAction& other) const {
    if (_target == other._target) return true;
    return _target && other._target && _owner == other._owner && _target->Method != MethodId{} &&
           _target->Method == other._target->Method;
}

bool AnyAction::IsRepeatOf(const AnyAction& other) const {
    if (!_target || !other._target || _owner != other._owner || !other._owner.IsAlive())
        return false;
    const Target& mine = *_target;
    const Target& theirs = *other._target;
    return typeid(mine) == typeid(theirs) && mine.Method == theirs.Method;
}

std::string AnyAction::Describe() const {
    const Object* owner = _owner.Get();
    std::string text = owner ? TypeName(typeid(*owner)) : std::string("nobody");
    if (!_target) return text + ": nothing";
    const Target& target = *_target;
    return text + ": " + FullTypeName(typeid(target));
}

ListenerRepeats* ListenerRepeats::Watching() {
    if (!Process::Exists() || !Process::IsMainThread()) return nullptr;
    ListenerRepeats& repeats = Global<ListenerRepeats>();
    return repeats.IsWatching ? &repeats : nullptr;
}

void AnyAction::Invoke(const void* const* arguments) const {
    if (!*this) return;
    // The call may drop this action, or the last share in its owner.
    const std::shared_ptr<Target> target = _target;
    const std::shared_ptr<const Object> owner = _owner.Pin();
    target->Call(arguments);
}

void AnyAction::InvokeKept(const void* const* arguments) const {
    if (!*this) return;
    const std::shared_ptr<const Object> owner = _owner.Pin();
    _target->Call(arguments);
}

// A signal's listeners, and the owners who have left a long list without being taken out of it
// yet, in the order of their keys. A listener of a leaving owner is no longer in the list: it is
// neither called nor found, and it is taken out at the latest before the list is next raised,
// together with those of everybody else who left meanwhile. A crowd whose members leave one by one
// in one frame so costs one walk of the list, not one for each of them.
struct AnySignal::Listeners {
    std::vector<AnyAction> Items;
    std::vector<const void*> Leaving;
    // Empty, with the room that the last taking out needed. Both it and `Leaving` keep their room:
    // asking the allocator for a large block just after a crowd's memory was given back makes it
    // sort all of that memory out at once.
    std::vector<AnyAction> Taken;

    bool IsLeaving(const void* owner) const {
        return !Leaving.empty() && std::binary_search(Leaving.begin(), Leaving.end(), owner);
    }
    bool IsIn(const AnyAction& listener) const {
        return listener && !IsLeaving(listener.OwnerKey());
    }
};

namespace {

// Shorter lists are changed at once.
constexpr std::size_t ShortestWithLeaving = 32;

} // namespace

// A list is changed in place unless a raise is walking it or a copy of the signal shares it, and
// listeners without an owner are dropped whenever it has doubled since they last were: changing a
// long list costs no more than finding the place.
AnySignal::Listeners& AnySignal::Editable() const {
    if (!_listeners) {
        _listeners = std::make_shared<Listeners>();
    } else if (_listeners.use_count() > 1) {
        _listeners = std::make_shared<Listeners>(*_listeners);
    }
    return *_listeners;
}

namespace {

// Takes out what `isTaken` picks, keeping the order of the rest. What was taken is let go only by
// the caller, once the list is whole again: letting go of a listener may run any code.
template <class Test>
void Extract(std::vector<AnyAction>& listeners, Test isTaken, std::vector<AnyAction>& taken) {
    auto kept = listeners.begin();
    for (AnyAction& listener : listeners) {
        if (isTaken(std::as_const(listener))) {
            taken.push_back(std::move(listener));
        } else {
            if (&*kept != &listener) *kept = std::move(listener);
            ++kept;
        }
    }
    listeners.erase(kept, listeners.end());
}

template <class Test>
std::vector<AnyAction> Extract(std::vector<AnyAction>& listeners, Test isTaken) {
    std::vector<AnyAction> taken;
    Extract(listeners, isTaken, taken);
    return taken;
}

} // namespace

void AnySignal::DropListenersWithoutOwner(Listeners& listeners) const {
    const std::vector<const void*> leaving = std::exchange(listeners.Leaving, {});
    const auto isTaken = [&](const AnyAction& listener) {
        return !listener || std::binary_search(leaving.begin(), leaving.end(), listener.OwnerKey());
    };
    const std::vector<AnyAction> taken = Extract(listeners.Items, isTaken);
    constexpr std::size_t fewest = 8;
    _sweepAt = static_cast<std::uint32_t>(std::max(2 * listeners.Items.size(), fewest));
    _mayHoldLeaving = false;
}

void AnySignal::TakeOutLeaving() const {
    _mayHoldLeaving = false;
    if (!_listeners || _listeners->Leaving.empty()) return;
    Listeners& listeners = Editable();
    std::vector<AnyAction> taken = std::move(listeners.Taken);
    taken.reserve(listeners.Leaving.size());
    const std::vector<const void*>& leaving = listeners.Leaving;
    const auto isLeaving = [&](const AnyAction& listener) {
        return std::binary_search(leaving.begin(), leaving.end(), listener.OwnerKey());
    };
    Extract(listeners.Items, isLeaving, taken);
    listeners.Leaving.clear();
    if (listeners.Items.empty()) _listeners.reset();
    // Letting go may run any code, this signal's own included.
    taken.clear();
    if (_listeners && _listeners->Taken.capacity() < taken.capacity())
        _listeners->Taken = std::move(taken);
}

void AnySignal::AddAny(const AnyAction& listener) {
    if (!listener) return;
    if (_listeners && _listeners->IsLeaving(listener.OwnerKey())) TakeOutLeaving();
    Listeners& listeners = Editable();
    if (ListenerRepeats* watch = ListenerRepeats::Watching()) {
        const auto isRepeat = [&](const AnyAction& other) {
            return listener.IsRepeatOf(other) && listeners.IsIn(other);
        };
        if (std::any_of(listeners.Items.begin(), listeners.Items.end(), isRepeat))
            watch->Found.push_back(listener.Describe());
    }
    listeners.Items.push_back(listener);
    if (listeners.Items.size() > _sweepAt) DropListenersWithoutOwner(listeners);
}

// Equal listeners share their owner, so the last equal one is also the last living one, and none
// is left once their owner has left.
void AnySignal::RemoveAny(const AnyAction& listener) {
    if (!_listeners || _listeners->IsLeaving(listener.OwnerKey())) return;
    const std::vector<AnyAction>& items = _listeners->Items;
    const auto last = std::find(items.rbegin(), items.rend(), listener);
    if (last == items.rend()) return;
    const auto position = std::distance(items.begin(), std::next(last).base());
    Listeners& listeners = Editable();
    const AnyAction removed = std::move(listeners.Items[static_cast<std::size_t>(position)]);
    listeners.Items.erase(listeners.Items.begin() + position);
    if (listeners.Items.empty()) _listeners.reset();
}

void AnySignal::RemoveAllOf(const Owner& owner) {
    if (!_listeners) return;
    const void* key = AnyAction::KeyOf(owner);
    if (_listeners->Items.size() >= ShortestWithLeaving) {
        if (_listeners->IsLeaving(key)) return;
        Listeners& listeners = Editable();
        if (listeners.Leaving.empty()) listeners.Leaving.reserve(listeners.Items.size());
        listeners.Leaving.insert(
            std::upper_bound(listeners.Leaving.begin(), listeners.Leaving.end(), key), key);
        _mayHoldLeaving = true;
        // Owners that had no listener here stay noted only until they are as many as the list.
        if (listeners.Leaving.size() >= listeners.Items.size()) TakeOutLeaving();
        return;
    }
    const auto isOwned = [&](const AnyAction& listener) { return listener.OwnerKey() == key; };
    const std::vector<AnyAction>& items = _listeners->Items;
    if (std::none_of(items.begin(), items.end(), isOwned)) return;
    const std::vector<AnyAction> removed = Extract(Editable().Items, isOwned);
    if (_listeners->Items.empty()) _listeners.reset();
}

bool AnySignal::IsEmpty() const {
    if (!_listeners) return true;
    const Listeners& listeners = *_listeners;
    return std::none_of(listeners.Items.begin(), listeners.Items.end(),
                        [&](const AnyAction& listener) { return listeners.IsIn(listener); });
}

// Each call waits on memory for its owner's lifeline, the owner and the target, all three far from
// the list: they are asked for a call or two ahead, so that the walk does not wait on each in turn.
void AnySignal::Raise(const void* const* arguments) const {
    if (_mayHoldLeaving) TakeOutLeaving();
    if (!_listeners) return;
    const std::shared_ptr<const Listeners> snapshot = _listeners;
    const std::vector<AnyAction>& listeners = snapshot->Items;
    const std::size_t count = listeners.size();
    if (count > 0) listeners[0].FetchLinks();
    if (count > 1) listeners[1].FetchLinks();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 < count) listeners[i + 2].FetchLinks();
        if (i + 1 < count) listeners[i + 1].FetchOwner();
        listeners[i].InvokeKept(arguments);
    }
}

} // namespace Engine
