/*
 * Moves its node every update to the camera's centre point on the plane and gives it the camera's
 * rotation. Without a camera, points stay unprojected and the listener falls back to default
 * values.
 */
#include "presentation/audio/audio_listener_updater.h"

#include "presentation/camera/game_camera.h"

namespace Source {

Vec3 AudioCameraProjectionUtil::GetProjectedPos(Vec3 position) {
    const Handle<GameCamera> camera = GameCamera::Instance();
    if (!camera) return position;
    const Vec3 forward = camera->GetNode().Forward();
    // With a forward x and z of 0.5 each, (1, 2, 3) becomes (2, 0, 4); a point at height 0 stays
    // put.
    return {position.x + position.y * forward.x, 0, position.z + position.y * forward.z};
}

Vec3 AudioCameraProjectionUtil::GetAudioListenerTargetPosition() {
    const Handle<GameCamera> camera = GameCamera::Instance();
    return camera ? camera->CurrentCenterPlanePos() : Vec3{};
}

Quat AudioCameraProjectionUtil::GetAudioListenerTargetRotation() {
    const Handle<GameCamera> camera = GameCamera::Instance();
    return camera ? camera->GetNode().Rotation() : Quat{};
}

void AudioListenerUpdater::Update() {
    GetNode().SetPosition(AudioCameraProjectionUtil::GetAudioListenerTargetPosition());
    GetNode().SetRotation(AudioCameraProjectionUtil::GetAudioListenerTargetRotation());
}

} // namespace Source
