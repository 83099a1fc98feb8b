#include "shop/bundles/bundle_view_service.h"

#include "core/text/string_utils.h"
#include "shop/model/shop_save_records.h"
#include "state/balance/economy_utils.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_storage_service.h"
#include "ui/calendar/date_time_utils.h"

namespace Source {
namespace {

// The kinds of bundle that stay in the shop while they are open.
bool IsShownInShop(BundleType type) {
    switch (type) {
    case BundleType::Regular:
    case BundleType::TimeLimited:
    case BundleType::TimeLimitedNoForced:
    case BundleType::Subscription:
    case BundleType::PopupBundle:
    case BundleType::MergeEvent:
    case BundleType::MergeEventTimeLimited: return true;
    default: return false;
    }
}

} // namespace

void BundleViewService::PreInit(EventVariable<int>&) {
    Subscribe<EventProgressLoaded>([this] {
        LoadEconomy();
        Get::ViewVars().Bundles.SetValue(GetBundlesArray());
    });
}

void BundleViewService::LoadEconomy() {
    _iapEconomy = EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy;
    _isEconomyLoaded = true;
}

Shared<OpenBundles> BundleViewService::GetBundlesArray() {
    if (!_isEconomyLoaded) LoadEconomy();
    const auto result = Make<OpenBundles>();
    const int now = DateTimeUtils::GetCurrentTime();
    for (const Shared<ActiveIapModel>& record :
         Get::Service<ProgressStorageService>()->ProgressData()->ActiveIapsModel) {
        if (record->StartUnixTime > now) continue;
        const Shared<IapEconomyData> entry = _iapEconomy.FirstOrDefault(
            [&](const auto& item) { return item->StoreId == record->StoreId; });
        if (!entry || !IsShownInShop(entry->BundleType)) continue;
        if (!result->TryAdd(entry, record)) {
            Log::Info(StringUtils::AddColorTag("Duplicate key ", "FF00FF") +
                      StringUtils::AddColorTag(record->StoreId, "FF0000"));
        }
    }
    return result;
}

// TODO(shop): the weekly offers on sale; until they run there is none.
Map<std::string, Shared<WeeklyOfferData>> BundleViewService::GetOffersArray() { return {}; }

} // namespace Source
