#include "core/utilities/heading.h"

#include "engine/base/clock.h"

namespace Source::Heading {

namespace {

float DotOf(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Takes the shorter way round.
Quat NormalizedLerp(Quat from, Quat to, float t) {
    const float u = 1 - t;
    if (DotOf(from, to) < 0) t = -t;
    const Quat mix{from.x * u + to.x * t, from.y * u + to.y * t, from.z * u + to.z * t,
                   from.w * u + to.w * t};
    const float length = std::sqrt(DotOf(mix, mix));
    return {mix.x / length, mix.y / length, mix.z / length, mix.w / length};
}

} // namespace

// A turn about the upright axis alone, from the halves of its angle, which a crowd's walkers need
// every frame: forward (x, 0, z) is (sin a, 0, cos a), and the turn is (0, sin a/2, 0, cos a/2).
std::optional<Quat> OfStep(Vec3 from, Vec3 to) {
    const float x = to.x - from.x, z = to.z - from.z;
    const float squared = x * x + z * z;
    if (squared < SamePlaceSqrDistance) return std::nullopt;
    const float length = std::sqrt(squared);
    const float sine = x / length, cosine = z / length;
    // Of the two halves the larger is divided by, so that neither loses its precision.
    if (cosine > -0.5f) {
        const float halfCosine = std::sqrt((1 + cosine) / 2);
        return Quat{0, sine / (2 * halfCosine), 0, halfCosine};
    }
    const float halfSine = std::copysign(std::sqrt((1 - cosine) / 2), sine);
    return Quat{0, halfSine, 0, sine / (2 * halfSine)};
}

namespace {

// Of the dot product of two turns: closer than this (about a tenth of a degree) they are one.
constexpr float SameTurnDistance = 1e-6f;

} // namespace

// A turn within a hair of its target is made whole: rounding would otherwise turn the node by a
// last bit, frame after frame, and move everything below it again with it.
void EaseTo(Node& node, Quat target, float speed) {
    const Quat current = node.Rotation();
    if (std::abs(DotOf(current, target)) > 1 - SameTurnDistance) return node.SetRotation(target);
    node.SetRotation(NormalizedLerp(current, target, Clamp01(Clock::DeltaTime() * speed)));
}

} // namespace Source::Heading
