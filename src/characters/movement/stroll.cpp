/*
 * Keeps the stroll going by callbacks: a pick starts a walk, and an arrival schedules the next
 * pick.
 */
#include "characters/movement/stroll.h"

#include "core/scene/coroutine_helper.h"
#include "core/utilities/heading.h"
#include "core/utilities/misc_extensions.h"

namespace Source {

bool IsSamePlace(Vec3 a, Vec3 b) { return (a - b).SqrLength() < Heading::SamePlaceSqrDistance; }

void Stroll::Start(List<Handle<Node>> points) {
    _points = std::move(points);
    PickNextPoint();
}

void Stroll::PickNextPoint() {
    // Skips empty handles and the point where the walker stands. After `Stop` the list is empty,
    // so a late pick finds nothing and the chain ends.
    const Handle<Node> next = MiscExtensions::GetRandom(_points, [this](const Handle<Node>& point) {
        return point && !IsSamePlace(point->Position(), _movement->CurrentPosition());
    });
    if (!next) return;
    OnSetOff();
    _movement->GoTo(next->Position(), {this, &Stroll::OnWalkEnd});
}

void Stroll::OnWalkEnd(bool hasArrived) {
    if (!hasArrived) return;
    OnArrived();
    CoroutineHelper::After(_pause, {this, &Stroll::PickNextPoint});
}

} // namespace Source
