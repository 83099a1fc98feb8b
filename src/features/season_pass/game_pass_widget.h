// A small summary of the season pass: the stars from the level reached to the next, and a button
// that opens the pass.
#pragma once

#include "engine/scene/component.h"
#include "features/model/game_pass_type.h"

namespace Engine {
class Slider;
class Text;
} // namespace Engine

namespace Source {

class GamePassService;
class GamePassViewOrigin;

class GamePassWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void Btn_AllHartholdPass();

protected:
    void OnEnable() override;

private:
    Handle<Slider> _slider;
    Handle<Text> _fromStar;
    Handle<Text> _toStar;
    GamePassType _gamePassType = GamePassType::AllHartholdPass;

    Shared<GamePassViewOrigin> _viewOrigin;
};

} // namespace Source
