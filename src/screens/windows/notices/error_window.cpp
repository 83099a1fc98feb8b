/*
 * Fills the window with the two texts of its argument, the title first and the body second, and
 * closes it with the OK button.
 */
#include "screens/windows/notices/error_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void ErrorWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _okButton, _title, _body);
}

void ErrorWindow::OnShow(const PopupArgument& args) {
    const auto& texts = args.As<std::array<std::string, 2>>();
    AbstractPopupBase::OnShow(args);
    // The title's localization is taken off before the text is written, so that the given text is
    // not tied to a key.
    Get::LocalizationUtils().RemoveLocalizeText(_title);
    _title->SetText(texts[0]);
    _body->SetText(texts[1]);
}

void ErrorWindow::MapButtonClickCallbacks() {
    MapButton(_okButton, {this, &ErrorWindow::HandleCloseButton});
}

} // namespace Source
