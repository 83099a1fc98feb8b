// Releases waves of pooled objects, each with the tween of its template, whenever it is enabled.
#pragma once

#include "core/pools/ui_pool.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class TweenAnimation;
}

namespace Source::UI {

class TweenAnimationObject : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Launch();

private:
    void OnDisable() override;

    Handle<TweenAnimation> _tweenAnimation;
};

class TweenAnimationManager : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Awake() override { _itemsPool = {&GetNode(), _tweenUiElement}; }
    void OnEnable() override { StartRoutine(ReleaseWaves()); }
    Routine ReleaseWaves();

    Handle<TweenAnimationObject> _tweenUiElement;
    int _countShot = 0;
    float _delayPerShot = 0;
    int _countPerShot = 0;
    UIPool<TweenAnimationObject> _itemsPool;
};

} // namespace Source::UI
