/*
 * Limits vector lengths, compares vectors within a tolerance, and computes points on circles, on
 * jump arcs and in boxes. The functions that take degrees all rest on `PointOnCircle2`; the ground
 * variants take its offset around the origin and lay x and y into x and z. Both parabolas add the
 * same arc height to a straight interpolation.
 */
#include "core/utilities/vector_utils.h"

#include "engine/base/random.h"

namespace Source::VectorExtensions {

Vec3 ClampTop(Vec3 v, float maxLength) {
    return v.Length() <= maxLength ? v : v.Normalized() * maxLength;
}

Vec3 ClampBottom(Vec3 v, float minLength) {
    // With a minimum of 10, {3, 4, 0} becomes {6, 8, 0}; a vector that is already longer keeps its
    // length.
    return v.Normalized() * std::max(v.Length(), minLength);
}

} // namespace Source::VectorExtensions

namespace Corvane::Utils::VectorUtils {

namespace {

// Zero at times 0 and 1. A height of 2 at time 0.25 gives 2 - 0.5 = 1.5.
float ArcHeight(float height, float time) { return 4 * height * time - 4 * height * time * time; }

} // namespace

bool AreEqual(Vec3 expected, Vec3 actual, float error) {
    return AreEqual(expected.XY(), actual.XY(), error) && std::abs(expected.z - actual.z) <= error;
}

bool AreEqual(Vec2 expected, Vec2 actual, float error) {
    return std::abs(expected.x - actual.x) <= error && std::abs(expected.y - actual.y) <= error;
}

Vec3 GetCirclePosition2(Vec3 center, float radius, float ang) {
    return PointOnCircle2(center, ang * DegreesToRadians, radius);
}

Vec3 GetCirclePosition3(Vec3 center, float radius, float ang) {
    return center + ToVector3xz(GetCirclePosition2({}, radius, ang).XY());
}

Vec3 GetCirclePosition3InBounds(Vec3 center, float radius, float ang, const Bounds& bounds) {
    // The closest point may also differ in height, so y is set back to the center's.
    return VectorExtensions::SetY(bounds.ClosestPoint(GetCirclePosition3(center, radius, ang)),
                                  center.y);
}

Vec3 PointOnCircle2(Vec3 position, float radians, float distance) {
    // Sine goes to x and cosine to y, so an angle of 0 points along +y and 90 degrees along +x.
    return position + Vec3{std::sin(radians), std::cos(radians), 0} * distance;
}

Vec3 PointOnCircle3(Vec3 position, Vec3 target, float distance) {
    // The distance is not limited by the gap, so a large one goes past `target`.
    return position + (target - position).Normalized() * distance;
}

Vec3 Parabola3D(Vec3 start, Vec3 end, float height, float time) {
    return Lerp(start, end, time) + Vec3{0, ArcHeight(height, time), 0};
}

Vec2 Parabola2D(Vec2 start, Vec2 end, float height, float time) {
    return Lerp(start, end, time) + Vec2{0, ArcHeight(height, time)};
}

Vec3 RandomPointInBounds(const Bounds& bounds) {
    const Vec3 min = bounds.Min();
    const Vec3 max = bounds.Max();
    return {Random::Range(min.x, max.x), Random::Range(min.y, max.y), Random::Range(min.z, max.z)};
}

} // namespace Corvane::Utils::VectorUtils
