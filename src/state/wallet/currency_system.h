// The wallet: the loaded location's coins and the player's gems. It never refuses a change; the
// progress writer copies each announced value into the save.
//
// Gems earned are shown and can be spent at once, but the gems ledger, which sends them to the
// backend, hears of an earn only once a write of the progress holds it, with whatever earned it:
// a claim cut short by the end of the game before that write is still open at the next start and
// pays once then, and one cut short after it finds the earn in the save and hands it to the
// ledger then, once, under its id. An earn asks for that write on the next frame; any other change
// of the gems made before it hands the earns made before over at once, so that the ledger sends
// the changes in the order they were made.
#pragma once

#include "core/services/service.h"
#include "state/model/events/currency_events.h"
#include "state/model/resource_mechanics_naming.h"
#include "state/model/save/player_progress_data.h"

#include <functional>
#include <optional>

namespace Source {

using Corvane::Domain::CoinsOperationType;

class CurrencySystem : public Service {
public:
    void Init() override;

    // What can be spent and is shown: for gems, without those held back for purchases that wait
    // for their charge.
    float GetCurrency(CurrencyType type) const;
    // A price of 0 or less is always affordable.
    bool IsEnoughCurrency(CurrencyType type, float price) const;
    // Charges only when the whole amount is there, so a refused purchase changes nothing.
    bool TryWasteCurrency(CurrencyType type, float price, const std::string& resourceEventType,
                          const List<std::string>& resourceEventItemIds);

    // A loss larger than the balance empties the wallet. One item id is written `{id}`.
    void ModifyCurrency(CurrencyType type, float modifier, const std::string& resourceEventType,
                        const List<std::string>& resourceEventItemIds,
                        CoinsOperationType operation = {}, bool isLazyTrack = false);
    void ModifyCurrencyUntracked(CurrencyType type, float modifier, CoinsOperationType operation,
                                 const std::string& source);
    void SetCurrencyUntracked(CurrencyType type, float value, CoinsOperationType operation,
                              const std::string& source, bool validated, bool ignoreFennowTrack);

    // The same, for a change that the gems ledger knows by `transactionId` (see
    // `EventCurrencyChanged`).
    void ModifyCurrency(CurrencyType type, float modifier, const std::string& resourceEventType,
                        CoinsOperationType operation, const std::string& transactionId,
                        const List<std::string>& resourceEventItemIds = {});

    // The gem changes that `work` makes take ids drawn from `key` (see `EventCurrencyChanged`):
    // the same work done again after a restart makes changes that the gems ledger knows as the
    // ones it recorded already.
    void WithChangeIdsFrom(const std::string& key, const std::function<void()>& work);
    // The id of a gems change made now: the next one drawn from the key of `WithChangeIdsFrom`
    // inside it, a fresh one outside.
    std::string NewChangeId();

    // Takes `price` gems for what `deliver` gives; false, and nothing done, when they are lacking.
    // The goods and a record of the purchase go to the progress, which is written at once; the
    // gems are charged, under the record's id, which the gems ledger keeps, only once a write that
    // holds the record has reached the disk. Until then they are held back: neither shown nor
    // spendable. A write that fails (a full disk) leaves the record to the next one that succeeds;
    // a game ended before has neither the goods nor the charge, and one ended after the write
    // finds the record at the next start, and charges it then, once. Every purchase for gems
    // outside the merge board goes through here.
    bool TryBuyWithGems(float price, const std::string& resourceEventType,
                        const List<std::string>& resourceEventItemIds,
                        const std::function<void()>& deliver);

    // The id of the purchase whose goods `TryBuyWithGems` is giving now, empty outside one. Goods
    // kept in a file of their own are written as that purchase's until `EventGemPurchaseSettled`
    // tells it charged or void.
    const std::string& PurchaseBeingDelivered() const { return _delivering; }
    // Whether the purchase of that id is still to be told settled: its record is in the progress,
    // waits in this run for a write, or is being charged.
    bool IsPurchaseOpen(const std::string& id) const;
    // Inside the delivery of a purchase: `good`, which another file keeps and which giving twice
    // gives once, is written into the purchase's record and given once it is charged, as
    // `EventGemPurchaseSettled` tells, rather than now. False outside one: give it now.
    bool OweOnceCharged(const std::string& good);
    // Told while `EventGemPurchaseSettled` tells a purchase charged, by whoever gives a good that
    // a file of its own keeps and whose write has not reached the disk (a disk full for a moment):
    // the record stays in the progress, its gems held back, and the charge waits until
    // `isWritten` holds, as it is asked again after each write of a file. A game ended meanwhile
    // finds the record, and gives what it owes, at the next start.
    void ChargeOnceWritten(const std::string& id, std::function<bool()> isWritten);
    // Charges the purchases whose record a write on disk holds and whose goods are written, and
    // drops those whose record the progress no longer holds. Called after each write of a save,
    // and by whoever told `ChargeOnceWritten` once a write of its own has landed.
    void ChargeWrittenPurchases();

    // Gems paid for goods that are not yet on disk, charged under `changeId` once they are: they
    // are neither shown nor spendable meanwhile. `Release` ends the hold, before the charge or
    // when the goods are gone.
    void HoldBack(const std::string& changeId, int gems);
    void Release(const std::string& changeId);
    // Ends the hold by charging its gems under `changeId`.
    void ChargeHeldBack(const std::string& changeId, const std::string& resourceEventType,
                        const List<std::string>& resourceEventItemIds = {});
    int HeldBack() const;

