// Keeps a parking's ambient sound on while any of its spots is taken.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

class AudioSceneSpawner;
class InteractableObjectView;

class AudioParkingContoller : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Evaluate();

    // It plays while its node is active.
    Handle<AudioSceneSpawner> _spawner;
    List<Handle<InteractableObjectView>> _views;
};

} // namespace Source
