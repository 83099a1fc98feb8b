// Pairs of components through which whichever variant of an object is enabled places a node that
// all variants share. The variant that was enabled last wins.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source {

class TransformFollowActivator;

// Offers its pose to the follower at `Index`.
class TransformFollowTarget : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    int Index = 0;

private:
    void OnEnable() override;

    Handle<TransformFollowActivator> _activator;
};

// Keeps each follower at the world pose of its target, once it has one.
class TransformFollowActivator : public Component {
public:
    void Describe(Fields& fields) override;
    void SetTarget(const Handle<TransformFollowTarget>& target);

private:
    void Update() override;

    List<Handle<Node>> _followers;
    Map<int, Handle<TransformFollowTarget>> _targets;
};

class TransformValuesHandler : public Component {
public:
    // All three are local; `rotation` is in Euler degrees.
    void SetValues(Vec3 position, Vec3 rotation, Vec3 scale);
};

class TransformValuesSetter : public Component {
public:
    void Describe(Fields& fields) override;

    Vec3 Position;
    Vec3 Rotation;
    Vec3 Scale = Vec3::One();

private:
    void OnEnable() override;

    Handle<TransformValuesHandler> _valuesHandler;
};

class LocalPositionOffsetHandler : public Component {
public:
    // Where the node was when this was first asked, so that offsets never add up.
    Vec3 DefaultPosition();
    void SetOffset(Vec3 offset);

private:
    std::optional<Vec3> _defaultPosition;
};

class LocalPositionOffsetSetter : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Handle<LocalPositionOffsetHandler> _offsetHandler;
    Vec3 _offset;
};

} // namespace Source
