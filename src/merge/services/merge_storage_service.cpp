#include "merge/services/merge_storage_service.h"

#include "core/storage/corvane_constants.h"
#include "core/storage/utils.h"
#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "features/inventory/inventory_service.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_factory.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/serialization/serialization_factory.h"
#include "state/wallet/currency_system.h"
#include "ui/calendar/date_time_utils.h"
#include "world/model/events/location_events.h"

namespace Source {
namespace {

constexpr int HiddenIconCount = 4;
// Far beyond what play reaches, and far enough from the ends of an int that sums of them cannot
// overflow.
constexpr int MostSavedEnergy = 1'000'000;
constexpr int MostSavedCount = 1'000'000;
// The progress is written a moment after the board, so only the last few payments can be missing
// from it.
constexpr int MostUnsettledPayments = 100;
constexpr int MostPaymentGems = 1'000'000;
constexpr const char* SettledPaymentKey = "MergePaymentsSettled";
// Payments charged whose board has not been written since: "id:gems", separated by spaces.
constexpr const char* UnstoredPaymentsKey = "MergePaymentsUnstored";
// Whether a board of this install's reached the disk: its file is written once a board opens and
// never removed, so a start that finds the mark and no file has lost the board, with what it held
// and what was bought for it (a cleaner, or a backup put back without it). Kept in the settings,
// which no cloud copy replaces: a copy from a device that played a board tells nothing of the file
// of this one.
constexpr const char* IsBoardSavedKey = "IsBoardSaved";

// The mark of the board last made or read on this device, kept in the settings too: a board made
// afresh takes the mark of one never written only where this device made that one, and not that
// of a board of a cloud copy's, played elsewhere.
constexpr const char* BoardMadeHereKey = "MergeBoardMadeHere";

void NoteBoardMadeHere(const MergeModel& board) {
    IPreferences& preferences = Outside<IPreferences>();
    if (preferences.GetString(BoardMadeHereKey, "") == board.ClaimsMark) return;
    preferences.SetString(BoardMadeHereKey, board.ClaimsMark);
    preferences.Save();
}

void MarkBoardSaved(bool isSaved) {
    IPreferences& preferences = Outside<IPreferences>();
    if (preferences.GetInt(IsBoardSavedKey, 0) == (isSaved ? 1 : 0)) return;
    preferences.SetInt(IsBoardSavedKey, isSaved ? 1 : 0);
    preferences.Save();
}

// More gems than any order of a board gives: a record of more is not one that the board made.
constexpr int MostEarnGems = 100'000;
// Nor a record that keeps more card chests than an offer of a board gives.
constexpr int MostKeptCardChests = 100;
// Of the card chests that the board gave for nothing, how many the progress holds:
// "<the board's mark>:<count>".
constexpr const char* GivenChestsKey = "MergeCardChestsGiven";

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

int SettledPayment(const PlayerProgressData& progress) {
    const std::string* saved = progress.UserKeyValueProperty.Find(SettledPaymentKey);
    const int settled = saved ? ParseInt(*saved).value_or(0) : 0;
    return std::clamp(settled, 0, INT32_MAX - MostUnsettledPayments - 1);
}

void SetSettledPayment(PlayerProgressData& progress, int id) {
    progress.UserKeyValueProperty.Set(SettledPaymentKey, ToText(id));
}

// Only payments that the progress has charged, and never more of them than can be unsettled.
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

// Every payment up to this one is charged and has its board written.
int SettledInFull(const PlayerProgressData& progress) {
    int settled = SettledPayment(progress);
    for (const MergePayment& payment : UnstoredPayments(progress))
        settled = std::min(settled, payment.Id - 1);
    return settled;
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

std::string PositionText(GridPosition position) {
    return Format("({0}, {1})", position.x, position.y);
}

// Counts are not negative, and Unix times lie between 1970 and now, so that the clocks' sums and
// differences stay within an int.
struct SavedNumbers {
    int Now = std::max(DateTimeUtils::GetCurrentTime(), 0);
    // A bubble costs no more to pop than the event's prices allow.
    int MostCost = MostSavedCount;

    static void Count(int& value, int most = MostSavedCount) { value = std::clamp(value, 0, most); }
    void Time(int& value) const { value = std::clamp(value, 0, Now); }

    void Repair(MergeElement& element) const {
        element.HiddenIconIndex = std::clamp(element.HiddenIconIndex, 0, HiddenIconCount - 1);
        if (auto* spawner = dynamic_cast<MergeSpawner*>(&element)) {
            Count(spawner->CountLeft);
            Count(spawner->CountTotal);
            Time(spawner->FirstUnixTime);
        } else if (auto* box = dynamic_cast<MergeBox*>(&element)) {
            Count(box->CountLeft);
            Count(box->CountTotal);
        } else if (auto* chest = dynamic_cast<MergeChest*>(&element)) {
            Count(chest->CountLeft);
            Count(chest->CountTotal);
            Time(chest->FirstUnixTime);
        } else if (auto* bubble = dynamic_cast<MergeBubble*>(&element)) {
            Count(bubble->Cost, MostCost);
            Count(bubble->MaxTime);
            Time(bubble->FirstUnixTime);
        }
    }

    void Repair(MergeModel& model) const {
        Count(model.Energy, MostSavedEnergy);
        Count(model.EnergyPurchaseCount);
        Time(model.EnergyPurchaseTime);
        Time(model.LastUnixTime);
        for (int& time : model.AdTimesBubble) Time(time);
        for (MergeShopItemModel& offer : model.MergeShopDataModel) {
            Count(offer.BuyCount);
            Count(offer.Level);
            Count(offer.ItemExpiredTime, INT32_MAX);
        }
        for (const Shared<MergeInventoryItem>& item : model.MergeInventoryData) {
            if (item) Count(item->InventorySlotIndex);
        }
    }
};

// The grid has no fixed size: a rectangle that the board's window can show is kept as saved,
// whatever the event's start field. A board without a grid starts from that field. Short or missing
// rows are filled up with empty cells to the longest one; a grid that the window cannot show takes
// the size of the start field, and pieces that lie outside it wait in the rewards queue.
void RepairGrid(MergeModel& model, const MergeEconomy& economy) {
    const auto isShown = [](std::int64_t width, std::int64_t height) {
        return width >= 1 && height >= 1 && width <= MergeModel::MostCellsAlong &&
               height <= MergeModel::MostCellsAlong && width * height <= MergeModel::MostCells;
    };
    const auto start = FromJsonText<MergeGrid>(economy.StartFieldJson);
    if (model.Field.All([](const auto& row) { return row.IsEmpty(); })) {
        Log::Warning("The merge board had no grid; it starts from the event's start field");
        model.Field = start;
        for (const auto& row : model.Field) {
            for (const Shared<MergeElement>& element : row) {
                if (element) element->InitEconomy(economy.GetElementEconomy(*element), true);
            }
        }
        return;
    }
    int longest = 0;
    for (const auto& row : model.Field) longest = std::max(longest, row.Count());
    const bool isRectangle =
        model.Field.All([&](const auto& row) { return row.Count() == longest; });
    if (isShown(model.Field.Count(), longest)) {
        if (isRectangle) return;
        Log::Warning(Format("The merge board's grid had rows of different lengths; they are filled "
                            "up to {0} x {1} cells",
                            model.Field.Count(), longest));
        // The cells added are missing cells, which the repair of the pieces makes empty.
        for (auto& row : model.Field) {
            while (row.Count() < longest) row.Add(nullptr);
        }
        return;
    }
    const int width = start.Count();
    const int height = start.IsEmpty() ? 0 : start.First().Count();
    Log::Warning(Format("The merge board's grid of {0} x {1} cells cannot be shown; it is made to "
                        "fit the event's {2} x {3} cells",
                        model.Field.Count(), longest, width, height));
    MergeGrid fitted;
    for (int x = 0; x < std::max(width, model.Field.Count()); ++x) {
        List<Shared<MergeElement>> row;
        for (int y = 0; y < std::max(height, model.Field.HasIndex(x) ? model.Field[x].Count() : 0);
             ++y) {
            Shared<MergeElement> element = model.TryGetElement({x, y});
            if (x < width && y < height) {
                row.Add(std::move(element));
            } else if (element && element->ElementType() != MergeElementType::Empty) {
                model.RewardsQueue.Add(std::move(element));
            }
        }
        if (x < width) fitted.Add(std::move(row));
    }
    model.Field = std::move(fitted);
}

} // namespace

void MergeStorageService::Init() {
    _validationService = Get::Service<ProgressValidationService>();
    // The progress that the game started from is on disk.
    if (const auto& progress = Get::Service<ProgressStorageService>()) {
        if (progress->ProgressData()) _settledOnDisk = SettledInFull(*progress->ProgressData());
    }
    // Gems that a payment on the board owes are charged as soon as the game has started, not when
    // the board opens: until then they could be spent elsewhere, and the charge would find none.
    Subscribe<EventGameStart>([this] { SettlePaymentsAtStart(); });
}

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

void MergeStorageService::OnApplicationPause(bool isPaused) {
    if (isPaused && _model) Save();
}

void MergeStorageService::OnApplicationQuit() {
    if (_model) Save();
}

void MergeStorageService::InitService(Shared<MergeEconomy> economy) {
    _economy = std::move(economy);
}

void MergeStorageService::LoadOrCreate(const Shared<MergeEconomy>& economy) {
    DropUnchargedPayments("went with the board read again");
    const bool isThere = Files::Exists(FilePath());
    if (Shared<MergeModel> loaded = ReadFile()) {
        SettlePayments(*loaded, economy.Get());
        RepairModel(*loaded, *economy);
        InitElementsWithEconomy(*loaded, *economy, false);
        ValidateModel(*loaded);
        if (_validationService) _validationService->ValidateMerge_1_3_3(*loaded);
        if (IsBlank(loaded->ClaimsMark)) loaded->ClaimsMark = Random::NewGuid();
        _model = std::move(loaded);
    } else {
        // A file there and not read was set aside, and told of.
        _isBoardLost = _isBoardLost || isThere;
        _model = CreateNewBoard(*economy);
        TakeTheMarkOfABoardNeverWritten(*_model);
        SettlePayments(*_model, economy.Get());
    }
    NoteBoardMadeHere(*_model);
    SettleGivenChests(*_model);
    Publish(EventMergeProgressLoaded{});

    StopCoroutine(_savingRoutine);
    _savingRoutine = StartCoroutine(PeriodicSaving());
}

void MergeStorageService::Save() {
    if (Utils::IsUserDeleted()) return;
    if (!_isSavingEnabled) {
        _isWrittenToDisk = false;
        return;
    }
    if (!_model) return Log::Error("Attempt to save NULL MergeModel");
    if (_batchDepth > 0) {
        _isBatchSavePending = true;
        return;
    }
    // A purchase paid with gems earned before it that wait for the progress's write (a disk nearly
    // full) waits with them, unwritten: a kill after the board's write would find the purchase
    // held and its charge refused for lack of the gems that the kill lost. The timed save writes
    // it once they are on disk.
    if (IsPurchaseWaitingForEarns()) {
        _isWrittenToDisk = false;
        return;
    }
    // A record goes only once the progress on disk holds its payment in full.
    const int settled = SettledOnDisk();
    _model->Payments.RemoveAll([&](const MergePayment& payment) { return payment.Id <= settled; });
    bool isWritten = true;
    try {
        SerializationFactory::WriteText(
            ToJsonText(*_model), Data::Serialization::DataProviders::FileGameDataWriter(FilePath()),
            SerializationFactory::IsEncryptionEnabled);
    } catch (const std::exception& failure) {
        Log::Error(Format("Saving the merge board failed: {0}", failure.what()));
        isWritten = false;
    }
    _isWrittenToDisk = isWritten;
    if (isWritten) MarkBoardSaved(true);
    if (isWritten) OnBoardWritten();
    // The player is told once when the board's saves begin to fail, and once when they work again.
    const bool isFailing = !isWritten;
    if (isFailing != _hasToldCannotSave &&
        ProgressStorageService::TellSaving(isFailing, "Save.BoardFailed"))
        _hasToldCannotSave = isFailing;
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

// The first writes of a board can fail (a full disk) while the progress's land with what the board
// paid: the event's points and the card chests, which the progress counts by the board's mark. A
// game ended then leaves no board, and none known to have been written; the board made afresh at
// the next start offers the same orders again, and takes that board's mark, so that what it pays
// again up to those counts is not paid twice. Its orders' gems take their ids from the mark as
// well, and none of them was charged: they are charged only once a board holding them is written.
// Not where a board was written and then lost (told of as missing or unreadable): its orders were
// paid, gems and all, under its mark, and the board made afresh counts from nothing; nor where the
// progress's board was made on another device (a cloud copy's).
void MergeStorageService::TakeTheMarkOfABoardNeverWritten(MergeModel& model) const {
    const auto& progress = Get::Service<ProgressStorageService>();
    if (_isBoardLost || !progress || !progress->ProgressData()) return;
    if (Outside<IPreferences>().GetInt(IsBoardSavedKey, 0) == 1) return;
    const std::string* noted = progress->ProgressData()->UserKeyValueProperty.Find(GivenChestsKey);
    const std::size_t colon = noted ? noted->rfind(':') : std::string::npos;
    if (colon == std::string::npos) return;
    const std::string mark = noted->substr(0, colon);
    if (!Random::IsGuid(mark) || mark == model.ClaimsMark) return;
    if (Outside<IPreferences>().GetString(BoardMadeHereKey, "") != mark) return;
    Log::Warning(Format("No merge board was written before this one; it takes the mark {0} of the "
                        "board that the progress holds the rewards of",
                        mark));
    model.ClaimsMark = mark;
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

void MergeStorageService::ResetMerge() {
    if (!_economy) return;
    DropUnchargedPayments("went with the board made afresh");
    // The payments' records outlive the board they were made on.
    List<MergePayment> payments = _model ? _model->Payments : List<MergePayment>();
    _model = CreateNewBoard(*_economy);
    _model->Payments = std::move(payments);
    NoteBoardMadeHere(*_model);
    Publish(EventMergeProgressLoaded{});
}

MergeChainData& MergeStorageService::GetOrCreateMergeChain(const MergeElement& element) {
    const MergeElementType type = element.ElementType();
    const std::optional<std::string> clarify = element.ClarifyType();
    if (MergeChainData* chain = _model->Chains.Find([&](const MergeChainData& candidate) {
            return candidate.ElementType == type && candidate.ClarifyType == clarify;
        })) {
        return *chain;
    }
    _model->Chains.Add({.ElementType = type, .ClarifyType = clarify});
    return _model->Chains.Last();
}

bool MergeStorageService::TryAddElementToChain(const MergeElement& element) {
    MergeChainData& chain = GetOrCreateMergeChain(element);
    if (chain.Levels.Contains(element.Level)) return false;
    chain.Levels.Add(element.Level);
    return true;
}

List<MergeExternalSpawnData>&
MergeStorageService::GetOrCreateExternalSpawners(const std::string& locationId) {
    return _model->ExternalSpawnList.GetOrAdd(locationId);
}

std::string MergeStorageService::FilePath() const {
    return Files::Combine(CorvaneConstants::PersistentDataPath(), FileName);
}

Shared<MergeModel> MergeStorageService::ReadFile() const {
    const std::string path = FilePath();
    if (!Files::Exists(path)) return nullptr;
    try {
        const std::string text = SerializationFactory::ReadText(
            Data::Serialization::DataProviders::FileGameDataReader(path),
            SerializationFactory::IsEncryptionEnabled);
        if (Shared<MergeModel> model = FromSavedJsonText<Shared<MergeModel>>(text)) return model;
        throw FormatError("the file holds no board");
    } catch (const std::exception& failure) {
        // Kept for whoever can still recover it; the player gets a fresh board instead.
        Log::Error(
            Format("The merge board could not be read, and starts afresh: {0}", failure.what()));
        Guarded([&] {
            const std::string keptAs = Utils::SetAsideUnreadable(path);
            ProgressStorageService::TellUnreadable("Save.BoardUnreadableDescription", keptAs);
            // Told now: a start before the next board is written finds no board missing.
            MarkBoardSaved(false);
        });
        return nullptr;
    }
}

Shared<MergeModel> MergeStorageService::CreateNewModel(const MergeEconomy& economy) const {
    const auto model = Make<MergeModel>();
    model->ClaimsMark = Random::NewGuid();
    model->Field = FromJsonText<MergeGrid>(economy.StartFieldJson);
    const std::optional<int> energy =
        MergeConstants::GetInt(economy, MergeConstants::Economy_EnergyMax);
    if (!energy) throw FormatError("The merge event has no whole number for \"EnergyMax\"");
    model->Energy = *energy;
    return model;
}

Shared<MergeModel> MergeStorageService::CreateNewBoard(const MergeEconomy& economy) {
    Shared<MergeModel> model = CreateNewModel(economy);
    InitElementsWithEconomy(*model, economy, true);
    std::swap(_model, model);
    FillChains();
    std::swap(_model, model);
    return model;
}

void MergeStorageService::InitElementsWithEconomy(MergeModel& model, const MergeEconomy& economy,
                                                  bool isNew) const {
    model.ForEachCell([&](const Shared<MergeElement>& element) {
        element->InitEconomy(economy.GetElementEconomy(*element), isNew);
        if (isNew) element->HiddenIconIndex = Random::Range(0, HiddenIconCount);
    });
}

void MergeStorageService::ValidateModel(MergeModel& model) const {
    for (int x = 0; x < model.Field.Count(); ++x) {
        for (int y = 0; y < model.Field[x].Count(); ++y) {
            const Shared<MergeElement>& element = model.Field[x][y];
            const GridPosition cell{x, y};
            if (!element || element->Index == cell) continue;
            Log::Error(Format("Fixing strange index. {0} should be {1}",
                              PositionText(element->Index), PositionText(cell)));
            element->Index = cell;
        }
    }
}

bool MergeStorageService::RepairPiece(MergeElement& element, const MergeEconomy& economy,
                                      const std::string& where) {
    const MergeElementType type = element.ElementType();
    if (type == MergeElementType::Empty) return true;
    if (auto* bubble = dynamic_cast<MergeBubble*>(&element)) {
        using enum MergeElementType;
        const MergeSpawnData& data = bubble->SpawnData;
        if (!List{Item, Spawner, Box, IncomeBooster}.Contains(data.ElementType)) {
            Log::Warning(
                Format("The merge board's bubble at {0} holds no usable piece; it is gone", where));
            return false;
        }
        Shared<MergeElement> inside;
        try {
            inside = MergeFactory::CreateElement(data);
        } catch (const std::exception& failure) {
            Log::Warning(
                Format("The merge board's bubble at {0} is gone: {1}", where, failure.what()));
            return false;
        }
        if (!RepairPiece(*inside, economy, where)) return false;
        bubble->SpawnData.Level = inside->Level;
        return true;
    }
    const Shared<MergeElementLevelsEconomy> levels = economy.GetElementEconomy(element);
    if (!levels || levels->LevelsCount() < 1) {
        Log::Warning(Format("The merge board's {0} \"{1}\" at {2} is not in this event; it is gone",
                            NameOf(type), element.ClarifyType().value_or(""), where));
        return false;
    }
    const int level = std::clamp(element.Level, 1, levels->LevelsCount());
    if (level != element.Level) {
        Log::Warning(Format("The merge board's {0} \"{1}\" at {2} had level {3}, now {4}",
                            NameOf(type), element.ClarifyType().value_or(""), where, element.Level,
                            level));
        element.Level = level;
    }
    return true;
}

void MergeStorageService::RepairModel(MergeModel& model, const MergeEconomy& economy) const {
    RepairGrid(model, economy);
    SavedNumbers numbers;
    numbers.MostCost = economy.MostPurchaseCost();
    numbers.Repair(model);
    for (int x = 0; x < model.Field.Count(); ++x) {
        for (int y = 0; y < model.Field[x].Count(); ++y) {
            const GridPosition cell{x, y};
            const Shared<MergeElement>& element = model.Field[x][y];
            if (element) numbers.Repair(*element);
            if (element && RepairPiece(*element, economy, PositionText(cell))) continue;
            if (!element)
                Log::Warning(Format("The merge board's cell {0} was missing", PositionText(cell)));
            model.ClearElementAt(cell);
        }
    }
    List<Shared<MergeElement>> queue;
    for (const Shared<MergeElement>& element : model.RewardsQueue) {
        if (element) numbers.Repair(*element);
        if (element && element->ElementType() != MergeElementType::Empty &&
            RepairPiece(*element, economy, "the rewards queue"))
            queue.Add(element);
        else if (!element)
            Log::Warning("The merge board's rewards queue held nothing in one place");
    }
    model.RewardsQueue = std::move(queue);
    List<Shared<MergeInventoryItem>> stored;
    for (const Shared<MergeInventoryItem>& item : model.MergeInventoryData) {
        if (item && item->MergeElement) numbers.Repair(*item->MergeElement);
        if (item && item->MergeElement &&
            RepairPiece(*item->MergeElement, economy, "the inventory"))
            stored.Add(item);
        else if (!item || !item->MergeElement)
            Log::Warning("The merge board's inventory held nothing in one place");
    }
    model.MergeInventoryData = std::move(stored);
}

void MergeStorageService::FillChains() {
    _model->ForEachCell(
        [&](const Shared<MergeElement>& element) { TryAddElementToChain(*element); });
}

Routine MergeStorageService::PeriodicSaving() {
    while (true) {
        co_await RealSeconds(SaveIntervalSeconds);
        Save();
    }
}

MergeSaveBatch::MergeSaveBatch() : _storage(Get::Service<MergeStorageService>()) {
    if (_storage) ++_storage->_batchDepth;
}

MergeSaveBatch::~MergeSaveBatch() {
    if (!_storage || --_storage->_batchDepth > 0) return;
    if (std::exchange(_storage->_isBatchSavePending, false)) _storage->Save();
}

} // namespace Source
