#include "shop/daily/daily_boost_services.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "core/text/time_span_utils.h"
#include "features/inventory/inventory_service.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/shop_args.h"
#include "shop/model/shop_events.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "ui/model/confirm_window_args.h"
#include "ui/model/localization_pair.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"

namespace Source {
namespace {

std::int64_t TodayTicks() { return DateTime::UtcNow().Date().Ticks(); }

} // namespace

void BaseBoostService::PreInit(EventVariable<int>& lockInteger) {
    Service::PreInit(lockInteger);
    Subscribe<EventProgressLoaded>(&BaseBoostService::CreateUnixTimeKeys);
}

void BaseBoostService::Init() {
    Service::Init();
    _progressStorageService = Get::Service<ProgressStorageService>();
    _gameTimeService = Get::Service<GameTimeService>();
    CreateUnixTimeKeys();
    SubscribeOnView(&BaseBoostService::OnPurchaseIncomeBoost);
    if (!IsAvailable())
        _gameTimeService->OnGameTimeMinute.Add(this, &BaseBoostService::UpdateTimeLeft);
}

bool BaseBoostService::IsAvailableByGroupId(const std::string& groupId) const {
    const std::int64_t* bought =
        _progressStorageService->ProgressData()->ActionEventUnixTime.Find(groupId);
    return !bought || *bought < TodayTicks();
}

void BaseBoostService::CreateUnixTimeKeys() {
    auto& stored = _progressStorageService->ProgressData()->ActionEventUnixTime;
    auto& shown = Get::ViewVars().DailyBoostTimeLeftDictionary;
    for (const std::string& key : _unixTimeKeys) {
        if (!stored.Contains(key)) stored.Set(key, 0);
        if (!shown.Contains(key)) shown.Set(key, Make<EventVariable<std::string>>());
    }
}

void BaseBoostService::UpdateTimeLeft(TimeSpan) {
    const auto& stored = _progressStorageService->ProgressData()->ActionEventUnixTime;
    bool isAnyWaiting = false;
    for (const std::string& key : _unixTimeKeys) {
        const std::int64_t* bought = stored.Find(key);
        const TimeSpan left{(bought ? *bought : 0) + TimeSpan::TicksPerDay -
                            DateTime::UtcNow().Ticks()};
        const bool isWaiting = left.Ticks > 0;
        isAnyWaiting = isAnyWaiting || isWaiting;
        if (const auto* text = Get::ViewVars().DailyBoostTimeLeftDictionary.Find(key))
            (*text)->SetValue(isWaiting ? TimeSpanUtils::TimeSpanToHhMmLocalized(left) : "");
    }
    if (!isAnyWaiting)
        _gameTimeService->OnGameTimeMinute.Remove(this, &BaseBoostService::UpdateTimeLeft);
}

void BaseBoostService::Purchase(const DailyIncomeBoostEconomyData& data,
                                const std::string& groupKey, const std::string& tag) {
    if (!_currencySystem->IsEnoughCurrency(CurrencyType::Hard, static_cast<float>(data.Price)))
        return;
    const List<Shared<RewardDataEntity>> rewards = data.RewardArray->GetArray();
    const Shared<RewardDataEntity> reward = rewards.IsEmpty() ? nullptr : rewards[0];
    _currencySystem->AskToSpendHardCurrency(
        static_cast<float>(data.Price), tag,
        {this,
         [this, reward, groupKey, tag] {
             if (reward) _inventoryService->AddItem(*reward, tag, true);
             _progressStorageService->ProgressData()->ActionEventUnixTime.Set(groupKey,
                                                                              TodayTicks());
             Signal<TimeSpan>& minute = _gameTimeService->OnGameTimeMinute;
             minute.Remove(this, &BaseBoostService::UpdateTimeLeft);
             minute.Add(this, &BaseBoostService::UpdateTimeLeft);
             UpdateTimeLeft(_gameTimeService->GameTime());
             PublishOnView(EventOpenShop{});
             if (reward) InventoryService::SayItWaitsHere("Inventory.Bought.Description");
         }},
        {});
}

void DailyIncomeBoostService::Init() {
    _unixTimeKeys.Add(GroupId);
    _currencySystem = Get::Service<CurrencySystem>();
    _inventoryService = Get::Service<InventoryService>();
    BaseBoostService::Init();
}

void DailyIncomeBoostService::OnPurchaseIncomeBoost(const EventRequestPurchaseDailyBoost& sender) {
    if (!sender.Data || sender.Data.As<DailyResourceBoostEconomyData>()) return;
    if (!IsAvailable()) return;
    Purchase(*sender.Data, GroupId, "PurchaseIncomeBoost");
}

void DailyResourceBoostService::Init() {
    _currencySystem = Get::Service<CurrencySystem>();
    _inventoryService = Get::Service<InventoryService>();
    Subscribe<EventProgressLoaded>(&DailyResourceBoostService::OnProgressLoaded);
    BaseBoostService::Init();
}

void DailyResourceBoostService::OnProgressLoaded() {
    _unixTimeKeys.Clear();
    for (const auto& record : Get::GlobalEconomy().DailyResourceBoostDataList)
        if (!_unixTimeKeys.Contains(record->GroupID)) _unixTimeKeys.Add(record->GroupID);
    CreateUnixTimeKeys();
}

bool DailyResourceBoostService::IsAvailable() const {
    return _unixTimeKeys.Any([this](const std::string& key) { return IsAvailableByGroupId(key); });
}

void DailyResourceBoostService::OnPurchaseIncomeBoost(
    const EventRequestPurchaseDailyBoost& sender) {
    const auto data = sender.Data.As<DailyResourceBoostEconomyData>();
    if (!data || !IsAvailableByGroupId(data->GroupID)) return;
    Purchase(*data, data->GroupID, "DailyResourceBoostPurchase");
}

ShopArgs MakeDailyBoostShopArgs() {
    ShopArgs args;
    const GlobalEconomy& economy = Get::GlobalEconomy();
    args.DataIncomeBoost.IsAvailable = Get::Service<DailyIncomeBoostService>()->IsAvailable();
    args.DataIncomeBoost.Array = economy.DailyIncomeBoostDataList;
    const auto& resources = *Get::Service<DailyResourceBoostService>();
    for (const auto& record : economy.DailyResourceBoostDataList) {
        if (!args.DataResourceBoostDictionary.Contains(record->GroupID)) {
            args.DataResourceBoostDictionary.Set(
                record->GroupID, {.IsAvailable = resources.IsAvailableByGroupId(record->GroupID)});
        }
        args.DataResourceBoostDictionary.At(record->GroupID).Array.Add(record);
    }
    return args;
}

} // namespace Source
