#include "state/wallet/currency_system.h"

#include "state/wallet/claim_change_ids.h"

#include "core/storage/utils.h"
#include "core/text/string_utils.h"
#include "engine/base/random.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/location_events.h"

#include <algorithm>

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

// No more purchases than this wait for their charge: one at a time while the saves work, a few
// while the disk is full.
constexpr int MostUnchargedPurchases = 4;

// No more earns than this keep a record in the progress while they wait for its write, as many as
// a start trusts: past it, while the disk is full, an earn waits with no record.
constexpr int MostWaitingEarns = 16;
// More gems than any one reward or pack of the store gives: a record of more is not one that an
// earn made.
constexpr int MostGemsOfAnEarn = 100'000;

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
        MarkClaims(*e.Progress);
        SetCurrencyUntracked(CurrencyType::Hard, e.Progress->HardCurrency,
                             CoinsOperationType::Default, "Validation", /*validated=*/true,
                             /*ignoreFennowTrack=*/true);
    });
    Subscribe<EventLocationLoaded>(&CurrencySystem::OnLocationLoaded);
    // As soon as the game has started: until then the gems could be spent elsewhere.
    Subscribe<EventGameStart>([this] {
        _hasGameStarted = true;
        SettleGemEarns();
        SettleGemPurchases();
    });
    // A progress put in place by a cloud copy or a reset no longer holds what was bought here. A
    // copy that holds goods whose charge waited for a write, here or on the device that sent it,
    // holds their records too: they are charged under their own ids, which the backend takes once
    // whichever device sends them.
    // The same holds for earns: a copy that holds an earn holds what earned it.
    Subscribe<EventProgressLoaded>([this] {
        HandOverWrittenEarns(/*isEvery=*/false, /*isReplaced=*/true);
        ChargeWrittenPurchases();
        if (!_hasGameStarted) return;
        SettleGemEarns();
        SettleGemPurchases();
    });
    // The earns first: a purchase that the same write holds was made after them, and the ledger
    // sends the changes in the order it hears of them.
    Utils::OnSaveWritten().Add(this, [this](const std::string&, bool) {
        HandOverWrittenEarns();
        ChargeWrittenPurchases();
    });
}

float CurrencySystem::GetCurrency(CurrencyType type) const {
    const float amount = _amounts.GetOr(type);
    if (type != CurrencyType::Hard || _heldBack.IsEmpty()) return amount;
    return std::max(amount - static_cast<float>(HeldBack()), 0.0f);
}

void CurrencySystem::HoldBack(const std::string& changeId, int gems) {
    if (gems <= 0) return;
    _heldBack.Set(changeId, gems);
    ShowHeldBack();
}

void CurrencySystem::Release(const std::string& changeId) {
    if (_heldBack.Remove(changeId)) ShowHeldBack();
}

void CurrencySystem::ChargeHeldBack(const std::string& changeId,
                                    const std::string& resourceEventType,
                                    const List<std::string>& resourceEventItemIds) {
    const int* gems = _heldBack.Find(changeId);
    if (!gems) return Log::Error(Format("No gems are held back for the change {0}", changeId));
    const auto price = static_cast<float>(*gems);
    _heldBack.Remove(changeId);
    ModifyCurrency(CurrencyType::Hard, -price, resourceEventType, CoinsOperationType::Spend,
                   changeId, resourceEventItemIds);
}

int CurrencySystem::HeldBack() const {
    int held = 0;
    for (const auto& [id, gems] : _heldBack) held += gems;
    return held;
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
    ModifyTracked({.Type = type,
                   .ResourceEventType = resourceEventType,
                   .ResourceEventItemIds = resourceEventItemIds,
                   .Operation = operation,
                   .IsLazyTrack = isLazyTrack},
                  modifier);
}

