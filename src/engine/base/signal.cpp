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

// A list is changed in place unless a raise is walking it or a copy of the signal shares it, and
// listeners without an owner are dropped whenever it has doubled since they last were: changing a
// long list costs no more than finding the place.
AnySignal::Listeners& AnySignal::Editable() {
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
std::vector<AnyAction> Extract(std::vector<AnyAction>& listeners, Test isTaken) {
    std::vector<AnyAction> taken;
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
    return taken;
}

} // namespace

void AnySignal::DropListenersWithoutOwner(Listeners& listeners) {
    const Listeners dropped =
        Extract(listeners, [](const AnyAction& listener) { return !listener; });
    constexpr std::size_t fewest = 8;
    _sweepAt = std::max(2 * listeners.size(), fewest);
}

void AnySignal::AddAny(const AnyAction& listener) {
    if (!listener) return;
    Listeners& listeners = Editable();
    if (ListenerRepeats* watch = ListenerRepeats::Watching()) {
        const auto isRepeat = [&](const AnyAction& other) { return listener.IsRepeatOf(other); };
        if (std::any_of(listeners.begin(), listeners.end(), isRepeat))
            watch->Found.push_back(listener.Describe());
    }
    listeners.push_back(listener);
    if (listeners.size() > _sweepAt) DropListenersWithoutOwner(listeners);
}

// Equal listeners share their owner, so the last equal one is also the last living one.
void AnySignal::RemoveAny(const AnyAction& listener) {
    if (!_listeners) return;
    const auto last = std::find(_listeners->rbegin(), _listeners->rend(), listener);
    if (last == _listeners->rend()) return;
    const auto position = std::distance(_listeners->begin(), std::next(last).base());
    Listeners& listeners = Editable();
    const AnyAction removed = std::move(listeners[static_cast<std::size_t>(position)]);
    listeners.erase(listeners.begin() + position);
    if (listeners.empty()) _listeners.reset();
}

void AnySignal::RemoveAllOf(const Owner& owner) {
    if (!_listeners) return;
    const auto isOwned = [&](const AnyAction& listener) { return listener.GetOwner() == owner; };
    if (std::none_of(_listeners->begin(), _listeners->end(), isOwned)) return;
    const Listeners removed = Extract(Editable(), isOwned);
    if (_listeners->empty()) _listeners.reset();
}

bool AnySignal::IsEmpty() const {
    return !_listeners || std::none_of(_listeners->begin(), _listeners->end(),
                                       [](const AnyAction& listener) { return bool(listener); });
}

// Each call waits on memory for its owner's lifeline, the owner and the target, all three far from
// the list: they are asked for a call or two ahead, so that the walk does not wait on each in turn.
void AnySignal::Raise(const void* const* arguments) const {
    if (!_listeners) return;
    const std::shared_ptr<const Listeners> snapshot = _listeners;
    const Listeners& listeners = *snapshot;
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
