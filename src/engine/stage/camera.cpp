/*
 * Converts between world, screen and viewport points for an orthographic view, and finds the main
 * camera. The conversions share one scale, `PixelsPerUnit`, and measure from the middle of the
 * screen, where the camera's position falls.
 */
#include "engine/stage/camera.h"

#include "engine/base/process.h"
#include "engine/widgets/input/screen.h"

namespace Engine {

namespace {

struct Cameras {
    List<Handle<Camera>> EverEnabled;
};

} // namespace

Handle<Camera> Camera::Main() {
    // Cameras stay listed while disabled, in the order they were first enabled, so an earlier one
    // that is enabled again takes over from a later one.
    return Global<Cameras>().EverEnabled.FirstOrDefault([](const Handle<Camera>& camera) {
        return camera && camera->IsMain && camera->IsActiveAndEnabled();
    });
}

void Camera::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, OrthographicSize, BackgroundColor, CullingMask, IsMain);
}

float Camera::Aspect() const { return Screen::Size().x / Screen::Size().y; }

float Camera::PixelsPerUnit() const { return Screen::Size().y / (2 * OrthographicSize); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 seen = GetNode().Rotation().Inverse() * (world - GetNode().Position());
    // On a 1920 by 1080 screen with `OrthographicSize` 5, a unit is 108 pixels, so a point 2 to
    // the right and 1 up lands at (1176, 648).
    const Vec2 screen = Screen::Size() / 2 + seen.XY() * PixelsPerUnit();
    return {screen.x, screen.y, seen.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float depth) const {
    const Vec2 seen = (screen - Screen::Size() / 2) / PixelsPerUnit();
    return GetNode().Position() + GetNode().Rotation() * Vec3{seen.x, seen.y, depth};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 screen = WorldToScreenPoint(world);
    return {screen.x / Screen::Size().x, screen.y / Screen::Size().y, screen.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // The stage draws all that lies along the line, whatever the camera's depth, so the ray starts
    // behind all of it: a camera brought down to what it looks at still hits what it shows.
    const Vec3 forward = GetNode().Forward();
    // For a camera 10 behind the origin, the depth is 10 - 256 = -246, which puts the start 256
    // behind the origin.
    const float depth = -Dot(GetNode().Position(), forward) - RayReach;
    return {ScreenToWorldPoint(screen, depth), forward};
}

void Camera::OnEnable() {
    List<Handle<Camera>>& cameras = Global<Cameras>().EverEnabled;
    cameras.RemoveAll([](const Handle<Camera>& camera) { return !camera; });
    if (!cameras.Contains(this)) cameras.Add(this);
}

Tween Tweens::OrthographicSize(Handle<Camera> camera, float to, float duration) {
    return To(
        camera, [=] { return camera->OrthographicSize; },
        [=](float size) { camera->OrthographicSize = size; }, to, duration);
}

} // namespace Engine