void CurrencySystem::ModifyCurrency(CurrencyType type, float modifier,
                                    const std::string& resourceEventType,
                                    CoinsOperationType operation, const std::string& transactionId,
                                    const List<std::string>& resourceEventItemIds) {
    ModifyTracked({.Type = type,
                   .ResourceEventType = resourceEventType,
                   .ResourceEventItemIds = resourceEventItemIds,
                   .Operation = operation,
                   .TransactionId = transactionId},
                  modifier);
}

void CurrencySystem::ModifyTracked(EventCurrencyChanged change, float modifier) {
    const CurrencyType type = change.Type;
    change.Value = FlooredSum(type, modifier);
    change.Source = SourceTextOf(change.ResourceEventType, change.ResourceEventItemIds);
    Change(std::move(change));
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
        // The backend keeps whole gems, and the charge below takes the whole part of the price: a
        // fraction spent here alone would part the gems shown from the backend's.
        if (gems > 0)
            ModifyCurrency(CurrencyType::Hard, -static_cast<float>(gems), resourceEventType,
                           resourceEventItemIds, CoinsOperationType::Spend);
        deliver();
        return true;
    }
    // The saves fail, and the purchases that wait for them are as many as a start takes: no more
    // is sold until a write succeeds.
    if (_uncharged.Count() >= MostUnchargedPurchases) {
        Log::Warning(Format("{0} gem purchases wait for the progress to reach the disk; \"{1}\" is "
                            "not sold meanwhile",
                            _uncharged.Count(), resourceEventType));
        ProgressStorageService::TellSaving(true, "Save.Failed");
        return false;
    }
    const std::string id = Random::NewGuid();
    storage->WriteOnceAfter(
        [&] {
            storage->ProgressData()->GemPurchases.Add(
                {.Id = id,
                 .Gems = gems,
                 .Source = SourceTextOf(resourceEventType, resourceEventItemIds)});
            // Every write made from now on holds the record.
            _uncharged.Add({.Id = id,
                            .Gems = gems,
                            .AfterWrite = storage->LastWrite(),
                            .EventType = resourceEventType,
                            .ItemIds = resourceEventItemIds});
            HoldBack(id, gems);
            const std::string outer = std::exchange(_delivering, id);
            try {
                deliver();
            } catch (...) {
                _delivering = outer;
                throw;
            }
            _delivering = outer;
        },
        "GemPurchase;");
    ChargeWrittenPurchases();
    return true;
}

void CurrencySystem::ChargeWrittenPurchases() {
    if (_uncharged.IsEmpty() || _isCharging) return;
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    if (!storage || !storage->ProgressData()) return;
    const struct Charging {
        bool& Is;
        explicit Charging(bool& is) : Is(is) { Is = true; }
        ~Charging() { Is = false; }
    } charging(_isCharging);
    List<GemPurchaseRecord>& records = storage->ProgressData()->GemPurchases;
    const auto isDue = [&](const UnchargedPurchase& purchase) {
        if (purchase.IsToldCharged) return AreGoodsWritten(purchase.Id);
        return storage->WrittenUpTo() > purchase.AfterWrite &&
               records.Any([&](const GemPurchaseRecord& r) { return r.Id == purchase.Id; });
    };
    // Before a record goes: the write would otherwise hold neither it nor its charge.
    if (_uncharged.Any(isDue)) WriteWaitingEarns();
    for (const UnchargedPurchase& purchase : List<UnchargedPurchase>(_uncharged)) {
        const auto isIt = [&](const GemPurchaseRecord& record) { return record.Id == purchase.Id; };
        const bool isRecorded = records.Any(isIt);
        // Its goods are given already: charged once they are written, whatever became of the
        // record meanwhile (a progress put in place with a cloud copy).
        if (purchase.IsToldCharged) {
            if (!AreGoodsWritten(purchase.Id)) continue;
            _uncharged.RemoveAll([&](const UnchargedPurchase& p) { return p.Id == purchase.Id; });
            records.RemoveAll(isIt);
            if (purchase.Found) {
                Release(purchase.Id);
                ChargeFound(*purchase.Found);
                storage->ForceSaveProgress(false, true, "GemPurchaseSettled;");
            } else {
                ChargeHeldBack(purchase.Id, purchase.EventType, purchase.ItemIds);
            }
            continue;
        }
        if (isRecorded && storage->WrittenUpTo() <= purchase.AfterWrite) continue;
        _uncharged.RemoveAll([&](const UnchargedPurchase& p) { return p.Id == purchase.Id; });
        if (!isRecorded) {
            Log::Warning(Format("The gem purchase {0} of {1} gems went with the progress that held "
                                "it before it reached the disk; it is not charged",
                                purchase.Id, purchase.Gems));
            Release(purchase.Id);
            Publish(EventGemPurchaseSettled{.Id = purchase.Id, .IsCharged = false});
            continue;
        }
        // Told while the progress still holds the record: goods kept apart are theirs for good in
        // their own file before any write of the progress can lack it.
        const GemPurchaseRecord* record = records.Find(isIt);
        Publish(EventGemPurchaseSettled{.Id = purchase.Id,
                                        .IsCharged = true,
                                        .Owed = record ? record->Owed : List<std::string>{}});
        if (!AreGoodsWritten(purchase.Id)) {
            UnchargedPurchase waiting = purchase;
            waiting.IsToldCharged = true;
            _uncharged.Add(std::move(waiting));
            continue;
        }
        // Gone before the charge, so that no write holds both the charge and its record.
        records.RemoveAll(isIt);
        ChargeHeldBack(purchase.Id, purchase.EventType, purchase.ItemIds);
    }
}

