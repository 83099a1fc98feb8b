// Small pieces around the shop: the stand-in for a price that the store has not named yet, and the
// links that open the shop from other screens.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

// Shows the loading panel until the store is up, then the price panel; while the store will not
// start, the words that nothing can be bought now instead. Where the window shows and hides the
// price's button itself (a pack bought, a bank not yet full), the spinner and the words stand in
// for the button only while the window shows it.
class PriceLoadingWidget : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Finish();
    void ShowUnavailable();
    void Unwatch();
    void SetIsInLoading(bool isInLoading);
    void ShowStandIns();
    bool IsPriceWanted() const;

    Handle<Node> _loadingPanel;
    Handle<Node> _pricePanel;
    // Says that nothing can be bought now, in place of a spinner that would turn for ever.
    Handle<Node> _unavailablePanel;
    // The button that the window shows and hides, inside the price panel.
    Handle<Node> _priceButton;
    bool _isInLoading = false;
    bool _isUnavailable = false;
    bool _wasPriceWanted = true;
};

// For buttons in templates that open the shop at one of its sections.
class UIShopLink : public Component {
public:
    void Describe(Fields& fields) override;

    // `value` is the number of a `ManagerOfferType`.
    void OpenShopManager(int value);
    // `type` is the number of a `ShopBarType`.
    void OpenShopBar(int type);
    void OpenShopGems(const std::string& openFrom);
};

} // namespace Source
