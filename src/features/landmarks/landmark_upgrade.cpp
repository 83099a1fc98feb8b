/*
 * Shows one construction step and turns the player's taps into signals. The owner pushes in cost,
 * state, times and skip values through the setup methods, and the cost is redrawn when a currency
 * changes. The tap handlers compare price and wallet, then raise a signal or lead to more
 * currency. Nothing is charged here: paying is left to whoever listens to the signals.
 */
#include "features/landmarks/landmark_upgrade.h"

#include "core/scene/engine_object_extensions.h"
#include "core/text/string_utils.h"
#include "core/utilities/ui_shop_link_util.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/model/events/currency_events.h"
#include "state/wallet/currency_system.h"
#include "ui/model/localization_pair.h"

namespace Source {

namespace {

constexpr float UnearnedRewardAlpha = 0.5f;

} // namespace

// Reads only origins that are already cached and builds none, unlike
// LandmarkService::GetViewOriginForLandmark.
Shared<LandmarkBuildingViewOrigin> CurrentLandmarkOrigin() {
    return Get::ViewVars().AllLandmarksOrigin.GetOr(Get::ViewVars().CurrentLocationId);
}

void LandmarkUpgrade::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields("_bottomLine", _bottomLine);
    HARTHOLD_FIELDS(fields.Required, _costText, _timeText, _processTime, _freeCap);
    fields("_hardPrice", _hardPrice);
    fields.Required("_reward", _reward);
    fields("_rewardText", _rewardText);
    HARTHOLD_FIELDS(fields.Required, _progress, _inProgressPanel, _upgradeButton, _timePanel,
                    _costPanel, _adsSkipButton, _uiPurchaseButtonHard);
    HARTHOLD_FIELDS(fields, _costRedColor, _costDefaultColor);
    fields.Handler("TryUpgrade", &LandmarkUpgrade::TryUpgrade);
    fields.Handler("TryWatchRv", &LandmarkUpgrade::TryWatchRv);
    fields.Handler("TryPayCrystal", &LandmarkUpgrade::TryPayCrystal);
}

void LandmarkUpgrade::OnEnable() {
    // The color of the price depends on the balance, so it has to follow each change.
    Subscribe<EventCurrencyChanged>(&LandmarkUpgrade::UpdateCost, true);
}

// Set CostCurrency before calling this, since the price is drawn at the end. A locked step shows
// its cost but no button, the next step shows both, and a purchased one hides both and shows its
// reward at full opacity.
void LandmarkUpgrade::SetupState(int cost, LandmarkUpgradeState state, const Sprite& sprite) {
    const bool isBuilt = state == LandmarkUpgradeState::Purchased;
    const bool isNext = state == LandmarkUpgradeState::NextStep;
    _cost = cost;
    _stepState = state;
    _reward->SetSprite(sprite);
    _reward->SetColor(Color::White().WithAlpha(isBuilt ? 1 : UnearnedRewardAlpha));
    SetActiveSafe(_reward, static_cast<bool>(sprite));
    for (const auto& part : {_upgradeButton, _timePanel}) SetActiveSafe(part, isNext);
    for (const auto& part : {_costPanel, _bottomLine, _rewardText}) SetActiveSafe(part, !isBuilt);
    SetActiveSafe(_inProgressPanel, state == LandmarkUpgradeState::InProgress);
    UpdateCost();
}

void LandmarkUpgrade::UpdateCost() {
    const char* const icon = CostCurrency == CurrencyType::Soft ? "<sprite=1> " : "<sprite=3> ";
    _costText->SetText(icon + StringUtils::GetNumberWithCommas(_cost));
    // Having exactly the cost is enough: at a cost of 500, a balance of 499 is red and 500 is not.
    const bool isShort = Get::ViewVars().Currencies.GetOr(CostCurrency) < static_cast<float>(_cost);
    _costText->SetColor(isShort ? _costRedColor : _costDefaultColor);
}

void LandmarkUpgrade::SetupTimeValues(std::string totalTime, std::string processTime,
                                      float progress) {
    _timeText->SetText(std::move(totalTime));
    _processTime->SetText(std::move(processTime));
    _progress->SetFillAmount(progress);
}

void LandmarkUpgrade::SetupSkipValues(int freeCount, float hardPrice) {
    _freeCap->SetText(
        LocalizationPair("LandmarkTFreeTimeSkipAmount", ESheet::Interface, freeCount).Localized());
    // This label is optional in Describe, hence the test.
    if (_hardPrice) _hardPrice->SetText(ToText(hardPrice));
    SetActiveSafe(_adsSkipButton, freeCount > 0);
    _uiPurchaseButtonHard->Set(CurrencyType::Hard, hardPrice);
}

void LandmarkUpgrade::SetHeight(float rectHeight) {
    GetRectTransform().SetSize(Axis::Vertical, rectHeight);
}

void LandmarkUpgrade::TryUpgrade() {
    const auto wallet = Get::Service<CurrencySystem>();
    if (wallet->IsEnoughCurrency(CostCurrency, static_cast<float>(_cost)))
        return OnLandmarkUpgraded();
    const Shared<LandmarkBuildingViewOrigin> landmark = CurrentLandmarkOrigin();
    // With a cost of 500 and 320 in the wallet, 180 is reported as lacking. The source names the
    // step that was tried, one above the current level: at level 2 it ends in "_3".
    ViewEventBus::Publish(EventRequestNotEnoughCurrency{
        .CurrencyType = CostCurrency,
        .CurrencyLacking = _cost - ToInt(wallet->GetCurrency(CostCurrency)),
        .OpenFrom = "Landmark",
        .Source = Format("{0}_{1}", landmark->ID, landmark->CurrentLevel + 1)});
}

void LandmarkUpgrade::TryPayCrystal() {
    // The price is read from the origin at the tap, not from the value last shown by
    // SetupSkipValues.
    const auto price = static_cast<float>(CurrentLandmarkOrigin()->SkipPrice);
    if (Get::Service<CurrencySystem>()->IsEnoughCurrency(CurrencyType::Hard, price))
        OnTryPayCrystal();
    else
        UIShopLinkUtil::OpenShopGems("SkipLandmarkUpgradeTime");
}

} // namespace Source