void CurrencySystem::ChargeOnceWritten(const std::string& id, std::function<bool()> isWritten) {
    if (!isWritten()) _goodsOffDisk.GetOrAdd(id).Add(std::move(isWritten));
}

bool CurrencySystem::AreGoodsWritten(const std::string& id) {
    List<std::function<bool()>>* goods = _goodsOffDisk.Find(id);
    if (!goods) return true;
    goods->RemoveAll([](const std::function<bool()>& isWritten) { return isWritten(); });
    if (!goods->IsEmpty()) return false;
    _goodsOffDisk.Remove(id);
    return true;
}

void CurrencySystem::ChargeFound(const GemPurchaseRecord& record) {
    Change({.Type = CurrencyType::Hard,
            .Value = FlooredSum(CurrencyType::Hard, -static_cast<float>(record.Gems)),
            .ResourceEventType = "GemPurchase",
            .Source = IsBlank(record.Source) ? "GemPurchase" : record.Source,
            .Operation = CoinsOperationType::Spend,
            .TransactionId = record.Id,
            .Account = record.Account});
}

bool CurrencySystem::OweOnceCharged(const std::string& good) {
    if (_delivering.empty()) return false;
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    GemPurchaseRecord* record =
        storage && storage->ProgressData()
            ? storage->ProgressData()->GemPurchases.Find(
                  [&](const GemPurchaseRecord& r) { return r.Id == _delivering; })
            : nullptr;
    if (!record) return false;
    if (!record->Owed.Contains(good)) record->Owed.Add(good);
    return true;
}

bool CurrencySystem::IsPurchaseOpen(const std::string& id) const {
    const auto isIt = [&](const auto& record) { return record.Id == id; };
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    return _uncharged.Any(isIt) || _settling.Contains(id) ||
           (storage && storage->ProgressData() && storage->ProgressData()->GemPurchases.Any(isIt));
}

