/*
 * Moves a component through waking, enabling, disabling and retirement. Enabling and retiring both
 * end in `Refresh`, which compares the state that should hold with the one recorded and runs
 * callbacks only for the difference. Routines are stopped there once the node is inactive, and
 * also on retirement.
 */
#include "engine/scene/component.h"

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace Engine {

void Component::SetEnabled(bool isEnabled) {
    if (_node && _isEnabled != isEnabled) _node->MarkShapeChanged();
    _isEnabled = isEnabled;
    if (_node) Refresh();
}

void Component::MarkLookChanged() const {
    if (_node) _node->MarkLookChanged();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_node->IsActiveInHierarchy() || _isRetired) return nullptr;
    const RoutineHandle handle = Run(this, std::move(routine));
    // Its first step may have deactivated the node.
    if (!_node->IsActiveInHierarchy()) handle.Stop();
    _routines.RemoveAll([](const RoutineHandle& other) { return !other.IsRunning(); });
    _routines.Add(handle);
    return handle;
}

void Component::StopAllRoutines() {
    // The list is emptied first, so a routine that calls back here while stopping finds nothing
    // left to stop.
    for (const RoutineHandle& routine : std::exchange(_routines, {})) routine.Stop();
}

void Component::DestroyComponent() { World::Current()._doomedComponents.Add(this); }

void Component::FixedUpdate() { _idlePhases |= 1u << World::FixedPhase; }
void Component::Update() { _idlePhases |= 1u << World::UpdatePhase; }
void Component::LateUpdate() { _idlePhases |= 1u << World::LatePhase; }

// Every step looks at the state anew, because a callback may change it.
void Component::Refresh() {
    if (_node->IsActiveInHierarchy() && !_isAwake && !_isRetired) {
        _isAwake = true;
        Guarded([&] { Awake(); });
    }
    const bool shouldLive = _node->IsActiveInHierarchy() && _isEnabled && !_isRetired;
    if (shouldLive != _isLive) {
        // Recorded before the callback, so a nested `Refresh` from `OnEnable` does not enable
        // twice.
        _isLive = shouldLive;
        if (_isLive) World::Current().Enlist(*this);
        Guarded([&] { _isLive ? OnEnable() : OnDisable(); });
    }
    if (!_node->IsActiveInHierarchy()) StopAllRoutines();
}

void Component::Retire() {
    if (std::exchange(_isRetired, true)) return;
    // With `_isRetired` already set, this disables a live component, so `OnDisable` precedes
    // `OnDestroy`.
    Refresh();
    StopAllRoutines();
    if (_isAwake) Guarded([&] { OnDestroy(); });
}

} // namespace Engine
