// Owns the one merge board of the install: creates it from the running merge event's balance
// data or reads it from its file, and writes it back after changes and every 5 seconds. The file
// is written at once, on the calling thread.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_model.h"

namespace Source {

class MergeSaveBatch;
struct PlayerProgressData;
class ProgressValidationService;

class MergeStorageService : public Service {
public:
    static constexpr const char* FileName = "mergeEvent.json";
    static constexpr float SaveIntervalSeconds = 5;

    void Init() override;
    // A paused application may be ended without further notice.
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    // Empty until the first `LoadOrCreate`.
    const Shared<MergeModel>& Model() const { return _model; }

    // Remembers the balance data for `ResetMerge`.
    void InitService(Shared<MergeEconomy> economy);
    // Reads the file, or makes a new board when there is none, and restarts the periodic save.
    void LoadOrCreate(const Shared<MergeEconomy>& economy);
    void Save();
    // False when the board's last write failed, or its last save found saving switched off.
    bool IsWrittenToDisk() const { return _isWrittenToDisk; }
    // Takes `gems` for what `deliver` puts on the board, false and nothing done when the player
    // lacks them. The payment is recorded in the board, and what `deliver` changes is written in
    // the same one write of the board as the record; only once that write, or a later one, has
    // reached the disk are the gems taken, under an id of the record's own that the gems ledger
    // keeps, and the progress follows. Until then (the write may fail, be switched off or be held
    // back) the gems are held back, neither shown nor spendable, and a game ended meanwhile has
    // neither the purchase nor the charge. Should the game end after the board's write and before
    // the progress's, the next load charges the payment from the record, once: the ledger and the
    // backend know the charge by its id.
    bool PayFor(int gems, const std::string& analyticKey, const std::function<void()>& deliver);
    // After `gems` were taken already, for a purchase made on the board in memory and not yet
    // written: recorded and written with the board. Until a board that holds the purchase is
    // written, the progress keeps the payment too, and should the game end before, the next load
    // pays it back.
    void SaveAfterPayment(int gems) { Record(gems, {}, std::nullopt); }
    // Gives `gems` that the board earned (an order's reward), recorded in the board as a payment
    // is, in the write that holds what earned them: they are paid, under the record's id, once a
    // board that holds the record is on disk, and a game ended after that write and before the
    // progress's pays them at the next load, once. False, and nothing done, without a bound board.
    bool Earn(int gems, const std::string& source);
    // Within the delivery of a payment (see `PayFor`): a card chest that the purchase gives to the
    // player's progress is kept with the payment's record and given with its charge, once the board
    // that holds the record is written, or at the next start after a kill between the two. False,
    // and nothing kept, outside a payment's delivery.
    bool KeepWithPayment(const MergeRewardEntity_CardsChest& chest);
    // A card chest that the board gives for nothing (an order's): given to the inventory at once
    // and kept in the board, whose write with what gave it follows; the progress notes how many of
    // the board's chests it holds, and a start whose progress lacks some, as a game ended between
    // the board's write and the progress's leaves it, gives them then, once. False, and nothing
    // given, without a bound board.
    bool GiveFromBoard(const MergeRewardEntity_CardsChest& chest, const std::string& source);
    // Before `progress`, from a cloud copy or made afresh, takes the place of `replaced`, the
    // progress played until now. The payments that a copy waits to see stored wait for the board
    // of the device that sent it, or for this board as it was then: only those that `replaced`
    // still waits for alike, in a copy that this device sent, are this board's to settle; the
    // others are not paid back here. The board's records are numbered as `replaced` numbered
    // them, so the payments of `progress` are numbered on after them.
    static void TakeOverPayments(PlayerProgressData& progress, const PlayerProgressData& replaced,
                                 bool isSentFromHere);
    // A fresh board of the remembered balance data; it is written by the next save.
    void ResetMerge();
    void ToggleSaving(bool active) { _isSavingEnabled = active; }
    bool IsSavingEnabled() const { return _isSavingEnabled; }

    MergeChainData& GetOrCreateMergeChain(const MergeElement& element);
    // False when the chain already holds the element's level.
    bool TryAddElementToChain(const MergeElement& element);
    List<MergeExternalSpawnData>& GetOrCreateExternalSpawners(const std::string& locationId);