void CurrencySystem::SettleGemPurchases() {
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    if (!storage || !storage->ProgressData()) return;
    if (storage->ProgressData()->GemPurchases.IsEmpty()) return;
    WriteWaitingEarns();
    List<GemPurchaseRecord>& records = storage->ProgressData()->GemPurchases;
    int count = 0;
    const List<GemPurchaseRecord> found = std::exchange(records, {});
    _settling = found.Select([](const GemPurchaseRecord& record) { return record.Id; });
    for (const GemPurchaseRecord& record : found) {
        // Bought in this run, and charged once a write holds it.
        if (_uncharged.Any([&](const UnchargedPurchase& p) { return p.Id == record.Id; })) {
            records.Add(record);
            continue;
        }
        // Only a few purchases at a time are ever between their write and their charge; a record
        // that no purchase can have made is refused, since its id goes to the backend.
        if (!Random::IsGuid(record.Id) || record.Gems <= 0 ||
            static_cast<float>(record.Gems) > ProgressValidationService::MaxHardCurrency ||
            ++count > MostUnchargedPurchases) {
            Log::Error(Format("The progress's gem purchase \"{0}\" of {1} gems is not one that "
                              "a purchase made; it is refused",
                              record.Id, record.Gems));
            Publish(EventGemPurchaseSettled{.Id = record.Id, .IsCharged = false});
            continue;
        }
        Publish(EventGemPurchaseSettled{.Id = record.Id, .IsCharged = true, .Owed = record.Owed});
        // What it owes is given, and not yet written: the record stays until it is.
        if (!AreGoodsWritten(record.Id)) {
            Log::Warning(Format("The gem purchase {0} of {1} gems is charged once what it gave "
                                "is written",
                                record.Id, record.Gems));
            records.Add(record);
            HoldBack(record.Id, record.Gems);
            _uncharged.Add({.Id = record.Id,
                            .Gems = record.Gems,
                            .AfterWrite = storage->LastWrite(),
                            .EventType = "GemPurchase",
                            .IsToldCharged = true,
                            .Found = record});
            continue;
        }
        Log::Info(Format("The gem purchase {0} of {1} gems was stored with what it bought but "
                         "not charged; it is charged now",
                         record.Id, record.Gems));
        ChargeFound(record);
    }
    _settling.Clear();
    storage->ForceSaveProgress(false, true, "GemPurchaseSettled;");
}

void CurrencySystem::HandEarnsOverOnceWritten(EarnsOfTheLedger ledger) {
    _isLedgerTaking = true;
    if (ledger.IsKnown) _ledger = std::move(ledger);
    if (_hasGameStarted) SettleGemEarns();
}

void CurrencySystem::WriteWaitingEarns() {
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    if (!storage || !storage->ProgressData()) return;
    const auto isUnwritten = [&](const WaitingEarn& earn) {
        return !earn.IsWritten && storage->WrittenUpTo() <= earn.AfterWrite;
    };
    if (!_waitingEarns.Any(isUnwritten)) return;
    const int last = storage->LastWrite();
    storage->WriteOnceAfter([] {}, "GemEarnWritten;");
    // Inside the work of a held write, which writes only once its work is done: no sooner.
    if (storage->LastWrite() == last) return;
    for (WaitingEarn& earn : _waitingEarns) earn.IsWritten = true;
}

bool CurrencySystem::IsAnyEarnOffDisk() const {
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    return storage && _waitingEarns.Any([&](const WaitingEarn& earn) {
        return storage->WrittenUpTo() <= earn.AfterWrite;
    });
}

int CurrencySystem::GemsEarnedOffDisk() const {
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    long long gems = 0;
    for (const WaitingEarn& earn : _waitingEarns) {
        if (storage && storage->WrittenUpTo() <= earn.AfterWrite)
            gems += std::max(ToInt(earn.Change.Delta()), 0);
    }
    return static_cast<int>(std::min<long long>(gems, INT32_MAX));
}

