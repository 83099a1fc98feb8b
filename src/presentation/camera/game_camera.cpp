/*
 * Places and sizes the map camera in ways that take turns. In the default state, input only
 * changes `_targetPoint` and `_targetZoom`, and LateUpdate brings the camera after them, by a
 * spring for the place and by lerps for the size. A close view runs a tween sequence on the node
 * and the camera instead, and while a sequence is alive Update reads no pointers. Following uses
 * the same spring, with a target taken from the followed node in each LateUpdate. The way back to
 * the default state is a sequence too, which sets the state when it completes.
 */
#include "presentation/camera/game_camera.h"

#include "engine/base/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/stage/collider.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/input/screen.h"
#include "presentation/camera/game_camera_target.h"
#include "presentation/input/input_service.h"
#include "presentation/locations/location_view.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

constexpr float LargestPinchRatio = 10;
constexpr float MoveSeconds = 1;

// One step of a critically damped spring, which arrives in about `smoothTime` and never overshoots.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    // The lower limit keeps the division finite when the smooth time is zero.
    const float stiffness = 2 / std::max(smoothTime, 1e-4f);
    // Limits the speed by pulling the goal closer: at 40 units a second and 0.2 seconds, it lies
    // at most 8 units away.
    const Vec3 goal = MoveTowards(current, target, maxSpeed * smoothTime);
    const Vec3 gap = current - goal;
    const Vec3 drift = (velocity + gap * stiffness) * deltaTime;
    const float decay = std::exp(-stiffness * deltaTime);
    velocity = (velocity - drift * stiffness) * decay;

    const Vec3 next = goal + (gap + drift) * decay;
    // A positive product means that the step has passed the target, so the camera stops exactly
    // there and loses its velocity.
    if (Dot(target - current, next - target) <= 0) return next;
    velocity = {};
    return target;
}

} // namespace

void GameCamera::Describe(Fields& fields) {
    fields.Required("Camera", Camera);
    HARTHOLD_FIELDS(fields, DefaultY, CamDistanceFromTarget, ZoomSensitivity, ZoomMinSize,
                    ZoomMaxSize, ZoomElasticity, ZoomElasticityLerpSpeed, ZoomLerpSpeed,
                    CloseViewZoom, CloseViewOffset, _offsetYK, DefaultDampSmoothTime, DampMaxSpeed,
                    SuccessiveVelocityMult, SuccessiveVelocityThreshold,
                    SmoothTimeVelocityDependenceModif, SmoothTimeVelocityDependenceClamp,
                    TargetMoveInDuration, TargetMoveOutDuration, TargetZoomInDuration,
                    TargetZoomOutDuration, TargetMoveInCurve, TargetMoveOutCurve, TargetZoomInCurve,
                    TargetZoomOutCurve);
}

Vec3 GameCamera::PlanePosition(float screenX, float screenY) const {
    return Physics::HitGround(Camera->ScreenPointToRay({screenX, screenY})).value_or(Vec3{});
}

void GameCamera::MoveToPosition(Vec3 position, bool instantly, bool ignoreOffset) {
    if (!ignoreOffset) position = PoseFor(position, false);
    _targetPoint = position;
    // Each step starts from where the node is now, not from where the move began, and fraction 1
    // lands exactly on `position`. `_targetPoint` goes along with the node, so that StepMovement
    // finds no gap to close and does not pull against the tween.
    const auto approach = [this, position](float fraction) {
        _targetPoint = Lerp(GetNode().Position(), position, fraction);
        GetNode().SetPosition(_targetPoint);
    };
    Tweens::Value(0, 1, instantly ? 0 : MoveSeconds, {this, approach});
}

void GameCamera::SwitchToViewTarget(const Handle<GameCameraTarget>& target, bool defaultOffset) {
    SwitchToViewTransform(target->Transform(),
                          target->OverrideOrthoSize ? target->OrthoSize : CloseViewZoom,
                          defaultOffset);
}

void GameCamera::SwitchToViewTransform(const Handle<Node>& target, bool defaultOffset) {
    SwitchToViewTransform(target, CloseViewZoom, defaultOffset);
}

