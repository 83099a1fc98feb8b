// Keeps a widget that stands in the world parallel to the screen.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class Camera;
}

namespace Source {

class CameraFacingBillboard : public Component {
    void Update() override;

    Handle<Camera> _camera;
};

} // namespace Source
