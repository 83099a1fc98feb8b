/*
 * Turns a carried prop to the angle listed for the stretch of path its carrier is on. OnEnable
 * listens for the owner's origin, Follow moves the waypoint listeners to each new origin, and
 * Refresh looks the angle up again when either waypoint changes.
 */
#include "characters/animation/carried_prop_view.h"

#include "engine/tween/node_tweens.h"
#include "world/navigation/map_waypoint.h"

namespace Source {

namespace {

constexpr float PropTurnSeconds = 0.15f;

} // namespace

void CarriedPropView::Describe(Fields& fields) {
    fields("Owner", Owner);
    fields.Required("RotatedRoot", RotatedRoot);
}

void CarriedPropView::OnLoaded() {
    if (!Owner) Owner = GetNode().GetComponentAbove<BaseCharacterView>();
}

void CarriedPropView::OnEnable() {
    if (const auto listener = Owner.As<ICharacterViewOriginListener>())
        listener->BaseViewOrigin().AddListener(_ownerSubs, {this, &CarriedPropView::Follow}, true);
}

void CarriedPropView::OnDisable() {
    _ownerSubs.Dispose();
    _subs.Dispose();
}

void CarriedPropView::Follow(const Shared<CharacterViewOrigin>& origin) {
    if (!origin) return;
    _subs.Dispose();
    // Set before the listeners are added, since they call Refresh at once and it reads both
    // waypoints from here.
    _origin = origin;
    origin->CurrentStartMapWaypoint.AddListener(_subs, {this, &CarriedPropView::Refresh}, true);
    origin->CurrentEndMapWaypoint.AddListener(_subs, {this, &CarriedPropView::Refresh}, true);
}

void CarriedPropView::Refresh() {
    if (!_origin) return;
    const Handle<MapWaypoint>& start = _origin->CurrentStartMapWaypoint;
    const Handle<MapWaypoint>& end = _origin->CurrentEndMapWaypoint;
    const auto angles = start ? start->GetParam<MapWaypointParam_CarriedPropAngle>() : nullptr;
    // The start waypoint holds the angles, keyed by end waypoint. If A lists B at 90 degrees about
    // one axis, walking from A to B gives that turn, while B to A uses B's own list. A missing
    // waypoint or list gives the zero angle.
    SetAngle(angles && end ? angles->Angles.GetOr(end) : Vec3{});
}

void CarriedPropView::SetAngle(Vec3 angle) {
    // A turn still running would otherwise compete with the new one over the same rotation.
    Tweens::Kill(RotatedRoot);
    Tweens::LocalRotate(RotatedRoot, angle, PropTurnSeconds);
}

} // namespace Source
