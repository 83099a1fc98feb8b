/*
 * Keeps the enabled box colliders in two lists, solids for rays and triggers for volumes, which
 * the colliders join and leave as they are enabled and disabled. Rays are tested against the
 * turned box itself, while triggers compare world-aligned bounds. In each fixed step a trigger's
 * bodies are compared with those of the step before, and its listeners hear of the difference.
 */
#include "engine/stage/collider.h"

#include "engine/base/log.h"
#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/scene/frame_loop.h"

#include <limits>

namespace Engine {

namespace {

Vec3 Magnitudes(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// The stretch of a ray that lies within a box, narrowed one axis at a time.
struct RaySpan {
    // From origin -5 with direction 1 and extent 1, the ray is within this axis from 4 to 6.
    void Narrow(float origin, float direction, float extent) {
        if (direction == 0) {
            // A ray parallel to this axis's sides and outside them can't hit. `Leave` only ever
            // shrinks, so -1 stays a miss whatever the other axes give.
            if (std::abs(origin) > extent) Leave = -1;
            return;
        }
        const float a = (-extent - origin) / direction, b = (extent - origin) / direction;
        Enter = std::max(Enter, std::min(a, b));
        Leave = std::min(Leave, std::max(a, b));
    }

    // Starting below 0 lets `Intersect` tell a ray that begins inside the box, or past it, from
    // one that enters ahead.
    float Enter = -1;
    float Leave = std::numeric_limits<float>::infinity();
};

void TellListeners(BoxCollider& trigger, void (ITriggerListener::*callback)(BoxCollider&),
                   BoxCollider& body) {
    for (const Handle<ITriggerListener>& listener :
         trigger.GetNode().GetComponents<ITriggerListener>()) {
        Guarded([&] { ((*listener).*callback)(body); });
    }
}

} // namespace

void BoxCollider::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Center, Size, IsTrigger, IsBody);
}

Bounds BoxCollider::WorldBounds() const {
    const Node& node = GetNode();
    const Vec3 size = Magnitudes(Size * node.WorldScale());
    // Each axis of the box adds its share to each world axis. A box of 4 by 1 by 1 turned 45
    // degrees about its forward axis gives about 3.54 by 3.54 by 1.
    return {node.TransformPoint(Center), Magnitudes(node.Right()) * size.x +
                                             Magnitudes(node.Up()) * size.y +
                                             Magnitudes(node.Forward()) * size.z};
}

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    const Node& node = GetNode();
    const Quat toLocal = node.Rotation().Inverse();
    // The ray is only moved and turned, while the scale goes into the extents, so the distance
    // found holds for the ray in the world too.
    const Vec3 origin = toLocal * (ray.Origin - node.TransformPoint(Center));
    const Vec3 direction = toLocal * ray.Direction;
    const Vec3 extents = Magnitudes(Size * node.WorldScale()) / 2;

    RaySpan span;
    span.Narrow(origin.x, direction.x, extents.x);
    span.Narrow(origin.y, direction.y, extents.y);
    span.Narrow(origin.z, direction.z, extents.z);
    return span.Enter >= 0 && span.Enter <= span.Leave ? std::optional(span.Enter) : std::nullopt;
}

// The list is picked by `IsTrigger` both here and in `OnDisable`, so the flag must not change
// while the collider is enabled.
void BoxCollider::OnEnable() { Global<Physics>().ListFor(*this).Add(this); }

void BoxCollider::OnDisable() {
    Global<Physics>().ListFor(*this).Remove(this);
    // No exit is told for the bodies forgotten here; those still inside when the trigger is
    // enabled again are told as entering.
    _inside.Clear();
}

Physics::Physics() { FrameLoop::Current().FixedStepped.Add(this, &Physics::UpdateTriggers); }

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, int layerMask) {
    std::optional<RaycastHit> nearest;
    for (const Handle<BoxCollider>& collider : Global<Physics>()._solids) {
        // The mask 8 lets layer 3 through, since 8 >> 3 is 1. Masking the layer with 31 keeps the
        // shift within the bits of an int.
        if (!collider || !(layerMask >> (collider->GetNode().Layer() & 31) & 1)) continue;
        const std::optional<float> distance = collider->Intersect(ray);
        if (!distance || (nearest && nearest->Distance <= *distance)) continue;
        nearest = RaycastHit{collider, ray.PointAt(*distance), *distance};
    }
    return nearest;
}

std::optional<Vec3> Physics::HitGround(const Ray& ray, float height) {
    if (ray.Direction.y == 0) return std::nullopt;
    // From a height of 10 with a downward slope of -0.5, the ground at 0 lies at distance 20.
    const float distance = (height - ray.Origin.y) / ray.Direction.y;
    return distance >= 0 ? std::optional(ray.PointAt(distance)) : std::nullopt;
}

List<Handle<BoxCollider>>& Physics::ListFor(const BoxCollider& collider) {
    return collider.IsTrigger ? _triggers : _solids;
}

void Physics::UpdateTriggers() {
    if (_triggers.IsEmpty()) return;
    const List<Handle<BoxCollider>> bodies = _solids.Where(
        [](const Handle<BoxCollider>& collider) { return collider && collider->IsBody; });
    // Listeners may enable or disable colliders, which changes `_triggers`, so the loop runs over
    // a copy and asks again whether each trigger is still enabled.
    for (const Handle<BoxCollider>& trigger : List(_triggers)) {
        if (trigger && trigger->IsActiveAndEnabled()) UpdateTrigger(*trigger, bodies);
    }
}

void Physics::UpdateTrigger(BoxCollider& trigger, const List<Handle<BoxCollider>>& bodies) {
    const Bounds volume = trigger.WorldBounds();
    const List<Handle<BoxCollider>> inside = bodies.Where(
        [&](const Handle<BoxCollider>& body) { return volume.Intersects(body->WorldBounds()); });
    // The new list is stored before listeners run, so if one of them disables the trigger,
    // `_inside` stays cleared.
    const List<Handle<BoxCollider>> before = std::exchange(trigger._inside, inside);
    for (const Handle<BoxCollider>& body : before) {
        // A body destroyed since the last step gets no exit, as there is nothing left to pass on.
        if (body && !inside.Contains(body))
            TellListeners(trigger, &ITriggerListener::OnTriggerExit, *body);
    }
    for (const Handle<BoxCollider>& body : inside) {
        if (!before.Contains(body))
            TellListeners(trigger, &ITriggerListener::OnTriggerEnter, *body);
    }
}

} // namespace Engine
