// Boxes in the world, for rays to hit and for trigger volumes.
#pragma once

#include "engine/scene/node.h"

namespace Engine {

class BoxCollider : public Component {
public:
    void Describe(Fields& fields) override;

    // The smallest box along the world's axes that holds this one.
    Bounds WorldBounds() const;
    // The distance at which the ray enters; none when it misses or starts inside.
    std::optional<float> Intersect(const Ray& ray) const;

    // In the node's own space.
    Vec3 Center;
    Vec3 Size = Vec3::One();
    // A trigger tells the `ITriggerListener`s on its node, in the fixed step, of the bodies that
    // enter and leave it.
    bool IsTrigger = false;
    bool IsBody = false;

private:
    friend class Physics;

    void OnEnable() override;
    void OnDisable() override;

    List<Handle<BoxCollider>> _inside;
};

class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(BoxCollider& other) = 0;
    virtual void OnTriggerExit(BoxCollider& /*other*/) {}
};

struct RaycastHit {
    Handle<BoxCollider> Collider;
    Vec3 Point;
    float Distance = 0;
};

class Physics : public Object {
public:
    Physics();

    // The nearest hit among enabled colliders that are not triggers.
    static std::optional<RaycastHit> Raycast(const Ray& ray, int layerMask = ~0);
    // Where the ray meets the level plane at that height; none when it runs along it or away.
    static std::optional<Vec3> HitGround(const Ray& ray, float height = 0);

private:
    friend class BoxCollider;

    List<Handle<BoxCollider>>& ListFor(const BoxCollider& collider);
    void UpdateTriggers();
    void UpdateTrigger(BoxCollider& trigger, const List<Handle<BoxCollider>>& bodies);

    List<Handle<BoxCollider>> _solids, _triggers;
};

} // namespace Engine
