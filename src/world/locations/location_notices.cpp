/*
 * Builds each dialog from localization keys, a sheet and a picture, then hands it to the popup
 * manager as a confirm window. The public functions differ in their texts and picture, in whether
 * they report the closing, and in whether the window is forced to the top.
 */
#include "world/locations/location_notices.h"

#include "ui/model/confirm_window_args.h"
#include "ui/model/localization_pair.h"
#include "ui/windows/popup_manager.h"

namespace Source::LocationNotices {

namespace {

// All three keys are looked up in the same sheet, so a button key has to exist in the sheet of its
// title. The texts are resolved here, in the language current at the call.
ConfirmWindowArgs Notice(const char* title, const char* description, const char* button,
                         ESheet sheet, CatType picture) {
    return {.Title = LocalizationPair(title, sheet).Localized(),
            .Description = LocalizationPair(description, sheet).Localized(),
            .YesButtonText = LocalizationPair(button, sheet).Localized(),
            .CanCanceled = false,
            .CatType = picture};
}

void Show(const ConfirmWindowArgs& notice) {
    PopupManager::Instance()->ShowPopup(PopupType::ConfirmWindow, notice);
}

} // namespace

void ShowStartLocationInstead() {
    Show(Notice("CDN.FirstLocationTitle", "CDN.FirstLocationDescription", "ButtonOk",
                ESheet::Common, CatType::StarCat));
}

void ShowDownloadFailed(Action<> onClosed) {
    ConfirmWindowArgs notice = Notice("CDN.ErrorTitle", "CDN.ErrorDescription", "ButtonOk",
                                      ESheet::Common, CatType::StarCat);
    // The callback is set for both outcomes, so a caller that waits for it goes on whichever way
    // the window ends.
    notice.ConfirmAction = onClosed;
    notice.CancelAction = onClosed;
    Show(notice);
}

void ShowDamagedLocation(Action<> onClosed) {
    ConfirmWindowArgs notice = Notice("CDN.DamagedLocationTitle", "CDN.DamagedLocationDescription",
                                      "ButtonOk", ESheet::Common, CatType::SadCat);
    notice.ConfirmAction = onClosed;
    notice.CancelAction = onClosed;
    Show(notice);
}

void ShowNoConnection() {
    ConfirmWindowArgs notice = Notice("Error.NoConnection.Title", "Error.NoConnection.Description",
                                      "Info_Ok", ESheet::Interface, CatType::SadCat);
    // The only one of these notices that asks to be placed on top.
    notice.IsForceTop = true;
    Show(notice);
}

} // namespace Source::LocationNotices
