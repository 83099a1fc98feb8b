// A pointing hand that stays on a control until the next touch.
#pragma once

#include "presentation/model/hint_click_element_type.h"
#include "quests/windows/pointing.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

class HintClickElement;

class HintClickWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::HintClickWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    // `None` while it points at nothing.
    HintClickElementType HintType() const;

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void Update() override;
    void Follow();

    Handle<Node> _pointerRoot;
    Handle<Node> _tapCircle;
    Handle<HintClickElement> _currentElement;
    PointerSide _side;
};

} // namespace Source