void CurrencySystem::WaitForWrite(EventCurrencyChanged& change) {
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    if (!_isLedgerTaking || !storage || !storage->ProgressData()) return;
    if (IsBlank(change.TransactionId)) change.TransactionId = Random::NewGuid();
    // The same change made again (a claim whose mark the save lost with a cloud copy taken since):
    // the ledger takes it as the one it knows, and needs no record to bridge a kill. A record
    // would go up with the next cloud copy, and a device taking that copy, whose ledger never saw
    // the id, would hand it over to its own account as a new earn.
    if (_ledger.IsKnown && _ledger.IsKnown(change.TransactionId)) return;
    const std::string id = change.TransactionId;
    const bool isWaiting = _waitingEarns.Any([&](const WaitingEarn& e) { return e.Id == id; });
    List<GemPurchaseRecord>& records = storage->ProgressData()->GemEarns;
    const auto isIt = [&](const GemPurchaseRecord& record) { return record.Id == id; };
    // Past the records that a start trusts, it waits all the same: handed to the ledger before a
    // write holds what earned it, it would be earned again once a kill lost that. Its record is
    // kept only once the ledger's file holds its id: the write that holds what earned it holds
    // the record too, and a kill before the ledger has the earn leaves both for the next start.
    const auto isTrusted = [&](const GemPurchaseRecord& record) {
        return !_ledger.IsAwaited || !_ledger.IsAwaited(record.Id);
    };
    if (!records.Any(isIt)) {
        const bool hasRoom = std::ranges::count_if(records, isTrusted) < MostWaitingEarns ||
                             (_ledger.Awaits && _ledger.Awaits(id));
        if (!hasRoom)
            Log::Warning(Format("{0} gem earns wait for the progress to reach the disk; \"{1}\" "
                                "waits with no record",
                                records.Count(), change.Source));
        else
            records.Add({.Id = id,
                         .Gems = ToInt(change.Value - _amounts.GetOr(CurrencyType::Hard)),
                         .Source = change.Source});
    }
    if (!isWaiting) {
        EventCurrencyChanged written = change;
        written.PreviousValue = _amounts.GetOr(CurrencyType::Hard);
        // Every write made from now on holds the record, or what earned it.
        _waitingEarns.Add({.Id = id,
                           .AfterWrite = storage->LastWrite(),
                           .Change = written,
                           .IsRecorded = records.Any(isIt)});
    }
    change.WaitsForWrite = true;
    // On the next frame, once the caller has marked what earned the gems.
    storage->SaveProgress(true);
}

void CurrencySystem::HandOverWrittenEarns(bool isEvery, bool isReplaced) {
    if (_waitingEarns.IsEmpty()) return;
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    if (!storage || !storage->ProgressData()) return;
    List<GemPurchaseRecord>& records = storage->ProgressData()->GemEarns;
    bool isHandedOver = false;
    for (const WaitingEarn& earn : List<WaitingEarn>(_waitingEarns)) {
        const auto isIt = [&](const GemPurchaseRecord& record) { return record.Id == earn.Id; };
        const bool isRecorded = records.Any(isIt);
        const bool isHeld = isRecorded || (!earn.IsRecorded && !isReplaced);
        if (isHeld && !isEvery && storage->WrittenUpTo() <= earn.AfterWrite) continue;
        _waitingEarns.RemoveAll([&](const WaitingEarn& e) { return e.Id == earn.Id; });
        if (!isHeld) {
            Log::Warning(Format("The gem earn {0} of {1} gems went with the progress that held it "
                                "before it reached the disk; the ledger does not have it",
                                earn.Id, ToInt(earn.Change.Delta())));
            continue;
        }
        // The ledger writes it at once; the next write of the progress drops the record, and one
        // found at a start after a kill between the two is the same change, which the ledger and
        // the backend know by its id.
        records.RemoveAll(isIt);
        Publish(EventGemEarnWritten{.Change = earn.Change});
        isHandedOver = true;
    }
    // Without a ledger that takes it, a record left on disk would be handed over at the next start
    // as one of an earlier run.
    if (isHandedOver) storage->SaveProgress(true);
}

