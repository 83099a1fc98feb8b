// Keeps the player's subscriptions in the installation data, where they survive a reset, and tells
// the features which bonuses are running.
#pragma once

#include "core/services/service.h"
#include "shop/model/subscription_bonus_type.h"
#include "shop/model/subscription_view_origin.h"

namespace Data {
class InstallationDataStorageService;
} // namespace Data

namespace Source {

class SubscriptionsEconomy;

class SubscriptionBonusService : public Service {
public:
    static constexpr auto TutorialId = "Tutor_Subscription";

    void PreInit(EventVariable<int>&) override;

    // `param` is empty, except for `Manager`, where it names the offer.
    bool IsBonusActive(SubscriptionBonusType bonusType, const std::string& param = "") const;
    // 1 when no such bonus is running.
    float GetBonusValue(SubscriptionBonusType bonusType, const std::string& param = "") const;

    // A subscription that ends in play keeps its bonuses until this runs again.
    void UpdateSubscriptionViewOrigins();

private:
    void OnEventProgressLoaded();
    void OnSubscriptionStatusUpdate(const Shop::View::EventSubscriptionStatusUpdate& e);
    List<Shared<SubscriptionBonus>> BonusesOf(const std::string& id) const;
    std::optional<float> FindBonus(SubscriptionBonusType bonusType, const std::string& param) const;

    Handle<Data::InstallationDataStorageService> _installation;
    Shared<SubscriptionsEconomy> _economy;
};

} // namespace Source
