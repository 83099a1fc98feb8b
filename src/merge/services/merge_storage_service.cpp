// The board's file: read, made afresh, repaired and written, with the chains and spawners that
// the board keeps. The gems paid on the board are in merge_board_payments.cpp.

#include "merge/services/merge_storage_service.h"

#include "core/storage/corvane_constants.h"
#include "core/storage/utils.h"
#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_factory.h"
#include "merge/services/merge_storage_rules.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/serialization/serialization_factory.h"
#include "ui/calendar/date_time_utils.h"
#include "world/model/events/location_events.h"

namespace Source {
using namespace Detail;

namespace Detail {

void MarkBoardSaved(bool isSaved) {
    IPreferences& preferences = Outside<IPreferences>();
    if (preferences.GetInt(IsBoardSavedKey, 0) == (isSaved ? 1 : 0)) return;
    preferences.SetInt(IsBoardSavedKey, isSaved ? 1 : 0);
    preferences.Save();
}

} // namespace Detail

namespace {

constexpr int HiddenIconCount = 4;
// Far beyond what play reaches, and far enough from the ends of an int that sums of them cannot
// overflow.
constexpr int MostSavedEnergy = 1'000'000;
constexpr int MostSavedCount = 1'000'000;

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
