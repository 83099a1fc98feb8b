// Walks a character from one of a few fixed points to another, with a pause at each. A failed
// walk ends it, and so does having nowhere else to go.
#pragma once

#include "characters/movement/waypoint_movement.h"
#include "engine/scene/node.h"

namespace Source {

// True for two positions that are one place.
bool IsSamePlace(Vec3 a, Vec3 b);

class Stroll : public Object {
public:
    // The pause is in scaled seconds.
    Stroll(Shared<IMovement> movement, float pause)
        : _movement(std::move(movement)), _pause(pause) {}

    void Start(List<Handle<Node>> points);
    // A pause that is under way then leads to nothing.
    void Stop() { _points.Clear(); }

    Signal<> OnSetOff;
    Signal<> OnArrived;

private:
    void PickNextPoint();
    void OnWalkEnd(bool hasArrived);

    Shared<IMovement> _movement;
    float _pause;
    List<Handle<Node>> _points;
};

} // namespace Source
