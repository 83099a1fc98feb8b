/*
 * Shows a container's text in a bubble that tracks its holder. OnShow stores the request that the
 * other steps read, Update moves the bubble and renews the text each frame, and OnHide drops the
 * request.
 */
#include "ui/tooltips/tooltip_window.h"

#include "engine/tween/node_tweens.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/text.h"

namespace Source::Tooltips {
namespace {

constexpr float AppearSeconds = 0.5f;
constexpr float ScreenMargin = 16;

} // namespace

void TooltipWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _pointerRoot, _bubble, _tip, _messageText);
}

void TooltipWindow::OnShow(const PopupArgument& args) {
    // Stored first, because ShowMessage and FollowHolder read it unchecked.
    _tooltipRequest = args.As<EventRequestShowTooltip>();
    AbstractPopupBase::OnShow(args);
    ShowMessage();
    FollowHolder();
}

void TooltipWindow::OnShowLate() {
    _sequence.Kill();
    _pointerRoot->SetLocalScale({});
    _sequence = Tweens::Scale(_pointerRoot, 1, AppearSeconds).SetEase(Ease::OutBack);
}

void TooltipWindow::OnHide() {
    AbstractPopupBase::OnHide();
    _tooltipRequest.reset();
    _needUpdateMessage = false;
    _sequence.Kill();
}

void TooltipWindow::Update() {
    if (!IsShowed() || !_tooltipRequest) return;
    // Either object can vanish while the tooltip is up, and the steps below use both.
    const bool isOrphaned = !_tooltipRequest->HolderTransform || !_tooltipRequest->Tooltip;
    if (isOrphaned || Input::WasPointerPressed()) return Hide();
    FollowHolder();
    if (_needUpdateMessage) ShowMessage();
}

void TooltipWindow::ShowMessage() {
    _messageText->SetText(_tooltipRequest->Tooltip->GetTooltipMessage(_needUpdateMessage));
}

void TooltipWindow::FollowHolder() {
    _pointerRoot->SetPosition(_tooltipRequest->HolderTransform->GetNode().Position());
    KeepBubbleOnScreen();
}

// Near an edge the bubble moves aside, and its tip stays over the holder.
void TooltipWindow::KeepBubbleOnScreen() {
    // The furthest the bubble's centre may lie from the middle. With a panel of 1080 and a bubble
    // of 400 it is 324; a holder at 400 shifts the bubble by -76 and the tip by 76.
    const float reach = (RectTransform::Of(*_panel).Width() - _bubble->Width()) / 2 - ScreenMargin;
    const float x = _pointerRoot->LocalPosition().x;
    const float shift = Clamp(x, -reach, reach) - x;
    _bubble->SetAnchoredPosition({shift, _bubble->AnchoredPosition().y});
    _tip->SetAnchoredPosition({-shift, _tip->AnchoredPosition().y});
}

} // namespace Source::Tooltips
