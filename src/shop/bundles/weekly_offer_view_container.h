// The views of weekly offers in the shop: a slot for each offer, with its rewards, its old price,
// its discount and its price, paid with gems or through the store. Views come from the scene's pool
// and go back to it when their bar closes them.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Source {

class AbstractBundleRewardView;
class UIPurchaseButton;
struct WeeklyOfferData;
struct WeeklyOfferViewOrigin;

// One offer slot of a view.
struct WeeklyOfferViewParams {
    virtual ~WeeklyOfferViewParams() = default;
    void Describe(Fields& fields);

    virtual void Init(const Shared<WeeklyOfferData>& offer);
    virtual void AddListeners() {}
    virtual void RemoveListeners() {}
    virtual void PurchaseOffer() {}
    // The title is the template's own.
    virtual void UpdateTitle() {}
    virtual void UpdatePrices() {}
    virtual void UpdateDiscount();
    virtual void UpdateRewards() {}

    Handle<Text> Title;
    Handle<Text> PriceText;
    Handle<Text> OldPriceText;
    Handle<Text> DiscountText;
    List<Handle<AbstractBundleRewardView>> RewardTexts;
    Shared<WeeklyOfferData> Data;
    // The view, which owns the click handler of the purchase button.
    const Component* Holder = nullptr;
};

// An offer paid with gems.
struct HardCurrencyWeeklyOfferParams : WeeklyOfferViewParams {
    void Describe(Fields& fields);

    void AddListeners() override;
    void RemoveListeners() override;
    void PurchaseOffer() override;
    void UpdatePrices() override;
    void UpdateRewards() override;

    Handle<UIPurchaseButton> PurchaseButton;
};

// An offer sold through the store, as a product whose reward names the content it stands for.
struct IapWeeklyOfferParams : WeeklyOfferViewParams {
    void Describe(Fields& fields);

    void AddListeners() override;
    void RemoveListeners() override;
    void PurchaseOffer() override;
    void UpdatePrices() override;
    void UpdateRewards() override;

    Handle<Button> IapPurchaseButton;
    std::string IapId;
};

class WeeklyOfferViewContainer : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;

    virtual void UpdateView() {}
    void OnSpawnFromPool() override;
    // Closes the view: its owner hears of it through `OnDestroyed`, once.
    void OnReturnToPool() override;
    virtual void SetData(const List<Shared<WeeklyOfferData>>& offers);
    virtual void OnWeeklyOfferUpdate(const List<Shared<WeeklyOfferViewOrigin>>& origins);
    Handle<Node> RectTransform() { return Handle<Node>(&GetNode()); }

    // Raised once when the view is closed; its listeners are dropped after.
    Signal<> OnDestroyed;
    float ScrollShift = 0;
    // Goes into the bar's row of half-width views.
    bool IsHalfSize = false;
    List<WeeklyOfferViewParams*> WeeklyOfferParams;

protected:
    void OnDestroy() override;
    // False, with the log line, when there are more offers than slots.
    bool HasSlotsFor(const List<Shared<WeeklyOfferData>>& offers) const;

private:
    void StopListening();

    bool _isListening = false;
    bool _isReturned = false;
};

class HardCurrencyWeeklyOfferViewContainer : public WeeklyOfferViewContainer {
public:
    void Describe(Fields& fields) override;
    void SetData(const List<Shared<WeeklyOfferData>>& offers) override;

    List<Source::HardCurrencyWeeklyOfferParams> HardCurrencyWeeklyOfferParams;
};

class IapWeeklyOfferViewContainer : public WeeklyOfferViewContainer {
public:
    void Describe(Fields& fields) override;
    void SetData(const List<Shared<WeeklyOfferData>>& offers) override;

    List<Source::IapWeeklyOfferParams> IapWeeklyOfferParams;
};

} // namespace Source
