#include "online/coins/api_coins_transactions_service.h"

#include "backend_client/results/errors.h"
#include "engine/async/threads.h"
#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/user_credentials.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/wallet/currency_system.h"

namespace BackendApi {
namespace {

constexpr int BadRequest = 400;

std::string CurrentLogin(const Shared<UserCredentials>& credentials) {
    return credentials ? credentials->Login.Value() : std::string();
}

std::string RefusedLoginName() {
    const std::optional<UserCredentials::LoginPair> refused = UserCredentials::RefusedLogin();
    return refused ? refused->Login : std::string();
}

// A change made under the login that is kept aside as refused waits for it: the backend may have
// applied it there already, its answer lost, and under another login it would count twice.
bool IsWaiting(const CoinsTransaction& transaction, const std::string& refusedLogin) {
    return !IsSettled(transaction.Status) && !IsBlank(refusedLogin) &&
           transaction.Payload.Login == refusedLogin;
}

} // namespace

void ApiCoinsTransactionsService::Init() {
    Service::Init();
    Subscribe(&ApiCoinsTransactionsService::OnApiSdkInitialized);
}

void ApiCoinsTransactionsService::OnApiSdkInitialized(const Events::EventApiSdkInitialized& e) {
    _userCredentials = e.UserCredentials;
    _coinsApiClient = ApiClientSdk::ClientServices::Coins::Create(e.ApiCredential);
    _isEnabled = true;
    // The file is read before anything can start a pass.
    _storage = std::make_unique<CoinsTransactionStorage>(StorageName);
    // Both copies damaged: the changes not yet sent are gone, and the balance that the backend
    // gives next may lack them.
    if (_storage->IsLost()) {
        Get::UiContext().Post([keptAs = _storage->KeptAs()] {
            Source::ProgressStorageService::TellUnreadable("Save.GemsLedgerUnreadableDescription",
                                                           Join(keptAs, "\n"));
        });
    }
    Subscribe(&ApiCoinsTransactionsService::OnUserAuthorized);
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) { _isAuthorized = false; });
    Subscribe<Source::EventCurrencyChanged>([this](const Source::EventCurrencyChanged& change) {
        Run(this, OnEventCurrencyChangedAsync(change, false));
    });
    // A cloud copy that replaced the save brought its own gems, which are not the device's: the
    // backend's count holds, and is read again at once rather than at the next change.
    Subscribe<Source::EventProgressLoaded>([this](const Source::EventProgressLoaded&) {
        if (_isAuthorized) Run(this, OnEventCurrencyChangedAsync(std::nullopt, true));
    });
    // Whichever copy a decision kept, its gems were as of that copy's last save: the balance is
    // the backend's, another device may have spent or bought since.
    Subscribe<Events::EventCloudDecisionEnded>([this](const Events::EventCloudDecisionEnded&) {
        if (_isAuthorized) Run(this, OnEventCurrencyChangedAsync(std::nullopt, true));
    });
    Get::UiContext().Post([self = Handle<ApiCoinsTransactionsService>(this)] {
        if (self) self->StartCoroutine(self->UpdateCoinsRoutine());
    });
}

void ApiCoinsTransactionsService::OnUserAuthorized(const Events::EventUserAuthorized& e) {
    _isAuthorized = true;
    Log::Info(Format("Coins auth: {0} {1}", e.IsNewLogin,
                     _userCredentials && _userCredentials->IsInitialCoinsSynced.Value()));
    Run(this, OnEventCurrencyChangedAsync(std::nullopt, true));
}

Routine ApiCoinsTransactionsService::UpdateCoinsRoutine() {
    while (true) {
        if (_isAuthorized) {
            co_await OnEventCurrencyChangedAsync(std::nullopt, false);
            co_await Seconds(UpdatePeriodSeconds);
        } else {
            co_await Seconds(AuthorizationPollSeconds);
        }
    }
}

