#include "state/wallet/currency_system.h"

#include "core/text/string_utils.h"
#include "engine/base/random.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/progress/progress_validation_service.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

std::string SourceTextOf(const std::string& eventType, const List<std::string>& itemIds) {
    if (itemIds.IsEmpty()) return IsBlank(eventType) ? "ItemIDUnknown" : eventType;
    std::string source = eventType + ";";
    for (const std::string& id : itemIds) {
        if (!IsBlank(id)) source += id + ";";
    }
    return source;
}

// What a purchase's analytics key says is bought, as the text that asks for the gems. The callers
// all name their purchase by its key; a key of no known family keeps the plain question.
std::string SpendQuestionKey(const std::string& analyticKey) {
    struct Family {
        const char* Prefix;
        const char* TextKey;
    };
    static constexpr Family Families[] = {
        {"Upgrade", "gems_spend_upgrade"},
        {"PetChest", "gems_spend_chest"},
        {"RoomChest_", "gems_spend_chest"},
        {"MergeShopChest", "gems_spend_chest"},
        {"PurchaseIncomeBoost", "gems_spend_boost"},
        {"DailyResourceBoostPurchase", "gems_spend_boost"},
        {"NotEnoughCoinsPopup", "gems_spend_coins"},
        {"MergeShopItem", "gems_spend_item"},
        {"MergeItemUnlock", "gems_spend_unlock"},
        {"MergeSpawnerUnlock", "gems_spend_unlock"},
        {"MergeSpawnerSpeedUp", "gems_spend_speedup"},
        {"MergeChestSpeedUp", "gems_spend_speedup"},
        {"MergeBubblePop", "gems_spend_bubble"},
        {"MergeEnergyPurchase_", "gems_spend_energy"},
    };
    for (const Family& family : Families) {
        const std::string_view prefix = family.Prefix;
        const bool isFamily =
            prefix.ends_with('_') ? analyticKey.starts_with(prefix) : analyticKey == prefix;
        if (isFamily) return family.TextKey;
    }
    return "merge_gems_areyousure_title";
}

// At most one purchase is ever between its write and its charge.
constexpr int MostUnchargedPurchases = 4;

// The coins ledger needs both for every change of gems.
void CheckOperation(const EventCurrencyChanged& change) {
    if (change.Type != CurrencyType::Hard || change.Validated) return;
    if (change.Operation == CoinsOperationType::Default)
        Log::Error("CoinsOperationType wasn't set!");
    if (IsBlank(change.Source)) Log::Error("Coins Source wasn't set!");
}

} // namespace

void CurrencySystem::Init() {
    for (const CurrencyType type : ValuesOf<CurrencyType>()) {
        _amounts.Set(type, 0);
        Get::ViewVars().Currencies.Set(type, 0);
    }
    Subscribe<EventProgressLoaded>([this](const EventProgressLoaded& e) {
        SetCurrencyUntracked(CurrencyType::Hard, e.Progress->HardCurrency,
                             CoinsOperationType::Default, "Validation", /*validated=*/true,
                             /*ignoreFennowTrack=*/true);
    });
    Subscribe<EventLocationLoaded>(&CurrencySystem::OnLocationLoaded);
    // As soon as the game has started: until then the gems could be spent elsewhere.
    Subscribe<EventGameStart>([this] { SettleGemPurchases(); });
}

bool CurrencySystem::IsEnoughCurrency(CurrencyType type, float price) const {
    return GetCurrency(type) >= std::max(price, 0.0f);
}

bool CurrencySystem::TryWasteCurrency(CurrencyType type, float price,
                                      const std::string& resourceEventType,
                                      const List<std::string>& resourceEventItemIds) {
    if (!IsEnoughCurrency(type, price)) return false;
    ModifyCurrency(type, -price, resourceEventType, resourceEventItemIds,
                   CoinsOperationType::Spend);
    return true;
}

void CurrencySystem::ModifyCurrency(CurrencyType type, float modifier,
                                    const std::string& resourceEventType,
                                    const List<std::string>& resourceEventItemIds,
                                    CoinsOperationType operation, bool isLazyTrack) {
    Change({.Type = type,
            .Value = FlooredSum(type, modifier),
            .ResourceEventType = resourceEventType,
            .ResourceEventItemIds = resourceEventItemIds,
            .Source = SourceTextOf(resourceEventType, resourceEventItemIds),
            .Operation = operation,
            .IsLazyTrack = isLazyTrack});
    CurrencyValueChanged(type, modifier);
}

void CurrencySystem::ModifyCurrency(CurrencyType type, float modifier,
                                    const std::string& resourceEventType,
                                    CoinsOperationType operation, const std::string& transactionId,
                                    const List<std::string>& resourceEventItemIds) {
    Change({.Type = type,
            .Value = FlooredSum(type, modifier),
            .ResourceEventType = resourceEventType,
            .ResourceEventItemIds = resourceEventItemIds,
            .Source = SourceTextOf(resourceEventType, resourceEventItemIds),
            .Operation = operation,
            .TransactionId = transactionId});
    CurrencyValueChanged(type, modifier);
}

void CurrencySystem::ModifyCurrencyUntracked(CurrencyType type, float modifier,
                                             CoinsOperationType operation,
                                             const std::string& source) {
    Change({.Type = type,
            .Value = FlooredSum(type, modifier),
            .Source = source,
            .Operation = operation});
}

