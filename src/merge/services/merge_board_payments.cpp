// The gems paid on the board and what they bought: each payment recorded with the board,
// charged once the board holding it is written, settled against the progress, or paid back;
// and the card chests that the board gives.

#include "merge/services/merge_storage_service.h"

#include "core/storage/utils.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "features/inventory/inventory_service.h"
#include "merge/services/merge_storage_rules.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/serialization_factory.h"
#include "state/wallet/currency_system.h"

namespace Source {
using namespace Detail;

namespace Detail {

int SettledPayment(const PlayerProgressData& progress) {
    const std::string* saved = progress.UserKeyValueProperty.Find(SettledPaymentKey);
    const int settled = saved ? ParseInt(*saved).value_or(0) : 0;
    return std::clamp(settled, 0, INT32_MAX - MostUnsettledPayments - 1);
}

List<MergePayment> UnstoredPayments(const PlayerProgressData& progress) {
    List<MergePayment> payments;
    const std::string* saved = progress.UserKeyValueProperty.Find(UnstoredPaymentsKey);
    if (!saved) return payments;
    const int settled = SettledPayment(progress);
    for (const std::string& entry : Split(*saved, ' ')) {
        const List<std::string> parts = Split(entry, ':');
        const std::optional<int> id = parts.Count() == 2 ? ParseInt(parts[0]) : std::nullopt;
        const std::optional<int> gems = parts.Count() == 2 ? ParseInt(parts[1]) : std::nullopt;
        const bool isOwn = id && gems && *id > settled - MostUnsettledPayments && *id <= settled;
        if (!isOwn || payments.Count() >= MostUnsettledPayments) {
            Log::Warning(Format("The progress's unstored merge payment \"{0}\" is not one of its "
                                "own; it is dropped",
                                entry));
            continue;
        }
        payments.Add({.Id = *id, .Gems = std::clamp(*gems, 0, MostPaymentGems)});
    }
    return payments;
}

int SettledInFull(const PlayerProgressData& progress) {
    int settled = SettledPayment(progress);
    for (const MergePayment& payment : UnstoredPayments(progress))
        settled = std::min(settled, payment.Id - 1);
    return settled;
}

} // namespace Detail

namespace {

// More gems than any order of a board gives: a record of more is not one that the board made.
constexpr int MostEarnGems = 100'000;
// Nor a record that keeps more card chests than an offer of a board gives.
constexpr int MostKeptCardChests = 100;

// How many of the board's chests the progress notes it holds; none where it notes another board's.
std::optional<int> CountedChests(const PlayerProgressData& progress, const MergeModel& board) {
    const std::string mark = board.ClaimsMark + ":";
    const std::string* noted = progress.UserKeyValueProperty.Find(GivenChestsKey);
    if (!noted || IsBlank(board.ClaimsMark) || !noted->starts_with(mark)) return std::nullopt;
    const std::optional<int> counted = ParseInt(noted->substr(mark.size()));
    if (!counted || *counted < 0) return std::nullopt;
    return counted;
}

// The board's count, or the progress's where that is higher: a board older than the progress (its
// write failed on a full disk and the progress's did not, or its file was put back) gives again
// what the progress holds already.
void NoteGivenChests(PlayerProgressData& progress, const MergeModel& board) {
    const int counted =
        std::max(board.GivenCardChests.Count(), CountedChests(progress, board).value_or(0));
    progress.UserKeyValueProperty.Set(GivenChestsKey, Format("{0}:{1}", board.ClaimsMark, counted));
}

void SetSettledPayment(PlayerProgressData& progress, int id) {
    progress.UserKeyValueProperty.Set(SettledPaymentKey, ToText(id));
}

void SetUnstoredPayments(PlayerProgressData& progress, const List<MergePayment>& payments) {
    if (payments.IsEmpty()) {
        progress.UserKeyValueProperty.Remove(UnstoredPaymentsKey);
        return;
    }
    std::string text;
    for (const MergePayment& payment : payments)
        text += Format("{0}{1}:{2}", text.empty() ? "" : " ", payment.Id, payment.Gems);
    progress.UserKeyValueProperty.Set(UnstoredPaymentsKey, text);
}

bool HoldsPayment(const List<MergePayment>& journal, int id) {
    return journal.Any([&](const MergePayment& payment) { return payment.Id == id; });
}

// No record of a payment on the board can be for more than one purchase there costs: the most in
// the event bound to the board, or in any merge event of the schedule, whichever made the record.
int MostPaymentGemsOf(const MergeEconomy* bound) {
    int most = bound ? bound->MostPurchaseCost() : 0;
    try {
        if (const auto schedule = EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>()) {
            for (const auto& entry : schedule->GetSpecialEvents()) {
                if (const auto economy = EconomyUtils::GetEconomy<MergeEconomy>(entry->EventId))
                    most = std::max(most, economy->MostPurchaseCost());
            }
        }
    } catch (const std::exception& failure) {
        Log::Warning(Format("The merge events' prices could not be read: {0}", failure.what()));
    }
    return most;
}

// Nor does it keep more card chests than a purchase there gives.
bool IsWithinWhatAPurchaseGives(const MergePayment& payment) {
    long long chests = 0;
    for (const auto& chest : payment.CardChests) chests += chest ? std::max(chest->Amount, 0) : 0;
    if (chests <= MostKeptCardChests) return true;
    Log::Error(Format("The merge board's payment {0} keeps {1} card chests, more than a purchase "
                      "on the board gives; they are not given",
                      payment.Id, chests));
    return false;
}

} // namespace

void MergeStorageService::SettlePaymentsAtStart() {
    const std::string path = FilePath();
    if (_model) return;
    Shared<MergeModel> board;
    try {
        if (Files::Exists(path)) {
            board = FromSavedJsonText<Shared<MergeModel>>(SerializationFactory::ReadText(
                Data::Serialization::DataProviders::FileGameDataReader(path),
                SerializationFactory::IsEncryptionEnabled));
        } else if (Outside<IPreferences>().GetInt(IsBoardSavedKey, 0) == 1) {
            // Told once: the next board written marks itself again. Noted before the mark goes,
            // for a game ended before the notice is read.
            Utils::NoteLossUntold(path, "");
            ProgressStorageService::TellUnreadable("Save.BoardMissingDescription", path,
                                                   "Save.MissingTitle");
            MarkBoardSaved(false);
            _isBoardLost = true;
        }
    } catch (const std::exception&) {
        // Set aside and told of now, with whatever else this start found lost, rather than when
        // the board next opens, which may be weeks away: its load then starts a fresh board.
        ReadFile();
        _isBoardLost = true;
        return;
    }
    // Lost at a start that ended before its notice was read: the mark is gone by then, and a
    // fresh board may lie in its place.
    if (!_isBoardLost && ProgressStorageService::TellUntold(path, "Save.BoardUnreadableDescription",
                                                            "Save.BoardMissingDescription"))
        _isBoardLost = true;
    // No board written holds what the unstored payments bought.
    MergeModel none;
    SettlePayments(board ? *board : none, nullptr);
}

bool MergeStorageService::PayFor(int gems, const std::string& analyticKey,
                                 const std::function<void()>& deliver) {
    const auto& wallet = Get::Service<CurrencySystem>();
    const auto price = static_cast<float>(gems);
    if (gems > 0 && !wallet->IsEnoughCurrency(CurrencyType::Hard, price)) return false;
    Record(gems, deliver, analyticKey);
    return true;
}

void MergeStorageService::Record(int gems, const std::function<void()>& deliver,
                                 const std::optional<std::string>& analyticKey) {
    const auto& progress = Get::Service<ProgressStorageService>();
    if (_model && progress && gems > 0) {
        PlayerProgressData& saved = *progress->ProgressData();
        const int id = NextPaymentId(saved);
        if (analyticKey) {
            const std::string change = Random::NewGuid();
            _model->Payments.Add({.Id = id, .Gems = gems, .Change = change});
            _uncharged.Add({.Id = id, .Change = change, .AnalyticKey = *analyticKey});
            Get::Service<CurrencySystem>()->HoldBack(change, gems);
            _delivering = id;
        } else {
            _model->Payments.Add({.Id = id, .Gems = gems});
            SetSettledPayment(saved, id);
            // Until a board that holds the purchase is written, the progress keeps what it cost.
            List<MergePayment> unstored = UnstoredPayments(saved);
            unstored.Add({.Id = id, .Gems = gems});
            SetUnstoredPayments(saved, unstored);
        }
    }
    // The payment's own write of the progress follows the board's.
    const bool wasPaying = std::exchange(_isPaying, true);
    try {
        const MergeSaveBatch batch;
        if (deliver) deliver();
        _delivering.reset();
        Save();
    } catch (...) {
        _isPaying = wasPaying;
        _delivering.reset();
        throw;
    }
    _isPaying = wasPaying;
    WriteProgress("MergePayment;");
}

int MergeStorageService::NextPaymentId(const PlayerProgressData& saved) const {
    int id = SettledPayment(saved);
    for (const UnchargedPayment& payment : _uncharged) id = std::max(id, payment.Id);
    return id + 1;
}

bool MergeStorageService::Earn(int gems, const std::string& source) {
    const auto& progress = Get::Service<ProgressStorageService>();
    if (!_model || !progress || !progress->ProgressData() || gems <= 0) return false;
    const int id = NextPaymentId(*progress->ProgressData());
    // Drawn from the order's claim, where the order names one.
    const Handle<CurrencySystem> wallet = Get::Service<CurrencySystem>();
    const std::string change = wallet ? wallet->NewChangeId() : Random::NewGuid();
    _model->Payments.Add({.Id = id, .Gems = gems, .Change = change, .IsEarn = true});
    _uncharged.Add({.Id = id, .Change = change, .AnalyticKey = source, .Earned = gems});
    // Within a batch, its end writes the board with what earned the gems.
    Save();
    return true;
}

bool MergeStorageService::IsPurchaseWaitingForEarns() const {
    const auto& wallet = Get::Service<CurrencySystem>();
    if (!wallet || !_model || !wallet->IsAnyEarnOffDisk()) return false;
    long long owed = 0;
    for (const UnchargedPayment& payment : _uncharged) {
        const MergePayment* record =
            _model->Payments.Find([&](const MergePayment& p) { return p.Id == payment.Id; });
        if (payment.Earned == 0 && record) owed += record->Gems;
    }
    // The gems that a game ended now would still hold, before the purchases' charges.
    const double kept = static_cast<double>(wallet->GetCurrency(CurrencyType::Hard)) +
                        wallet->HeldBack() - wallet->GemsEarnedOffDisk();
    return owed > 0 && kept < static_cast<double>(owed);
}

bool MergeStorageService::KeepWithPayment(const MergeRewardEntity_CardsChest& chest) {
    MergePayment* payment =
        _delivering && _model
            ? _model->Payments.Find([&](const MergePayment& p) { return p.Id == *_delivering; })
            : nullptr;
    if (!payment) return false;
    payment->CardChests.Add(chest.Clone().As<MergeRewardEntity_CardsChest>());
    return true;
}

bool MergeStorageService::GiveFromBoard(const MergeRewardEntity_CardsChest& chest,
                                        const std::string& source) {
    const auto& progress = Get::Service<ProgressStorageService>();
    if (!_model || !progress || !progress->ProgressData()) return false;
    PlayerProgressData& saved = *progress->ProgressData();
    _model->GivenCardChests.Add(chest.Clone().As<MergeRewardEntity_CardsChest>());
    // A chest that the progress counts already was given before the board's file last written.
    const bool isGiven =
        _model->GivenCardChests.Count() <= CountedChests(saved, *_model).value_or(0);
    if (isGiven)
        Log::Warning("The merge board gives a card chest again that the progress holds already: "
                     "the board was written before it was given last; it is not given again");
    // The note goes with the chest into the progress's next write.
    NoteGivenChests(saved, *_model);
    if (chest.Amount > 0 && !isGiven)
        Get::Service<InventoryService>()->AddItem(
            PetChestRewardEntity(chest.Amount, chest.RarityType), source, true);
    // Within a batch, its end writes the board with what gave the chest.
    Save();
    return true;
}

// Only the board that the note names gives what it holds beyond the note's count: a board made
// afresh, a cloud copy's note of another board or none (a save of an older version) gives nothing.
// A board with fewer chests than noted (its last writes failed, or its file was put back) keeps the
// note's count, so that giving them again gives nothing.
void MergeStorageService::SettleGivenChests(const MergeModel& model) {
    const auto& progress = Get::Service<ProgressStorageService>();
    if (!progress || !progress->ProgressData()) return;
    PlayerProgressData& saved = *progress->ProgressData();
    const std::optional<int> counted = CountedChests(saved, model);
    const int given = model.GivenCardChests.Count();
    NoteGivenChests(saved, model);
    if (!counted || *counted >= given) return;
    // No more than an offer of a board gives at once: a record of more is not the board's.
    long long chests = 0;
    for (int i = *counted; i < given; ++i)
        if (const auto& chest = model.GivenCardChests[i]) chests += std::max(chest->Amount, 0);
    if (chests > MostKeptCardChests) {
        Log::Error(Format("The merge board holds {0} card chests that the progress lacks, more "
                          "than the board gives; they are not given",
                          chests));
        return;
    }
    Log::Warning(Format("The merge board gave {0} card chests that the progress lacks; they are "
                        "given now",
                        chests));
    const auto& inventory = Get::Service<InventoryService>();
    for (int i = *counted; i < given; ++i) {
        const auto& chest = model.GivenCardChests[i];
        if (chest && chest->Amount > 0)
            inventory->AddItem(PetChestRewardEntity(chest->Amount, chest->RarityType), "MergeOrder",
                               true);
    }
    WriteProgress("MergeChestsGiven;");
}

void MergeStorageService::GiveKeptGoods(const MergePayment& payment, const std::string& source) {
    const auto& inventory = Get::Service<InventoryService>();
    for (const Shared<MergeRewardEntity_CardsChest>& chest : payment.CardChests) {
        if (chest && chest->Amount > 0)
            inventory->AddItem(PetChestRewardEntity(chest->Amount, chest->RarityType), source,
                               true);
    }
}

bool MergeStorageService::ChargeWrittenPayments(PlayerProgressData& saved) {
    bool isCharged = false;
    const auto& wallet = Get::Service<CurrencySystem>();
    // Before the progress counts a payment as settled: a write of it would otherwise hold neither
    // the payment nor its charge.
    if (_uncharged.Any(
            [&](const UnchargedPayment& p) { return HoldsPayment(_model->Payments, p.Id); }))
        wallet->WriteWaitingEarns();
    // A charge hands the earns made before it to the ledger: while the disk refuses the progress
    // that marks what earned them, the payments wait, on the board, for one of its later writes.
    // A kill meanwhile finds them there unsettled, and the claims open again, their gems unpaid.
    if (wallet->IsAnyEarnOffDisk() && _uncharged.Any([&](const UnchargedPayment& p) {
            return p.Earned == 0 && HoldsPayment(_model->Payments, p.Id);
        }))
        return false;
    for (const UnchargedPayment& payment : List<UnchargedPayment>(_uncharged)) {
        if (!HoldsPayment(_model->Payments, payment.Id)) continue;
        _uncharged.RemoveAll([&](const UnchargedPayment& p) { return p.Id == payment.Id; });
        SetSettledPayment(saved, std::max(SettledPayment(saved), payment.Id));
        if (payment.Earned > 0) {
            wallet->ModifyCurrency(CurrencyType::Hard, static_cast<float>(payment.Earned),
                                   payment.AnalyticKey, CoinsOperationType::Earn, payment.Change);
            Publish(EventViewRewardClaimEffect{.RewardDataEntity =
                                                   Make<HardCurrencyRewardEntity>(payment.Earned)});
        } else {
            wallet->ChargeHeldBack(payment.Change, payment.AnalyticKey);
            if (const MergePayment* record = _model->Payments.Find(
                    [&](const MergePayment& p) { return p.Id == payment.Id; }))
                GiveKeptGoods(*record, payment.AnalyticKey);
        }
        isCharged = true;
    }
    return isCharged;
}

void MergeStorageService::DropUnchargedPayments(const char* why) {
    if (_uncharged.IsEmpty()) return;
    const auto& wallet = Get::Service<CurrencySystem>();
    for (const UnchargedPayment& payment : std::exchange(_uncharged, {})) {
        Log::Warning(Format("The merge board's payment {0}, never written, {1}; it is not charged",
                            payment.Id, why));
        if (_model)
            _model->Payments.RemoveAll([&](const MergePayment& p) { return p.Id == payment.Id; });
        if (payment.Earned == 0) wallet->Release(payment.Change);
    }
}

void MergeStorageService::TakeOverPayments(PlayerProgressData& progress,
                                           const PlayerProgressData& replaced,
                                           bool isSentFromHere) {
    const List<MergePayment> waiting = UnstoredPayments(replaced);
    List<MergePayment> kept;
    for (const MergePayment& payment : UnstoredPayments(progress)) {
        const bool isThisBoards = isSentFromHere && waiting.Any([&](const MergePayment& own) {
            return own.Id == payment.Id && own.Gems == payment.Gems;
        });
        if (isThisBoards) {
            kept.Add(payment);
            continue;
        }
        Log::Info(Format("The copy's merge payment {0} waits for another board; it is not paid "
                         "back here",
                         payment.Id));
    }
    SetUnstoredPayments(progress, kept);
    const auto& storage = Get::Service<MergeStorageService>();
    const int recorded = storage ? storage->LastRecordedPayment() : 0;
    if (recorded > SettledPayment(progress)) {
        Log::Info(Format("The merge board's records up to payment {0} belong to the progress "
                         "played until now; the new progress numbers its payments after them",
                         recorded));
        SetSettledPayment(progress, recorded);
    }
}

int MergeStorageService::LastRecordedPayment() const {
    Shared<MergeModel> board = _model;
    if (!board) {
        try {
            if (Files::Exists(FilePath())) {
                board = FromSavedJsonText<Shared<MergeModel>>(SerializationFactory::ReadText(
                    Data::Serialization::DataProviders::FileGameDataReader(FilePath()),
                    SerializationFactory::IsEncryptionEnabled));
            }
        } catch (const std::exception&) {
            // The board's own load sets an unreadable file aside: it holds no records then.
        }
    }
    int last = 0;
    if (board) {
        for (const MergePayment& payment : board->Payments) last = std::max(last, payment.Id);
    }
    return last;
}

void MergeStorageService::OnBoardWritten() {
    const auto& progress = Get::Service<ProgressStorageService>();
    if (!progress || !progress->ProgressData()) return;
    PlayerProgressData& saved = *progress->ProgressData();
    const bool isCharged = ChargeWrittenPayments(saved);
    List<MergePayment> unstored = UnstoredPayments(saved);
    const int count = unstored.Count();
    unstored.RemoveAll([&](const MergePayment& p) { return HoldsPayment(_model->Payments, p.Id); });
    if (unstored.Count() == count && !isCharged) return;
    SetUnstoredPayments(saved, unstored);
    // A payment's own write of the progress follows at once.
    if (!_isPaying) WriteProgress("MergePaymentStored;");
}

void MergeStorageService::WriteProgress(const std::string& source) {
    const auto& progress = Get::Service<ProgressStorageService>();
    if (!progress || !progress->ProgressData()) return;
    progress->ForceSaveProgress(false, true, source);
    _progressWrites.Add({progress->LastWrite(), SettledInFull(*progress->ProgressData())});
}

int MergeStorageService::SettledOnDisk() {
    const auto& progress = Get::Service<ProgressStorageService>();
    if (!progress || !progress->ProgressData()) return 0;
    while (!_progressWrites.IsEmpty() && _progressWrites.First().first <= progress->WrittenUpTo()) {
        _settledOnDisk = std::max(_settledOnDisk, _progressWrites.First().second);
        _progressWrites.RemoveAt(0);
    }
    // A progress put in place since, by a reset or a copy, may hold less.
    return std::min(_settledOnDisk, SettledInFull(*progress->ProgressData()));
}

// The board is written at once and the progress a moment later, in the background. A payment on
// the board that the progress does not hold yet is charged now; one that the progress holds but
// whose purchase no board written holds is paid back.
void MergeStorageService::SettlePayments(MergeModel& model, const MergeEconomy* economy) {
    const auto& progress = Get::Service<ProgressStorageService>();
    if (!progress || !progress->ProgressData()) return;
    // Before any record of a payment changes (see `ChargeWrittenPayments`).
    Get::Service<CurrencySystem>()->WriteWaitingEarns();
    PlayerProgressData& saved = *progress->ProgressData();
    const int settled = SettledPayment(saved);
    const int most = MostPaymentGemsOf(economy);
    const auto isRefused = [&](const MergePayment& payment, const char* where) {
        if (payment.Gems >= 0 && payment.Gems <= (payment.IsEarn ? MostEarnGems : most))
            return false;
        Log::Error(Format("{0} payment {1} of {2} gems is not what a purchase on the merge board "
                          "can cost, at most {3}; it is refused",
                          where, payment.Id, payment.Gems, most));
        return true;
    };
    int owed = 0;
    // The charges that the ledger knows by their ids: it may have written them before the end, or
    // not, and a charge made again under its id is taken once.
    List<MergePayment> charges;
    // What the board gave: paid under the record's id, which the ledger takes once.
    List<MergePayment> earns;
    int last = settled;
    for (const MergePayment& payment : model.Payments) {
        if (payment.Id <= settled) continue;
        if (payment.Id > settled + MostUnsettledPayments) {
            Log::Warning(
                Format("The merge board's payment {0} is not one of this progress's", payment.Id));
            continue;
        }
        // A refused record is settled for nothing, so that it is not read again.
        if (payment.IsEarn && !isRefused(payment, "The merge board's")) {
            if (payment.Change && Random::IsGuid(*payment.Change)) earns.Add(payment);
        } else if (!isRefused(payment, "The merge board's")) {
            owed += payment.Gems;
            if (payment.Change && Random::IsGuid(*payment.Change)) charges.Add(payment);
        }
        last = std::max(last, payment.Id);
    }
    int returned = 0;
    List<std::string> returnedIds;
    for (const MergePayment& payment : UnstoredPayments(saved)) {
        if (HoldsPayment(model.Payments, payment.Id)) continue;
        if (isRefused(payment, "The progress's unstored")) continue;
        returned += payment.Gems;
        returnedIds.Add(ToText(payment.Id));
    }
    const bool hadUnstored = saved.UserKeyValueProperty.Contains(UnstoredPaymentsKey);
    SetUnstoredPayments(saved, {});
    const int onDisk = SettledOnDisk();
    model.Payments.RemoveAll([&](const MergePayment& p) { return p.Id <= onDisk || p.Id > last; });
    const auto& wallet = Get::Service<CurrencySystem>();
    if (last != settled) {
        Log::Info(Format("The merge board's payments up to {0}, {1} gems, had not reached the "
                         "progress; they are charged now",
                         last, owed));
        // In the order they were made: a purchase paid with gems that an order gave reaches the
        // ledger after the order's earn, or the backend would refuse it for lack of them while the
        // board kept what it bought.
        List<MergePayment> changes = earns;
        changes.AddRange(charges);
        changes.SortBy([](const MergePayment& payment) { return payment.Id; });
        for (const MergePayment& payment : changes) {
            if (payment.IsEarn) {
                Log::Info(Format("The merge board gave {0} gems that the progress lacks; they are "
                                 "paid now",
                                 payment.Gems));
                wallet->ModifyCurrency(CurrencyType::Hard, static_cast<float>(payment.Gems),
                                       "MergeEarn", CoinsOperationType::Earn, *payment.Change);
                continue;
            }
            wallet->ModifyCurrency(CurrencyType::Hard, -static_cast<float>(payment.Gems),
                                   "MergePayment", CoinsOperationType::Spend, *payment.Change);
            owed -= payment.Gems;
            if (IsWithinWhatAPurchaseGives(payment)) GiveKeptGoods(payment, "MergePayment");
        }
        // A record without an id is of an older file, whose gems were taken before the board was
        // written, and whose spending the coins ledger, when it runs, wrote at once: only the save
        // lacks it. Charged as a change of its own, the backend would take the price a second
        // time.
        if (owed > 0) {
            const float held = wallet->GetCurrency(CurrencyType::Hard);
            wallet->SetCurrencyUntracked(CurrencyType::Hard,
                                         std::max(held - static_cast<float>(owed), 0.0f),
                                         CoinsOperationType::Spend, "MergePayment",
                                         /*validated=*/true, /*ignoreFennowTrack=*/false);
        }
        SetSettledPayment(saved, last);
    }
    if (!returnedIds.IsEmpty()) {
        Log::Info(Format("What the merge board's payments {0}, {1} gems, bought was never "
                         "stored; they are paid back",
                         Join(returnedIds, ", "), returned));
        wallet->ModifyCurrency(CurrencyType::Hard, static_cast<float>(returned),
                               "MergePaymentReturned", {}, CoinsOperationType::Earn);
    }
    if (last != settled || hadUnstored) WriteProgress("MergePaymentSettled;");
}

} // namespace Source
