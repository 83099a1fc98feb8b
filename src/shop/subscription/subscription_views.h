// What running subscriptions change in the world: objects that show while a bonus runs, the guards
// that stand among them, and the text of a manager offer that a subscription already grants.
#pragma once

#include "engine/scene/component.h"
#include "shop/model/subscription_bonus_type.h"
#include "state/model/manager_offer_type.h"
#include "ui/model/sheets.h"

namespace Engine {
class Animator;
class Text;
} // namespace Engine

namespace Source {

struct SubscriptionViewOrigin;

// TODO(shop): the subscription's views in the shop, `SubscriptionBundleViewContainer`,
// `SubscriptionBundleRewardView` and `SubscriptionShopBundleBar`, which build on the bundle views
// (`BundleViewContainer`, `AbstractBundleRewardView`, `ShopBundleBar`) that the shop has not yet.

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

// TODO(shop): its place on the manager offers of the shop window (`ShopManagerView`).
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
