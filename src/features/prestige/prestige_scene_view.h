// The cameras of the prestige scene: the view from above during the story, and the one from the
// front, under the ceiling, while the prestige window shows.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class Animator;
}

namespace Source {

class PrestigeSceneView : public Component {
public:
    void Describe(Fields& fields) override;

    void SwitchToFrontCamera(bool isFrontCamera);

private:
    void OnEnable() override;
    void OnDisable() override;

    Handle<Node> _cameraTop, _cameraFront, _ceiling;
};

// A figure of the prestige scene that idles, and now and then changes how.
class PrestigeSceneAnimatedCharacterView : public Component {
public:
    void Describe(Fields& fields) override;

    Handle<Engine::Animator> _animator;
    // A flag of the animator, set while the figure shows.
    std::string _animationKey;
    // The shortest and longest wait between changes, in seconds.
    Vec2 _animationSwitchDelay;
    // A number of the animator that picks the idle; empty for none.
    std::string _animationSwitchType;
    int _animationSwitchTypesCount = 0;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine SwitchAnimations();

    RoutineHandle _switching;
};

} // namespace Source