void CurrencySystem::SettleGemEarns() {
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    // They wait for a run whose ledger takes them.
    if (!_isLedgerTaking || !storage || !storage->ProgressData()) return;
    List<GemPurchaseRecord>& records = storage->ProgressData()->GemEarns;
    if (records.IsEmpty()) return;
    int count = 0;
    bool isSettled = false;
    for (const GemPurchaseRecord& record : std::exchange(records, {})) {
        // Earned in this run, and handed over once a write holds it.
        if (_waitingEarns.Any([&](const WaitingEarn& e) { return e.Id == record.Id; })) {
            records.Add(record);
            continue;
        }
        isSettled = true;
        // Its id and gems go to the backend: a record that no earn can have made is refused. Past
        // the records that a start trusts, only those whose ids the ledger's file holds are, as
        // awaited or as changes it has (which it takes once).
        const bool isAwaited = (_ledger.IsAwaited && _ledger.IsAwaited(record.Id)) ||
                               (_ledger.IsKnown && _ledger.IsKnown(record.Id));
        if (!Random::IsGuid(record.Id) || record.Gems <= 0 || record.Gems > MostGemsOfAnEarn ||
            (!isAwaited && ++count > MostWaitingEarns)) {
            Log::Error(Format("The progress's gem earn \"{0}\" of {1} gems is not one that an earn "
                              "made; it is refused",
                              record.Id, record.Gems));
            continue;
        }
        Log::Info(Format("The gem earn {0} of {1} gems was stored with what earned it but the "
                         "ledger may lack it; it is handed over now",
                         record.Id, record.Gems));
        // The progress's gems hold it already: only the ledger hears of it.
        const float held = _amounts.GetOr(CurrencyType::Hard);
        Publish(EventGemEarnWritten{
            .Change = {.Type = CurrencyType::Hard,
                       .Value = held,
                       .PreviousValue = held - static_cast<float>(record.Gems),
                       .ResourceEventType = "GemEarn",
                       .Source = IsBlank(record.Source) ? "GemEarn" : record.Source,
                       .Operation = CoinsOperationType::Earn,
                       .TransactionId = record.Id,
                       .Account = record.Account,
                       .UserId = record.UserId}});
    }
    if (isSettled) storage->ForceSaveProgress(false, true, "GemEarnSettled;");
}

// The balance stays; what is shown and can be spent changes.
void CurrencySystem::ShowHeldBack() {
    Change({.Type = CurrencyType::Hard,
            .Value = _amounts.GetOr(CurrencyType::Hard),
            .Validated = true,
            .Source = "GemsHeldBack",
            .IgnoreFennowTrack = true});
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
    return std::max(_amounts.GetOr(type) + modifier, 0.0f);
}

void CurrencySystem::WithChangeIdsFrom(const std::string& key, const std::function<void()>& work) {
    const std::optional<std::string> outerKey = std::exchange(_changeIdKey, key);
    const int outerTaken = std::exchange(_changeIdsTaken, 0);
    const auto restore = [&] {
        _changeIdKey = outerKey;
        _changeIdsTaken = outerTaken;
    };
    try {
        work();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

std::string CurrencySystem::NewChangeId() {
    if (!_changeIdKey) return Random::NewGuid();
    return Random::GuidFrom(*_changeIdKey + "/" + ToText(_changeIdsTaken++));
}

void CurrencySystem::Change(EventCurrencyChanged change) {
    const bool isTracked = change.Type == CurrencyType::Hard && !change.Validated;
    if (_changeIdKey && isTracked && change.TransactionId.empty())
        change.TransactionId = NewChangeId();
    const float gems = _amounts.GetOr(CurrencyType::Hard);
    if (isTracked && change.Value > gems) {
        WaitForWrite(change);
    } else if (isTracked) {
        // Every other change reaches the ledger after the earns made before it: a spend may take
        // their gems, which the backend would refuse it if it came first. The spends that keep
        // records of their own have written the earns before they changed them.
        WriteWaitingEarns();
        HandOverWrittenEarns(/*isEvery=*/true);
    }
    change.PreviousValue = std::exchange(_amounts.GetOrAdd(change.Type), change.Value);
    Guarded([&] { Get::ViewVars().Currencies.Set(change.Type, GetCurrency(change.Type)); });
    CheckOperation(change);
    Publish(change);
}

} // namespace Source
