/*
 * Wires the two buttons of the cloud save warning: one asks for a change of the sign-in status,
 * the other merely hides the window.
 */
#include "screens/windows/notices/plain_notices.h"

#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "screens/model/screen_events.h"

namespace Source {

void NotUseCloudSaveWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _enableButton, _cancelButton);
}

void NotUseCloudSaveWindow::MapButtonClickCallbacks() {
    MapButton(_enableButton, {this, &NotUseCloudSaveWindow::Enable});
    MapButton(_cancelButton, {this, &NotUseCloudSaveWindow::Hide});
}

void NotUseCloudSaveWindow::Enable() {
    // The request goes out as an event, and the window hides without waiting for its outcome.
    ViewEventBus::Publish(EventTryChangeSignInStatus{});
    Hide();
}

} // namespace Source