void GameCamera::SwitchToViewTransform(const Handle<Node>& target, float orthoSize,
                                       bool defaultOffset) {
    // A repeated call for the same target does nothing, even with another size or offset.
    if (target == _viewTarget) return;
    _viewTarget = target;
    _switchSequence.Kill();
    // The pose is saved only when the default state is left. Going from one close view to another,
    // or into one while the camera is still returning, therefore keeps the pose that the player
    // had on the map.
    if (std::exchange(_state, GameCameraState::BuildingView) == GameCameraState::Default) {
        _defaultPose = CurrentPose();
        _targetPoint = _defaultPose->Position;
    }
    const Vec3 pose = PoseFor(target->Position(), defaultOffset);
    _switchSequence =
        Tweens::Sequence(this)
            .Append(Tweens::Move(&GetNode(), pose, TargetMoveInDuration).SetEase(TargetMoveInCurve))
            .Join(Tweens::OrthographicSize(Camera, orthoSize, TargetZoomInDuration)
                      .SetEase(TargetZoomInCurve))
            .SetUpdate(UpdateType::Late);
}

// Without `returnToPrevPos` the sequence only restores the size. The place then follows from
// `_targetPoint`, which is set near the target of the close view, and the spring goes there once
// the state is `Default`.
void GameCamera::SwitchToDefaultState(bool returnToPrevPos) {
    _centerPlanePos = PlanePosition(Screen::Size().x / 2, Screen::Size().y / 2);
    _switchSequence.Kill();
    _switchSequence = Tweens::Sequence(this).SetUpdate(UpdateType::Late);

    const Pose home = _defaultPose.value_or(CurrentPose());
    const Handle<Node> viewTarget = std::exchange(_viewTarget, nullptr);
    if (returnToPrevPos) {
        _switchSequence.Append(Tweens::Move(&GetNode(), home.Position, TargetMoveOutDuration)
                                   .SetEase(TargetMoveOutCurve));
    } else if (viewTarget) {
        _targetPoint = PoseFor(viewTarget->Position(), true);
    }
    // The state changes only at the end. Coming from a close view, LateUpdate thus leaves the
    // place and the size to the tweens until they are done.
    _switchSequence
        .Join(Tweens::OrthographicSize(Camera, home.Size, TargetZoomOutDuration)
                  .SetEase(TargetZoomOutCurve))
        .OnComplete({this, [this] { _state = GameCameraState::Default; }});
}

void GameCamera::SwitchToFollow(const Handle<Node>& target) {
    _state = GameCameraState::Following;
    _followTarget = target;
}

void GameCamera::Init() {
    ServiceEventBus::Subscribe(EventHandlerOf(this, &GameCamera::OnLocationLoaded));
    // The targets start from the camera's present place and size; left at zero, they would draw it
    // away in the first LateUpdate.
    _targetPoint = GetNode().Position();
    _targetZoom = Camera->OrthographicSize;
    _smoothTime = DefaultDampSmoothTime;
}

void GameCamera::Update() {
    _centerPlanePos = PlanePosition(static_cast<float>(Screen::Width() / 2),
                                    static_cast<float>(Screen::Height() / 2));
    const Handle<InputService>& input = Get::Service<InputService>();
    if (input && !input->IsInputLocked() && !_switchSequence) ReadPointers();
}

void GameCamera::LateUpdate() {
    if (_state == GameCameraState::Following && _followTarget) {
        // Stepping back from the character along the view direction keeps it in the middle of the
        // picture.
        _targetPoint = _followTarget->Position() - GetNode().Forward() * CamDistanceFromTarget;
        StepMovement();
    } else if (_state == GameCameraState::Default) {
        StepMovement();
        StepZoom();
    }
    // The slower the camera, the shorter the smooth time. With the default values, a speed of 40
    // gives 0.2 * (1 - 15 / 40) = 0.125 seconds, and speeds of 30 or less give 0.1. The lower
    // limit avoids a division by zero at rest.
    const float speed = std::max(_dampVelocity.Length(), 1e-6f);
    _smoothTime = DefaultDampSmoothTime * (1 - std::min(SmoothTimeVelocityDependenceClamp,
                                                        SmoothTimeVelocityDependenceModif / speed));
}

void GameCamera::OnLocationLoaded(const EventLocationLoaded& e) {
    _bounds = e.View->Bounds;
    // The view's bounds are relative to its node, while `_targetPoint` is a world position.
    _bounds.Center += e.View->GetNode().Position();
    ZoomMinSize = e.View->ZoomMin;
    ZoomMaxSize = e.View->ZoomMax;
    const Handle<GameCameraTarget> entry = e.View->GetCameraTarget("Enter_Point");
    // Without an entry point the new bounds and zoom limits still apply, but the camera stays
    // where it is.
    if (!entry) return;
    _targetZoom = entry->OrthoSize;
    MoveToPosition(entry->GetNode().Position(), /*instantly=*/true, /*ignoreOffset=*/false);
}

