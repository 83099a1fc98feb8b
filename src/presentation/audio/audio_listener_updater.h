// The player hears from the ground under the middle of the screen, and hears things where they are
// seen.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

namespace AudioCameraProjectionUtil {
// Shifts a point by its height along the camera's view, onto the ground.
Vec3 GetProjectedPos(Vec3 position);
Vec3 GetAudioListenerTargetPosition();
Quat GetAudioListenerTargetRotation();
} // namespace AudioCameraProjectionUtil

class AudioListenerUpdater : public Component {
private:
    void Update() override;
};

} // namespace Source
