#include "engine/base/signal.h"

#include <algorithm>

namespace Engine {

AnyAction::AnyAction(Owner owner, Target* target) : _owner(std::move(owner)), _target(target) {}

bool AnyAction::operator==(const AnyAction& other) const {
    if (_target == other._target) return true;
    return _target && other._target && _owner == other._owner && _target->Method != MethodId{} &&
           _target->Method == other._target->Method;
}

void AnyAction::Invoke(const void* const* arguments) const {
    if (!*this) return;
    // The call may drop this action, or the last share in its owner.
    const std::shared_ptr<Target> target = _target;
    const std::shared_ptr<const Object> owner = _owner.Pin();
    target->Call(arguments);
}

namespace {

using Listeners = std::vector<AnyAction>;

// Every change copies the list, which is also when listeners without an owner are dropped.
Listeners LivingListeners(const std::shared_ptr<const Listeners>& listeners) {
    Listeners living;
    if (!listeners) return living;
    living.reserve(listeners->size() + 1);
    for (const AnyAction& listener : *listeners) {
        if (listener) living.push_back(listener);
    }
    return living;
}

std::shared_ptr<const Listeners> Freeze(Listeners listeners) {
    return listeners.empty() ? nullptr : std::make_shared<const Listeners>(std::move(listeners));
}

} // namespace

void AnySignal::AddAny(const AnyAction& listener) {
    if (!listener) return;
    Listeners listeners = LivingListeners(_listeners);
    listeners.push_back(listener);
    _listeners = Freeze(std::move(listeners));
}

void AnySignal::RemoveAny(const AnyAction& listener) {
    Listeners listeners = LivingListeners(_listeners);
    const auto last = std::find(listeners.rbegin(), listeners.rend(), listener);
    if (last == listeners.rend()) return;
    listeners.erase(std::next(last).base());
    _listeners = Freeze(std::move(listeners));
}

void AnySignal::RemoveAllOf(const Owner& owner) {
    Listeners listeners = LivingListeners(_listeners);
    const auto isOwned = [&](const AnyAction& listener) { return listener.GetOwner() == owner; };
    if (std::erase_if(listeners, isOwned) > 0) _listeners = Freeze(std::move(listeners));
}

bool AnySignal::IsEmpty() const {
    return !_listeners || std::none_of(_listeners->begin(), _listeners->end(),
                                       [](const AnyAction& listener) { return bool(listener); });
}

void AnySignal::Raise(const void* const* arguments) const {
    if (!_listeners) return;
    const std::shared_ptr<const Listeners> snapshot = _listeners;
    for (const AnyAction& listener : *snapshot) listener.Invoke(arguments);
}

} // namespace Engine
