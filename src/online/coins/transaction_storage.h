// A list of transactions that survives restarts, in one file of the player's data folder. The file
// is rewritten whole and at once on every `Save`, scrambled like the save files.
#pragma once

#include "engine/base/random.h"
#include "engine/data/codec.h"
#include "online/model/coins_transaction.h"

namespace BackendApi {

namespace Detail {

// The part of the storage that does not depend on the kind of transaction.
class TransactionFile {
public:
    explicit TransactionFile(const std::optional<std::string>& name);

    // The data folder joined with the name, without extension.
    std::string GetFilePath() const;
    const std::string& Path() const { return _path; }
    // Empty when there is no file. Throws when it cannot be read, unscrambled or parsed.
    std::optional<Json> Read() const;
    // Writes the JSON indented, replacing the file.
    void Write(const Json& json) const;
    // Moves the file aside to "<name>.<guid>.bak"; a failure is logged.
    void BackupFile() const;

private:
    std::string _name;
    std::string _path;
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
        GiveIdsToEntriesWithout();
    }

    // Oldest first. Users add, change and clear entries in place, then `Save`.
    List<TTransaction>& Transactions() { return _transactions; }
    const List<TTransaction>& Transactions() const { return _transactions; }
    // The last balance of each login in use, written with the list.
    List<LoginBalance>& Balances() { return _balances; }
    const List<LoginBalance>& Balances() const { return _balances; }

    std::string GetFilePath() const { return _file.GetFilePath(); }
    // A file that cannot be read is logged and set aside, and the list starts empty.
    List<TTransaction> LoadOrCreate() const { return LoadCollection().Collection; }
    void Save() const {
        TransactionsCollection<TTransaction> collection{.Collection = _transactions,
                                                        .Balances = _balances};
        _file.Write(Json::Parse(ToJsonText(collection)));
    }
    void BackupFile() const { _file.BackupFile(); }

private:
    TransactionsCollection<TTransaction> LoadCollection() const {
        try {
            const std::optional<Json> json = _file.Read();
            if (!json) return {};
            if (!json->IsObject()) throw FormatError("The transactions file holds no object");
            TransactionsCollection<TTransaction> collection;
            FillFromJson(collection, *json);
            return collection;
        } catch (const std::exception& failure) {
            Log::Exception(failure);
            _file.BackupFile();
            return {};
        }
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
};

} // namespace BackendApi
