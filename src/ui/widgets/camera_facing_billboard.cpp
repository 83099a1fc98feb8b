/*
 * Copies the main camera's rotation every frame, and looks for a camera while it has none.
 */
#include "ui/widgets/camera_facing_billboard.h"

#include "engine/stage/camera.h"

namespace Source {

void CameraFacingBillboard::Update() {
    if (!_camera) _camera = Camera::Main();
    if (_camera) GetNode().SetRotation(_camera->GetNode().Rotation());
}

} // namespace Source
