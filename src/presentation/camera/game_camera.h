// The orthographic camera over the location's map.
#pragma once

#include "core/scene/scene_singleton.h"
#include "engine/stage/camera.h"

namespace Source {

// TODO(presentation): the described fields, panning, zooming, close views and following.
class GameCamera : public SceneSingleton<GameCamera> {
public:
    void MoveToPosition(Vec3 /*position*/, bool /*instantly*/, bool /*ignoreOffset*/) {}
    void ZoomTo(float /*value*/) {}

    Handle<Engine::Camera> Camera;
    float ZoomMaxSize = 5;
};

} // namespace Source
