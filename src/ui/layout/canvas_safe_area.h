// Keeps its rectangle clear of the screen's notches and corners.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source::UI {

class CanvasSafeArea : public Component {
public:
    // The developer menu's switch that simulates a notched screen.
    static bool& TestSafeArea();

private:
    void Awake() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();

    Rect _lastSafeArea;
};

} // namespace Source::UI

namespace Source {
using UI::CanvasSafeArea;
}
