// The developer's window of analytics records. Nothing in this build fills it.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class RectTransform;
}

namespace Source {

class FBAnalyticsWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::FBAnalyticsWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    void OnClearButtonPressed() {}

protected:
    void OnHide() override;

private:
    Handle<RectTransform> _content;
    Handle<Node> _fbAnalyticsInfoButtonPref;
    List<Handle<Node>> _buttons;
};

} // namespace Source
