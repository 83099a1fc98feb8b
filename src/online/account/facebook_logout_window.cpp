/*
 * Ties the window's two buttons to their actions: one logs out through FacebookService and then
 * hides the window, the other only hides it.
 */
#include "online/account/facebook_logout_window.h"

#include "core/services/get.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "services/bridges/facebook_service.h"

namespace Source {

void FacebookLogoutWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _logoutButton, _closeButton);
}

void FacebookLogoutWindow::MapButtonClickCallbacks() {
    MapButton(_logoutButton, {this, &FacebookLogoutWindow::LogOut});
    MapButton(_closeButton, {this, &FacebookLogoutWindow::Hide});
}

// Closes as soon as the logout call returns, without reading any result from it.
void FacebookLogoutWindow::LogOut() {
    Get::Service<FacebookService>()->LogoutFromFacebook();
    Hide();
}

} // namespace Source
