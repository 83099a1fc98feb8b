// The orthographic camera over the location's map. The player pans, flings and zooms it; the game
// sends it to close views, to points, and after characters. It shares its node with its `Camera`.
#pragma once

#include "core/events/buses.h"
#include "core/scene/scene_singleton.h"
#include "engine/stage/camera.h"

namespace Source {

class GameCameraTarget;
struct EventLocationLoaded;

// Nothing enters `Focus`; it would behave like `BuildingView`.
ENGINE_ENUM(GameCameraState, Default, BuildingView, Following, Focus);

class GameCamera : public SceneSingleton<GameCamera> {
public:
    void Describe(Fields& fields) override;

    GameCameraState State() const { return _state; }
    // The ground under the middle of the screen, and under any point; zero when the ray misses.
    Vec3 CurrentCenterPlanePos() const { return _centerPlanePos; }
    Vec3 PlanePosition(float screenX, float screenY) const;

    // `position` is a point to look at, or with `ignoreOffset` the camera's own place.
    void MoveToPosition(Vec3 position, bool instantly, bool ignoreOffset);
    void ZoomTo(float value) { _targetZoom = Clamp(value, ZoomMinSize, ZoomMaxSize); }

    // With `defaultOffset`, a close view leaves room for a menu below its target.
    void SwitchToViewTarget(const Handle<GameCameraTarget>& target, bool defaultOffset);
    void SwitchToViewTransform(const Handle<Node>& target, bool defaultOffset);
    void SwitchToViewTransform(const Handle<Node>& target, float orthoSize, bool defaultOffset);
    void SwitchToDefaultState(bool returnToPrevPos);
    void SwitchToFollow(const Handle<Node>& target);

    Handle<Engine::Camera> Camera;
    // Each location brings its own.
    float ZoomMinSize = 3;
    float ZoomMaxSize = 5;

private:
    struct Pose {
        Vec3 Position;
        float Size;
    };

    void Init() override;
    void Update() override;
    void LateUpdate() override;
    void OnLocationLoaded(const EventLocationLoaded& e);

    void ReadPointers();
    void Pan(Vec2 from, Vec2 to);
    void Pinch();
    void ZoomElastically(float zoom);
    void AddDelta(Vec3 delta);
    void StepMovement();
    void StepZoom();
    Vec3 PoseFor(Vec3 point, bool withOffset) const;
    Pose CurrentPose() const { return {GetNode().Position(), Camera->OrthographicSize}; }

    float DefaultY = 23;
    float CamDistanceFromTarget = 50;
    float ZoomSensitivity = 1;
    float ZoomElasticity = 0.2f;
    float ZoomElasticityLerpSpeed = 5;
    float ZoomLerpSpeed = 2;
    float CloseViewZoom = 3;
    Vec3 CloseViewOffset;
    float _offsetYK = 0;
    float DefaultDampSmoothTime = 0.2f;
    float DampMaxSpeed = 40;
    float SuccessiveVelocityMult = 0.2f;
    float SuccessiveVelocityThreshold = 1;
    float SmoothTimeVelocityDependenceModif = 15;
    float SmoothTimeVelocityDependenceClamp = 0.5f;
    float TargetMoveInDuration = 0.4f, TargetMoveOutDuration = 0.4f;
    float TargetZoomInDuration = 0.4f, TargetZoomOutDuration = 0.4f;
    Curve TargetMoveInCurve = Curve::EaseInOut(), TargetMoveOutCurve = Curve::EaseInOut();
    Curve TargetZoomInCurve = Curve::EaseInOut(), TargetZoomOutCurve = Curve::EaseInOut();

    GameCameraState _state = GameCameraState::Default;
    Bounds _bounds;
    // Saved when a close view is entered.
    std::optional<Pose> _defaultPose;
    Tween _switchSequence;
    Handle<Node> _viewTarget;
    Handle<Node> _followTarget;
    Vec3 _targetPoint;
    float _targetZoom = 0;
    Vec3 _dampVelocity;
    float _smoothTime = 0;
    int _previousTouchCount = 0;
    bool _wasFocused = true;
    Vec3 _centerPlanePos;
};

} // namespace Source
