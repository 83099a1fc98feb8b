/*
 * Switches nodes on and off by three rules: one picked at random on enabling, one blinking on a
 * timer, and groups chosen by the current location type. Each rule starts when its component is
 * enabled.
 */
#include "core/components/activation_components.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "engine/data/codec.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void ShowOnly(const List<Handle<Node>>& nodes, int index) {
    // An index outside the list matches nothing and so hides every node.
    for (int i = 0; i < nodes.Count(); ++i) SetActiveSafe(nodes[i], i == index);
}

void HideAll(const List<Handle<Node>>& nodes) {
    for (const Handle<Node>& node : nodes) SetActiveSafe(node, false);
}

void ActiveSceneObjectRandomizer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _objectsToRandomize, _disableAllOnDisableSelf);
}

void ActiveSceneObjectRandomizer::OnEnable() {
    // An empty list leaves no index to draw.
    if (_objectsToRandomize.IsEmpty()) return;
    ShowOnly(_objectsToRandomize, Random::Range(0, _objectsToRandomize.Count()));
}

void ActiveSceneObjectRandomizer::OnDisable() {
    if (_disableAllOnDisableSelf) HideAll(_objectsToRandomize);
}

void PeriodicSceneObjectEnabler::Describe(Fields& fields) {
    fields.Required("Target", Target);
    HARTHOLD_FIELDS(fields, Interval, EnableDuration, EnableImmediately);
}

void PeriodicSceneObjectEnabler::OnEnable() { StartRoutine(Blink()); }

void PeriodicSceneObjectEnabler::OnDisable() {
    // The routine is stopped before the target is hidden, so it cannot switch the target on again
    // afterwards.
    StopAllRoutines();
    SetActiveSafe(Target, false);
}

Routine PeriodicSceneObjectEnabler::Blink() {
    // Interval counts from switching off, not from switching on. With Interval 5 and
    // EnableDuration 2, the target is on for 2 seconds in every 7, first after 5 seconds unless
    // EnableImmediately is set.
    if (!EnableImmediately) co_await Seconds(Interval);
    while (true) {
        SetActiveSafe(Target, true);
        co_await Seconds(EnableDuration);
        SetActiveSafe(Target, false);
        co_await Seconds(Interval);
    }
}

void LocationTypeDependentData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationType, ObjectsToEnable);
}

void LocationTypeDependentView::Describe(Fields& fields) {
    fields("_locationDependentData", _locationDependentData);
}

void LocationTypeDependentView::OnEnable() {
    Get::ViewVars().CurrentLocationType.AddListener(
        this, &LocationTypeDependentView::OnLocationTypeChanged, true);
}

void LocationTypeDependentView::OnDisable() {
    Get::ViewVars().CurrentLocationType.RemoveListenersOf(this);
}

void LocationTypeDependentView::OnLocationTypeChanged(LocationType type) {
    // Hiding is finished for all entries before any node is shown. In a single pass, a node listed
    // under two types could be shown by the matching entry and hidden again by a later one.
    for (const LocationTypeDependentData& data : _locationDependentData)
        HideAll(data.ObjectsToEnable);
    for (const LocationTypeDependentData& data : _locationDependentData) {
        if (data.LocationType != type) continue;
        for (const Handle<Node>& node : data.ObjectsToEnable) SetActiveSafe(node, true);
    }
}

} // namespace Source
