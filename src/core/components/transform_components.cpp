/*
 * Places shared nodes from whichever component is enabled. A follow target registers itself with
 * the activator, which copies its pose on each update, while the two setters write their local
 * values once, in OnEnable, and do not apply later changes to their fields until they are enabled
 * again.
 */
#include "core/components/transform_components.h"

#include "engine/data/codec.h"

namespace Source {

void TransformFollowTarget::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Index, _activator); }

void TransformFollowTarget::OnLoaded() {
    if (!_activator) _activator = GetNode().GetComponentAbove<TransformFollowActivator>();
}

void TransformFollowTarget::OnEnable() {
    if (_activator) _activator->SetTarget(this);
}

void TransformFollowActivator::Describe(Fields& fields) { fields("_followers", _followers); }

void TransformFollowActivator::SetTarget(const Handle<TransformFollowTarget>& target) {
    // Nothing here takes an entry out when its target is disabled, so the follower goes on with it
    // until another target claims the index.
    _targets.Set(target->Index, target);
}

void TransformFollowActivator::Update() {
    for (const auto& [index, target] : _targets) {
        // Passes over targets whose handle is empty and indices outside the list, since a target
        // may carry any number.
        if (!target || !_followers.HasIndex(index)) continue;
        _followers[index]->SetPosition(target->GetNode().Position());
        _followers[index]->SetRotation(target->GetNode().Rotation());
    }
}

void TransformValuesHandler::SetValues(Vec3 position, Vec3 rotation, Vec3 scale) {
    GetNode().SetLocalPosition(position);
    GetNode().SetLocalEulerAngles(rotation);
    GetNode().SetLocalScale(scale);
}

void TransformValuesSetter::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Position, Rotation, Scale, _valuesHandler);
}

void TransformValuesSetter::OnEnable() {
    if (_valuesHandler) _valuesHandler->SetValues(Position, Rotation, Scale);
}

Vec3 LocalPositionOffsetHandler::DefaultPosition() {
    // Whatever position the node has at the first call becomes the base for good, so that call
    // should come before anything else moves the node.
    if (!_defaultPosition) _defaultPosition = GetNode().LocalPosition();
    return *_defaultPosition;
}

void LocalPositionOffsetHandler::SetOffset(Vec3 offset) {
    // From a default of (1, 0, 0), an offset of (0, 2, 0) and then one of (0, 3, 0) leave the node
    // at (1, 3, 0), not (1, 5, 0).
    GetNode().SetLocalPosition(DefaultPosition() + offset);
}

void LocalPositionOffsetSetter::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _offsetHandler, _offset);
}

void LocalPositionOffsetSetter::OnEnable() {
    if (_offsetHandler) _offsetHandler->SetOffset(_offset);
}

} // namespace Source
