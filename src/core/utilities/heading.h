// Turning things that move over the ground, such as people and cars.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source::Heading {

// Squared. Two positions closer than this are one place.
inline constexpr float SamePlaceSqrDistance = 1e-10f;

// The rotation that looks along a step, its height aside. None for a step on the spot.
std::optional<Quat> OfStep(Vec3 from, Vec3 to);
// One frame's turn: `speed` times the frame's time is the fraction of the way that it makes.
void EaseTo(Node& node, Quat target, float speed);

} // namespace Source::Heading
