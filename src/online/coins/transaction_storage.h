// A list of transactions that survives restarts, in a file of the player's data folder and its
// second copy beside it, so that one damaged file loses nothing. The file is rewritten whole and at
// once on every `Save`, scrambled like the save files.
#pragma once

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/data/codec.h"
#include "engine/platform/files.h"
#include "online/model/coins_transaction.h"

namespace BackendApi {

namespace Detail {

// The part of the storage that does not depend on the kind of transaction.
class TransactionFile {
public:
    explicit TransactionFile(const std::optional<std::string>& name);
    // Its copies' way of setting a file aside refers to it.
    TransactionFile(const TransactionFile&) = delete;

    // The data folder joined with the name, without extension.
    std::string GetFilePath() const;
    const std::string& Path() const { return _path; }
    // Gives `take` the JSON of each copy that can be read, unscrambled and parsed, the file first
    // (`take` throws to refuse one); a damaged copy is set aside, and made again from a sound one.
    // False when no copy was taken.
    bool Read(const std::function<void(const Json&)>& take);
    // Writes the JSON indented, replacing the file and then its copy.
    void Write(const Json& json) const;
    // Moves the file aside to "<name>.<guid>.bak"; a failure is logged.
    void BackupFile() const;
    // True when the last `Read` found the file and its copy damaged both: what they held is lost.
    bool IsLost() const { return _isLost; }
    // Where the last `Read` set the damaged files aside.
    const List<std::string>& KeptAs() const { return _copies.KeptAs(); }

private:
    std::string BackupPath() const;

    std::string _name;
    std::string _path;
    Files::TwoCopies _copies;
    bool _isLost = false;
};

} // namespace Detail

template <class TTransaction, class TPayload>
    requires std::derived_from<TTransaction, ITransaction<TPayload>>
class TransactionStorage {
public:
    explicit TransactionStorage(const std::optional<std::string>& name) : _file(name) {
        TransactionsCollection<TTransaction> collection = LoadCollection();
        _transactions = std::move(collection.Collection);
        _balances = std::move(collection.Balances);
        _shown = std::move(collection.Shown);
        _shares = std::move(collection.Shares);
        _links = std::move(collection.Links);
        _refused = std::move(collection.Refused);
        _refusedAtWrite = collection.RefusedAtWrite;
        _givenUpUsers = std::move(collection.GivenUpUsers);
        _namedNoMore = std::move(collection.NamedNoMore);
        _namedOn = std::move(collection.NamedOn);
        _goneIds = std::move(collection.GoneIds);
        _writes = collection.Writes;
        _forgotten = std::move(collection.Forgotten);
        _usersToName = std::move(collection.UsersToName);
        _awaitedEarns = std::move(collection.AwaitedEarns);
        _toMark = std::move(collection.ToMark);
        _movedOut = std::move(collection.MovedOut);
        _idsToShowOnMove = std::move(collection.IdsToShowOnMove);
        _earnsInDoubt = std::move(collection.EarnsInDoubt);
        GiveIdsToEntriesWithout();
    }

    // Oldest first. Users add, change and clear entries in place, then `Save`.
    List<TTransaction>& Transactions() { return _transactions; }
    const List<TTransaction>& Transactions() const { return _transactions; }
    // The last balance of each login in use, written with the list.
    List<LoginBalance>& Balances() { return _balances; }
    const List<LoginBalance>& Balances() const { return _balances; }
    // The account whose balance was taken last, written with the list.
    std::optional<std::string>& Shown() { return _shown; }
    const std::optional<std::string>& Shown() const { return _shown; }

