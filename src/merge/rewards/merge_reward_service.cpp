#include "merge/rewards/merge_reward_service.h"

#include "core/storage/corvane_constants.h"
#include "core/storage/utils.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "features/inventory/inventory_service.h"
#include "merge/model/merge_effect_events.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/rewards/merge_board_placement.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "state/model/events/currency_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/data_providers.h"
#include "state/serialization/serialization_factory.h"
#include "state/wallet/currency_system.h"
#include "world/model/events/location_events.h"

namespace Source {
namespace {

constexpr int BoosterMinutes = 60;
constexpr const char* BoosterSource = "MergeIncomeBoosterClaim";

// Pieces that a purchase for gems gives wait in its record in the progress, one entry a piece:
// "MergePieces:<number within the purchase>:<the piece as a list of one>".
constexpr std::string_view OwedPiecesPrefix = "MergePieces:";

// The pieces that a record owes; an entry that cannot be read gives none, and is told.
List<Shared<MergeElement>> OwedPieces(const List<std::string>& owed) {
    List<Shared<MergeElement>> pieces;
    for (const std::string& entry : owed) {
        if (!entry.starts_with(OwedPiecesPrefix)) continue;
        const std::size_t colon = entry.find(':', OwedPiecesPrefix.size());
        if (colon == std::string::npos) continue;
        try {
            for (const Shared<MergeElement>& piece :
                 FromJsonText<List<Shared<MergeElement>>>(entry.substr(colon + 1)))
                if (piece) pieces.Add(piece);
        } catch (const std::exception& failure) {
            Log::Error(Format("A merge piece that a gem purchase owes cannot be read: {0}",
                              failure.what()));
        }
    }
    return pieces;
}

const Shared<MergeModel>& Board() { return Get::Service<MergeStorageService>()->Model(); }

// The id of the file of held pieces that this install wrote and that no board has taken yet: set
// before the file is first written, and gone after the game deletes it once a board has taken
// them. A start that finds the mark, no file, and no board on disk that took the file has lost
// paid pieces (a cleaner, or a backup put back without it). Kept in the settings, which no cloud
// copy replaces.
constexpr const char* HeldPiecesKey = "HeldMergePieces";

// The ids of the files of held pieces that boards took, the latest last: such a file put back
// from a backup later holds pieces that a board has had already, perhaps one that is gone since,
// as a board that noted a later file is. Kept in the settings with the mark.
constexpr const char* TakenPiecesKey = "HeldMergePiecesTaken";
constexpr int MostTakenPieces = 16;

bool IsTakenBefore(const std::string& id) {
    return !id.empty() &&
           Split(Outside<IPreferences>().GetString(TakenPiecesKey, ""), ' ').Contains(id);
}

// Noted before the file goes, and the mark cleared after.
void NoteTaken(const std::string& id) {
    if (id.empty() || IsTakenBefore(id)) return;
    List<std::string> taken = Split(Outside<IPreferences>().GetString(TakenPiecesKey, ""), ' ');
    taken.RemoveAll([](const std::string& one) { return one.empty(); });
    taken.Add(id);
    while (taken.Count() > MostTakenPieces) taken.RemoveAt(0);
    Outside<IPreferences>().SetString(TakenPiecesKey, Join(taken, " "));
    Outside<IPreferences>().Save();
}

void MarkPiecesHeld(const std::string& id) {
    IPreferences& preferences = Outside<IPreferences>();
    if (preferences.GetString(HeldPiecesKey, "") == id) return;
    preferences.SetString(HeldPiecesKey, id);
    preferences.Save();
}

// Whether the board on disk, or the one bound, noted the file of that id as taken.
bool IsTakenByTheBoard(const std::string& id) {
    Shared<MergeModel> board = Board();
    if (!board) {
        Guarded([&] {
            const std::string path = Files::Combine(CorvaneConstants::PersistentDataPath(),
                                                    MergeStorageService::FileName);
            if (!Files::Exists(path)) return;
            board = FromSavedJsonText<Shared<MergeModel>>(SerializationFactory::ReadText(
                Data::Serialization::DataProviders::FileGameDataReader(path),
                SerializationFactory::IsEncryptionEnabled));
        });
    }
    return board && board->HeldPiecesTaken && board->HeldPiecesTaken->starts_with(id + ":");
}

// The mark without its file: paid pieces are lost, unless a board took them. Told once: the next
// piece held marks itself again. Noted before the mark goes, for a game ended before the notice is
// read. False where nothing is told.
bool TellHeldMissing(const std::string& path) {
    const std::string id = Outside<IPreferences>().GetString(HeldPiecesKey, "");
    if (id.empty()) return false;
    const bool isLost = !IsTakenByTheBoard(id);
    if (isLost) {
        Utils::NoteLossUntold(path, "");
        ProgressStorageService::TellUnreadable("Save.HeldRewardsMissingDescription", path,
                                               "Save.MissingTitle");
    }
    MarkPiecesHeld("");
    return isLost;
}

// Lost at a start that ended before its notice was read: the mark is gone by then.
void TellHeldUntold(const std::string& path) {
    ProgressStorageService::TellUntold(path, "Save.HeldRewardsUnreadableDescription",
                                       "Save.HeldRewardsMissingDescription");
}

} // namespace

void MergeRewardService::Init() {
    SubscribeOnView<EventRequestClaimMergeQueueReward>([this] { TryClaimQueueReward(); });
    Subscribe<EventMergeProgressLoaded>([this] { OnBoardLoaded(); });
    // A file of held pieces that is lost or unreadable is told of with whatever else the start
    // found, not when the next board or crate comes, which may be weeks away.
    Subscribe<EventGameStart>([this] { ReadHeld(); });
    Subscribe(&MergeRewardService::OnGemPurchaseSettled);
    // A crate held on a disk that refused it for a moment would be lost with the run: written
    // again once another file finds room, and as the game goes to the background or ends.
    Utils::OnSaveWritten().Add(this, [this](const std::string&, bool isWritten) {
        if (isWritten) WriteHeldAgainIfRefused();
    });
}

void MergeRewardService::OnApplicationPause(bool isPaused) {
    if (isPaused) WriteHeldAgainIfRefused();
}

void MergeRewardService::OnApplicationQuit() { WriteHeldAgainIfRefused(); }

void MergeRewardService::WriteHeldAgainIfRefused() {
    if (!_isHeldRefused || (_held.IsEmpty() && _bought.IsEmpty() && _settled.IsEmpty())) return;
    WriteHeld();
    if (_isHeldRefused) return;
    // Pieces of purchases that waited for this write: the board takes them now, and the charges
    // that waited for them are made.
    if (Board()) OnBoardLoaded();
    if (const Handle<CurrencySystem> wallet = Get::Service<CurrencySystem>())
        wallet->ChargeWrittenPurchases();
}

void MergeRewardService::ApplyReward(const MergeRewardArray& rewardArray,
                                     const std::string& source) {
    const auto& inventory = Get::Service<InventoryService>();
    for (const Shared<MergeRewardEntity>& entry : rewardArray.GetArray()) {
        switch (entry->RewardType()) {
        case MergeRewardType::HardCurrency:
            // Recorded with the board that holds what earned them.
            if (!Get::Service<MergeStorageService>()->Earn(entry->Amount, source))
                inventory->AddItem(HardCurrencyRewardEntity(entry->Amount), source, true);
            break;
        case MergeRewardType::CardsChest: {
            const auto& chest = *entry.As<MergeRewardEntity_CardsChest>();
            // Bought on the board: given with the charge of the gems; given by it: kept with it.
            const auto& storage = Get::Service<MergeStorageService>();
            if (!storage->KeepWithPayment(chest) && !storage->GiveFromBoard(chest, source))
                inventory->AddItem(PetChestRewardEntity(chest.Amount, chest.RarityType), source,
                                   true);
            break;
        }
        case MergeRewardType::MergeEnergy:
            Get::Service<MergeEnergyService>()->AddEnergy(entry->Amount);
            break;
        case MergeRewardType::MergeItem:
        case MergeRewardType::MergeSpawner:
        case MergeRewardType::MergeBox:
        case MergeRewardType::MergeChest:
        case MergeRewardType::MergeIncomeBooster:
            QueueElement(*entry.As<MergeRewardEntity_BaseElement>());
            break;
        default:
            throw std::out_of_range(
                Format("Unknown merge reward type {0}", static_cast<int>(entry->RewardType())));
        }
    }
}

// One piece per entry, whatever its amount.
void MergeRewardService::QueueElement(const MergeRewardEntity_BaseElement& entry) {
    const Shared<MergeElement> element = entry.GetMergeElement();
    const Handle<CurrencySystem> wallet = Get::Service<CurrencySystem>();
    const std::string purchase = wallet ? wallet->PurchaseBeingDelivered() : std::string();
    if (purchase.empty() && Board()) return AddToQueue(element);
    // Bought for gems: the purchase's record owes it, in the same write of the progress as the
    // rest of what it bought, and gives it once charged.
    if (!purchase.empty()) {
        if (_owingPurchase != purchase) {
            _owingPurchase = purchase;
            _piecesOwed = 0;
        }
        if (wallet->OweOnceCharged(Format("{0}{1}:{2}", OwedPiecesPrefix, _piecesOwed,
                                          ToJsonText(List<Shared<MergeElement>>{element})))) {
            ++_piecesOwed;
            return;
        }
    }
    // A crate bought in the main shop, or still pending from an earlier run, before a merge event
    // has bound the board.
    ReadHeld();
    if (_held.IsEmpty() && _bought.IsEmpty()) _heldId = Random::NewGuid();
    if (purchase.empty()) {
        _held.Add(element);
    } else {
        MergePiecesBought* bought =
            _bought.Find([&](const MergePiecesBought& b) { return b.Purchase == purchase; });
        if (!bought) {
            _bought.Add({.Purchase = purchase});
            bought = &_bought.Last();
        }
        bought->Pieces.Add(element);
    }
    MarkPiecesHeld(_heldId);
    WriteHeld();
}

// Told while the progress still holds the purchase's record. The pieces that the record owes join
// the held ones, and the purchase is noted settled, in one write of the file, and the charge waits
// for it: neither a kill nor a refused write leaves the price taken and the pieces nowhere on disk,
// and a charge told again after a kill finds them given. So do the pieces that a file of an earlier
// version holds under the purchase.
void MergeRewardService::OnGemPurchaseSettled(const EventGemPurchaseSettled& e) {
    ReadHeld();
    const int at =
        _bought.FindIndex([&](const MergePiecesBought& bought) { return bought.Purchase == e.Id; });
    const List<Shared<MergeElement>> owed =
        e.IsCharged && !_settled.Contains(e.Id) ? OwedPieces(e.Owed) : List<Shared<MergeElement>>{};
    if (at < 0 && owed.IsEmpty()) {
        if (e.IsCharged) WaitForSettledWrite(e.Id);
        return;
    }
    if (at >= 0) {
        const MergePiecesBought bought = _bought[at];
        _bought.RemoveAt(at);
        if (e.IsCharged) {
            _held.AddRange(bought.Pieces);
        } else {
            Log::Warning(Format("The {0} merge pieces of the gem purchase {1} go with it",
                                bought.Pieces.Count(), e.Id));
        }
    }
    if (!owed.IsEmpty()) {
        if ((_held.IsEmpty() && _bought.IsEmpty()) || _heldId.empty()) _heldId = Random::NewGuid();
        _held.AddRange(owed);
        _settled.Add(e.Id);
        MarkPiecesHeld(_heldId);
    }
    if (_held.IsEmpty() && _bought.IsEmpty() && _settled.IsEmpty()) {
        if (Guarded([&] { Files::Delete(HeldFilePath()); })) MarkPiecesHeld("");
        return;
    }
    if (e.IsCharged) _settledOffDisk.Add(e.Id);
    WriteHeld();
    if (e.IsCharged) WaitForSettledWrite(e.Id);
    // Once the file holds them: a board takes no piece that lives in this run alone.
    if (e.IsCharged && !_isHeldRefused && Board()) OnBoardLoaded();
}

void MergeRewardService::WaitForSettledWrite(const std::string& purchase) {
    if (!_settledOffDisk.Contains(purchase)) return;
    if (const Handle<CurrencySystem> wallet = Get::Service<CurrencySystem>())
        wallet->ChargeOnceWritten(purchase, [self = Handle<MergeRewardService>(this), purchase] {
            return !self || !self->_settledOffDisk.Contains(purchase);
        });
}

void MergeRewardService::AddToQueue(const Shared<MergeElement>& element) {
    Board()->RewardsQueue.Add(element);
    Get::Service<MergeStorageService>()->Save();
    Publish(EventMergeElementClaimEffect{.Element = element});
    UpdateRewardsQueue();
}

// The board, which notes the file it took, is written before the held file goes: after an end
// between the two, the file's pieces that the board noted are not taken again.
void MergeRewardService::OnBoardLoaded() {
    ReadHeld();
    if (_held.IsEmpty() || !Board()) return;
    // Pieces of a purchase settled join the board only once the file notes the purchase settled:
    // a board that held them while the progress still holds the purchase's record would be given
    // them again when the next start charges it. They come once the file is written.
    if (!_settledOffDisk.IsEmpty()) return;
    const List<Shared<MergeElement>> held = std::exchange(_held, {});
    const std::string id = std::exchange(_heldId, {});
    _isHeldRefused = false;
    int taken = 0;
    if (const std::optional<std::string>& noted = Board()->HeldPiecesTaken) {
        const std::size_t colon = noted->rfind(':');
        if (colon != std::string::npos && noted->substr(0, colon) == id)
            taken = std::clamp(ParseInt(noted->substr(colon + 1)).value_or(0), 0, held.Count());
    }
    if (taken > 0)
        Log::Warning(Format("{0} held merge pieces are on the board already; they are not taken "
                            "again",
                            taken));
    const auto& storage = Get::Service<MergeStorageService>();
    {
        const MergeSaveBatch batch;
        Board()->HeldPiecesTaken = Format("{0}:{1}", id, held.Count());
        for (int i = taken; i < held.Count(); ++i) AddToQueue(held[i]);
        storage->Save();
    }
    // Kept while the board that holds the pieces is not on disk; so are what it holds of them, for
    // a purchase's pieces to join, which the board's note then tells apart.
    if (!storage->IsWrittenToDisk()) {
        if (!_bought.IsEmpty() || !_settled.IsEmpty()) {
            _held = held;
            _heldId = id;
        }
        return;
    }
    NoteTaken(id);
    // Pieces bought and not yet charged stay, in a file of their own name; so do the purchases
    // settled, with no piece to lose.
    if (!_bought.IsEmpty() || !_settled.IsEmpty()) {
        _heldId = Random::NewGuid();
        MarkPiecesHeld(_bought.IsEmpty() ? "" : _heldId);
        WriteHeld();
        return;
    }
    if (Guarded([&] { Files::Delete(HeldFilePath()); })) MarkPiecesHeld("");
}

std::string MergeRewardService::HeldFilePath() const {
    return Files::Combine(CorvaneConstants::PersistentDataPath(), HeldFileName);
}

void MergeRewardService::ReadHeld() {
    if (std::exchange(_isHeldRead, true)) return;
    const std::string path = HeldFilePath();
    if (!Files::Exists(path)) {
        if (!TellHeldMissing(path)) TellHeldUntold(path);
        return;
    }
    try {
        const std::string text = SerializationFactory::ReadText(
            Data::Serialization::DataProviders::FileGameDataReader(path),
            SerializationFactory::IsEncryptionEnabled);
        // Older versions wrote the pieces alone.
        if (text.find_first_not_of(" \t\r\n") != std::string::npos &&
            text[text.find_first_not_of(" \t\r\n")] == '[') {
            _held = FromJsonText<List<Shared<MergeElement>>>(text);
        } else {
            MergeHeldPieces file = FromSavedJsonText<MergeHeldPieces>(text);
            _held = std::move(file.Pieces);
            _heldId = std::move(file.Id);
            _bought = std::move(file.Bought);
            _settled = std::move(file.Settled);
        }
        _held.RemoveAll([](const auto& element) { return !element; });
        for (MergePiecesBought& bought : _bought)
            bought.Pieces.RemoveAll([](const auto& element) { return !element; });
    } catch (const std::exception& failure) {
        // Set aside before the next piece is held, which would write over it; the player learns
        // that the pieces that waited for a board are gone.
        Log::Error(Format("The held merge rewards could not be read: {0}", failure.what()));
        _held.Clear();
        _heldId.clear();
        Guarded([&] {
            const std::string keptAs = Utils::SetAsideUnreadable(path);
            ProgressStorageService::TellUnreadable("Save.HeldRewardsUnreadableDescription", keptAs);
            // Told now, and not again as missing at the next start.
            MarkPiecesHeld("");
        });
        return;
    }
    if (IsTakenBefore(_heldId)) {
        Log::Warning(Format("The held merge pieces {0} were taken by a board before; their file, "
                            "put back, gives none of them again",
                            _heldId));
        _held.Clear();
        _bought.Clear();
        const std::string id = std::exchange(_heldId, {});
        // The purchases settled in it stay noted, in a file of their own name.
        DropSettledOfPurchasesGone();
        if (!_settled.IsEmpty()) {
            _heldId = Random::NewGuid();
            WriteHeld();
        } else if (!Guarded([&] { Files::Delete(path); })) {
            return;
        }
        // Put back in the place of a file that no board took, it cost that one's pieces.
        if (Outside<IPreferences>().GetString(HeldPiecesKey, "") == id) MarkPiecesHeld("");
        if (!TellHeldMissing(path)) TellHeldUntold(path);
        return;
    }
    TellHeldUntold(path);
    DropPiecesOfPurchasesNeverHeld();
    MarkHeldFound();
}

// A game ended after the pieces of a purchase were held and before the progress held its record:
// neither was bought.
void MergeRewardService::DropPiecesOfPurchasesNeverHeld() {
    const Handle<CurrencySystem> wallet = Get::Service<CurrencySystem>();
    DropSettledOfPurchasesGone();
    const int before = _bought.Count();
    _bought.RemoveAll([&](const MergePiecesBought& bought) {
        if (wallet && wallet->IsPurchaseOpen(bought.Purchase)) return false;
        Log::Warning(Format("The {0} merge pieces of the gem purchase {1} wait for a purchase that "
                            "the progress never held; they go",
                            bought.Pieces.Count(), bought.Purchase));
        return true;
    });
    if (_bought.Count() == before) return;
    if (_held.IsEmpty() && _bought.IsEmpty() && _settled.IsEmpty()) {
        if (Guarded([&] { Files::Delete(HeldFilePath()); })) MarkPiecesHeld("");
        _heldId.clear();
        return;
    }
    WriteHeld();
}

// A purchase settled whose record the progress no longer holds is charged for good: no charge of
// it is told again. Forgotten with the next write of the file.
void MergeRewardService::DropSettledOfPurchasesGone() {
    const Handle<CurrencySystem> wallet = Get::Service<CurrencySystem>();
    _settled.RemoveAll(
        [&](const std::string& purchase) { return !wallet || !wallet->IsPurchaseOpen(purchase); });
}

// A file of held pieces that the settings do not mark, as one of an older version (the pieces
// alone, or an id written before the mark was), or beside settings that were lost, is marked as
// it is found, so that its removal before a board takes it is told; pieces alone take an id, in
// the mark first. Not where a board noted the pieces alone taken already: that board takes none of
// them again, and its file goes once the board is written.
void MergeRewardService::MarkHeldFound() {
    if (_held.IsEmpty()) return;
    if (!_heldId.empty()) return MarkPiecesHeld(_heldId);
    if (IsTakenByTheBoard("")) return;
    _heldId = Random::NewGuid();
    MarkPiecesHeld(_heldId);
    WriteHeld();
}

// The player is told once when the held pieces cannot be written, as the board's own saves are, and
// once when they are written again.
void MergeRewardService::WriteHeld() {
    const bool wasRefused = std::exchange(_isHeldRefused, true);
    try {
        SerializationFactory::WriteText(
            ToJsonText(MergeHeldPieces{
                .Id = _heldId, .Pieces = _held, .Bought = _bought, .Settled = _settled}),
            Data::Serialization::DataProviders::FileGameDataWriter(HeldFilePath()),
            SerializationFactory::IsEncryptionEnabled);
        _isHeldRefused = false;
        _settledOffDisk.Clear();
    } catch (const std::exception& failure) {
        if (!wasRefused)
            Log::Error(Format("Holding the merge rewards failed: {0}", failure.what()));
    }
    if (_isHeldRefused != _hasToldCannotHold &&
        ProgressStorageService::TellSaving(_isHeldRefused, "Save.BoardFailed"))
        _hasToldCannotHold = _isHeldRefused;
}

bool MergeRewardService::TryClaimQueueReward() {
    const Shared<MergeModel>& model = Board();
    if (!model || model->RewardsQueue.IsEmpty()) return false;
    const Shared<MergeElement> first = model->RewardsQueue[0];
    // One write for the piece's move from the queue onto the grid.
    const MergeSaveBatch batch;
    if (!Get::Service<MergeService>()->TrySpawnElement(first)) return false;
    model->RewardsQueue.RemoveAt(0);
    Get::Service<MergeStorageService>()->Save();
    UpdateRewardsQueue();
    return true;
}

void MergeRewardService::UpdateRewardsQueue() {
    const Shared<MergeModel>& model = Board();
    if (!model) return;
    Publish(EventMergeRewardsQueueChanged{
        .FirstElement = model->RewardsQueue.IsEmpty() ? nullptr : model->RewardsQueue[0],
        .Count = model->RewardsQueue.Count()});
}

void MergeRewardService::AddIncomeBoosterToInventory(const MergeIncomeBooster& booster) {
    const auto& inventory = Get::Service<InventoryService>();
    switch (booster.Type) {
    case MergeIncomeBoosterType::Gold:
        return inventory->AddItem(SoftCurrencyInHRewardEntity(1, BoosterMinutes), BoosterSource,
                                  true);
    case MergeIncomeBoosterType::Beer:
        return inventory->AddItem(ResourceInHRewardEntity(1, BoosterMinutes, ResourceType::Beer),
                                  BoosterSource, true);
    case MergeIncomeBoosterType::Bread:
        return inventory->AddItem(ResourceInHRewardEntity(1, BoosterMinutes, ResourceType::Bread),
                                  BoosterSource, true);
    default:
        Log::Error(Format("Cannot add booster with type {0} to inventory", NameOf(booster.Type)));
    }
}

} // namespace Source
