// The walker of characters and vehicles. It follows a path segment by segment at a constant speed,
// keeps an exact position on the path and a smoothed visible one, and calls back once at the end.
#pragma once

#include "core/observables/event_variable.h"
#include "world/navigation/path_finder.h"

namespace Source {

class IMovement {
public:
    virtual ~IMovement() = default;

    // The visible position.
    virtual const EventVariable<Vec3>& CurrentPosition() const = 0;
    virtual bool IsMoving() const = 0;
    virtual void Update(float deltaTime) = 0;

    // Ends on the node closest to `destination`. A move that is replaced reports false.
    virtual void GoTo(Vec3 destination, const Action<bool>& callback) = 0;
    virtual void GoToDirect(Vec3 destination, const Action<bool>& callback) = 0;
    // Ends the running move with `callbackSuccess`.
    virtual void Teleport(Vec3 destination, bool callbackSuccess) = 0;
    // A running move goes on, and takes the walker back to its path.
    virtual void TeleportWithoutInvoke(Vec3 destination) = 0;
    // Without `invokeCallback`, the callback stays held until something else ends a move.
    virtual void Stop(bool invokeCallback) = 0;
    // Counts from the next segment.
    virtual void SetSpeedCustom(float speed) = 0;
};

class WaypointMovement : public Object, public IMovement {
public:
    WaypointMovement(Vec3 startPos, float speed);

    const EventVariable<Vec3>& CurrentPosition() const override { return _currentPosition; }
    bool IsMoving() const override { return !_currentPath.IsEmpty(); }
    void Update(float deltaTime) override;
    void GoTo(Vec3 destination, const Action<bool>& callback) override;
    void GoToDirect(Vec3 destination, const Action<bool>& callback) override;
    void Teleport(Vec3 destination, bool callbackSuccess) override;
    void TeleportWithoutInvoke(Vec3 destination) override;
    void Stop(bool invokeCallback) override;
    void SetSpeedCustom(float speed) override { _defaultSpeed = speed; }

    // With the cards' bonus.
    float WalkSpeed() const;
    // The walker's first bytes, which each of its steps reads; what follows is read once a leg.
    std::size_t BytesReadEachStep() const;

protected:
    virtual WaypointPath GetPath(Vec3 destination) const;
    // The exact position on the path.
    Vec3 CurrentTargetPos() const { return _currentTargetPos; }

private:
    // The position is copied, so that a move outlasts the scene that its nodes were in.
    struct PathPoint {
        Vec3 Position;
        // None for a point off the graph.
        Handle<MapWaypoint> Waypoint;
    };

    void BeginMove(const Action<bool>& callback);
    void EndMove(bool isSuccess);
    void DropPath();
    bool IsDetour(const WaypointPath& path) const;
    void StepAlongPath(float deltaTime);
    void ReachNextPoint();
    void Smooth(float deltaTime);

    EventVariable<Vec3> _currentPosition;
    // The points still to reach, the next one last.
    List<PathPoint> _currentPath;
    PathPoint _currentStartWaypoint;
    PathPoint _currentEndWaypoint;
    Vec3 _currentTargetPos;
    float _moveTimeTotal = 0;
    float _moveTimeCurrent = 0;

public:
    // The graph node last left or reached, and the one that the walker last headed for.
    EventVariable<Handle<MapWaypoint>> CurrentStartMapWaypoint;
    EventVariable<Handle<MapWaypoint>> CurrentEndMapWaypoint;

private:
    Action<bool> _movementEndCallback;
    float _defaultSpeed;
};

} // namespace Source
