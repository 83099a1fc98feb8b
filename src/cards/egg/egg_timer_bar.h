// The small text by the egg that tells how long it still warms, or that it is warm.
#pragma once

#include "cards/model/egg_opening_states.h"
#include "engine/scene/component.h"

namespace Engine {
class Text;
}

namespace Source {

class EggTimerBar : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Redraw();

    Handle<Engine::Text> _timerText;
};

} // namespace Source
