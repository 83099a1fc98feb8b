// Weekly offers: discounted packs that come back every few days. Each is on sale for a while from a
// fixed time into each period, counted from one start date; once bought it stays hidden until its
// sale is over, and returns in a later period. An offer is paid with gems or through the store.
#pragma once

#include "core/services/service.h"

namespace Source {

class CurrencySystem;
class ProgressStorageService;
class RewardArrayApplierService;
class RewardDataEntity;
class ShopEconomy;
class WeeklyOffersEconomy;
struct EventIapWeeklyOfferApplyReward;
struct EventWeeklyOfferPurchase;
struct IapEconomyData;
struct WeeklyOfferData;

// Unix seconds (UTC) of one sale, both ends excluded.
struct WeeklyOfferSale {
    int Start = 0;
    int End = 0;
};

class WeeklyOfferService : public Service {
public:
    static constexpr auto RewardSource = "WeeklyOfferService;";

    void PreInit(EventVariable<int>& lockInteger) override;
    void OnApplicationFocus(bool isFocused) override;

    // On sale now by the trusted clock; then the shared finish time becomes the end of this sale.
    bool IsActualOffer(const WeeklyOfferData& offer);
    void UpdateWeeklyOffersViewOrigins();
    void AddWeeklyOfferModel(const WeeklyOfferData& offer);
    void RemoveWeeklyOfferModel(const WeeklyOfferData& offer);
    void WeeklyOfferPurchase(const WeeklyOfferData& offer);
    void WeeklyOfferReward(const List<Shared<RewardDataEntity>>& rewards);

    // The sale of the period that holds `utcNow`. The start date is read as local time, which is
    // `localOffset` ahead of UTC. Empty when the offer has no start date or it cannot be read.
    static std::optional<WeeklyOfferSale> GetSale(const WeeklyOfferData& offer, DateTime utcNow,
                                                  TimeSpan localOffset);
    // "M/d/yyyy", optionally followed by "H:mm", "H:mm:ss" and "AM" or "PM".
    static std::optional<DateTime> ParseStartTime(std::string_view text);

private:
    void OnEventProgressLoaded();
    void OnWeeklyOfferPurchase(const EventWeeklyOfferPurchase& e);
    void OnIapWeeklyOfferApplyReward(const EventIapWeeklyOfferApplyReward& e);
    Shared<IapEconomyData> CatalogueEntry(const std::string& storeId) const;
    // The entry whose rewards the store product `product` stands for.
    Shared<IapEconomyData> ContentEntry(const IapEconomyData& product) const;
    bool IsActiveBundle(const std::string& storeId) const;

    Handle<ProgressStorageService> _progressStorageService;
    Handle<RewardArrayApplierService> _rewardArrayApplierService;
    Handle<CurrencySystem> _currencySystem;
    Shared<WeeklyOffersEconomy> _weeklyOffersEconomy;
    Shared<ShopEconomy> _shopEconomy;
};

} // namespace Source
