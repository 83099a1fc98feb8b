/*
 * Times a guard against unscaled time and looks for one on a node and its ancestors.
 */
#include "engine/widgets/input/tap_guard.h"

#include "engine/base/clock.h"
#include "engine/scene/node.h"

namespace Engine {

void TapGuard::GuardFor(float seconds) {
    // The later end wins, so guards overlap rather than add up.
    _until = std::max(_until, Clock::UnscaledTime() + seconds);
}

void TapGuard::Clear() {
    _until = 0;
    _isHeld = false;
}

bool TapGuard::IsGuarding() const { return _isHeld || Clock::UnscaledTime() < _until; }

TapGuard& TapGuard::On(Node& node) {
    const Handle<TapGuard> guard = node.GetComponent<TapGuard>();
    return guard ? *guard : *node.AddComponent<TapGuard>();
}

bool TapGuard::IsGuarded(const Node& node) {
    for (const Node* at = &node; at; at = at->ParentOrNull()) {
        // A disabled guard is passed over, and the search goes on above it.
        const Handle<TapGuard> guard = at->GetComponent<TapGuard>();
        if (guard && guard->IsEnabled() && guard->IsGuarding()) return true;
    }
    return false;
}

} // namespace Engine
