/*
 * Lets the player choose between two records of progress, the cloud's and the device's. `OnShow`
 * keeps the argument, fills both columns through the same two formatting helpers and picks the
 * description. Each button leads to `Choose`, which hands the result to the caller's action and
 * then hides the window.
 */
#include "screens/windows/notices/cloud_decision_window.h"

#include "core/services/get.h"
#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void CloudDecisionWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _useCloudButton, _useLocalButton, _disableCloudSaveButton,
                    _cloudProgressText, _localProgressText, _cloudTimeText, _localTimeText,
                    _descriptionText);
}

std::string CloudDecisionWindow::ProgressText(const PlayerProgressData& progress) {
    // The order here is that of the placeholders' numbers, not of the screen: 12 stars, 340 of
    // hard currency and prestige level 2 are shown as 2, 12, 340.
    return Format(ProgressFormat, progress.StarsOfAllLocations(), ToText(progress.HardCurrency),
                  progress.PrestigeLevel);
}

std::string CloudDecisionWindow::TimeText(std::int64_t unixTime) {
    // The count is in seconds from the epoch, which is marked as UTC so that `ToLocalTime` shifts
    // it by the device's offset.
    const DateTime time =
        DateTime::UnixEpoch().WithKind(DateTimeKind::Utc).AddSeconds(static_cast<double>(unixTime));
    return Outside<Application>().ShortDateAndTime(time.ToLocalTime());
}

void CloudDecisionWindow::OnShow(const PopupArgument& args) {
    // Kept in the window, because the buttons need the action long after this call has returned.
    _args = args.As<CloudDecisionWindowArgs>();
    AbstractPopupBase::OnShow(args);
    _cloudProgressText->SetText(ProgressText(_args.CloudProgress));
    _localProgressText->SetText(ProgressText(_args.LocalProgress));
    // A side that was never saved has no time to show.
    const auto timeOf = [](const PlayerProgressData& progress) {
        return progress.UnixTime > 0 ? TimeText(progress.UnixTime) : std::string();
    };
    _cloudTimeText->SetText(timeOf(_args.CloudProgress));
    _localTimeText->SetText(timeOf(_args.LocalProgress));
    // Hidden at each showing, though its click stays mapped.
    _disableCloudSaveButton->GetNode().SetActive(false);
    // A linked player may hold gems and no inn in the cloud.
    const bool hasCloudInn = !IsBlank(_args.CloudProgress.ActiveLocation.value_or("")) &&
                             !_args.CloudProgress.Locations.IsEmpty();
    // Outside account linking the general text is used, whatever the cloud holds. When linking, an
    // inn counts only if the cloud has both an active location that is not blank and at least one
    // location; otherwise the text speaks of gems.
    const char* description = !_args.IsAccountLink ? "ChooseSave.Description"
                              : hasCloudInn        ? "ChooseSave.LinkDescription"
                                                   : "ChooseSave.LinkGemsDescription";
    Get::LocalizationUtils().SetLocalizeText(_descriptionText, {description, ESheet::Interface});
}

void CloudDecisionWindow::MapButtonClickCallbacks() {
    MapButton(_useCloudButton, {this, [this] { Choose(CloudDecisionResult::Cloud); }});
    MapButton(_useLocalButton, {this, [this] { Choose(CloudDecisionResult::Local); }});
    MapButton(_disableCloudSaveButton,
              {this, [this] { Choose(CloudDecisionResult::DisableCloudSave); }});
}

// Repeated on each update, since a window added later would otherwise become the last sibling and
// be drawn above this one.
void CloudDecisionWindow::Update() { _panel->Parent()->SetAsLastSibling(); }

void CloudDecisionWindow::Choose(CloudDecisionResult result) {
    // Taken first: the action may show the window again with other records.
    const Action<CloudDecisionResult> action = _args.ResultAction;
    // Without an action the choice is dropped, but the window still hides.
    if (action) action(result);
    Hide();
}

} // namespace Source
