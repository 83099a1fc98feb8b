// The records of the coins ledger: each local change of the gems waits in a small file until the
// backend has accepted or refused it.
#pragma once

#include "backend_client/model/coins_operation_type.h"
#include "core/prelude.h"

namespace BackendApi {

using Corvane::Domain::CoinsOperationType;

// `Accepted` and `Rejected` are settled: such a transaction never changes and is never sent again.
// The file shows these by name.
ENGINE_ENUM(TransactionStatus, Created, Failed, Accepted, Rejected);

inline bool IsSettled(TransactionStatus status) {
    return status == TransactionStatus::Accepted || status == TransactionStatus::Rejected;
}

// A stored transaction over some payload.
template <class TPayload> struct ITransaction {
    // In the 36-character hyphenated form.
    std::string Id;
    TransactionStatus Status{};
    TPayload Payload;
};

struct CoinsOperation {
    void Describe(Fields& fields);

    // The signed change of the gems; negative for spending.
    int Coins = 0;
    std::optional<std::string> Source;
    CoinsOperationType OperationType{};
    // The backend login under which the change was made; blank when there was none.
    std::optional<std::string> Login;
};

struct CoinsTransaction : ITransaction<CoinsOperation> {
    void Describe(Fields& fields);
};

// The gems that a login held at the backend when the ledger last took its balance there; the
// changes of the list made under it since come on top. A login new to the device has none, as a
// new account holds none.
struct LoginBalance {
    void Describe(Fields& fields);

    std::string Login;
    int Coins = 0;
};

// A login of this install that holds the link of a provider account at the backend, as the link
// last answered without handing another player over: signing in to that provider account reaches
// the login's gems from any device, so they stay there when the install gives the login up.
struct LoginLink {
    void Describe(Fields& fields);

    std::string Login;
    // The ledger's key of the provider account (`ApiCoinsTransactionsService::LinkedAccountKey`).
    std::string Account;
};

// The root of the file. The balances are written in the same write as the changes, so that the
// two always agree.
template <class TTransaction> struct TransactionsCollection {
    void Describe(Fields& fields) {
        fields("Collection", Collection);
        fields("Balances", Balances);
        fields("Shown", Shown);
        fields("Links", Links);
    }

    List<TTransaction> Collection;
    List<LoginBalance> Balances;
    // The account whose balance was taken last, whose gems the device shows; absent before the
    // first.
    std::optional<std::string> Shown;
    // At most one login for each provider account.
    List<LoginLink> Links;
};

} // namespace BackendApi