    // What this device's changes put on each account, written with the list.
    List<GemShare>& Shares() { return _shares; }
    const List<GemShare>& Shares() const { return _shares; }
    // The logins of this install that hold a provider account's link, written with the list.
    List<LoginLink>& Links() { return _links; }
    const List<LoginLink>& Links() const { return _links; }
    // The login kept aside as refused when the ledger last looked, written with the list.
    std::string& Refused() { return _refused; }
    const std::string& Refused() const { return _refused; }
    // The count of writes when the ledger first saw that login refused, written with the list.
    std::optional<std::int64_t>& RefusedAtWrite() { return _refusedAtWrite; }
    const std::optional<std::int64_t>& RefusedAtWrite() const { return _refusedAtWrite; }
    // The users given up here, named for the player's other devices, and where they are named;
    // written with the list.
    List<std::int64_t>& GivenUpUsers() { return _givenUpUsers; }
    const List<std::int64_t>& GivenUpUsers() const { return _givenUpUsers; }
    // The users named here before and found held since, to take off the names; written with the
    // list.
    List<std::int64_t>& NamedNoMore() { return _namedNoMore; }
    const List<std::int64_t>& NamedNoMore() const { return _namedNoMore; }
    List<std::string>& NamedOn() { return _namedOn; }
    const List<std::string>& NamedOn() const { return _namedOn; }
    // The ids of the changes that have left the list, written with it.
    List<std::string>& GoneIds() { return _goneIds; }
    const List<std::string>& GoneIds() const { return _goneIds; }
    // How many times the list has been written, by this install's versions that count them.
    std::int64_t Writes() const { return _writes; }
    // The next write counts at least `seen` writes: a file put back from a backup counts fewer
    // than the progress saw, and once brought up to that progress, its later writes must not read
    // as older than it.
    void CountWritesUpTo(std::int64_t seen) { _writes = std::max(_writes, seen - 1); }
    // The logins forgotten on purpose and not given up yet, written with the list.
    List<std::string>& Forgotten() { return _forgotten; }
    const List<std::string>& Forgotten() const { return _forgotten; }
    // The users given up here that wait for a refused login's verdict, written with the list.
    List<UserToName>& UsersToName() { return _usersToName; }
    const List<UserToName>& UsersToName() const { return _usersToName; }
    // The earns past the records a start trusts, whose records the progress may hold; written
    // with the list.
    List<std::string>& AwaitedEarns() { return _awaitedEarns; }
    const List<std::string>& AwaitedEarns() const { return _awaitedEarns; }
    // The player to mark as played through the link of a switch; written with the list.
    std::optional<SwitchToMark>& ToMark() { return _toMark; }
    const std::optional<SwitchToMark>& ToMark() const { return _toMark; }
    // The moves of logins given up that a link may still undo; written with the list.
    List<MovedOut>& MovedOutOfGivenUp() { return _movedOut; }
    const List<MovedOut>& MovedOutOfGivenUp() const { return _movedOut; }
    List<std::string>& IdsToShowOnMove() { return _idsToShowOnMove; }
    // The earns of each account that a start found answered and cannot tell carried out from
    // refused; written with the list.
    List<LoginBalance>& EarnsInDoubt() { return _earnsInDoubt; }
    const List<LoginBalance>& EarnsInDoubt() const { return _earnsInDoubt; }

