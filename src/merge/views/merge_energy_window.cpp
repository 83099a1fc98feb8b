#include "merge/views/merge_energy_window.h"

#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_energy_window_args.h"
#include "services/analytics/analytics_service.h"
#include "shop/widgets/ui_purchase_button.h"

namespace Source {

void MergeEnergyWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_purchaseButton", _purchaseButton);
    fields.Required("_watchAdButton", _watchAdButton);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_fullEnergyText", _fullEnergyText);
    fields.Required("_adEnergyText", _adEnergyText);
    fields.Required("_adContainer", _adContainer);
}

void MergeEnergyWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    const auto offer = args.Or<MergeEnergyWindowArgs>({});
    _adContainer->SetActive(offer.CanWatchAd);
    const auto& analytics = Get::Service<AnalyticsService>();
    if (analytics && !IsShownAgain())
        analytics->Events->RVImpression(*Get::Settings().Ads->Placements.MergeEnergyPurchase);
    _purchaseButton->Set(CurrencyType::Hard, static_cast<float>(offer.FullEnergyCost));
    _fullEnergyText->SetText(ToText(offer.FullEnergyCount));
    _adEnergyText->SetText(ToText(offer.EnergyPerAdCount));
}

void MergeEnergyWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &MergeEnergyWindow::HandleCloseButton});
    MapButton(_purchaseButton->Button(), {this, [this] { PurchaseClicked(); }});
    MapButton(_watchAdButton, {this, [this] { WatchAdsClicked(); }});
}

} // namespace Source
