// Switches the map camera, the light and the post-processing for features that cover the screen.
#pragma once

#include "core/services/service.h"

namespace Engine {
class Node;
}

namespace Source {

struct EventLocationLoaded;
struct EventModifyGameplayScene;

class GameSceneService : public Service {
public:
    void Init() override;

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnModifyScene(const EventModifyGameplayScene& e);

    Handle<Node> _postProcessVolume;
};

} // namespace Source
