// The shop's bars of bundles and of weekly offers. Each bar holds the kinds of bundle that its
// template names and hides itself while it has nothing to show.
#pragma once

#include "engine/scene/component.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/bundle_collections.h"
#include "state/model/balance/shop_economy.h"

namespace Source {

class BundleViewContainer;

class ShopBundleBar : public Component {
public:
    void Describe(Fields& fields) override;

    // A bundle view of its own for the bundle, at the end of the bar.
    virtual void AddBundle(const BundlePair& pair);
    // Closes every bundle view of the bar.
    void ClearContent();
    void UpdateView();

    void Clear() { ClearContent(); }
    void Add(const Shared<IapEconomyData>& bundle, const Shared<ActiveIapModel>& model) {
        AddBundle({bundle, model});
    }
    bool Holds(BundleType type) const { return BundleTypes.Contains(type); }
    const List<BundleType>& Types() const { return BundleTypes; }
    // The bundle views that the bar shows.
    int ContainerCount() const { return Containers.Count(); }

    List<Handle<BundleViewContainer>> Containers;
    List<BundleType> BundleTypes;

private:
    // Where the views go; the bar itself unless the template names another.
    Handle<Node> _holder;
};

// TODO(weekly): the weekly offers' views, one for each offer on sale, with the bar's shared
// countdown; until they exist the bar stays hidden, as it does while no offer is on sale.
class ShopOffersBar : public Component {
public:
    void Clear();
    void Add(const Shared<WeeklyOfferData>& offer);
    void UpdateView();

private:
    List<Shared<WeeklyOfferData>> _offers;
};

} // namespace Source