Task<> ApiCoinsTransactionsService::OnEventCurrencyChangedAsync(
    std::optional<Source::EventCurrencyChanged> change, bool forceUpdate) {
    if (!_isEnabled) co_return;
    // The ledger's own balance correction and the amount read from the save come validated.
    if (change && (change->Type != Source::CurrencyType::Hard || change->Validated)) co_return;
    // Recorded and written at once, before the wait for a running pass: that pass may end by
    // taking the backend's balance, and a change that is not yet pending would be lost to it.
    if (change && !Guarded([&] { RecordChange(*change); })) co_return;
    const Gate::Permit permit = co_await _semaphore.Enter();
    try {
        MoveGivenUpLogins();
        const std::string refusedLogin = RefusedLoginName();
        const bool hasOwnTransactions =
            _storage->Transactions().Any([&](const CoinsTransaction& transaction) {
                return !IsWaiting(transaction, refusedLogin);
            });
        const std::string login = CurrentLogin(_userCredentials);
        if ((hasOwnTransactions || forceUpdate) && co_await TryPerformTransactionsAsync()) {
            const auto coinsResult =
                co_await _coinsApiClient->GetCoinsAsync(ApiClientSdk::CoinsType::Hard);
            if (coinsResult.IsSuccess() && HasPendingTransactions()) {
                // A change came while the balance was asked: the balance lacks it, and the next
                // pass sends it and asks again.
                Log::Info("The gems balance waits for a change made meanwhile");
            } else if (coinsResult.IsSuccess() && login != CurrentLogin(_userCredentials)) {
                // The login changed meanwhile: the balance may be either's. The next pass asks.
                Log::Info("The gems balance waits for the login that holds now");
            } else if (coinsResult.IsSuccess()) {
                AdoptBalance(coinsResult.Value());
            } else if (coinsResult.IsFailure()) {
                ApiErrorExtensions::LogApiError(coinsResult.Error());
            } else {
                Log::Error("Out of range: coinsResult");
            }
        }
        if (hasOwnTransactions || forceUpdate) _storage->Save();
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
}

void ApiCoinsTransactionsService::AdoptBalance(int balance) {
    // A balance that no save could hold is a failed read: the device keeps what it has.
    if (balance < 0 ||
        static_cast<float>(balance) > Source::ProgressValidationService::MaxHardCurrency) {
        Log::Error(Format("The backend's gems balance {0} is out of range; not taken", balance));
        return;
    }
    Get::Service<Source::CurrencySystem>()->SetCurrencyUntracked(
        Source::CurrencyType::Hard, static_cast<float>(balance), CoinsOperationType::Default,
        "Validation", /*validated=*/true,
        /*ignoreFennowTrack=*/true);
    // The balance holds every change of this login; those of the login kept aside as refused are
    // not in it, and stay until that login holds again or is given up.
    const std::string login = CurrentLogin(_userCredentials);
    const std::string refusedLogin = RefusedLoginName();
    _storage->Transactions().RemoveAll([&](const CoinsTransaction& transaction) {
        const std::string madeUnder = transaction.Payload.Login.value_or("");
        return IsBlank(refusedLogin) || madeUnder != refusedLogin;
    });
    _storage->Balances().RemoveAll([&](const LoginBalance& kept) { return kept.Login == login; });
    _storage->Balances().Add({.Login = login, .Coins = balance});
}

void ApiCoinsTransactionsService::MoveGivenUpLogins() {
    const std::string login = CurrentLogin(_userCredentials);
    const std::string refusedLogin = RefusedLoginName();
    const auto isGivenUp = [&](const std::string& madeUnder) {
        return !IsBlank(madeUnder) && madeUnder != login && madeUnder != refusedLogin;
    };
    List<std::string> givenUp;
    for (const LoginBalance& kept : _storage->Balances())
        if (isGivenUp(kept.Login) && !givenUp.Contains(kept.Login)) givenUp.Add(kept.Login);
    for (const CoinsTransaction& transaction : _storage->Transactions()) {
        const std::string madeUnder = transaction.Payload.Login.value_or("");
        if (isGivenUp(madeUnder) && !givenUp.Contains(madeUnder)) givenUp.Add(madeUnder);
    }
    if (givenUp.IsEmpty()) return;
    for (const std::string& gone : givenUp) {
        std::int64_t held = 0;
        for (const LoginBalance& kept : _storage->Balances())
            if (kept.Login == gone) held += kept.Coins;
        // Its changes that the backend has not refused count, answered or not: the device's gems
        // held them, and no later pass sends them there.
        for (const CoinsTransaction& transaction : _storage->Transactions())
            if (transaction.Payload.Login == gone &&
                transaction.Status != TransactionStatus::Rejected)
                held += transaction.Payload.Coins;
        _storage->Balances().RemoveAll(
            [&](const LoginBalance& kept) { return kept.Login == gone; });
        _storage->Transactions().RemoveAll(
            [&](const CoinsTransaction& transaction) { return transaction.Payload.Login == gone; });
        const int moved = static_cast<int>(std::clamp<std::int64_t>(
            held, 0,
            static_cast<std::int64_t>(Source::ProgressValidationService::MaxHardCurrency)));
        Log::Warning(Format("The login {0} is given up; the {1} gems that it held as far as this "
                            "device knows go to the account that it plays on",
                            gone, moved));
        // Without a login, it goes to the one that holds next.
        if (moved > 0)
            _storage->Transactions().Add(CoinsTransaction{{
                .Id = Random::NewGuid(),
                .Status = TransactionStatus::Created,
                .Payload = {.Coins = moved,
                            .Source = DeviceGemsSource,
                            .OperationType = CoinsOperationType::Earn,
                            .Login = std::nullopt},
            }});
    }
    _storage->Save();
}

void ApiCoinsTransactionsService::RecordChange(const Source::EventCurrencyChanged& change) {
    // A change with its own id that the list holds already is that one, made again after a
    // restart; one already sent is applied once by the backend, which knows the id.
    if (!IsBlank(change.TransactionId) &&
        _storage->Transactions().Any(
            [&](const CoinsTransaction& known) { return known.Id == change.TransactionId; }))
        return;
    RecordTransaction({.Coins = ToInt(change.Delta()),
                       .Source = change.Source,
                       .OperationType = change.Operation,
                       .Login = CurrentLogin(_userCredentials)},
                      change.TransactionId);
}

void ApiCoinsTransactionsService::RecordTransaction(CoinsOperation operation,
                                                    const std::string& id) {
    _storage->Transactions().Add(CoinsTransaction{{
        .Id = IsBlank(id) ? Random::NewGuid() : id,
        .Status = TransactionStatus::Created,
        .Payload = std::move(operation),
    }});
    _storage->Save();
}

bool ApiCoinsTransactionsService::HasPendingTransactions() const {
    const std::string refusedLogin = RefusedLoginName();
    return _storage->Transactions().Any([&](const CoinsTransaction& transaction) {
        return !IsSettled(transaction.Status) && !IsWaiting(transaction, refusedLogin);
    });
}

Task<bool> ApiCoinsTransactionsService::TryPerformTransactionsAsync() {
    if (!_isAuthorized) co_return false;
    _isSocketError = false;
    List<CoinsTransaction>& transactions = _storage->Transactions();
    const std::string refusedLogin = RefusedLoginName();
    // By index, since each answer is awaited; no other pass changes the list meanwhile.
    for (int i = 0; i < transactions.Count(); ++i) {
        if (IsSettled(transactions[i].Status) || IsWaiting(transactions[i], refusedLogin)) continue;
        const std::string login = CurrentLogin(_userCredentials);
        const std::string recordedUnder = transactions[i].Payload.Login.value_or("");
        // Made under a login that the install gave up meanwhile: it moves with that login's
        // gems at the next pass, and is never sent under another, where it would count twice.
        if (!IsBlank(recordedUnder) && recordedUnder != login) continue;
        transactions[i].Payload.Login = login;
        if (_isSocketError) {
            if (transactions[i].Status == TransactionStatus::Created)
                transactions[i].Status = TransactionStatus::Failed;
            continue;
        }
        // One made without a login is bound to this one in the file before it goes: a process
        // killed while the backend applies it would otherwise find it unbound, and send it again
        // to whichever account holds at the next start.
        if (IsBlank(recordedUnder) && !IsBlank(login)) _storage->Save();
        const CoinsOperation payload = transactions[i].Payload;
        const auto coinsResult = co_await _coinsApiClient->UpdateCoinsAsync({
            .CoinsType = ApiClientSdk::CoinsType::Hard,
            .Amount = payload.Coins,
            .Source = payload.Source,
            .OperationType = payload.OperationType,
            .TransactionId = transactions[i].Id,
        });
        if (coinsResult.IsSuccess()) {
            transactions[i].Status = TransactionStatus::Accepted;
        } else if (coinsResult.IsFailure()) {
            ProcessFailure(coinsResult.Error(), transactions[i]);
            _isSocketError =
                coinsResult.Error().ResponseCode == ApiClientSdk::CustomHttpErrorCodes::SocketError;
        } else {
            ApiClientSdk::ThrowOutOfRange("coinsResult");
        }
        // Written before the next is sent: a process that ends now must not send an applied
        // change a second time.
        _storage->Save();
    }
    co_return !HasPendingTransactions();
}

void ApiCoinsTransactionsService::ProcessFailure(const ApiClientSdk::ApiError& error,
                                                 CoinsTransaction& transaction) {
    using Corvane::Domain::Global::ErrorCode;
    const bool isRejected = error.ResponseCode == BadRequest && error.ErrorCodes &&
                            !error.ErrorCodes->IsEmpty() &&
                            (error.ErrorCodes->Contains(ErrorCode::NotEnoughCoins) ||
                             error.ErrorCodes->Contains(ErrorCode::WrongCoinsOperationType));
    if (isRejected)
        ProcessReject(transaction);
    else
        ProcessGenericError(transaction);
}

void ApiCoinsTransactionsService::ProcessReject(CoinsTransaction& transaction) {
    if (!IsSettled(transaction.Status)) transaction.Status = TransactionStatus::Rejected;
}

void ApiCoinsTransactionsService::ProcessGenericError(CoinsTransaction& transaction) {
    if (transaction.Status == TransactionStatus::Created)
        transaction.Status = TransactionStatus::Failed;
}

} // namespace BackendApi
