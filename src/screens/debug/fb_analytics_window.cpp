/*
 * Binds the popup's fields and its clear handler by name, and on hiding destroys the button nodes
 * still listed.
 */
#include "screens/debug/fb_analytics_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/rect_transform.h"

namespace Source {

void FBAnalyticsWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_content", _content);
    fields("_fbAnalyticsInfoButtonPref", _fbAnalyticsInfoButtonPref);
    fields.Handler("OnClearButtonPressed", &FBAnalyticsWindow::OnClearButtonPressed);
}

void FBAnalyticsWindow::OnHide() {
    AbstractPopupBase::OnHide();
    for (const Handle<Node>& button : _buttons)
        if (button) button->Destroy();
    // The handles go too, so the next hide starts from an empty list.
    _buttons.Clear();
}

} // namespace Source
