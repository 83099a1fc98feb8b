/*
 * Swaps items between an active slot and a hidden holder, with one point per item to mark the
 * position. The timer, swipes and taps change _currentIndex and call ChoseNextObject, which sends
 * the current item away and then lets SwapIn bring the indexed one. The index may leave the range
 * in between, as SwapIn wraps it. _sequence holds the tween of either half, and so tells whether a
 * swap is under way.
 */
#include "ui/carousel/ui_carousel_view.h"

#include "engine/async/waits.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/image.h"
#include "engine/widgets/widget_tweens.h"

namespace Source::UI {
namespace {

constexpr float AutomaticBoost = 1;
constexpr float ManualBoost = 2;
constexpr float PointTintSeconds = 1;

Tween SlideInto(Node& item, const Handle<Node>& holder, float duration) {
    // Keeping the world pose leaves the item where it is seen, so the move to the holder's origin
    // is a slide and not a jump.
    item.SetParent(holder, Keep::WorldPose);
    return Tweens::LocalMove(&item, Vec3(), duration);
}

} // namespace

void UiCarouselPoint::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("_image", _image);
    HARTHOLD_FIELDS(fields, _activeColor, _disableColor);
    fields.Handler("OnPointerClick", &UiCarouselPoint::OnPointerClick);
}

void UiCarouselPoint::SetState(bool isActive) {
    Tweens::Kill(_image);
    Tweens::Tint(_image, isActive ? _activeColor : _disableColor, PointTintSeconds);
}

void UICarouselView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _pointHolder, _uiCarouselPoint, _activeHolder, _hidedHolder);
    HARTHOLD_FIELDS(fields, _animCooldawn, _animTime, _direction);
}

void UICarouselView::AddToCarousel(const Handle<UiCarouseObjectView>& carouselObject) {
    if (_carouselObjects.Contains(carouselObject)) return;
    Node& item = carouselObject->GetNode();
    item.SetParent(_hidedHolder);
    item.SetLocalScale(Vec3::One());
    item.SetLocalPosition({});
    _carouselObjects.Add(carouselObject);
    carouselObject->SwipeAction.Add(this, &UICarouselView::OnSwiped);

    // Made here, because an item can arrive before the carousel has ever been active.
    if (!_uiPool.Template()) _uiPool = {_pointHolder, _uiCarouselPoint};
    _points.Add(_uiPool.Get(true, true));
    _points.Last()->OnClick.Add(this, &UICarouselView::OnPointClicked);

    if (_points.Count() == 1) ChoseNextObject(AutomaticBoost);
    RefreshPointsAndActivity();
}

void UICarouselView::RemoveFromCarousel(const Handle<UiCarouseObjectView>& carouselObject) {
    if (!_carouselObjects.Remove(carouselObject)) return;
    carouselObject->SwipeAction.RemoveAllOf(this);
    if (carouselObject == _currentObject) {
        _currentObject = nullptr;
        ChoseNextObject(AutomaticBoost);
    }
    // Points are told apart by their place in the list alone, so dropping the first one serves for
    // whichever item left.
    const Handle<UiCarouselPoint> point = _points.TakeAt(0);
    point->OnClick.RemoveAllOf(this);
    _uiPool.Put(point, false);
    RefreshPointsAndActivity();
}

void UICarouselView::RestartAutoAdvance() {
    _autoAdvance.Stop();
    _autoAdvance = StartRoutine(AutoAdvance());
}

Routine UICarouselView::AutoAdvance() {
    while (true) {
        co_await Seconds(_animCooldawn);
        if (_carouselObjects.Count() <= 1) continue;
        ChoseNextObject(AutomaticBoost);
        // SwapIn reads the index after the old item's slide, so the step made here still counts
        // for this swap.
        ++_currentIndex;
    }
}

void UICarouselView::OnPointClicked(const Handle<UiCarouselPoint>& point) {
    const int index = _points.IndexOf(point);
    if (index != _currentIndex) JumpTo(index);
}

void UICarouselView::OnSwiped(Vec2 swipe) {
    if (_carouselObjects.Count() <= 1 || _sequence.IsActive()) return;
    // With the default direction (1, 0), a swipe of (40, 5) gives 40 > 0 and goes forward, and
    // (-40, 5) goes back.
    const bool isForward =
        _direction.x != 0 ? swipe.x * _direction.x > 0 : swipe.y * _direction.y <= 0;
    JumpTo(_currentIndex + (isForward ? 1 : -1));
}

void UICarouselView::JumpTo(int index) {
    _currentIndex = index;
    // The waiting time starts over, so the timer does not follow close on the user's own choice.
    RestartAutoAdvance();
    ChoseNextObject(ManualBoost);
}

void UICarouselView::ChoseNextObject(float speedBoost) {
    // A tap may come in mid-swap; two swaps at once would leave two items in the slot.
    _sequence.Kill();
    // At the default 1.5 seconds a slide takes 1.5 by timer and 0.75 by hand; a full swap has two
    // of them.
    const float slideTime = _animTime / speedBoost;
    if (_currentObject) SlideInto(_currentObject->GetNode(), _hidedHolder, slideTime);
    _sequence = Tweens::Sequence(this)
                    .AppendInterval(_currentObject ? slideTime : 0)
                    .OnComplete({this, [this, slideTime] { SwapIn(slideTime); }});
}

void UICarouselView::SwapIn(float slideTime) {
    if (_currentIndex >= _carouselObjects.Count()) _currentIndex = 0;
    // With three items, 3 becomes 0 and -1 becomes 2.
    if (_currentIndex < 0) _currentIndex = _carouselObjects.Count() - 1;
    if (!_carouselObjects.IsEmpty()) {
        _currentObject = _carouselObjects[_currentIndex];
        _sequence = SlideInto(_currentObject->GetNode(), _activeHolder, slideTime);
    }
    RefreshPoints();
}

void UICarouselView::RefreshPoints() {
    for (int i = 0; i < _points.Count(); ++i) _points[i]->SetState(i == _currentIndex);
}

void UICarouselView::RefreshPointsAndActivity() {
    RefreshPoints();
    // Going inactive also stops the timer through OnDisable, and the next item added starts it
    // again through OnEnable.
    GetNode().SetActive(!_points.IsEmpty());
}

} // namespace Source::UI
