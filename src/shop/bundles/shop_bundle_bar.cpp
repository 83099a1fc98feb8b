#include "shop/bundles/shop_bundle_bar.h"

#include "core/pools/object_pool_extensions.h"
#include "engine/data/codec.h"
#include "shop/bundles/bundle_view_container.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/model/shop_save_records.h"

namespace Source {

void ShopBundleBar::Describe(Fields& fields) {
    fields.Required("_types", BundleTypes);
    fields("_holder", _holder);
}

void ShopBundleBar::AddBundle(const BundlePair& pair) {
    const Handle<BundleViewService> service = Get::Service<BundleViewService>();
    const Handle<Node> view =
        service ? service->CreateBundleContainer(pair.Model->StoreId, 1) : Handle<Node>();
    if (!view) return;
    const Handle<BundleViewContainer> container =
        ObjectPoolExtensions::SpawnFrom<BundleViewContainer>(view, {});
    const Handle<Node> holder = _holder ? _holder : Handle<Node>(&GetNode());
    container->GetNode().SetParent(holder);
    container->GetNode().SetLocalPosition({});
    container->GetNode().SetLocalScale(Vec3::One());
    container->SetData({pair});
    // The bar's column grows and shrinks with its views by itself.
    container->OnDestroyed.Add(this, [this, weak = container] {
        Containers.Remove(weak);
        UpdateView();
    });
    Containers.Add(container);
}

void ShopBundleBar::ClearContent() {
    const List<Handle<BundleViewContainer>> containers = Containers;
    for (const Handle<BundleViewContainer>& container : containers) {
        if (!container) continue;
        container->OnDestroyed.RemoveAllOf(this);
        container->OnReturnToPool();
    }
    Containers.Clear();
}

void ShopBundleBar::UpdateView() {
    Containers.RemoveAll([](const Handle<BundleViewContainer>& each) { return !each; });
    GetNode().SetActive(!Containers.IsEmpty());
}

void ShopOffersBar::Clear() { _offers.Clear(); }

void ShopOffersBar::Add(const Shared<WeeklyOfferData>& offer) { _offers.Add(offer); }

void ShopOffersBar::UpdateView() { GetNode().SetActive(false); }

} // namespace Source
