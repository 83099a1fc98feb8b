#include "merge/services/merge_service.h"

#include "core/utilities/ui_shop_link_util.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_offline_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/services/merge_time_service.h"
#include "state/wallet/currency_system.h"
#include "ui/model/popup_events.h"

namespace Source {

void MergeService::PreInit(EventVariable<int>&) {}

void MergeService::Init() { SubscribeOnView(&MergeService::OnRequestShowPopup); }

void MergeService::InitMergeService(Shared<MergeEconomy> economy) {
    _economy = std::move(economy);
    const auto& storage = Get::Service<MergeStorageService>();
    storage->LoadOrCreate(_economy);
    // TODO(merge): hand the balance data to the shop, inventory, chain and order services.
    storage->InitService(_economy);
    Get::Service<MergeEnergyPurchaseService>()->InitService(_economy);
    // TODO(merge): hand the balance data to the hint service.
    Get::Service<MergeTimeService>()->InitService(*_economy);
}

const Shared<MergeModel>& MergeService::Model() const {
    return Get::Service<MergeStorageService>()->Model();
}

List<MergeFtueSpawnEconomy> MergeService::GetFtueSpawns() const {
    return _economy ? _economy->FtueSpawns : List<MergeFtueSpawnEconomy>();
}

bool MergeService::IsMergeEventActiveInTime(DateTime) const {
    // TODO(events): compare with the local time plus the origin's `EventLeftSeconds`.
    return false;
}

void MergeService::AskToSpendGems(int cost, const std::string& analyticKey,
                                  Action<> successCallback) {
    const auto& wallet = Get::Service<CurrencySystem>();
    const auto price = static_cast<float>(cost);
    if (wallet->IsEnoughCurrency(CurrencyType::Hard, price))
        wallet->AskToSpendHardCurrency(price, analyticKey, std::move(successCallback), {});
    else
        UIShopLinkUtil::OpenShopGems(analyticKey);
}

void MergeService::StartBoardClocks() {
    if (_areClocksStarted || !_economy || !Model()) return;
    _areClocksStarted = true;
    Get::Service<MergeEnergyService>()->InitMergeFeature(*_economy);
    Get::Service<MergeOfflineService>()->InitMergeFeature();
    Get::Service<MergeTimeService>()->CacheElements();
}

void MergeService::OnRequestShowPopup(const EventRequestShowPopup& e) {
    if (e.PopupType != PopupType::MergeWindow || !_economy) return;
    StartBoardClocks();
    Model()->IsOpened = true;
    // TODO(merge): show the board window with its model, mute the game's sounds while it shows,
    // and announce `EventMergeFeatureShowed`.
}

} // namespace Source
