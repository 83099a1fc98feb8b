/*
 * Stands in for a price until the store is ready, and passes shop links from the scene on to
 * UIShopLinkUtil. PriceLoadingWidget starts loading each time it is enabled, then waits for the
 * store's signals; Finish ends the wait and brings the price back.
 */
#include "shop/widgets/shop_small_widgets.h"

#include "core/utilities/ui_shop_link_util.h"
#include "shop/store/iap_items_service.h"

namespace Source {

void PriceLoadingWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _loadingPanel, _pricePanel);
    fields.Optional("_unavailablePanel", _unavailablePanel);
    fields.Optional("_priceButton", _priceButton);
}

void PriceLoadingWidget::OnEnable() {
    _isUnavailable = false;
    if (_unavailablePanel) _unavailablePanel->SetActive(false);
    SetIsInLoading(true);
    const auto& store = Get::Service<IapItemsService>();
    // A missing store counts as finished, so the price panel is shown rather than an endless
    // loading sign.
    if (!store || store->IsInitialized()) return Finish();
    // A store that refused may still start later, as when the shop asks it again.
    if (store->IsUnavailable()) ShowUnavailable();
    store->ServiceInitialized.Add(this, &PriceLoadingWidget::Finish);
    store->ServiceUnavailable.Add(this, &PriceLoadingWidget::ShowUnavailable);
}

void PriceLoadingWidget::OnDisable() {
    Unwatch();
    _isUnavailable = false;
    // Resetting the flag matters for the next OnEnable: SetIsInLoading ignores an unchanged value
    // and would otherwise not hide the price again.
    SetIsInLoading(false);
}

// The window may have shown or hidden the button since.
void PriceLoadingWidget::LateUpdate() {
    if (_priceButton && IsPriceWanted() != _wasPriceWanted) ShowStandIns();
}

void PriceLoadingWidget::Finish() {
    Unwatch();
    _isUnavailable = false;
    SetIsInLoading(false);
    // SetIsInLoading returns early if loading was already over, so the panels are refreshed here
    // in either case.
    ShowStandIns();
}

// Loading stays on underneath, so a later Finish can still bring the price back. Without an
// unavailable panel the loading sign simply remains.
void PriceLoadingWidget::ShowUnavailable() {
    if (!_unavailablePanel) return;
    _isUnavailable = true;
    _pricePanel->SetActive(false);
    ShowStandIns();
}

void PriceLoadingWidget::Unwatch() {
    if (const auto& store = Get::Service<IapItemsService>()) {
        store->ServiceInitialized.Remove(this, &PriceLoadingWidget::Finish);
        store->ServiceUnavailable.Remove(this, &PriceLoadingWidget::ShowUnavailable);
    }
}

void PriceLoadingWidget::SetIsInLoading(bool isInLoading) {
    if (_isInLoading == isInLoading) return;
    _isInLoading = isInLoading;
    _pricePanel->SetActive(!isInLoading);
    ShowStandIns();
}

bool PriceLoadingWidget::IsPriceWanted() const {
    return !_priceButton || _priceButton->IsActiveSelf();
}

// At most one of the two panels is on, and neither while the price button is hidden. Storing
// _wasPriceWanted lets LateUpdate act only on a change.
void PriceLoadingWidget::ShowStandIns() {
    _wasPriceWanted = IsPriceWanted();
    _loadingPanel->SetActive(_isInLoading && !_isUnavailable && _wasPriceWanted);
    if (_unavailablePanel) _unavailablePanel->SetActive(_isUnavailable && _wasPriceWanted);
}

// The methods are registered by name, so these strings have to match the names the scene data
// uses.
void UIShopLink::Describe(Fields& fields) {
    fields.Handler("OpenShopManager", &UIShopLink::OpenShopManager);
    fields.Handler("OpenShopBar", &UIShopLink::OpenShopBar);
    fields.Handler("OpenShopGems", &UIShopLink::OpenShopGems);
}

void UIShopLink::OpenShopManager(int value) { UIShopLinkUtil::OpenShopManager(value); }

void UIShopLink::OpenShopBar(int type) { UIShopLinkUtil::OpenShopBar(type); }

void UIShopLink::OpenShopGems(const std::string& openFrom) {
    UIShopLinkUtil::OpenShopGems(openFrom);
}

} // namespace Source
