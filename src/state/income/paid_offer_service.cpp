#include "state/income/paid_offer_service.h"

#include "core/settings/settings_linker.h"
#include "presentation/model/view_common_vars.h"
#include "services/kit/fennow_kit.h"
#include "shop/subscription/subscription_bonus_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/progress_events.h"
#include "state/model/events/reward_events.h"
#include "state/statistics/installation_data_storage_service.h"
#include "state/wallet/currency_system.h"

namespace Source {

namespace {

List<ManagerOfferType>& PurchasedManagers() {
    return Get::Service<Data::InstallationDataStorageService>()->Model()->Managers;
}

// A manager that a purchase for gems gives waits in the purchase's record for its charge.
constexpr std::string_view OwedPrefix = "Manager:";

} // namespace

void PaidOfferService::Init() {
    Subscribe<EventProgressLoaded>(&PaidOfferService::OnProgressLoaded);
    Subscribe(&PaidOfferService::OnPurchased);
    // The charge waits for the installation's data that keep the manager: a write of them refused
    // (a disk full for a moment) and the game ended before the next would leave the price taken
    // and no manager.
    Subscribe<EventGemPurchaseSettled>([this](const EventGemPurchaseSettled& e) {
        if (!e.IsCharged) return;
        bool isOwed = false;
        for (const std::string& owed : e.Owed) {
            if (!owed.starts_with(OwedPrefix)) continue;
            isOwed = true;
            if (const auto type = ParseEnum<ManagerOfferType>(owed.substr(OwedPrefix.size())))
                Give(*type);
        }
        const Handle<CurrencySystem> wallet = Get::Service<CurrencySystem>();
        const Handle<Data::InstallationDataStorageService> data =
            Get::Service<Data::InstallationDataStorageService>();
        if (!isOwed || !wallet || !data) return;
        wallet->ChargeOnceWritten(
            e.Id, [data, save = data->LastSave()] { return !data || data->SavedUpTo() >= save; });
    });
    SubscribeOnView<EventUpdatePaidManagers>(&PaidOfferService::RebuildOwnedList);
    Get::ViewVars().SubscriptionViewOrigins.AddListener(this, &PaidOfferService::RebuildOwnedList,
                                                        false);
}

bool PaidOfferService::IsManagerBought(ManagerOfferType managerOfferType) const {
    return PurchasedManagers().Contains(managerOfferType) ||
           Get::Service<SubscriptionBonusService>()->IsBonusActive(SubscriptionBonusType::Manager,
                                                                   NameOf(managerOfferType));
}

bool PaidOfferService::IsManagerOfferActive(ManagerOfferBonusType type,
                                            LocationType locationType) const {
    return Get::GlobalEconomy().ManagerLocationsMapping.Any(
        [&](const ManagerTypeLocationsTypeDictionary& row) {
            return row.ManagerOfferBonusType == type && row.LocationTypes.Contains(locationType) &&
                   IsManagerBought(row.ManagerOfferType);
        });
}

float PaidOfferService::DoubleProfitBonus(LocationType locationType) const {
    const bool isActive = IsManagerOfferActive(ManagerOfferBonusType::DoubleProfit, locationType);
    return isActive ? Get::Settings().Economy->DoubleProfitOfferBonusMult : 0;
}

void PaidOfferService::OnProgressLoaded() {
    Map<ManagerOfferType, List<LocationType>>& mapping = Get::ViewVars().ManagerMapping.Edit();
    mapping.Clear();
    for (const ManagerTypeLocationsTypeDictionary& row :
         Get::GlobalEconomy().ManagerLocationsMapping) {
        mapping.Add(row.ManagerOfferType, row.LocationTypes);
    }
    RebuildOwnedList();
}

// The installation's data, which keep the manager, are written at once, before the progress that
// holds a purchase for gems that gives it: such a one is owed by the purchase's record instead.
void PaidOfferService::OnPurchased(const EventPaidOfferPurchased& e) {
    const Handle<CurrencySystem> wallet = Get::Service<CurrencySystem>();
    if (wallet && wallet->OweOnceCharged(std::string(OwedPrefix) + NameOf(e.Offer))) return;
    Give(e.Offer);
}

void PaidOfferService::Give(ManagerOfferType offer) {
    if (offer == ManagerOfferType::AdsOff) FennowKit().SetPremium(true);
    if (PurchasedManagers().Contains(offer)) return;

    PurchasedManagers().Add(offer);
    Get::Service<Data::InstallationDataStorageService>()->Save();
    Get::ViewVars().ActiveManagerOffers.Edit().Add(offer);
    Get::ViewVars().ActiveManagerOffers.ForceEvent();
}

void PaidOfferService::RebuildOwnedList() {
    Get::ViewVars().ActiveManagerOffers.Edit() = ValuesOf<ManagerOfferType>().Where(
        [&](ManagerOfferType type) { return IsManagerBought(type); });
    Get::ViewVars().ActiveManagerOffers.ForceEvent();
}

} // namespace Source
