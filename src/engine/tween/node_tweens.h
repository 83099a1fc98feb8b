// Tweens of a node's transform, owned by the node.
#pragma once

#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Engine {

ENGINE_ENUM(SpaceAxis, X, Y, Z);

enum class RotateMode {
    Shortest,
    // Goes through the angles as they are written, so 720 is two turns.
    Beyond360
};

namespace Tweens {

Tween Move(Handle<Node> node, Vec3 to, float duration);
Tween Move(Handle<Node> node, SpaceAxis axis, float to, float duration);
Tween LocalMove(Handle<Node> node, Vec3 to, float duration);
Tween LocalMove(Handle<Node> node, SpaceAxis axis, float to, float duration);
Tween Scale(Handle<Node> node, Vec3 to, float duration);
Tween Scale(Handle<Node> node, float to, float duration);
Tween Rotate(Handle<Node> node, Vec3 degrees, float duration, RotateMode mode = {});
Tween LocalRotate(Handle<Node> node, Vec3 degrees, float duration, RotateMode mode = {});

// These add their change step by step, so that several can work on one node at once.
Tween MoveBy(Handle<Node> node, Vec3 offset, float duration);
Tween LocalMoveBy(Handle<Node> node, Vec3 offset, float duration);
Tween ScaleBy(Handle<Node> node, Vec3 offset, float duration);
Tween LocalRotateBy(Handle<Node> node, Vec3 degrees, float duration);

// These swing out and die away, `vibrato` times a second, and end where they began.
Tween PunchScale(Handle<Node> node, Vec3 punch, float duration, int vibrato = 10);
Tween PunchPosition(Handle<Node> node, Vec3 punch, float duration, int vibrato = 10);
Tween PunchRotation(Handle<Node> node, Vec3 degrees, float duration, int vibrato = 10);
Tween ShakePosition(Handle<Node> node, Vec3 strength, float duration, int vibrato = 10);

} // namespace Tweens

} // namespace Engine
