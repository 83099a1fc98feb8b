/*
 * Keeps the shared list of weekly offers that can be bought now, and handles their purchase. The
 * list is rebuilt when progress has loaded, when the application regains focus and on
 * EventWeeklyOfferUpdate. Each rebuild works out every offer's current sale from its start date,
 * and skips offers that the saved progress marks as bought. A purchase comes either as a gem
 * request from the views or as a store reward event; both paths end in WeeklyOfferPurchase, which
 * sets the mark, and WeeklyOfferReward, which pays. A mark lives until a rebuild finds its sale no
 * longer on, so the offer can show again in a later period.
 */
#include "shop/weekly/weekly_offer_service.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "core/time/network_time_helper.h"
#include "core/time/unix_time.h"
#include "presentation/model/view_common_vars.h"
#include "shop/bundles/iap_condition_utils.h"
#include "shop/model/offer_reward_events.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/weekly/weekly_offer_view_origin.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/progress_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/wallet/currency_system.h"
#include "ui/calendar/date_time_utils.h"

#include <charconv>

namespace Source {
namespace {

// Reads a whole number of at most `maxDigits` digits at `at`, and moves past it.
std::optional<int> ReadNumber(std::string_view text, std::size_t& at, int maxDigits) {
    const std::size_t begin = at;
    while (at < text.size() && at - begin < static_cast<std::size_t>(maxDigits) &&
           text[at] >= '0' && text[at] <= '9')
        ++at;
    // Without a digit `at` has not moved, and the caller gets no value instead of a zero.
    if (at == begin) return std::nullopt;
    int value = 0;
    // The result needs no check: the range holds digits only, and callers ask for at most four, so
    // the value fits an int.
    std::from_chars(text.data() + begin, text.data() + at, value);
    return value;
}

// Moves `at` only on a match, so a caller can also use it to test for an optional character, as
// ParseStartTime does for the seconds.
bool ReadChar(std::string_view text, std::size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
    return true;
}

void SkipSpaces(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
}

} // namespace

// Reads strictly from left to right, month first, and gives up at the first part that does not
// fit. "1/5/2024" is midnight on 5 January, and "1/5/2024 2:30 PM" is 14:30 that day.
std::optional<DateTime> WeeklyOfferService::ParseStartTime(std::string_view text) {
    std::size_t at = 0;
    SkipSpaces(text, at);
    const auto month = ReadNumber(text, at, 2);
    if (!month || !ReadChar(text, at, '/')) return std::nullopt;
    const auto day = ReadNumber(text, at, 2);
    if (!day || !ReadChar(text, at, '/')) return std::nullopt;
    const auto year = ReadNumber(text, at, 4);
    // The month is checked before DaysInMonth is asked about it. 2/29/2024 passes, 2/29/2023 does
    // not.
    if (!year || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DateTime::DaysInMonth(*year, *month))
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    SkipSpaces(text, at);
    if (at < text.size()) {
        const auto h = ReadNumber(text, at, 2);
        if (!h || !ReadChar(text, at, ':')) return std::nullopt;
        const auto m = ReadNumber(text, at, 2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (ReadChar(text, at, ':')) {
            const auto s = ReadNumber(text, at, 2);
            if (!s) return std::nullopt;
            second = *s;
        }
        SkipSpaces(text, at);
        if (at < text.size()) {
            // With a single character left the marker is shorter than two and matches nothing, so
            // the text is refused.
            const std::string_view marker = text.substr(at, 2);
            const bool pm = marker == "PM" || marker == "pm";
            if (!pm && marker != "AM" && marker != "am") return std::nullopt;
            if (hour < 1 || hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM
            // gives 12, 2 PM gives 14.
            hour = hour % 12 + (pm ? 12 : 0);
            at += 2;
            SkipSpaces(text, at);
        }
        // Two digits can hold up to 99, so the ranges are checked here, together with the rule
        // that nothing may follow the time.
        if (at != text.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }
    return DateTime(*year, *month, *day, hour, minute, second);
}

// With a 7 day interval counted from 1 January 00:00 UTC, SecondsToStart 86400 and Duration
// 172800, a `utcNow` on 10 January falls in the period from 8 January, and the sale runs from 9 to
// 11 January.
std::optional<WeeklyOfferSale> WeeklyOfferService::GetSale(const WeeklyOfferData& offer,
                                                           DateTime utcNow, TimeSpan localOffset) {
    if (offer.GlobalStartTime.empty()) return std::nullopt;
    const std::optional<DateTime> local = ParseStartTime(offer.GlobalStartTime);
    if (!local) return std::nullopt;
    // A start of 10:00 with an offset of two hours becomes 08:00 UTC.
    const DateTime anchor = (*local - localOffset).WithKind(DateTimeKind::Utc);
    // Without a length the periods never move on: the offer is on sale once.
    const int periodStart =
        offer.IntervalDays > 0
            ? TimeLimitedEventExtensions::GetPeriodStartTime(anchor, utcNow, offer.IntervalDays)
            : DateTimeUtils::DateTimeToUnixTime(anchor);
    WeeklyOfferSale sale;
    // The sums are made in 64 bits, so they cannot overflow an int before ToUnixTime32 converts
    // them.
    sale.Start = ToUnixTime32(std::int64_t{periodStart} + offer.SecondsToStart);
    sale.End = ToUnixTime32(std::int64_t{sale.Start} + offer.Duration);
    return sale;
}

void WeeklyOfferService::PreInit(EventVariable<int>& lockInteger) {
    Service::PreInit(lockInteger);
    _progressStorageService = Get::Service<ProgressStorageService>();
    _rewardArrayApplierService = Get::Service<RewardArrayApplierService>();
    _currencySystem = Get::Service<CurrencySystem>();
    Subscribe<EventProgressLoaded>(&WeeklyOfferService::OnEventProgressLoaded);
    Subscribe<EventWeeklyOfferUpdate>([this] { UpdateWeeklyOffersViewOrigins(); });
    Subscribe(&WeeklyOfferService::OnIapWeeklyOfferApplyReward);
    SubscribeOnView(&WeeklyOfferService::OnWeeklyOfferPurchase);
}

void WeeklyOfferService::OnEventProgressLoaded() {
    _weeklyOffersEconomy = EconomyUtils::GetEconomy<WeeklyOffersEconomy>();
    _shopEconomy = EconomyUtils::GetEconomy<ShopEconomy>();
    UpdateWeeklyOffersViewOrigins();
}

void WeeklyOfferService::OnApplicationFocus(bool isFocused) {
    Service::OnApplicationFocus(isFocused);
    if (isFocused && _progressStorageService && _progressStorageService->IsProgressInited())
        UpdateWeeklyOffersViewOrigins();
}

bool WeeklyOfferService::IsActualOffer(const WeeklyOfferData& offer) {
    const DateTime utcNow = DateTime::UtcNow();
    // Both times carry the same kind, so the difference is the plain local offset.
    const TimeSpan offset = DateTime::Now().WithKind(DateTimeKind::Utc) - utcNow;
    std::optional<WeeklyOfferSale> sale;
    try {
        sale = GetSale(offer, utcNow, offset);
    } catch (const std::exception& e) {
        // An offer whose dates throw counts as not on sale, and the rebuild goes on with the
        // others.
        Log::Error("The weekly offer " + offer.Id + " has no sale: " + e.what());
        return false;
    }
    if (!sale) {
        // An empty start date stays silent, since it simply means that there is no sale.
        // WeeklyOfferPurchase relies on this when it is given a blank offer.
        if (!offer.GlobalStartTime.empty())
            Log::Error("The weekly offer " + offer.Id +
                       " starts at an unreadable date: " + offer.GlobalStartTime);
        return false;
    }
    const int now = DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetTime(false));
    // A sale from 1000 to 1600 is on from 1001 to 1599.
    if (now <= sale->Start || now >= sale->End) return false;
    // One value serves all offers, so it holds the end of the last one that passed this check.
    // Offers already bought are checked during a rebuild too, and write it as well.
    Get::ViewVars().WeeklyOfferFinishTime.SetValue(sale->End);
    return true;
}

Shared<IapEconomyData> WeeklyOfferService::CatalogueEntry(const std::string& storeId) const {
    if (!_shopEconomy) return {};
    return _shopEconomy->IapsEconomy.FirstOrDefault(
        [&](const Shared<IapEconomyData>& entry) { return entry->StoreId == storeId; });
}

// The first weekly reward decides. The result is empty when the product has no such reward or the
// catalogue lacks the entry it names.
Shared<IapEconomyData> WeeklyOfferService::ContentEntry(const IapEconomyData& product) const {
    for (const Shared<RewardDataEntity>& reward : product.Reward->GetArray()) {
        if (const auto weekly = reward.As<WeeklyOfferRewardEntity>())
            return CatalogueEntry(weekly->IapId);
    }
    return {};
}

bool WeeklyOfferService::IsActiveBundle(const std::string& storeId) const {
    return _progressStorageService->ProgressData()->ActiveIapsModel.Any(
        [&](const Shared<ActiveIapModel>& record) { return record->StoreId == storeId; });
}

void WeeklyOfferService::UpdateWeeklyOffersViewOrigins() {
    auto& shared = Get::ViewVars().WeeklyOfferViewOrigins;
    List<Shared<WeeklyOfferViewOrigin>>& origins = shared.Edit();
    origins.Clear();
    if (_weeklyOffersEconomy) {
        const auto& marks = _progressStorageService->ProgressData()->WeeklyOfferModel;
        for (const Shared<WeeklyOfferData>& offer : _weeklyOffersEconomy->WeeklyOfferData) {
            // A bought offer stays out of the list while its sale is on. Once the sale is off the
            // mark goes, so that it does not hide the next one.
            if (marks.Contains(offer->Id)) {
                if (!IsActualOffer(*offer)) RemoveWeeklyOfferModel(*offer);
                continue;
            }
            if (!IsActualOffer(*offer)) continue;
            if (offer->IapId.empty()) {
                origins.Add(Make<WeeklyOfferViewOrigin>(
                    WeeklyOfferViewOrigin{.Id = offer->Id,
                                          .IapId = offer->IapId,
                                          .Price = offer->Price,
                                          .Reward = offer->RewardArray,
                                          .ViewReward = offer->RewardArray}));
                continue;
            }
            const Shared<IapEconomyData> product = CatalogueEntry(offer->IapId);
            // No mark is set here, so the offer is looked at again on the next rebuild.
            if (!product) continue;
            const Shared<IapEconomyData> content = ContentEntry(*product);
            if (!content || IapConditionUtils::TryCloseBundle(*content)) {
                // Nothing more to sell in this sale: it counts as bought.
                AddWeeklyOfferModel(*offer);
                continue;
            }
            // Both the product that is paid for and the entry it stands for must be among the
            // active ones in the progress. Otherwise the offer is left out for now, without a
            // mark.
            if (!IsActiveBundle(product->StoreId) || !IsActiveBundle(content->StoreId)) continue;
            origins.Add(
                Make<WeeklyOfferViewOrigin>(WeeklyOfferViewOrigin{.Id = offer->Id,
                                                                  .IapId = offer->IapId,
                                                                  .Price = product->Price,
                                                                  .Reward = product->Reward,
                                                                  .ViewReward = content->Reward}));
        }
    }
    // Comes after the loop so that listeners find the finished list, even when it is empty.
    shared.ForceEvent();
}

// Changes the progress in memory only; WeeklyOfferPurchase is what forces a save.
void WeeklyOfferService::AddWeeklyOfferModel(const WeeklyOfferData& offer) {
    auto& marks = _progressStorageService->ProgressData()->WeeklyOfferModel;
    if (!marks.Contains(offer.Id))
        marks.Set(offer.Id, Make<WeeklyOfferModel>(WeeklyOfferModel{offer.Id}));
}

void WeeklyOfferService::RemoveWeeklyOfferModel(const WeeklyOfferData& offer) {
    _progressStorageService->ProgressData()->WeeklyOfferModel.Remove(offer.Id);
}

void WeeklyOfferService::OnWeeklyOfferPurchase(const EventWeeklyOfferPurchase& e) {
    // Offers with a store id are not sold for gems; they are paid out in
    // OnIapWeeklyOfferApplyReward.
    if (!e.WeeklyOfferData || !e.WeeklyOfferData->IapId.empty()) return;
    // The callback below holds its own reference, because the event may be gone by the time it
    // runs.
    const Shared<WeeklyOfferData> offer = e.WeeklyOfferData;
    const float cost = Round(offer->Price);
    _currencySystem->AskToSpendHardCurrency(cost, e.AnalyticsKey,
                                            {this,
                                             [this, offer] {
                                                 // The reward is handed over before
                                                 // WeeklyOfferPurchase forces the save.
                                                 WeeklyOfferReward(offer->RewardArray->GetArray());
                                                 WeeklyOfferPurchase(*offer);
                                             }},
                                            {});
}

void WeeklyOfferService::OnIapWeeklyOfferApplyReward(const EventIapWeeklyOfferApplyReward& e) {
    // The event names the content entry, not the product that was paid for, so the offer is found
    // backwards. If offer X sells product "a", and the weekly reward of "a" names "b", an event
    // for "b" leads to X.
    const Shared<IapEconomyData> content = CatalogueEntry(e.StoreId);
    if (!content || !content->IsActive) return;
    Shared<WeeklyOfferData> offer;
    if (_weeklyOffersEconomy) {
        offer = _weeklyOffersEconomy->WeeklyOfferData.FirstOrDefault(
            [&](const Shared<WeeklyOfferData>& each) {
                const Shared<IapEconomyData> product = CatalogueEntry(each->IapId);
                return product && product->Reward->WeeklyOfferRewards.Any(
                                      [&](const Shared<WeeklyOfferRewardEntity>& entity) {
                                          return entity->IapId == e.StoreId;
                                      });
            });
    }
    // A purchase that matches no offer is still paid, but marks nothing.
    WeeklyOfferPurchase(offer ? *offer : WeeklyOfferData{});
    WeeklyOfferReward(content->Reward->GetArray());
}

void WeeklyOfferService::WeeklyOfferPurchase(const WeeklyOfferData& offer) {
    // A purchase that completes after the sale has ended sets no mark, as that could hide the
    // offer in its next sale.
    if (IsActualOffer(offer)) AddWeeklyOfferModel(offer);
    _progressStorageService->ForceSaveProgress(false, false, "");
    Publish(EventWeeklyOffersUpdated{});
}

void WeeklyOfferService::WeeklyOfferReward(const List<Shared<RewardDataEntity>>& rewards) {
    _rewardArrayApplierService->ApplyReward(rewards, RewardSource);
}

} // namespace Source
