#include "shop/bundles/shop_bundle_bar.h"

#include "engine/data/codec.h"

namespace Source {

void ShopBundleBar::Describe(Fields& fields) { fields.Required("_types", _types); }

void ShopBundleBar::Clear() { _bundles.Clear(); }

void ShopBundleBar::Add(const Shared<IapEconomyData>& bundle, const Shared<ActiveIapModel>& model) {
    _bundles.Set(bundle, model);
}

// TODO(shop): the bundle views, one container for each bundle held; until they exist the bar
// stays hidden, as it does for a player with no bundle open.
void ShopBundleBar::UpdateView() { GetNode().SetActive(ContainerCount() > 0); }

void ShopOffersBar::Clear() { _offers.Clear(); }

void ShopOffersBar::Add(const Shared<WeeklyOfferData>& offer) { _offers.Add(offer); }

// TODO(shop): the weekly offer views; until they exist the bar stays hidden.
void ShopOffersBar::UpdateView() { GetNode().SetActive(false); }

} // namespace Source
