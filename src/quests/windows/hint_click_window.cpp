#include "quests/windows/hint_click_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/input/input.h"
#include "presentation/hints/hint_click_element.h"
#include "quests/model/hint_click_window_args.h"
#include "quests/windows/pointing.h"

namespace Source {

void HintClickWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_pointerRoot", _pointerRoot);
    fields.Required("_tapCircle", _tapCircle);
}

HintClickElementType HintClickWindow::HintType() const {
    return _currentElement ? _currentElement->Type() : HintClickElementType::None;
}

void HintClickWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    const auto& hint = args.As<HintClickWindowArgs>();
    _currentElement = hint.Element;
    Follow();
    _tapCircle->SetActive(hint.ShowTapCircle);
    if (_currentElement->UseCustomDirection)
        FlipPointer(*_pointerRoot, _currentElement->FlipHorizontally,
                    _currentElement->FlipVertically);
    else
        FlipPointer(*_pointerRoot, hint.FlipHorizontally, hint.FlipVertically);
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
    if (_currentElement) _pointerRoot->SetPosition(MiddleOf(_currentElement->GetNode()));
}

} // namespace Source
