// The offers of paid managers: one tile each, shown while the offer is open as a bundle or after it
// was bought, in the locations where that manager works.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"
#include "state/model/manager_offer_type.h"
#include "world/model/location_type.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Source {

class ShopManagerView : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateView();
    // Bought offers go behind the others, with their mark in place of the button.
    void SetPurchasedState(bool purchased);
    void UpdatePurchaseState(const List<ManagerOfferType>& purchased);
    virtual void Btn_PurchaseManager();

    Handle<Node> Object;
    Handle<Button> PurchaseButton;
    // Holds the button and what stands for the price until the store is there; hidden once bought.
    Handle<Node> OfferPanel;
    std::string StoreID;
    Handle<Text> PriceText;
    Handle<Node> PurchasedImage;
    ManagerOfferType Type{};
    // Runs after a successful purchase.
    Action<> OnIapSuccess;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Action<List<ManagerOfferType>> _listener;
};

// The manager of an event location, bought again for each event: late in the event it warns that
// little time is left.
class ShopConsumableManagerView : public ShopManagerView {
public:
    void Describe(Fields& fields) override;
    void Btn_PurchaseManager() override;

private:
    LocationType _locationType{};
};

class ShopManagerBar : public Component {
public:
    void Describe(Fields& fields) override;

    void Init();
    void UpdateView();
    const List<Handle<ShopManagerView>>& ManagerBars() const { return _managerBars; }

private:
    List<Handle<ShopManagerView>> _managerBars;
};

} // namespace Source
