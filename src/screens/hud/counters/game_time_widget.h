// The game's clock, with twelve hours. It appears once time has started to run.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Text;
}

namespace Source {

class GameTimeService;

class GameTimeWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

private:
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTickingActive(bool isTicking);
    void ShowTime(TimeSpan time);

    Handle<Node> _root;
    Handle<Text> _timeText;
    Handle<GameTimeService> _gameTimeService;
};

} // namespace Source
