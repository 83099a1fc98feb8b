/*
 * Rolls a window open and shut by animating the height of `_animatedRectTransform`. A showing ends
 * in `OpenScroll`, and the close button goes through `CloseScroll`, which hides the window only
 * once the roll up has completed. Both directions share `_rolling`, so at most one of them runs.
 */
#include "ui/windows/base_scroll_window.h"

#include "engine/widgets/controls/button.h"

namespace Source::UI {

void BaseScrollWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields("_popupType", _popupType);
    HARTHOLD_FIELDS(fields.Required, _animatedRectTransform, _closeButton);
    HARTHOLD_FIELDS(fields, _duration, _closedHeight, _openedHeight, _closingEase, _openingEase);
}

void BaseScrollWindow::HandleCloseButton() { CloseScroll({this, &BaseScrollWindow::Hide}); }

void BaseScrollWindow::OpenScroll() { Roll(0, 1, _openingEase); }

void BaseScrollWindow::CloseScroll(Action<> callback) {
    Roll(1, 0, _closingEase).OnComplete(std::move(callback));
}

void BaseScrollWindow::SetOpenedHeight(float height) {
    // A content height of 840 gives 840 + 90 = 930, the default `_openedHeight`.
    constexpr float rollersHeight = 90;
    _openedHeight = height + rollersHeight;
}

void BaseScrollWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &BaseScrollWindow::HandleCloseButton});
}

// Replaces the roll under way, so that a window shown again while it rolls up stays open.
Tween BaseScrollWindow::Roll(float from, float to, Ease ease) {
    _rolling.Kill();
    SetUnrolled(from);
    _rolling =
        Tweens::Value(from, to, _duration, {this, &BaseScrollWindow::SetUnrolled}).SetEase(ease);
    return _rolling;
}

void BaseScrollWindow::SetUnrolled(float fraction) {
    // Unclamped, since the back eases leave the range 0 to 1: at the default heights, 1.1 gives
    // 150 + 780 * 1.1 = 1008.
    _animatedRectTransform->SetSize(Axis::Vertical,
                                    LerpUnclamped(_closedHeight, _openedHeight, fraction));
}

} // namespace Source::UI
