// The nodes of the graph on which characters and vehicles move, and the parameters that a node may
// carry. In a template a link needs to be written on one side only.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "world/model/map_waypoint_type.h"

namespace Source {

class IWaypoint {
public:
    virtual ~IWaypoint() = default;
    virtual Vec3 Position() const = 0;
};

// A bare position off the graph.
class VirtualWaypoint : public IWaypoint {
public:
    explicit VirtualWaypoint(Vec3 position) : _position(position) {}
    Vec3 Position() const override { return _position; }

private:
    Vec3 _position;
};

// Sits on the same node as its waypoint.
class MapWaypointParam : public Component {};

class MapWaypoint : public Component, public IWaypoint {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    Vec3 Position() const override { return GetNode().Position(); }
    template <class T> Handle<T> GetParam() const {
        return Params.FirstOrDefault([](const auto& param) { return !!param.template As<T>(); })
            .template As<T>();
    }
    // Drops repeated and missing links, and makes the rest go both ways.
    void Validate();

    MapWaypointType WaypointType = MapWaypointType::Undefined;
    // Their order decides between equally good ways.
    List<Handle<MapWaypoint>> Neighbors;
    List<Handle<MapWaypointParam>> Params;

private:
    void OnEnable() override;
};

// Leaves only the direction from `ConnectionToRemove` to this node.
class MapWaypointParam_RemoveConnection : public MapWaypointParam {
public:
    void Describe(Fields& fields) override;
    bool TryRemoveConnection(MapWaypoint& target) const;

    Handle<MapWaypoint> ConnectionToRemove;
};

// A spot where a pet may rest.
class MapWaypointParam_PetsIdlePoint : public MapWaypointParam {
public:
    bool IsOccupied = false;
};

using MapWaypointVector3Dictionary = SerializableDictionary<Handle<MapWaypoint>, Vec3>;

class MapWaypointParam_CarriedPropAngle : public MapWaypointParam {
public:
    void Describe(Fields& fields) override;

    // How a carried prop is turned on the way from this node to the key.
    MapWaypointVector3Dictionary Angles;
};

// A cart that heads here takes this node's rotation instead of facing its way.
class MapWaypointParam_OverrideRotation : public MapWaypointParam {};

} // namespace Source
