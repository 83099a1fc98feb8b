/*
 * Fills the window from the arguments of each show and leaves the player two ways on: the store
 * page or closing. A hard block hides the close button, and going to the store does not close the
 * window either, so whoever waits for its end keeps waiting.
 */
#include "services/prompts/new_version_window.h"

#include "engine/data/codec.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/device.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "services/model/new_version_args.h"
#include "ui/localization/lang.h"

namespace Source {

void NewVersionWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _title, _description, _closeButton, _storeButton);
}

void NewVersionWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &NewVersionWindow::HandleCloseButton});
    MapButton(_storeButton, {this, &NewVersionWindow::GoToStore});
}

void NewVersionWindow::OnShow(const PopupArgument& args) {
    const auto& version = args.As<NewVersionArgs>();
    AbstractPopupBase::OnShow(args);
    const char* description =
        version.IsHard ? "NewVersion.DescriptionHardBlock" : "NewVersion.Description";
    _description->SetText(Format(Lang::Get(description, ESheet::Interface), version.Version));
    // A custom title brings its own sheet along; the default one is looked up in the interface
    // sheet.
    _title->SetText(version.CustomTitleKey.empty()
                        ? Lang::Get("NewVersion.Title", ESheet::Interface)
                        : Lang::Get(version.CustomTitleKey, version.CustomTitleESheet));
    // Set both ways at each show, as a hard window can be followed by a soft one that needs the
    // button back.
    _closeButton->GetNode().SetActive(!version.IsHard);
}

void NewVersionWindow::Update() {
    // Repeated each frame, because a window opened later would otherwise come to lie above this
    // one.
    if (IsShowed()) GetNode().SetAsLastSibling();
}

void NewVersionWindow::GoToStore() {
    Outside<IBrowser>().Open(Outside<DeploymentSettings>().StorePageUrl);
}

} // namespace Source
