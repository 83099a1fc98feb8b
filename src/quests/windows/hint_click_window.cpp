/*
 * Points a hand at one control and keeps it there until the next press. OnShow picks the side that
 * the hand comes from once, and Update then calls Follow with that same side, so the hand moves
 * with the control but does not jump from side to side. Hiding drops the control, after which
 * HintType answers `None` and Follow does nothing.
 */
#include "quests/windows/hint_click_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/input/input.h"
#include "presentation/hints/hint_click_element.h"
#include "quests/model/hint_click_window_args.h"
#include "quests/windows/pointing.h"

namespace Source {

void HintClickWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _pointerRoot, _tapCircle);
}

HintClickElementType HintClickWindow::HintType() const {
    return _currentElement ? _currentElement->Type() : HintClickElementType::None;
}

void HintClickWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    const auto& hint = args.As<HintClickWindowArgs>();
    _currentElement = hint.Element;
    const bool isCustom = _currentElement->UseCustomDirection;
    PointerSide side{isCustom ? _currentElement->FlipHorizontally : hint.FlipHorizontally,
                     isCustom ? _currentElement->FlipVertically : hint.FlipVertically};
    // A custom direction is kept as it is, and a node without a rectangle has no corners to choose
    // between.
    if (!isCustom && _currentElement->GetNode().GetComponent<RectTransform>()) {
        side = ClearestSide(
            *_pointerRoot, side,
            [this](PointerSide each) { return PointingSpotOf(_currentElement->GetNode(), each); },
            AreaOf(_currentElement->GetNode()));
    }
    _side = side;
    // Goes before Follow, because KeepHandOnScreen measures the hand as it is flipped and scaled
    // at that moment.
    FlipPointer(*_pointerRoot, _side);
    Follow();
    _tapCircle->SetActive(hint.ShowTapCircle);
}

void HintClickWindow::OnHide() {
    AbstractPopupBase::OnHide();
    _currentElement = nullptr;
}

void HintClickWindow::Update() {
    if (!IsShowed()) return;
    Follow();
    if (Input::WasPointerPressed()) Hide();
}

void HintClickWindow::Follow() {
    if (!_currentElement) return;
    const Node& target = _currentElement->GetNode();
    KeepHandOnScreen(*_pointerRoot, PointingSpotOf(target, _side), AreaOf(target));
}

} // namespace Source
