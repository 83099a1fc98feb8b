#include "quests/tutorial/views/tutorial_ask_click_window.h"

#include "engine/data/codec.h"

namespace Source {

void TutorialAskClickWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_tutorialPointer", _tutorialPointer);
    fields.Required("_buttonRoot", _buttonRoot);
    fields.Handler("Btn_Continue", &TutorialAskClickWindow::Btn_Continue);
}

void TutorialAskClickWindow::Set(const TutorialAskClickWindowData& data) {
    _continueCallback = data.ContinueCallback;
    _element = data.PointerData.TutorElement;
    Follow();
    _tutorialPointer->Init(data.PointerData);
}

void TutorialAskClickWindow::Btn_Continue() {
    if (_element) _element->Activate();
    const Action<> callback = _continueCallback;
    Hide();
    callback();
}

void TutorialAskClickWindow::OnHide() {
    AbstractPopupBase::OnHide();
    _element = nullptr;
    _continueCallback = {};
    _tutorialPointer->Deinit();
}

void TutorialAskClickWindow::Follow() {
    if (_element) _buttonRoot->SetPosition(ReachablePointOf(*_element));
}

} // namespace Source
