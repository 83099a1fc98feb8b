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

std::optional<Quat> OfStep(Vec3 from, Vec3 to) {
    const Vec3 step{to.x - from.x, 0, to.z - from.z};
    if (step.SqrLength() < SamePlaceSqrDistance) return std::nullopt;
    return Quat::LookRotation(step / step.Length());
}

void EaseTo(Node& node, Quat target, float speed) {
    node.SetRotation(NormalizedLerp(node.Rotation(), target, Clamp01(Clock::DeltaTime() * speed)));
}

} // namespace Source::Heading
