// The shop's bars of bundles and of weekly offers. Each bar holds the kinds of bundle that its
// template names and hides itself while it has nothing to show.
#pragma once

#include "engine/scene/component.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/balance/shop_economy.h"

namespace Source {

struct ActiveIapModel;

class ShopBundleBar : public Component {
public:
    void Describe(Fields& fields) override;

    void Clear();
    void Add(const Shared<IapEconomyData>& bundle, const Shared<ActiveIapModel>& model);
    void UpdateView();
    bool Holds(BundleType type) const { return _types.Contains(type); }
    const List<BundleType>& Types() const { return _types; }
    // The bundle views that the bar shows.
    int ContainerCount() const { return 0; }

private:
    List<BundleType> _types;
    OpenBundles _bundles;
};

class ShopOffersBar : public Component {
public:
    void Clear();
    void Add(const Shared<WeeklyOfferData>& offer);
    void UpdateView();

private:
    List<Shared<WeeklyOfferData>> _offers;
};

} // namespace Source
