// Holds the scene's main light, so that scenes shown over the map can switch it off.
#pragma once

#include "core/scene/scene_singleton.h"

namespace Source {

class GlobalLight : public SceneSingleton<GlobalLight> {
public:
    void Describe(Fields& fields) override;

    Handle<Node> DirectionalLight;
};

} // namespace Source
