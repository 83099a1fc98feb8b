/*
 * Shows subscriptions in the shop and in the game world, mostly from the shared list of running
 * subscriptions in the view variables. In the shop, a bundle's reward gives the subscription's id;
 * the container compares that id with the running list to switch between offer and subscribed
 * state, and the reward lines look up their bonus in the balance to fill in their texts. The world
 * object and the manager text listen to the list and redraw when it is announced, whereas the
 * container reads it only when UpdateView runs. The guard view stands apart and just plays an
 * animation at random intervals.
 */
#include "shop/subscription/subscription_views.h"

#include "core/services/get.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/stage/animator.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/model/subscription_view_origin.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/installation_data_model.h"
#include "state/statistics/installation_data_storage_service.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

// Without a param, a bonus of the type counts whatever its param is. It is a pointer because an
// empty string is itself a value to compare with.
bool IsRunning(const List<Shared<SubscriptionViewOrigin>>& running, SubscriptionBonusType type,
               const std::string* param = nullptr) {
    return running.Any([&](const Shared<SubscriptionViewOrigin>& subscription) {
        return subscription->Bonuses.Any([&](const Shared<SubscriptionBonus>& bonus) {
            return bonus->SubscriptionBonusType == type && (!param || bonus->Param == *param);
        });
    });
}

// The subscription that a bundle sells: its first subscription reward's id.
std::optional<std::string> SubscriptionSoldBy(const RewardArray& rewards) {
    if (rewards.SubscriptionRewards.IsEmpty()) return std::nullopt;
    return rewards.SubscriptionRewards.First()->Id;
}

// Whole percent, as "P0" writes it in the device's culture: 0.25 gives "25%", in French "25 %".
std::string WholePercent(float fraction) {
    // Rounding matters because the fraction comes from float arithmetic: 1.15 - 1 gives about
    // 14.999998 percent, which must read as 15.
    return Outside<Application>().LocalPercent(ToFixed(static_cast<double>(fraction * 100.0f), 0));
}

} // namespace

void SubscriptionBundleViewContainer::Describe(Fields& fields) {
    BundleViewContainer::Describe(fields);
    // Required because UpdateView uses it without a check. The info button is optional, and the
    // code that uses it tests for it.
    fields.Required("_subscribedState", _subscribedState);
    HARTHOLD_FIELDS(fields, _infoButton, _infoDescriptionKey, _eSheet, _infoTitleKey, _eSheetTitle);
}

void SubscriptionBundleViewContainer::UpdateView() {
    const List<Shared<SubscriptionViewOrigin>>& running =
        Get::ViewVars().SubscriptionViewOrigins.Value();
    // A slot without a bundle, or whose bundle sells no subscription, counts as not running.
    const auto isRunning = [&](const BundleViewParams& slot) {
        if (!slot.HasBundle()) return false;
        const std::optional<std::string> id = SubscriptionSoldBy(*slot.Data.Entry->Reward);
        return id && running.Any([&](const auto& origin) { return origin->Id == *id; });
    };
    // One running subscription puts the whole container into the subscribed state, which also
    // hides the purchase buttons of its other slots.
    _isSubscribed = BundleParams.Any(isRunning);
    _subscribedState->SetActive(_isSubscribed);
    for (const BundleViewParams& slot : BundleParams) {
        if (slot.PurchaseButton) slot.PurchaseButton->GetNode().SetActive(!_isSubscribed);
        // Unsubscribed, no slot is running and false == false shows the lines of all slots. With
        // slot A running and slot B not, the container is subscribed: A's lines show, while B's
        // are hidden because false differs from true.
        const bool isShown = isRunning(slot) == _isSubscribed;
        for (const Handle<AbstractBundleRewardView>& line : slot.RewardTexts)
            if (line) line->GetNode().SetActive(isShown);
    }
}

void SubscriptionBundleViewContainer::OnEnable() {
    if (_infoButton) _infoButton->Clicked.Add(this, &SubscriptionBundleViewContainer::OnInfoButton);
}

void SubscriptionBundleViewContainer::OnDisable() {
    // Undoes what OnEnable added, so that showing the view again does not leave the click handled
    // twice.
    if (_infoButton)
        _infoButton->Clicked.Remove(this, &SubscriptionBundleViewContainer::OnInfoButton);
}

void SubscriptionBundleViewContainer::OnInfoButton() {
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Title = Lang::Get(_infoTitleKey, _eSheetTitle),
                          .Description = Lang::Get(_infoDescriptionKey, _eSheet),
                          .YesButtonText = Lang::Get("Info_Ok", Localization::ESheet::Interface),
                          .CanCanceled = false,
                          .CatType = UI::CatType::StarCat});
}

void SubscriptionBundleRewardView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _text, _localizadKey);
    HARTHOLD_FIELDS(fields, _eSheet, _subscriptionBonusType);
}