void CurrencySystem::SetCurrencyUntracked(CurrencyType type, float value,
                                          CoinsOperationType operation, const std::string& source,
                                          bool validated, bool ignoreFennowTrack) {
    Change({.Type = type,
            .Value = value,
            .Validated = validated,
            .Source = source,
            .Operation = operation,
            .IgnoreFennowTrack = ignoreFennowTrack});
}

void CurrencySystem::AskToSpendHardCurrency(float cost, const std::string& analyticKey,
                                            Action<> successCallback,
                                            const List<std::string>& resourceEventItemIds) {
    AskToConfirmHardCurrency(cost, analyticKey, {this, [=, this] {
                                                     TryBuyWithGems(cost, analyticKey,
                                                                    resourceEventItemIds,
                                                                    [&] { successCallback(); });
                                                 }});
}

bool CurrencySystem::TryBuyWithGems(float price, const std::string& eventType,
                                    const List<std::string>& itemIds,
                                    const std::function<void()>& deliver) {
    if (!IsEnoughCurrency(CurrencyType::Hard, price)) return false;
    // Copied, since what `deliver` does may end the caller's objects that hold them.
    const std::string resourceEventType = eventType;
    const List<std::string> resourceEventItemIds = itemIds;
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    const int gems = ToInt(price);
    if (gems <= 0 || !storage || !storage->ProgressData()) {
        if (price > 0)
            ModifyCurrency(CurrencyType::Hard, -price, resourceEventType, resourceEventItemIds,
                           CoinsOperationType::Spend);
        deliver();
        return true;
    }
    const std::string id = Random::NewGuid();
    storage->WriteOnceAfter(
        [&] {
            storage->ProgressData()->GemPurchases.Add(
                {.Id = id,
                 .Gems = gems,
                 .Source = SourceTextOf(resourceEventType, resourceEventItemIds)});
            deliver();
        },
        "GemPurchase;");
    // Gone before the charge, so that no write holds both the charge and its record.
    storage->ProgressData()->GemPurchases.RemoveAll(
        [&](const GemPurchaseRecord& record) { return record.Id == id; });
    ModifyCurrency(CurrencyType::Hard, -static_cast<float>(gems), resourceEventType,
                   CoinsOperationType::Spend, id, resourceEventItemIds);
    return true;
}

void CurrencySystem::SettleGemPurchases() {
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    if (!storage || !storage->ProgressData()) return;
    List<GemPurchaseRecord>& records = storage->ProgressData()->GemPurchases;
    if (records.IsEmpty()) return;
    int count = 0;
    for (const GemPurchaseRecord& record : std::exchange(records, {})) {
        // Only one purchase at a time is ever between its write and its charge; a record that no
        // purchase can have made is refused, since its id goes to the backend.
        if (!Random::IsGuid(record.Id) || record.Gems <= 0 ||
            static_cast<float>(record.Gems) > ProgressValidationService::MaxHardCurrency ||
            ++count > MostUnchargedPurchases) {
            Log::Error(Format("The progress's gem purchase \"{0}\" of {1} gems is not one that "
                              "a purchase made; it is refused",
                              record.Id, record.Gems));
            continue;
        }
        Log::Info(Format("The gem purchase {0} of {1} gems was stored with what it bought but "
                         "not charged; it is charged now",
                         record.Id, record.Gems));
        Change({.Type = CurrencyType::Hard,
                .Value = FlooredSum(CurrencyType::Hard, -static_cast<float>(record.Gems)),
                .ResourceEventType = "GemPurchase",
                .Source = IsBlank(record.Source) ? "GemPurchase" : record.Source,
                .Operation = CoinsOperationType::Spend,
                .TransactionId = record.Id});
    }
    storage->ForceSaveProgress(false, true, "GemPurchaseSettled;");
}

void CurrencySystem::AskToConfirmHardCurrency(float cost, const std::string& analyticKey,
                                              Action<> confirmed) {
    const auto pay = [=, this] {
        if (IsEnoughCurrency(CurrencyType::Hard, cost)) confirmed();
    };
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        // The question names the price and what it buys: "{0}" stands for the gems it costs.
        ConfirmWindowArgs{.Description =
                              Replace(Lang::Get(SpendQuestionKey(analyticKey), ESheet::Merge),
                                      "{0}", StringUtils::GetNumberWithCommas(ToInt(cost))),
                          .YesButtonText = Lang::Get("Button.Yes.Upper", ESheet::Interface),
                          .NoButtonText = Lang::Get("Button.No.Upper", ESheet::Interface),
                          .ConfirmAction = {this, pay},
                          .CatType = CatType::GemsCat});
}

void CurrencySystem::OnLocationLoaded() {
    const Shared<LocationModel> location =
        Get::Service<ProgressSurfingService>()->GetOrCreateLocation(
            Get::Service<LocationLoadService>()->CurrentLocationId());
    SetCurrencyUntracked(CurrencyType::Soft, location->SoftCurrency, CoinsOperationType::Default,
                         "ChangeLocation", /*validated=*/false, /*ignoreFennowTrack=*/true);
}

float CurrencySystem::FlooredSum(CurrencyType type, float modifier) const {
    return std::max(GetCurrency(type) + modifier, 0.0f);
}

void CurrencySystem::Change(EventCurrencyChanged change) {
    change.PreviousValue = std::exchange(_amounts.GetOrAdd(change.Type), change.Value);
    Guarded([&] { Get::ViewVars().Currencies.Set(change.Type, change.Value); });
    CheckOperation(change);
    Publish(change);
}

} // namespace Source
