/*
 * Fills the energy offer from its arguments, falling back to default ones when none are passed:
 * the gem cost goes to the shared offer code, the two amounts to their texts.
 */
#include "merge/views/merge_energy_window.h"

#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_energy_window_args.h"

namespace Source {

void MergeEnergyWindow::Describe(Fields& fields) {
    MergeGemsOrAdWindow::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _fullEnergyText, _adEnergyText, _adContainer);
}

void MergeEnergyWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    const auto offer = args.Or<MergeEnergyWindowArgs>({});
    // Hides the video's part of the window when no ad can be watched.
    _adContainer->SetActive(offer.CanWatchAd);
    ShowOffer(*Get::Settings().Ads->Placements.MergeEnergyPurchase, offer.FullEnergyCost);
    _fullEnergyText->SetText(ToText(offer.FullEnergyCount));
    _adEnergyText->SetText(ToText(offer.EnergyPerAdCount));
}

} // namespace Source
