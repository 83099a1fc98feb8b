#include "shop/subscription/subscription_views.h"

#include "core/services/get.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/stage/animator.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/subscription_view_origin.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/save/installation_data_model.h"
#include "state/statistics/installation_data_storage_service.h"
#include "ui/localization/localization_utils.h"

namespace Source {
namespace {

bool IsRunning(const List<Shared<SubscriptionViewOrigin>>& running, SubscriptionBonusType type,
               const std::string* param = nullptr) {
    return running.Any([&](const Shared<SubscriptionViewOrigin>& subscription) {
        return subscription->Bonuses.Any([&](const Shared<SubscriptionBonus>& bonus) {
            return bonus->SubscriptionBonusType == type && (!param || bonus->Param == *param);
        });
    });
}

} // namespace

void SubscriptionWorldObjectView::Describe(Fields& fields) {
    fields("_subscriptionBonusType", _subscriptionBonusType);
    fields.Required("_bonusRoot", _bonusRoot);
}

void SubscriptionWorldObjectView::Start() {
    Get::ViewVars().SubscriptionViewOrigins.AddListener(
        this, &SubscriptionWorldObjectView::OnSubscriptionsChanged, true);
}

void SubscriptionWorldObjectView::OnDestroy() {
    Get::ViewVars().SubscriptionViewOrigins.RemoveListenersOf(this);
}

void SubscriptionWorldObjectView::OnSubscriptionsChanged(
    const List<Shared<SubscriptionViewOrigin>>& running) {
    _bonusRoot->SetActive(IsRunning(running, _subscriptionBonusType));
}

void SubscriptionGuardView::Describe(Fields& fields) {
    fields("_animCooldownRange", _animCooldownRange);
    fields.Required("_animator", _animator);
}

void SubscriptionGuardView::Start() { DrawCooldown(); }

void SubscriptionGuardView::DrawCooldown() {
    _animCooldown = Random::Range(_animCooldownRange.x, _animCooldownRange.y);
}

void SubscriptionGuardView::Update() {
    _animCooldown -= Clock::DeltaTime();
    if (_animCooldown > 0) return;
    _animator->SetTrigger("LookAround");
    DrawCooldown();
}

void SubscriptioManagerInfo::Describe(Fields& fields) {
    fields("_managerOfferType", _managerOfferType);
    fields.Required("_defaultTextKey", _defaultTextKey);
    fields.Required("_subscribedTextKey", _subscribedTextKey);
    fields("_eSheet", _eSheet);
    fields.Required("_textField", _textField);
}

void SubscriptioManagerInfo::OnEnable() {
    Get::ViewVars().SubscriptionViewOrigins.AddListener(
        this, &SubscriptioManagerInfo::OnSubscriptionsChanged, true);
}

void SubscriptioManagerInfo::OnDisable() {
    Get::ViewVars().SubscriptionViewOrigins.RemoveListenersOf(this);
}

// A manager that was bought keeps its own text.
void SubscriptioManagerInfo::OnSubscriptionsChanged(
    const List<Shared<SubscriptionViewOrigin>>& running) {
    const std::string offer = NameOf(_managerOfferType);
    const bool isOwned =
        Get::Service<Data::InstallationDataStorageService>()->Model()->Managers.Contains(
            _managerOfferType);
    const bool isGranted = IsRunning(running, SubscriptionBonusType::Manager, &offer) && !isOwned;
    Get::LocalizationUtils().SetLocalizeText(
        _textField, LocalizationPair(isGranted ? _subscribedTextKey : _defaultTextKey, _eSheet));
}

} // namespace Source
