// Switches a further camera, such as a portrait's, on and off by its tag.
#pragma once

#include "core/prelude.h"
#include "engine/stage/camera.h"

namespace Source {

struct EventChangeCameraState;

class CameraStateListener : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Awake() override;
    void OnChangeCameraState(const EventChangeCameraState& e);

    Handle<Camera> _camera;
    std::string _tag;
};

} // namespace Source
