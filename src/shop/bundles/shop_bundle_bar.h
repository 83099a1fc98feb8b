// The shop's bars of bundles and of weekly offers. Each bar holds the kinds of bundle that its
// template names, or the weekly offers, and hides itself while it has nothing to show.
#pragma once

#include "core/text/time_span_utils.h"
#include "engine/scene/component.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/bundle_collections.h"
#include "state/model/balance/shop_economy.h"

namespace Engine {
class Text;
}

namespace Source {

class BundleViewContainer;
class WeeklyOfferViewContainer;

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

// The weekly offers on sale, a view for each, under one countdown to the end of their sale.
class ShopOffersBar : public Component {
public:
    void Describe(Fields& fields) override;

    void AddWeeklyOffer(const Shared<WeeklyOfferData>& offer);
    void ClearContent();
    void UpdateView();

    List<Handle<WeeklyOfferViewContainer>> Containers;

protected:
    void OnDestroy() override { StopTicking(); }

private:
    void OnTick(TimeSpan = {}, float = 0);
    void StopTicking();

    static constexpr const char* _timerSpriteKey = "<sprite=4> ";
    Handle<Text> _timerText;
    Handle<Node> _halfHolder;
    Handle<Node> _fullHolder;
    Handle<Node> _devider;
    TimeSpanUtils::CountdownText _shown;
};

} // namespace Source
