/*
 * Lays a tap target over the element it was given and keeps it there, as `LateUpdate` calls
 * `Follow`. A tap activates the element, hides the window and then runs the callback. Hiding lets
 * go of both element and callback, so the window must be `Set` again for each use.
 */
#include "quests/tutorial/views/tutorial_ask_click_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/rect_transform.h"

namespace Source {

void TutorialAskClickWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _tutorialPointer, _buttonRoot);
    fields.Handler("Btn_Continue", &TutorialAskClickWindow::Btn_Continue);
}

void TutorialAskClickWindow::Set(const TutorialAskClickWindowData& data) {
    _continueCallback = data.ContinueCallback;
    _element = data.PointerData.TutorElement;
    Follow();
    _tutorialPointer->Init(data.PointerData);
}

// The element is activated and the callback copied before `Hide`, because `OnHide` clears both.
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

// The target covers the whole control, so that a tap where the hand points, near its corner,
// reaches it too.
void TutorialAskClickWindow::Follow() {
    if (!_element) return;
    _buttonRoot->SetPosition(ReachablePointOf(*_element));
    RectTransform& target = RectTransform::Of(*_buttonRoot);
    // Read once, before the first `SetSize` replaces the template's size.
    if (!_leastTargetSize) _leastTargetSize = target.Size();
    const std::optional<Rect> area = _element->ScreenArea();
    const float scale = target.ToScreen().Right.Length();
    // A place in the world has no area, and a scale of zero cannot be divided by; both fall back
    // to the least size.
    if (!area || scale <= 0) return target.SetSize(*_leastTargetSize);
    // Screen lengths are divided by the scale to get the target's own units: 300 by 120 at scale 2
    // is 150 by 60, and a least size of 100 by 100 turns that into 150 by 100.
    target.SetSize({std::max(_leastTargetSize->x, area->Width / scale),
                    std::max(_leastTargetSize->y, area->Height / scale)});
}

} // namespace Source
