/*
 * Slides a small notice in while the piggy bank fills and out again when no more coins come.
 * OnFillIn picks the filling or the full content and restarts the countdown, Update runs it down,
 * and ShowContent starts the slide in either direction through MoveTo. A negative _visibleTimeLeft
 * lets the next fill-in bring the notice out, and _isContentShown keeps Update from starting the
 * slide out again on every frame.
 */
#include "features/piggy_bank/piggy_bank_notify_widget.h"

#include "engine/base/clock.h"
#include "engine/data/codec.h"
#include "engine/tween/tween.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "features/model/feature_events.h"

namespace Source {

void PiggyBankNotifyWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _root, _clickButton);
    fields.Optional("_appearDuration", _appearDuration);
    fields.Optional("_visibleDuration", _visibleDuration);
    fields.Optional("_moveFromTo", _moveFromTo);
    fields.Optional("_appearEase", _appearEase);
    fields.Optional("_disappearEase", _disappearEase);
    HARTHOLD_FIELDS(fields.Required, _contentFilling, _vfxHolderFilling, _contentFilledMax,
                    _fillingImage, _maxFillImage, _fillingSprite, _maxFillImageSprite);
    fields.Optional("_fillingSpriteBF", _fillingSpriteBF);
    fields.Optional("_maxFillImageSpriteBF", _maxFillImageSpriteBF);
}

void PiggyBankNotifyWidget::OnEnable() {
    _isContentShown = false;
    _visibleTimeLeft = 0;
    _fillingImage->SetSprite(_fillingSprite);
    _maxFillImage->SetSprite(_maxFillImageSprite);
    _fillInToken = ViewEventBus::Subscribe(
        Action<EventPiggyBankFillIn>(this, &PiggyBankNotifyWidget::OnFillIn));
    // Starts at the hidden x, wherever an earlier slide left the root; y stays as it was laid out.
    _root->SetAnchoredPosition({_moveFromTo.x, _root->AnchoredPosition().y});
    _clickButton->Clicked.Add(this, &PiggyBankNotifyWidget::OnClick);
}

void PiggyBankNotifyWidget::OnDisable() {
    ViewEventBus::Unsubscribe(_fillInToken);
    if (_clickButton) _clickButton->Clicked.RemoveAllOf(this);
}

void PiggyBankNotifyWidget::OnFillIn(const EventPiggyBankFillIn& e) {
    _contentFilling->SetActive(!e.IsFilledToMax);
    _contentFilledMax->SetActive(e.IsFilledToMax);
    if (_visibleTimeLeft < 0) ShowContent(true);
    // Each fill-in sets the full time anew rather than adding to it: with a duration of one
    // second, fill-ins at 0 and 0.6 seconds keep the notice out until about 1.6.
    _visibleTimeLeft = _visibleDuration;
    // Switched off and on, so that its effect starts again.
    _vfxHolderFilling->SetActive(false);
    _vfxHolderFilling->SetActive(true);
}

void PiggyBankNotifyWidget::Update() {
    _visibleTimeLeft -= Clock::DeltaTime();
    if (_visibleTimeLeft <= 0 && _isContentShown) ShowContent(false);
}

void PiggyBankNotifyWidget::ShowContent(bool show) {
    _isContentShown = show;
    // Both slides move the same root, so the running one is stopped before the other starts, or
    // they would pull x in two directions.
    Tweens::Kill(_root);
    if (show) {
        MoveTo(_moveFromTo.y, _appearEase).OnComplete({this, [this] {
                                                           _vfxHolderFilling->SetActive(true);
                                                       }});
    } else {
        _vfxHolderFilling->SetActive(false);
        MoveTo(_moveFromTo.x, _disappearEase);
    }
}

// Changes only x; y is read again at each step and written back. _appearDuration sets the time for
// both directions.
Tween PiggyBankNotifyWidget::MoveTo(float x, Ease ease) {
    const Handle<RectTransform> root = _root;
    return Tweens::To(
               root, [root] { return root->AnchoredPosition().x; },
               [root](float value) {
                   root->SetAnchoredPosition({value, root->AnchoredPosition().y});
               },
               x, _appearDuration)
        .SetEase(ease);
}

void PiggyBankNotifyWidget::OnClick() {
    ViewEventBus::Publish(EventShowPiggyBank{.IsNotificationClicked = true});
}

} // namespace Source