    std::string FilePath() const;

    // Turns a saved piece that this event's balance data cannot use into nothing, and brings its
    // level into its table; each change is logged. False when the piece is to go.
    static bool RepairPiece(MergeElement& element, const MergeEconomy& economy,
                            const std::string& where);

private:
    friend class MergeSaveBatch;

    // A payment whose gems are held back until a board that holds its record is on disk.
    struct UnchargedPayment {
        int Id = 0;
        std::string Change;
        std::string AnalyticKey;
        // Gems the board gave, paid rather than charged.
        int Earned = 0;
    };

    // ---- The gems paid on the board
    // The next id of a record, after those that wait for their write, which the progress does
    // not count yet.
    int NextPaymentId(const PlayerProgressData& saved) const;
    // `analyticKey`, when given, names the charge of the gems once the board is written.
    void Record(int gems, const std::function<void()>& deliver,
                const std::optional<std::string>& analyticKey);
    // Gives the card chests that the board gave and the progress lacks (see `GiveFromBoard`).
    void SettleGivenChests(const MergeModel& model);
    // Gives what the payment's record keeps for the progress, as its charge is made.
    static void GiveKeptGoods(const MergePayment& payment, const std::string& source);
    // A purchase whose gems only earns not yet on disk hold (see `Save`).
    bool IsPurchaseWaitingForEarns() const;
    // Charges the payments that the board just written holds; false when there were none.
    bool ChargeWrittenPayments(PlayerProgressData& saved);
    // For a board that takes the place of the one in memory: what they bought is gone.
    void DropUnchargedPayments(const char* why);
    // The highest number among the board's records of payments, loaded or on disk; 0 for none.
    int LastRecordedPayment() const;
    // `economy` is the event's that the board is bound to, if it is known yet.
    void SettlePayments(MergeModel& model, const MergeEconomy* economy);
    void SettlePaymentsAtStart();
    void OnBoardWritten();
    // Forces the progress's write, and notes what of the payments it holds.
    void WriteProgress(const std::string& source);
    // The last payment up to which the progress on disk holds every payment in full; the board's
    // records up to it are no longer needed.
    int SettledOnDisk();

    // ---- The board's file
    // A board made afresh where none was ever written takes the mark of the one the progress
    // holds the card chests of (see the definition).
    void TakeTheMarkOfABoardNeverWritten(MergeModel& model) const;
    // Empty when the file is missing; an unreadable file is set aside and also gives empty.
    Shared<MergeModel> ReadFile() const;
    Shared<MergeModel> CreateNewModel(const MergeEconomy& economy) const;
    Shared<MergeModel> CreateNewBoard(const MergeEconomy& economy);
    void InitElementsWithEconomy(MergeModel& model, const MergeEconomy& economy, bool isNew) const;
    void ValidateModel(MergeModel& model) const;
    void RepairModel(MergeModel& model, const MergeEconomy& economy) const;
    void FillChains();
    Routine PeriodicSaving();

    Handle<ProgressValidationService> _validationService;
    Shared<MergeModel> _model;
    Shared<MergeEconomy> _economy;
    bool _isSavingEnabled = true;
    RoutineHandle _savingRoutine;
    int _batchDepth = 0;
    bool _isBatchSavePending = false;
    bool _hasToldCannotSave = false;
    bool _isPaying = false;
    // The payment whose delivery runs, which keeps what it gives to the progress.
    std::optional<int> _delivering;
    int _settledOnDisk = 0;
    // The progress's writes that are not known to be on disk yet: their numbers, and what each
    // holds in full of the payments.
    List<std::pair<int, int>> _progressWrites;
    List<UnchargedPayment> _uncharged;
    bool _isWrittenToDisk = false;
    // A board file that this run found missing or unreadable, and told of.
    bool _isBoardLost = false;
};

// Holds back the saves of one action that moves a piece between the grid, the queue and the
// inventory, and writes once at its end, so that the file never holds the piece twice or not at
// all.
class MergeSaveBatch {
public:
    MergeSaveBatch();
    ~MergeSaveBatch();
    MergeSaveBatch(const MergeSaveBatch&) = delete;
    MergeSaveBatch& operator=(const MergeSaveBatch&) = delete;

private:
    Handle<MergeStorageService> _storage;
};

} // namespace Source
