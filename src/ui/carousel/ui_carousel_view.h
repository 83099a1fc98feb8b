// Shows one of several buttons at a time in a slot of the HUD. It moves on by itself, by a swipe,
// or by a tap on one of its points, and is inactive while it has no items.
#pragma once

#include "core/pools/ui_pool.h"
#include "engine/tween/tween.h"
#include "ui/carousel/ui_carouse_object_view.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
}

namespace Source::UI {

class UiCarouselPoint : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetState(bool isActive);
    void OnPointerClick() { OnClick(this); }

    Signal<Handle<UiCarouselPoint>> OnClick;

private:
    Handle<Image> _image;
    Color _activeColor, _disableColor;
};

class UICarouselView : public Component {
public:
    void Describe(Fields& fields) override;

    void AddToCarousel(const Handle<UiCarouseObjectView>& carouselObject);
    // The item is left where it is, for its owner to dispose of.
    void RemoveFromCarousel(const Handle<UiCarouseObjectView>& carouselObject);

private:
    void Awake() override { RefreshPointsAndActivity(); }
    void OnEnable() override { RestartAutoAdvance(); }
    void OnDisable() override { _autoAdvance.Stop(); }

    void RestartAutoAdvance();
    Routine AutoAdvance();
    void OnPointClicked(const Handle<UiCarouselPoint>& point);
    void OnSwiped(Vec2 swipe);
    void JumpTo(int index);
    void ChoseNextObject(float speedBoost);
    void SwapIn(float slideTime);
    void RefreshPoints();
    void RefreshPointsAndActivity();

    Handle<Node> _pointHolder;
    Handle<UiCarouselPoint> _uiCarouselPoint;
    Handle<Node> _activeHolder, _hidedHolder;
    float _animCooldawn = 20;
    float _animTime = 1.5f;
    Vec2 _direction{1, 0};

    UIPool<UiCarouselPoint> _uiPool;
    List<Handle<UiCarouseObjectView>> _carouselObjects;
    List<Handle<UiCarouselPoint>> _points;
    Handle<UiCarouseObjectView> _currentObject;
    int _currentIndex = 0;
    RoutineHandle _autoAdvance;
    // The pause while the old item leaves, and then the slide of the new one.
    Tween _sequence;
};

} // namespace Source::UI

namespace Source {
using UI::UICarouselView;
}
