/*
 * Connects the energy window to gem payment and rewarded videos. InitService supplies the prices
 * and the ad amount, and until then requests to open the window are ignored. The window's two
 * click events lead back here, and both ways of getting energy end by adding it through the energy
 * service and hiding the window. The purchase count and time are kept in the storage service's
 * model, so the price is worked out from there whenever it is needed.
 */
#include "merge/services/merge_energy_purchase_service.h"

#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_energy_window.h"
#include "services/ads/ads_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

bool IsSameUtcDay(int unixTimeA, int unixTimeB) {
    return DateTimeUtils::UnixTimeToDateTime(unixTimeA).Date() ==
           DateTimeUtils::UnixTimeToDateTime(unixTimeB).Date();
}

const Shared<AdsPlacementsSetting>& EnergyPlacement() {
    return Get::Settings().Ads->Placements.MergeEnergyPurchase;
}

} // namespace

void MergeEnergyPurchaseService::Init() {
    SubscribeOnView<EventRequestAddMergeEnergy>([this] { OpenEnergyWindow(); });
}

void MergeEnergyPurchaseService::InitService(Shared<MergeEconomy> economy) {
    _economy = std::move(economy);
    _purchaseCosts =
        MergeConstants::GetIntArray(*_economy, MergeConstants::Economy_EnergyPurchaseCosts)
            .value_or(List<int>());
    _energyPerAd =
        MergeConstants::GetInt(*_economy, MergeConstants::Economy_EnergyPerAd).value_or(0);
}

// Gives 0 without a model or a price list; the empty check also keeps the upper clamp bound from
// becoming -1. Purchases beyond the list keep paying its last price: with costs 10, 20, 30 and a
// count of 5, the index is clamped to 2 and the price is 30.
int MergeEnergyPurchaseService::GetFullEnergyCost() {
    const Shared<MergeModel>& model = Get::Service<MergeStorageService>()->Model();
    if (!model || _purchaseCosts.IsEmpty()) return 0;
    // This getter writes to the model: the first price request on a new UTC day restarts the
    // count, and OnFullEnergyBought then increments from there.
    if (!IsSameUtcDay(model->EnergyPurchaseTime, DateTimeUtils::GetCurrentTime()))
        model->EnergyPurchaseCount = 0;
    return _purchaseCosts[std::clamp(model->EnergyPurchaseCount, 0, _purchaseCosts.Count() - 1)];
}

MergeEnergyWindowArgs MergeEnergyPurchaseService::MakeWindowArgs() {
    int videosLeft = 0;
    const bool isCapped = Get::Service<AdsService>()->IsRewardedPlacementCapped(
        EnergyPlacement()->Placement, videosLeft);
    return {.FullEnergyCount = Get::Service<MergeEnergyService>()->MaxEnergy(),
            .FullEnergyCost = GetFullEnergyCost(),
            .EnergyPerAdCount = _energyPerAd,
            .CanWatchAd = !isCapped};
}

void MergeEnergyPurchaseService::BuyFullEnergy() {
    // Worked out anew at the click, then captured by value, so the analytics key and the amount
    // charged agree.
    const int cost = GetFullEnergyCost();
    const std::string key = MergeConstants::Analytics_HC_MergeEnergyPurchasePrefix + ToText(cost);
    Get::Service<MergeService>()->AskToPayGems(
        cost, key, {this, [this, cost, key] { OnFullEnergyBought(cost, key); }});
}

void MergeEnergyPurchaseService::WatchAdForEnergy() {
    // The energy is granted in the reward callback, not when the video starts, and the window
    // stays open until then.
    const Action<> reward{this, [this] {
                              Get::Service<MergeEnergyService>()->AddEnergy(_energyPerAd);
                              CloseEnergyWindow();
                          }};
    Get::Service<AdsService>()->StartRewardedVideo(EnergyPlacement(), reward, nullptr, nullptr);
}

void MergeEnergyPurchaseService::OpenEnergyWindow() {
    if (!_economy) return;
    const auto& popups = PopupManager::Instance();
    // The handlers are added once, since adding them at each opening would run a purchase several
    // times per click. If the window isn't found, the flag stays false and the next request tries
    // again.
    if (!_isWindowConnected) {
        const auto window = popups->GetPopupByType<MergeEnergyWindow>(PopupType::MergeEnergyWindow);
        if (!window) return;
        window->PurchaseClicked.Add(this, &MergeEnergyPurchaseService::BuyFullEnergy);
        window->WatchAdsClicked.Add(this, &MergeEnergyPurchaseService::WatchAdForEnergy);
        _isWindowConnected = true;
    }
    popups->ShowPopup(PopupType::MergeEnergyWindow, MakeWindowArgs());
}

void MergeEnergyPurchaseService::OnFullEnergyBought(int cost, const std::string& analyticKey) {
    const auto& storage = Get::Service<MergeStorageService>();
    storage->PayFor(cost, analyticKey, [&] {
        const auto& energy = Get::Service<MergeEnergyService>();
        // Adds the maximum on top of what is left instead of filling up to it: 30 of 100 becomes
        // 130.
        energy->AddEnergy(energy->MaxEnergy());
        if (const Shared<MergeModel>& model = storage->Model()) {
            // Time and count are updated together because GetFullEnergyCost reads the count only
            // in relation to the day of this time.
            model->EnergyPurchaseTime = DateTimeUtils::GetCurrentTime();
            if (model->EnergyPurchaseCount < INT32_MAX) ++model->EnergyPurchaseCount;
        }
    });
    CloseEnergyWindow();
}

void MergeEnergyPurchaseService::CloseEnergyWindow() {
    if (const auto& popups = PopupManager::Instance())
        popups->HidePopupByType(PopupType::MergeEnergyWindow);
}

} // namespace Source
