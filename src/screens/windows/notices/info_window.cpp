/*
 * Fills a title and a text in one of two ways, by localization key or with finished text.
 */
#include "screens/windows/notices/info_window.h"

#include "engine/data/codec.h"
#include "engine/widgets/text.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void InfoWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _title, _infoText);
}

void InfoWindow::SetData(const std::string& title, const std::string& info) {
    Get::LocalizationUtils().SetLocalizeText(_title, {title, ESheet::Interface});
    Get::LocalizationUtils().SetLocalizeText(_infoText, {info, ESheet::Interface});
}

// Both fields may still carry keys from an earlier `SetData`, so these are removed before the
// plain texts go in.
void InfoWindow::SetWithoutLocData(std::string title, std::string info) {
    Get::LocalizationUtils().RemoveLocalizeText(_title);
    Get::LocalizationUtils().RemoveLocalizeText(_infoText);
    _title->SetText(std::move(title));
    _infoText->SetText(std::move(info));
}

} // namespace Source
