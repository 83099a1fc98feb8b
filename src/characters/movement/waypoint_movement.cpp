#include "characters/movement/waypoint_movement.h"

#include "cards/card_bonus_service.h"
#include "world/navigation/map_waypoint.h"
#include "world/navigation/waypoint_system.h"

namespace Source {

namespace {

// The visible position jumps when it lags by more than this.
constexpr float MaxVisibleLag = 1;
// Per second.
constexpr float SmoothingRate = 10;

} // namespace

WaypointMovement::WaypointMovement(Vec3 startPos, float speed)
    : _currentPosition(startPos), _currentTargetPos(startPos), _defaultSpeed(speed) {}

std::size_t WaypointMovement::BytesReadEachStep() const {
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&CurrentStartMapWaypoint) -
                                    reinterpret_cast<const char*>(this));
}

float WaypointMovement::WalkSpeed() const {
    const auto bonuses = Get::Service<CardBonusService>();
    return _defaultSpeed * (1 + bonuses->GetBonusForBonusType(CardBonusType::MovementSpeed));
}

WaypointPath WaypointMovement::GetPath(Vec3 destination) const {
    return Get::Service<WaypointSystem>()->GetPath(_currentTargetPos, destination,
                                                   MapWaypointType::Undefined);
}

void WaypointMovement::GoTo(Vec3 destination, const Action<bool>& callback) {
    BeginMove(callback);
    WaypointPath path = GetPath(destination);
    if (IsDetour(path)) path.RemoveAt(path.Count() - 1);
    for (const Handle<MapWaypoint>& node : path) _currentPath.Add({node->Position(), node});
    _currentPath.Add({.Position = _currentTargetPos});
}

void WaypointMovement::GoToDirect(Vec3 destination, const Action<bool>& callback) {
    BeginMove(callback);
    _currentPath = {{.Position = destination}, {.Position = _currentTargetPos}};
}

// Whether going to the path's first node would be a step back: the walker is already on the way
// between the first two, or stands on the first.
bool WaypointMovement::IsDetour(const WaypointPath& path) const {
    if (path.Count() < 2) return false;
    const Handle<MapWaypoint>& first = path.Last();
    const Handle<MapWaypoint>& second = path[path.Count() - 2];
    const Handle<MapWaypoint>& behind = CurrentStartMapWaypoint.Value();
    const Handle<MapWaypoint>& ahead = _currentEndWaypoint.Waypoint;
    return (first == behind && (second == ahead || first == ahead)) ||
           (first == ahead && second == behind);
}

void WaypointMovement::Teleport(Vec3 destination, bool callbackSuccess) {
    EndMove(callbackSuccess);
    DropPath();
    TeleportWithoutInvoke(destination);
}

void WaypointMovement::TeleportWithoutInvoke(Vec3 destination) {
    _currentTargetPos = destination;
    _currentPosition.SetValue(destination);
}

void WaypointMovement::Stop(bool invokeCallback) {
    DropPath();
    if (invokeCallback) EndMove(false);
}

void WaypointMovement::BeginMove(const Action<bool>& callback) {
    EndMove(false);
    _movementEndCallback = callback;
    DropPath();
}

// The hold is cleared first, so that the callback may start the next move.
void WaypointMovement::EndMove(bool isSuccess) {
    std::exchange(_movementEndCallback, nullptr)(isSuccess);
}

void WaypointMovement::DropPath() {
    _currentPath.Clear();
    _moveTimeTotal = 0;
    _moveTimeCurrent = 0;
}

void WaypointMovement::Update(float deltaTime) {
    // The callback of a move may drop the walker's owner.
    const auto self = weak_from_this().lock();
    if (IsMoving()) StepAlongPath(deltaTime);
    Smooth(deltaTime);
}

void WaypointMovement::StepAlongPath(float deltaTime) {
    if (_moveTimeTotal <= _moveTimeCurrent) return ReachNextPoint();
    _moveTimeCurrent = std::min(_moveTimeTotal, _moveTimeCurrent + deltaTime);
    // The leg's end is the path's last point, kept beside the walker so that a crowd's steps do
    // not each wait for their path's memory.
    _currentTargetPos = Lerp(_currentStartWaypoint.Position, _currentEndWaypoint.Position,
                             _moveTimeCurrent / _moveTimeTotal);
}

void WaypointMovement::ReachNextPoint() {
    _currentStartWaypoint = _currentPath.TakeAt(_currentPath.Count() - 1);
    _currentTargetPos = _currentStartWaypoint.Position;
    if (const auto& node = _currentStartWaypoint.Waypoint) CurrentStartMapWaypoint.SetValue(node);
    if (_currentPath.IsEmpty()) {
        DropPath();
        return EndMove(true);
    }

    _currentEndWaypoint = _currentPath.Last();
    if (const auto& node = _currentEndWaypoint.Waypoint) CurrentEndMapWaypoint.SetValue(node);
    _moveTimeCurrent = 0;
    _moveTimeTotal =
        Distance(_currentStartWaypoint.Position, _currentEndWaypoint.Position) / WalkSpeed();
}

void WaypointMovement::Smooth(float deltaTime) {
    const Vec3 visible = _currentPosition.Value();
    const bool isFarBehind = Distance(visible, _currentTargetPos) > MaxVisibleLag;
    _currentPosition.SetValue(isFarBehind
                                  ? _currentTargetPos
                                  : Lerp(visible, _currentTargetPos, SmoothingRate * deltaTime));
}

} // namespace Source
