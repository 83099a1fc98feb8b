// Puts the special event that is announced or running on the HUD's event button, and hides the
// button while there is none.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

class EventGoalStateViewOrigin;
class GameTimeService;
class HudEventButtonWidget;

class SpecialEventHudButton : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

    Handle<HudEventButtonWidget> _button;
    Handle<GameTimeService> _gameTimeService;
    Shared<EventGoalStateViewOrigin> _shown;
    Action<List<Shared<EventGoalStateViewOrigin>>> _listener;
};

} // namespace Source
