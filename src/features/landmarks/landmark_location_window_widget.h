// The landmark on a location's entry: a sketch that fills into the final picture step by step.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class GameTimeService;
class LandmarkBuildingViewOrigin;
class RegularLocationItemViewOrigin;

class LandmarkLocationWindowWidget : public Component {
public:
    void Describe(Fields& fields) override;

    // The widget hides itself for a location without a landmark.
    void Set(const Shared<RegularLocationItemViewOrigin>& origin);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Redraw();
    void ShowRunningStep();

    Handle<Node> _lockObject, _progressBar;
    Handle<Image> _sketch, _finalSprite, _progress;
    Handle<Text> _landmarkProcessTime;

    Shared<LandmarkBuildingViewOrigin> _landmark;
    Handle<GameTimeService> _gameTimeService;
};

} // namespace Source