    std::string GetFilePath() const { return _file.GetFilePath(); }
    // A file that cannot be read is logged and set aside, and the list is its copy's, or empty.
    List<TTransaction> LoadOrCreate() { return LoadCollection().Collection; }
    // See `TransactionFile`.
    bool IsLost() const { return _file.IsLost(); }
    // The file was read, and was written by an older version that kept no balances.
    bool IsWithoutBalances() const { return _isWithoutBalances; }
    const List<std::string>& KeptAs() const { return _file.KeptAs(); }
    void Save() const {
        TransactionsCollection<TTransaction> collection{.Collection = _transactions,
                                                        .Balances = _balances,
                                                        .Shown = _shown,
                                                        .Shares = _shares,
                                                        .Links = _links,
                                                        .Refused = _refused,
                                                        .RefusedAtWrite = _refusedAtWrite,
                                                        .GivenUpUsers = _givenUpUsers,
                                                        .NamedNoMore = _namedNoMore,
                                                        .NamedOn = _namedOn,
                                                        .GoneIds = _goneIds,
                                                        .Writes = _writes + 1,
                                                        .Forgotten = _forgotten,
                                                        .UsersToName = _usersToName,
                                                        .AwaitedEarns = _awaitedEarns,
                                                        .ToMark = _toMark,
                                                        .MovedOut = _movedOut,
                                                        .IdsToShowOnMove = _idsToShowOnMove,
                                                        .EarnsInDoubt = _earnsInDoubt};
        try {
            _file.Write(Json::Parse(ToJsonText(collection)));
        } catch (const FileError&) {
            // The changes that the file could not take are kept by the next write of the
            // progress, in place of the purchase records that they charge.
            if (Saved) Saved(_transactions, collection.Writes);
            throw;
        }
        _writes = collection.Writes;
        if (Saved) Saved(_transactions, _writes);
    }
    // Told the list and the count of writes after each `Save`, also one that did not reach the
    // file; the count is then the one that write would have made, which the file lacks.
    std::function<void(const List<TTransaction>&, std::int64_t)> Saved;
    // Nothing was read: no change, no balance, no account shown, no share, no link.
    bool IsEmpty() const {
        return _transactions.IsEmpty() && _balances.IsEmpty() && !_shown && _shares.IsEmpty() &&
               _links.IsEmpty() && _refused.empty() && _givenUpUsers.IsEmpty() &&
               _namedOn.IsEmpty() && _goneIds.IsEmpty() && _forgotten.IsEmpty() &&
               _usersToName.IsEmpty() && _awaitedEarns.IsEmpty() && !_toMark &&
               _movedOut.IsEmpty() && _idsToShowOnMove.IsEmpty() && _earnsInDoubt.IsEmpty();
    }
    void BackupFile() const { _file.BackupFile(); }

private:
    TransactionsCollection<TTransaction> LoadCollection() {
        TransactionsCollection<TTransaction> loaded;
        bool isTaken = false;
        _file.Read([&](const Json& json) {
            if (!json.IsObject()) throw FormatError("The transactions file holds no object");
            TransactionsCollection<TTransaction> collection;
            FillFromSavedJson(collection, json);
            // Of two sound copies, the one written last is taken: the file alone put back from
            // before its copy (from a backup, or by a disk that lost its last write to it) would
            // forget what the copy still holds, the shares that wait for a login among it. The
            // file is read first, and keeps its place when the two were written as often.
            if (isTaken && collection.Writes <= loaded.Writes) return;
            if (isTaken)
                Log::Warning(
                    Format("The gems file is older than its copy ({0} writes against {1}); "
                           "the copy is taken",
                           loaded.Writes, collection.Writes));
            isTaken = true;
            loaded = std::move(collection);
            _isWithoutBalances = json.Find("Balances") == nullptr;
        });
        return loaded;
    }
    // An entry of an older file may lack its id: it gets one now, which is written at once, so that
    // every later send of it carries the same.
    void GiveIdsToEntriesWithout() {
        bool isGiven = false;
        for (TTransaction& transaction : _transactions) {
            if (!IsBlank(transaction.Id)) continue;
            transaction.Id = Random::NewGuid();
            isGiven = true;
        }
        if (isGiven) Guarded([&] { Save(); });
    }

    Detail::TransactionFile _file;
    List<TTransaction> _transactions;
    List<LoginBalance> _balances;
    std::optional<std::string> _shown;
    List<GemShare> _shares;
    List<LoginLink> _links;
    std::string _refused;
    std::optional<std::int64_t> _refusedAtWrite;
    List<std::int64_t> _givenUpUsers;
    List<std::int64_t> _namedNoMore;
    List<std::string> _namedOn;
    List<std::string> _goneIds;
    List<std::string> _forgotten;
    List<UserToName> _usersToName;
    List<std::string> _awaitedEarns;
    std::optional<SwitchToMark> _toMark;
    List<MovedOut> _movedOut;
    List<std::string> _idsToShowOnMove;
    List<LoginBalance> _earnsInDoubt;
    // Counted by `Save`, which changes nothing else of the list.
    mutable std::int64_t _writes = 0;
    bool _isWithoutBalances = false;
};

} // namespace BackendApi