    // Told by the gems ledger once it records the changes of the gems: from then on an earn waits
    // for the write that holds it (see above), and the earns that the save holds from a game
    // ended before its ledger had them are handed over. Until then an earn is announced at once,
    // as a ledger that has not started takes none. `isKnown` tells the ids of the changes that
    // the ledger holds or has done with: an earn under one of them is announced at once too (told
    // again without one, the wallet keeps the one it has).
    // Past the records that a start trusts, an earn keeps one only where the ledger's own file
    // holds its id first (`awaits`, true once written there): such a record is trusted at a start
    // only while the ledger still holds the id (`isAwaited`).
    struct EarnsOfTheLedger {
        std::function<bool(const std::string&)> IsKnown;
        std::function<bool(const std::string&)> Awaits;
        std::function<bool(const std::string&)> IsAwaited;
    };
    void HandEarnsOverOnceWritten(EarnsOfTheLedger ledger = {});

    // Called by a spend before it changes any record of its own: the earns that wait for a write
    // go to the ledger ahead of the spend, and the ledger writes them at once, so the progress
    // that holds them and what earned them is written first, at once. Without it a kill between
    // the two would leave the gems with the ledger and the claim open in the progress, and the
    // player could claim them again.
    void WriteWaitingEarns();
    // An earn waits for a write of the progress that has not reached the disk, as on a full disk:
    // a spend of a record of its own that would hand it over now waits for a later write.
    bool IsAnyEarnOffDisk() const;
    // The gems of such earns: a game ended now would lose them.
    int GemsEarnedOffDisk() const;

    // Asks the player first, and calls back only when the gems were paid, as `TryBuyWithGems`
    // pays.
    void AskToSpendHardCurrency(float cost, const std::string& analyticKey,
                                Action<> successCallback,
                                const List<std::string>& resourceEventItemIds);
    // Asks the player the same question, and calls back when they agreed and hold the gems; the
    // callback takes them itself.
    void AskToConfirmHardCurrency(float cost, const std::string& analyticKey, Action<> confirmed);

    // With the requested change, for tracked changes only.
    Signal<CurrencyType, float> CurrencyValueChanged;

private:
    void OnLocationLoaded();
    // Charges the purchases whose goods the progress holds but whose gems were not taken.
    void SettleGemPurchases();
    // Whether every good of the purchase is written (see `ChargeOnceWritten`).
    bool AreGoodsWritten(const std::string& id);
    // Takes the gems of a record that a start found.
    void ChargeFound(const GemPurchaseRecord& record);
    // An earn of gems waits for its write: its record goes to the progress, and the change is
    // announced as one that the ledger does not take yet.
    void WaitForWrite(EventCurrencyChanged& change);
    // Hands to the ledger the earns whose record a write on disk holds, or all of them, and drops
    // those whose record the progress no longer holds; with `isReplaced` (a progress put in the
    // place of the one they were earned in), also those that kept no record.
    void HandOverWrittenEarns(bool isEvery = false, bool isReplaced = false);
    // Hands to the ledger the earns that the progress holds from a game that ended before it
    // had them.
    void SettleGemEarns();
    float FlooredSum(CurrencyType type, float modifier) const;
    // A change by `modifier` tagged with its event: its value and source follow from the rest.
    void ModifyTracked(EventCurrencyChanged change, float modifier);
    void Change(EventCurrencyChanged change);
    // Tells whoever shows the gems that fewer are held back or more.
    void ShowHeldBack();

    // A purchase whose record waits for a write on disk: any write after `AfterWrite` holds it.
    struct UnchargedPurchase {
        std::string Id;
        int Gems = 0;
        int AfterWrite = 0;
        std::string EventType;
        List<std::string> ItemIds;
        // Told charged, and waiting for its goods to be written before its gems are taken.
        bool IsToldCharged = false;
        // The record as a start found it, charged as such.
        std::optional<GemPurchaseRecord> Found;
    };

    // The balance as the gems ledger counts it.
    Map<CurrencyType, float> _amounts;
    Map<std::string, int> _heldBack;
    List<UnchargedPurchase> _uncharged;
    // An earn whose record waits for a write on disk, as a purchase's does, with its change.
    struct WaitingEarn {
        std::string Id;
        int AfterWrite = 0;
        EventCurrencyChanged Change;
        // Written at once by `WriteWaitingEarns`: no need to write it again before the answer of
        // that write is in, which alone hands it over as written.
        bool IsWritten = false;
        // Past the records that a start trusts, none is kept: a progress put in its place before
        // a write held it took what earned it along.
        bool IsRecorded = true;
    };
    List<WaitingEarn> _waitingEarns;
    // Inside `WithChangeIdsFrom`: its key, and how many changes took an id from it.
    std::optional<std::string> _changeIdKey;
    int _changeIdsTaken = 0;
    std::string _delivering;
    // The goods of purchases told charged whose writes have not all landed.
    Map<std::string, List<std::function<bool()>>> _goodsOffDisk;
    bool _isCharging = false;
    // The ids of the records that the start found, while it charges them.
    List<std::string> _settling;
    bool _hasGameStarted = false;
    bool _isLedgerTaking = false;
    EarnsOfTheLedger _ledger;
};

} // namespace Source
