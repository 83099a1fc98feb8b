// The coins ledger makes the backend the keeper of the gems. Every change of the gems that the game
// makes is recorded in a small file and replayed to the backend, one transaction at a time; once
// the backend has settled every transaction, the ledger takes the backend's balance as the
// player's. Until the backend client has started, nothing is recorded.
#pragma once

#include "backend_client/clients/coins_client.h"
#include "core/services/service.h"
#include "engine/async/completion.h"
#include "online/coins/transaction_storage.h"
#include "online/online_events.h"
#include "state/model/events/currency_events.h"

namespace BackendApi {

using CoinsTransactionStorage = TransactionStorage<CoinsTransaction, CoinsOperation>;

class ApiCoinsTransactionsService : public Source::Service {
public:
    static constexpr const char* StorageName = "coins_transactions";
    // Seconds of the scaled frame clock between the periodic passes, and between looks for a
    // login.
    static constexpr float UpdatePeriodSeconds = 60;
    static constexpr float AuthorizationPollSeconds = 5;

    void Init() override;

    // One pass of the ledger: records the change at once, if it is one of the gems made by the
    // game, then waits for its turn and sends what is pending. The backend's balance is taken only
    // when nothing is pending after its answer. Never fails.
    Task<> OnEventCurrencyChangedAsync(std::optional<Source::EventCurrencyChanged> change,
                                       bool forceUpdate);
    // True when nothing remains pending, counting the transactions of another login.
    Task<bool> TryPerformTransactionsAsync();

    static void ProcessFailure(const ApiClientSdk::ApiError& error, CoinsTransaction& transaction);
    static void ProcessReject(CoinsTransaction& transaction);
    static void ProcessGenericError(CoinsTransaction& transaction);

    // Empty until the backend client has started.
    const CoinsTransactionStorage* Storage() const { return _storage.get(); }

private:
    void OnApiSdkInitialized(const Events::EventApiSdkInitialized& e);
    void OnUserAuthorized(const Events::EventUserAuthorized& e);
    Routine UpdateCoinsRoutine();
    // Appends the change as a new transaction and writes the file.
    void RecordChange(const Source::EventCurrencyChanged& change);
    bool HasPendingTransactions() const;

    Gate _semaphore;
    Shared<UserCredentials> _userCredentials;
    Shared<ApiClientSdk::ICoinsApiClient> _coinsApiClient;
    bool _isEnabled = false;
    bool _isAuthorized = false;
    bool _isSocketError = false;
    std::unique_ptr<CoinsTransactionStorage> _storage;
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiCoinsTransactionsService;
}
