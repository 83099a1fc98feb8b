/*
 * Sends the typed code to the web page named in the deployment settings, opened in the browser.
 */
#include "screens/windows/notices/redeem_window.h"

#include "engine/data/codec.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/device.h"
#include "engine/platform/network.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_field.h"

namespace Source {

void RedeemWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _redeemCodeField, _redeemButton, _cancelButton);
}

void RedeemWindow::MapButtonClickCallbacks() {
    MapButton(_redeemButton, {this, &RedeemWindow::Redeem});
    MapButton(_cancelButton, {this, &RedeemWindow::HandleCloseButton});
}

bool RedeemWindow::CanRedeem() { return !Outside<DeploymentSettings>().RedeemCodeUrl.empty(); }

void RedeemWindow::Redeem() {
    const std::string& page = Outside<DeploymentSettings>().RedeemCodeUrl;
    // With no page set, a press does nothing, in step with `CanRedeem`.
    if (page.empty()) return;
    // A page that already has a query gets the code after `&`, any other after `?`: `page?a=1`
    // becomes `page?a=1&code=X`. Escaping keeps signs such as `&` in the code from starting
    // another parameter.
    Outside<IBrowser>().Open(Format("{0}{1}code={2}", page, Contains(page, "?") ? '&' : '?',
                                    EscapeForUrl(_redeemCodeField->GetText())));
}

} // namespace Source
