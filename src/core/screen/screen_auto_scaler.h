// Sits on the interface's canvas. It lowers the resolution of very dense screens, and scales the
// canvas so that a layout made for the reference resolution fits what is left.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Engine {
class CanvasScaler;
}

namespace Source::UI {

class ScreenAutoScaler : public Component {
public:
    void Describe(Fields& fields) override;

    Vec2Int defaultResolution{1080, 1920};
    bool enable = true;

private:
    void Start() override;
    void UpdateResolution();

    Handle<CanvasScaler> _scaler;
    // The display for which the resolution was last chosen.
    Vec2Int _display;
};

} // namespace Source::UI
