/*
 * Binds the window's parts and, each time it hides, destroys the buttons gathered in its list, so
 * that the next showing starts from an empty one.
 */
#include "screens/windows/debug/fb_analytics_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/rect_transform.h"
#include "services/analytics/analytics_debug_bar.h"

namespace Source {

void FBAnalyticsWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _content, _fbAnalyticsInfoButtonPref);
    fields.Handler("OnClearButtonPressed", &FBAnalyticsWindow::OnClearButtonPressed);
}

void FBAnalyticsWindow::OnHide() {
    AbstractPopupBase::OnHide();
    for (const auto& button : _buttons)
        if (button) button->GetNode().Destroy();
    _buttons.Clear();
}

} // namespace Source
