/*
 * Turns a purchase request from the view into a charge and an opened building. The request is
 * matched to a closed building, then energy and coins are checked in that order, and the first
 * shortage ends the attempt with a hint or an event. `CompletePurchase` runs only after the coins
 * are taken, so nothing in it may refuse the purchase.
 */
#include "state/wallet/building_purchase_service.h"

#include "presentation/audio/audio_handler.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/device/vibration_manager.h"
#include "services/prompts/app_rating_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/wallet/currency_system.h"
#include "state/wallet/energy_system.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"

namespace Source {

void BuildingPurchaseService::Init() {
    SubscribeOnView(&BuildingPurchaseService::OnPurchaseRequest);
}

void BuildingPurchaseService::OnPurchaseRequest(const EventRequestPurchaseBuilding& e) {
    // Several buildings may share an `EconomyId`: the first one still closed is taken, and a
    // request that matches none is dropped.
    const Shared<Building> building = Get::Service<BuildingsSystem>()->Buildings().FirstOrDefault(
        [&](const Shared<Building>& other) {
            return other->EconomyId() == e.EconomyId && !other->IsOpen();
        });
    if (building) TryPurchase(*building);
}

void BuildingPurchaseService::TryPurchase(Building& building) {
    // Energy is only compared, not spent, in this class.
    if (!Get::Service<EnergySystem>()->IsEnoughEnergy(ToInt(building.PurchaseEnergy()))) {
        return PublishOnView(EventRequestShowHintOnMagicPanel{});
    }

    // The shown price is whole, the charged one may have a fraction: only a charge that succeeds
    // buys.
    CurrencySystem& wallet = *Get::Service<CurrencySystem>();
    const int price = ToInt(building.GetViewOrigin()->BuildingPurchasePrice.Value());
    // The charge is tried only once the wallet covers the shown price, so a player who has less
    // than that pays nothing.
    if (wallet.IsEnoughCurrency(CurrencyType::Soft, static_cast<float>(price)) &&
        wallet.TryWasteCurrency(CurrencyType::Soft, building.PurchasePrice(),
                                ResourceMechanicsNaming::Type_Building, {building.BuildingId()})) {
        return CompletePurchase(building, price);
    }
    // A shown price of 100, a charge of 100.4 and a wallet of 100.2 leave a difference of 0; the
    // lower bound makes the event ask for 1 coin.
    Publish(EventRequestNotEnoughCurrency{
        .CurrencyType = CurrencyType::Soft,
        .CurrencyLacking = std::max(1, price - ToInt(wallet.GetCurrency(CurrencyType::Soft))),
        .OpenFrom = "Building",
        .Source = building.BuildingId()});
}

void BuildingPurchaseService::CompletePurchase(Building& building, int price) {
    const std::string& id = building.BuildingId();
    // A building without a saved model gets one here. This comes before the events, so their
    // listeners find the building already loaded.
    building.LoadFromModel(Get::Service<ProgressSurfingService>()->GetBuilding(
        Get::ViewVars().CurrentLocationId, id, /*createIfNull=*/true));
    Publish(EventBuildingPurchased{.BuildingId = id, .EconomyId = building.EconomyId()});
    AudioHandler::Instance()->Play("sfx_ui_coinSpend");

    VibrationManager::HapticVibrate();
    // Analytics gets the whole price that was shown, not the exact charge.
    Get::Service<AnalyticsService>()->Events->Build(id, CurrencyType::Soft,
                                                    static_cast<float>(price));
    Get::Service<AppRatingService>()->BuildTrigger(id);
    PublishOnView(EventAudioTrigger{.Key = building.EconomyId()});
}

} // namespace Source
