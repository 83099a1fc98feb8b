// Small pieces of geometry. Angles are in degrees unless a name says otherwise.
#pragma once

#include "core/prelude.h"

namespace Source::VectorExtensions {

Vec3 ClampTop(Vec3 v, float maxLength);
// A vector too short to have a direction gives zero.
Vec3 ClampBottom(Vec3 v, float minLength);
constexpr Vec3 SetX(Vec3 v, float x) { return {x, v.y, v.z}; }
constexpr Vec3 SetY(Vec3 v, float y) { return {v.x, y, v.z}; }
constexpr Vec3 SetZ(Vec3 v, float z) { return {v.x, v.y, z}; }

} // namespace Source::VectorExtensions

namespace Corvane::Utils::VectorUtils {

// No component differs by more than `error`.
bool AreEqual(Vec3 expected, Vec3 actual, float error);
bool AreEqual(Vec2 expected, Vec2 actual, float error);

constexpr Vec2 ToVector2xz(Vec3 v) { return {v.x, v.z}; }
constexpr Vec3 ToVector3xz(Vec2 v) { return {v.x, 0, v.y}; }
constexpr Vec3 ToVector3xz(Vec3 v) { return {v.x, 0, v.z}; }

// The "2" circles stand upright, in x and y; the "3" circles lie on the ground.
Vec3 GetCirclePosition2(Vec3 center, float radius, float ang);
Vec3 GetCirclePosition3(Vec3 center, float radius, float ang);
Vec3 GetCirclePosition3InBounds(Vec3 center, float radius, float ang, const Bounds& bounds);
Vec3 PointOnCircle2(Vec3 position, float radians, float distance);
// `position` moved that far toward `target`.
Vec3 PointOnCircle3(Vec3 position, Vec3 target, float distance);

// A jump that is `height` above the straight line at a time of 0.5.
Vec3 Parabola3D(Vec3 start, Vec3 end, float height, float time);
Vec2 Parabola2D(Vec2 start, Vec2 end, float height, float time);

Vec3 RandomPointInBounds(const Bounds& bounds);

} // namespace Corvane::Utils::VectorUtils

namespace Source {
namespace VectorUtils = Corvane::Utils::VectorUtils;
}
