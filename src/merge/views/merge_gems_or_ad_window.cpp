/*
 * Connects the offer's buttons to the window's signals, and ShowOffer reports the impression and
 * sets the price in gems.
 */
#include "merge/views/merge_gems_or_ad_window.h"

#include "engine/widgets/controls/button.h"
#include "services/analytics/analytics_service.h"
#include "shop/widgets/ui_purchase_button.h"

namespace Source {

void MergeGemsOrAdWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _purchaseButton, _watchAdButton, _closeButton);
}

void MergeGemsOrAdWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &MergeGemsOrAdWindow::HandleCloseButton});
    // This click and the next only raise a signal; nothing here closes the window after them.
    MapButton(_purchaseButton->Button(), {this, [this] { PurchaseClicked(); }});
    MapButton(_watchAdButton, {this, [this] { WatchAdsClicked(); }});
}

void MergeGemsOrAdWindow::ShowOffer(const AdsPlacementsSetting& placement, int gems) {
    const auto& analytics = Get::Service<AnalyticsService>();
    // Without an analytics service the count is skipped, but the price is still set.
    if (analytics && !IsShownAgain()) analytics->Events->RVImpression(placement);
    _purchaseButton->Set(CurrencyType::Hard, static_cast<float>(gems));
}

} // namespace Source
