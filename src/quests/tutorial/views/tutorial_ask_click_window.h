// Covers the screen but for one button over one element, and passes the tap on to that element.
#pragma once

#include "quests/tutorial/views/tutorial_pointer_widget.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

struct TutorialAskClickWindowData {
    Action<> ContinueCallback;
    TutorialPointerData PointerData;
};

class TutorialAskClickWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::TutorialAskClickWindow; }
    bool IsTopMost() const override { return true; }

    void Set(const TutorialAskClickWindowData& data);
    void Btn_Continue();
    const Handle<TutorialElement>& Element() const { return _element; }

private:
    void OnHide() override;
    void LateUpdate() override { Follow(); }
    void Follow();

    Handle<TutorialPointerWidget> _tutorialPointer;
    Handle<Node> _buttonRoot;

    Handle<TutorialElement> _element;
    Action<> _continueCallback;
    // The target's size as the template gives it, the least that it covers.
    std::optional<Vec2> _leastTargetSize;
};

} // namespace Source
