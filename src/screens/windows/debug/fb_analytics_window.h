// The developer's window of analytics events, with the bar that prints the one pressed last.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
// The header only needs handles to this type, so the full definition is included in the source
// file alone.
class RectTransform;
}

namespace Source {

class FBAnalyticsInfoButton;

class FBAnalyticsWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::FBAnalyticsWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    void OnClearButtonPressed() {}

    const Handle<RectTransform>& Content() const { return _content; }
    const Handle<FBAnalyticsInfoButton>& InfoButtonTemplate() const {
        return _fbAnalyticsInfoButtonPref;
    }
    // A mutable reference, so a caller can add buttons straight to the list. Whatever is added is
    // destroyed when the window hides, so it should not be used after that.
    List<Handle<FBAnalyticsInfoButton>>& Buttons() { return _buttons; }

private:
    void OnHide() override;

    Handle<RectTransform> _content;
    Handle<FBAnalyticsInfoButton> _fbAnalyticsInfoButtonPref;
    List<Handle<FBAnalyticsInfoButton>> _buttons;
};

} // namespace Source