// Goes from the reward to the subscription's id, its data in the balance and then the first bonus
// of this line's type. If a step finds nothing, the method returns and the text stays as it was.
void SubscriptionBundleRewardView::Set(const RewardArray& rewards) {
    const std::optional<std::string> id = SubscriptionSoldBy(rewards);
    if (!id) return;
    const Shared<SubscriptionsEconomy> economy = EconomyUtils::GetEconomy<SubscriptionsEconomy>();
    const Shared<SubscriptionData> data =
        economy ? economy->SubscriptionData.FirstOrDefault(
                      [&](const Shared<SubscriptionData>& each) { return each->Id == *id; })
                : nullptr;
    if (!data) return;
    const Shared<SubscriptionBonus> bonus =
        data->SubscriptionBonuses.FirstOrDefault([&](const Shared<SubscriptionBonus>& each) {
            return each->SubscriptionBonusType == _subscriptionBonusType;
        });
    if (!bonus) return;
    LocalizationPair text(_localizadKey, _eSheet);
    switch (_subscriptionBonusType) {
    case SubscriptionBonusType::DailyBonus: {
        // The bonus multiplies the daily amount set in the balance: a value of 2 and a constant of
        // 50 show 100. A constant that is missing or not a number counts as 0, so the line then
        // shows 0.
        const int daily =
            ParseInt(Get::GlobalEconomy().GetGameConstantValue("DailyBonusOfferKey").value_or("0"))
                .value_or(0);
        text.SubArray = {ToText(bonus->Value * static_cast<float>(daily))};
        break;
    }
    case SubscriptionBonusType::IapGemsBonus:
    case SubscriptionBonusType::PiastresBonus:
    case SubscriptionBonusType::PiggyCashback:
        // These bonuses are stored as factors, while the text names the gain: 1.25 becomes 0.25
        // and is shown as 25 percent.
        text.SubArray = {WholePercent(bonus->Value - 1)};
        break;
    // The remaining types have no number to insert; their text is shown as it is written.
    default: break;
    }
    Get::LocalizationUtils().SetLocalizeText(_text, text);
}

// A bundle of a subscription that a view shows already goes into that view.
void SubscriptionShopBundleBar::AddBundle(const BundlePair& pair) {
    // Empty handles are skipped. The match is by store id over all slots of a container, since one
    // container can hold several bundles.
    const Handle<BundleViewContainer> shown =
        Containers.FirstOrDefault([&](const Handle<BundleViewContainer>& container) {
            return container && container->BundleParams.Any([&](const BundleViewParams& slot) {
                return slot.IapId == pair.Entry->StoreId;
            });
        });
    if (!shown) return ShopBundleBar::AddBundle(pair);
    // Refreshing the view in place keeps a bundle that is added again from appearing twice in the
    // bar.
    shown->SetData({pair});
}

void SubscriptionWorldObjectView::Describe(Fields& fields) {
    fields("_subscriptionBonusType", _subscriptionBonusType);
    fields.Required("_bonusRoot", _bonusRoot);
}

// Listens from Start until OnDestroy and not just while enabled, so that a change that comes while
// the object is disabled still switches the bonus root.
void SubscriptionWorldObjectView::Start() {
    Get::ViewVars().SubscriptionViewOrigins.AddListener(
        this, &SubscriptionWorldObjectView::OnSubscriptionsChanged, true);
}

void SubscriptionWorldObjectView::OnDestroy() {
    Get::ViewVars().SubscriptionViewOrigins.RemoveListenersOf(this);
}

void SubscriptionWorldObjectView::OnSubscriptionsChanged(
    const List<Shared<SubscriptionViewOrigin>>& running) {
    // No param is given, so for a type that has one, such as a manager offer, a bonus for any
    // offer switches the root on.
    _bonusRoot->SetActive(IsRunning(running, _subscriptionBonusType));
}

void SubscriptionGuardView::Describe(Fields& fields) {
    fields("_animCooldownRange", _animCooldownRange);
    fields.Required("_animator", _animator);
}

// The first wait is drawn as well, so that guards which start together need not look around
// together.
void SubscriptionGuardView::Start() { DrawCooldown(); }

void SubscriptionGuardView::DrawCooldown() {
    _animCooldown = Random::Range(_animCooldownRange.x, _animCooldownRange.y);
}

// Counts the wait down by the frame's time. With a range of 5 to 10 and a draw of 7, the animation
// is triggered once 7 has passed and a new wait is drawn; the overshoot of the last frame is not
// carried over. A range of 0 to 0 would trigger it on each update.
void SubscriptionGuardView::Update() {
    _animCooldown -= Clock::DeltaTime();
    if (_animCooldown > 0) return;
    _animator->SetTrigger("LookAround");
    DrawCooldown();
}

void SubscriptioManagerInfo::Describe(Fields& fields) {
    fields("_managerOfferType", _managerOfferType);
    HARTHOLD_FIELDS(fields.Required, _defaultTextKey, _subscribedTextKey);
    fields("_eSheet", _eSheet);
    fields.Required("_textField", _textField);
}

// Listens only while enabled; OnDisable has to remove the listener, or each new enabling would add
// another.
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
    // The bonus names its offer as text, so its param in the balance must be spelled exactly like
    // the name of the enum value.
    const std::string offer = NameOf(_managerOfferType);
    // Ownership is read when the subscriptions are announced. Buying the manager does not by
    // itself call this handler, so the text follows with the next announcement.
    const bool isOwned =
        Get::Service<Data::InstallationDataStorageService>()->Model()->Managers.Contains(
            _managerOfferType);
    // The subscribed text needs a running bonus for this offer and no purchase of the manager. A
    // manager both bought and granted shows the default text, as does one that is neither.
    const bool isGranted = IsRunning(running, SubscriptionBonusType::Manager, &offer) && !isOwned;
    Get::LocalizationUtils().SetLocalizeText(
        _textField, LocalizationPair(isGranted ? _subscribedTextKey : _defaultTextKey, _eSheet));
}

} // namespace Source