// A held mouse button counts as one touch, so fingers and the mouse share these rules.
void GameCamera::ReadPointers() {
    if (Input::Wheel() != 0) ZoomElastically(_targetZoom - Input::Wheel() * ZoomSensitivity);

    const List<Touch>& touches = Input::Touches();
    const bool isFocused = FrameLoop::Current().IsFocused();
    // The exchange has to run in each call, so that only the first one after a change of focus
    // ignores the drag, whose delta may span the time away.
    const bool hasFocusChanged = std::exchange(_wasFocused, isFocused) != isFocused;
    if (touches.Count() == 1 && touches[0].Phase == TouchPhase::Moved && !hasFocusChanged) {
        Pan(touches[0].Position - touches[0].Delta, touches[0].Position);
    }
    if (touches.Count() > 1) Pinch();

    // True only in the call in which the last touch has gone. The fling then pushes the target on:
    // at a velocity of 10 and a factor of 0.2, by 2 units.
    const bool isReleased =
        std::exchange(_previousTouchCount, touches.Count()) > 0 && touches.IsEmpty();
    if (isReleased && _dampVelocity.Length() > SuccessiveVelocityThreshold)
        AddDelta(_dampVelocity * SuccessiveVelocityMult);
}

void GameCamera::Pan(Vec2 from, Vec2 to) {
    const std::optional<Vec3> before = Physics::HitGround(Camera->ScreenPointToRay(from));
    const std::optional<Vec3> now = Physics::HitGround(Camera->ScreenPointToRay(to));
    // Moves the camera against the finger, so that the ground seems to stick to it: if the ground
    // point goes from x = 5 to x = 7, the target moves by -2. A ray that misses the ground gives
    // no movement.
    if (before && now) AddDelta(*before - *now);
}

void GameCamera::Pinch() {
    const Touch &first = Input::Touches()[0], &second = Input::Touches()[1];
    const auto spread = [this](Vec2 a, Vec2 b) {
        return Distance(PlanePosition(a.x, a.y), PlanePosition(b.x, b.y));
    };
    // Fingers that go from 2 to 4 units apart on the ground give a ratio of 2, which halves the
    // orthographic size and so zooms in.
    const float ratio = spread(first.Position, second.Position) /
                        spread(first.Position - first.Delta, second.Position - second.Delta);
    // This also drops the infinite or undefined ratio that arises when the earlier spread is zero.
    if (ratio > 0 && ratio <= LargestPinchRatio) ZoomElastically(_targetZoom / ratio);
}

void GameCamera::ZoomElastically(float zoom) {
    // The zoom may pass its limits a little: limits of 3 and 5 with an elasticity of 0.2 allow 2.5
    // to 6. StepZoom then brings it back.
    const float stretch = 1 + std::abs(ZoomElasticity);
    _targetZoom = Clamp(zoom, ZoomMinSize / stretch, ZoomMaxSize * stretch);
}

void GameCamera::AddDelta(Vec3 delta) {
    const Vec3 moved = _targetPoint + delta;
    _targetPoint = _bounds.ClosestPoint(moved);
    // The bounds hold the camera only sideways; its height is put back, since ClosestPoint may
    // have changed it.
    _targetPoint.y = moved.y;
}

void GameCamera::StepMovement() {
    GetNode().SetPosition(SmoothDamp(GetNode().Position(), _targetPoint, _dampVelocity, _smoothTime,
                                     DampMaxSpeed, Clock::DeltaTime()));
}

void GameCamera::StepZoom() {
    // First the target springs back into its limits, then the camera follows the target. With a
    // target of 6, a limit of 5, a speed of 5 and a frame of 0.02 seconds, the target becomes 5.9.
    const float resting = Clamp(_targetZoom, ZoomMinSize, ZoomMaxSize);
    _targetZoom = Lerp(_targetZoom, resting, ZoomElasticityLerpSpeed * Clock::DeltaTime());
    Camera->OrthographicSize =
        Lerp(Camera->OrthographicSize, _targetZoom, ZoomLerpSpeed * Clock::DeltaTime());
}

Vec3 GameCamera::PoseFor(Vec3 point, bool withOffset) const {
    // The offset grows with the height of the point: with `_offsetYK` at 0.1, a point at height 5
    // gets 1.5 times the offset.
    const Vec3 offset = withOffset ? CloseViewOffset * (1 + point.y * _offsetYK) : Vec3{};
    Vec3 pose = point + offset - GetNode().Forward() * CamDistanceFromTarget;
    // Whatever the height of the point, the camera stays at its own fixed height.
    pose.y = DefaultY;
    return pose;
}

} // namespace Source
