// The pinata in the location's scene. It looks broken once the day's hits are used, and a tap on
// it asks for a hit while it can take one.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"
#include "presentation/input/clickable_view.h"

namespace Engine {
class Animator;
}

namespace Source {

class PinataView : public Component, public IClickableView {
public:
    void Describe(Fields& fields) override;
    void ProcessClick() override;

    // Where the map camera looks to show the pinata.
    const Handle<Node>& CustomCameraTarget() const { return _cameraTarget; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnAvailabilityChanged(bool isAvailable);

    Handle<Engine::Animator> _animator;
    Handle<Node> _cameraTarget;
};

} // namespace Source
