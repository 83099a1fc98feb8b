// The view of one collection of bundles: a slot for each bundle, with its title, what it gives, its
// promotion, its price and, for a bundle on a clock, its countdown. Views come from the scene's
// pool, and go back to it when their owner, or the view itself when its time is over, closes them.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "core/prelude.h"
#include "engine/scene/component.h"
#include "shop/model/bundle_collections.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Source {

class AbstractBundleRewardView;
class BundlePromotion;
class BundleTimer;
struct IAPItemInfo;

// One bundle slot of a view.
struct BundleViewParams {
    void Describe(Fields& fields);

    void Init(const BundlePair& pair);
    void UpdatePrice();
    void PurchaseBehavior();
    bool HasBundle() const { return static_cast<bool>(Data.Entry); }

    Handle<Node> Root;
    Handle<Text> Title;
    Handle<Text> PriceText;
    Handle<Button> PurchaseButton;
    Handle<BundlePromotion> Promotion;
    List<Handle<AbstractBundleRewardView>> RewardTexts;
    Handle<BundleTimer> Timer;
    std::string IapId;
    BundlePair Data;
    // The view, which owns the click handler of the purchase button.
    const Component* Holder = nullptr;

private:
    void UpdatePromotion();
    void UpdateRewards();
};

class BundleViewContainer : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;

    void SetData(const BundleCollection& pairs);
    void OnSpawnFromPool() override;
    // Closes the view: its owner hears of it through `OnDestroyed`, once.
    void OnReturnToPool() override;
    Handle<Node> RectTransform() { return Handle<Node>(&GetNode()); }
    // The bundles that the slots show.
    BundleCollection Data() const;
    // The view's own way to pass its bundles by, if it has one.
    virtual Handle<Node> OwnSkipButton() const { return {}; }

    // Raised once when the view is closed; its listeners are dropped after.
    Signal<> OnDestroyed;
    // How far the shop scrolls past the view's top to show it.
    float ScrollShift = 0;
    List<BundleViewParams> BundleParams;

protected:
    virtual void UpdateView() {}
    void OnDestroy() override;

private:
    void OnIapItems();
    void StopListening();

    bool _mapById = false;
    bool _isListening = false;
    bool _isReturned = false;
};

// Shows at most the two bundles of highest priority, each with its countdown, and closes itself
// when a countdown runs out.
class TimeLimitedBundleViewContainer : public BundleViewContainer {
public:
    void OnReturnToPool() override;

protected:
    void UpdateView() override;
    void OnDestroy() override;

private:
    void StopTimers();
};

// A bundle that is offered once: skipping it passes it by for good. Its skip button answers the
// new-bundles window, so it shows only there, not in the shop.
class OneTimeBundleViewContainer : public BundleViewContainer {
public:
    void Describe(Fields& fields) override;
    void OnSkipButtonPressed();
    Handle<Node> OwnSkipButton() const override { return _skipButton; }

protected:
    void UpdateView() override;

private:
    Handle<Node> _skipButton;
};

// A bundle pushed over every other window. It is on sale for a while, so it counts down as the
// other bundles on a clock do. Its skip button, too, shows only in the new-bundles window.
class PopupBundleViewContainer : public TimeLimitedBundleViewContainer {
public:
    void Describe(Fields& fields) override;
    void OnSkipButtonPressed();
    Handle<Node> OwnSkipButton() const override { return _skipButton; }

protected:
    void UpdateView() override;

private:
    Handle<Node> _skipButton;
};

} // namespace Source
