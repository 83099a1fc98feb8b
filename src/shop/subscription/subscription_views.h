// The subscription in the shop, and what running subscriptions change in the world: objects that
// show while a bonus runs, the guards that stand among them, and the text of a manager offer that a
// subscription already grants.
#pragma once

#include "engine/scene/component.h"
#include "shop/bundles/bundle_view_container.h"
#include "shop/bundles/shop_bundle_bar.h"
#include "shop/model/subscription_bonus_type.h"
#include "shop/widgets/bundle_reward_view.h"
#include "state/model/manager_offer_type.h"
#include "ui/model/sheets.h"

namespace Engine {
class Animator;
class Button;
class Text;
} // namespace Engine

namespace Source {

struct SubscriptionViewOrigin;

// The subscription's bundle in the shop. While one of its subscriptions runs, its price buttons
// give way to the subscribed state, and only the lines of the running subscription show.
class SubscriptionBundleViewContainer : public BundleViewContainer {
public:
    void Describe(Fields& fields) override;
    bool IsSubscribed() const { return _isSubscribed; }

protected:
    void UpdateView() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInfoButton();

    Handle<Node> _subscribedState;
    Handle<Button> _infoButton;
    std::string _infoDescriptionKey;
    Localization::ESheet _eSheet = Localization::ESheet::Bundles;
    std::string _infoTitleKey;
    Localization::ESheet _eSheetTitle = Localization::ESheet::Bundles;
    bool _isSubscribed = false;
};

// One bonus of the subscription that a bundle sells, in words.
class SubscriptionBundleRewardView : public AbstractBundleRewardView {
public:
    void Describe(Fields& fields) override;
    void Set(const RewardArray& rewards) override;

private:
    Handle<Text> _text;
    std::string _localizadKey;
    Localization::ESheet _eSheet = Localization::ESheet::Bundles;
    SubscriptionBonusType _subscriptionBonusType = SubscriptionBonusType::DailyBonus;
};

// Hands a subscription bundle to the view that already shows it, so that the offers of one
// subscription share a view.
class SubscriptionShopBundleBar : public ShopBundleBar {
public:
    void AddBundle(const BundlePair& pair) override;
};

class SubscriptionWorldObjectView : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSubscriptionsChanged(const List<Shared<SubscriptionViewOrigin>>& running);

    SubscriptionBonusType _subscriptionBonusType = SubscriptionBonusType::Guards;
    Handle<Node> _bonusRoot;
};

// Looks around now and then, at a random moment of its range.
class SubscriptionGuardView : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    void DrawCooldown();

    Vec2 _animCooldownRange{10, 15};
    Handle<Animator> _animator;
    float _animCooldown = 0;
};

// The line under a manager offer of the shop that says when a subscription grants the manager.
class SubscriptioManagerInfo : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSubscriptionsChanged(const List<Shared<SubscriptionViewOrigin>>& running);

    ManagerOfferType _managerOfferType{};
    std::string _defaultTextKey;
    std::string _subscribedTextKey;
    Localization::ESheet _eSheet = Localization::ESheet::Interface;
    Handle<Text> _textField;
};

} // namespace Source
