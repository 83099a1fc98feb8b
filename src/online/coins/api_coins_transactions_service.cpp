// The ledger's start and its passes: the list of changes, how each is recorded and sent, and what
// its answer does. Its other jobs are in the ledger_*.cpp files of this folder.

#include "online/coins/api_coins_transactions_service.h"

#include "backend_client/auth/api_credential_service.h"
#include "backend_client/results/errors.h"
#include "engine/async/waits.h"
#include "engine/base/process.h"
#include "engine/base/random.h"
#include "online/coins/ledger_rules.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/user_credentials.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "world/model/events/location_events.h"

namespace BackendApi {
using namespace Detail;

namespace {

// A change made for another account than the one the requests speak for waits for it: under the
// refused login, the backend may have applied it there already, its answer lost; made for the
// install's own login or for a linked player, it is that account's. Sent elsewhere it would count
// twice, or on an account that it was not made under.
bool IsTheirs(const CoinsTransaction& transaction, const std::string& acting) {
    const std::string madeFor = transaction.Payload.Login.value_or("");
    return !IsBlank(madeFor) && madeFor != acting;
}

// The progress keeps a copy of the changes not yet answered and of the moves that a link may
// still undo, and how many writes of the ledger's file it has seen, written with the next save.
void KeepInProgress(const List<CoinsTransaction>& transactions, const List<MovedOut>& movedOut,
                    std::int64_t writes, const std::string& shown) {
    const Handle<Source::ProgressStorageService> progress =
        Get::Service<Source::ProgressStorageService>();
    if (!progress || !progress->ProgressData()) return;
    progress->ProgressData()->GemLedgerWrites = writes;
    progress->ProgressData()->GemLedgerShown = shown;
    // Seldom made: each is written at once.
    if (List<MovedOut>& kept = progress->ProgressData()->GemMovesOut;
        ToJsonText(kept) != ToJsonText(movedOut)) {
        kept = movedOut;
        progress->SaveProgress(true);
    }
    List<CoinsTransaction> unsent;
    for (const CoinsTransaction& transaction : transactions)
        if (!IsSettled(transaction.Status)) unsent.Add(transaction);
    List<CoinsTransaction>& kept = progress->ProgressData()->GemChangesNotSent;
    // The mark of a send alone does not write the progress again: it goes with the next save.
    const auto unmarked = [](List<CoinsTransaction> list) {
        for (CoinsTransaction& transaction : list) transaction.DeliveredTo.reset();
        return ToJsonText(list);
    };
    if (ToJsonText(kept) == ToJsonText(unsent)) return;
    if (unmarked(kept) == unmarked(unsent)) {
        kept = std::move(unsent);
        return;
    }
    kept = std::move(unsent);
    progress->SaveProgress(true);
}

} // namespace

std::string ApiCoinsTransactionsService::LinkedAccountKey(ProviderAccountType type,
                                                          const std::string& providerId) {
    return Format("{0}{1}:{2}", LinkedAccountPrefix, static_cast<int>(type), providerId);
}

std::string ApiCoinsTransactionsService::ActingAccount() const {
    return _linkedAccount.empty() ? CurrentLogin(_userCredentials) : _linkedAccount;
}

Task<Gate::Permit> ApiCoinsTransactionsService::HoldForUserChange(bool untilSent) {
    // Asked for while the login's own event is still going round, the hold lets the pass that
    // the event starts here go first.
    co_await NextFrame();
    Gate::Permit permit = co_await _semaphore.Enter();
    ForgetAccountsPlayedHereOnly();
    HoldBackUnlinkOfLoginInUse();
    co_await SendPending(untilSent);
    co_return permit;
}

Task<> ApiCoinsTransactionsService::SendPending(bool untilSent) {
    const std::string acting = ActingAccount();
    while (_isEnabled && _isAuthorized && HasPendingTransactions()) {
        try {
            co_await TryPerformTransactionsAsync();
            _storage->Save();
        } catch (const std::exception& failure) {
            Log::Exception(failure);
        }
        if (!untilSent || !HasPendingTransactions() || ActingAccount() != acting) break;
        Log::Warning("Gem changes for the account in use could not be sent before it is left; "
                     "they are tried again");
        co_await Seconds(AuthorizationPollSeconds);
    }
}

void ApiCoinsTransactionsService::Init() {
    Service::Init();
    Subscribe(&ApiCoinsTransactionsService::OnApiSdkInitialized);
}

void ApiCoinsTransactionsService::OnApiSdkInitialized(const Events::EventApiSdkInitialized& e) {
    _userCredentials = e.UserCredentials;
    _credential = e.ApiCredential;
    _coinsApiClient = ApiClientSdk::ClientServices::Coins::Create(e.ApiCredential);
    _isEnabled = true;
    // The file is read before anything can start a pass.
    _storage = std::make_unique<CoinsTransactionStorage>(StorageName);
    _writesAtLoad = _storage->Writes();
    ForgetMarksOfAccountsReachableElsewhere();
    MarkRunInGoneIds();
    const bool isTaken = TakeChangesKeptInProgress();
    // Before the progress follows the file's writes, as the changes taken from it: the file is
    // still older than the progress until it is next written. And before the take-out, whose
    // write counts the file as new as the progress (what the file keeps of those logins goes
    // with them, and is taken out of nothing).
    ForgetLoginsGivenUpAfterTheFileAsRead();
    TakeOutChangesAnsweredSinceTheFile();
    _storage->Saved = [this](const List<CoinsTransaction>& transactions, std::int64_t writes) {
        KeepInProgress(transactions, _storage->MovedOutOfGivenUp(), writes,
                       _storage->Shown().value_or(""));
    };
    // Both copies damaged, and the progress keeps none: the changes not yet sent are gone, and the
    // balance that the backend gives next may lack them.
    if (_storage->IsLost() && !isTaken) {
        Get::UiContext().Post([keptAs = _storage->KeptAs()] {
            Source::ProgressStorageService::TellUnreadable("Save.GemsLedgerUnreadableDescription",
                                                           Join(keptAs, "\n"));
        });
    }
    if (_storage->IsWithoutBalances()) {
        _olderFileLogin = CurrentLogin(_userCredentials);
        // Refused at once, it may have been put aside already.
        if (IsBlank(_olderFileLogin)) _olderFileLogin = RefusedLoginName();
        Get::UiContext().Post([self = Handle<ApiCoinsTransactionsService>(this)] {
            if (self) Guarded([&] { self->KeepOlderFilesBalance(); });
        });
    }
    Subscribe<Source::EventGameStart>([this] { KeepShownGemsWithinTheLedger(); });
    Subscribe(&ApiCoinsTransactionsService::OnUserAuthorized);
    Subscribe(&ApiCoinsTransactionsService::OnLinkDeclined);
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) { _isAuthorized = false; });
    Subscribe<Source::EventCurrencyChanged>([this](const Source::EventCurrencyChanged& change) {
        if (change.WaitsForWrite) Guarded([&] { StampEarnRecord(change); });
        Run(this, OnEventCurrencyChangedAsync(change, false));
    });
    // From now on an earn comes once the progress that holds it is on disk.
    Subscribe<Source::EventGemEarnWritten>([this](const Source::EventGemEarnWritten& e) {
        Run(this, OnEventCurrencyChangedAsync(e.Change, false));
    });
    if (const Handle<Source::CurrencySystem> wallet = Get::Service<Source::CurrencySystem>())
        wallet->HandEarnsOverOnceWritten(
            {.IsKnown =
                 [self = Handle<ApiCoinsTransactionsService>(this)](const std::string& id) {
                     return self && self->_storage && self->IsKnownChange(id);
                 },
             .Awaits =
                 [self = Handle<ApiCoinsTransactionsService>(this)](const std::string& id) {
                     return self && self->_storage && self->AwaitEarn(id);
                 },
             .IsAwaited =
                 [self = Handle<ApiCoinsTransactionsService>(this)](const std::string& id) {
                     return self && self->_storage && self->_storage->AwaitedEarns().Contains(id);
                 }});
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
    // Told after the install forgot its login (a link's answer that came meanwhile, say): the
    // requests speak for none of its logins, and wait for the next one to hold.
    if (_userCredentials && IsBlank(CurrentLogin(_userCredentials))) {
        Log::Warning("The install has no login: the gems ledger waits for the next one to hold");
        return;
    }
    _isAuthorized = true;
    if (e.IsRefusedLoginBack) {
        _loginHeldAgain = CurrentLogin(_userCredentials);
        ForgetHandOversWhileRefused(_loginHeldAgain);
    }
    _linkedAccount =
        e.LinkedProvider != ProviderAccountType::None && _userCredentials
            ? LinkedAccountKey(e.LinkedProvider, _userCredentials->GetProviderId(e.LinkedProvider))
            : std::string();
    if (!_linkedAccount.empty()) {
        PutBackUnlinkHeldBack();
        PutBackAccountsPlayedHereOnly();
    }
    if (e.IsNewLogin) {
        KeepNewAccountEmpty();
        _signedUpInRun = CurrentLogin(_userCredentials);
    } else {
        SeeStandInKnownHere(CurrentLogin(_userCredentials));
    }
    // The linked player left is not read again: what it settled is done with.
    const std::string left = std::exchange(_declinedAccount, {});
    if (_storage && !left.empty() && left != _linkedAccount) {
        TakeOut([&](const CoinsTransaction& transaction) {
            return transaction.Payload.Login == left && IsSettled(transaction.Status);
        });
        Guarded([&] { _storage->Save(); });
    }
    Log::Info(Format("Coins auth: {0} {1}", e.IsNewLogin,
                     _userCredentials && _userCredentials->IsInitialCoinsSynced.Value()));
    Run(this, OnEventCurrencyChangedAsync(std::nullopt, true));
}

void ApiCoinsTransactionsService::KeepNewAccountEmpty() {
    const std::string login = CurrentLogin(_userCredentials);
    if (!_storage || IsBlank(login) || FindBalance(*_storage, login) || FindShare(*_storage, login))
        return;
    const bool isStandIn = UserCredentials::RefusedLogin().has_value();
    // Signed up after a provider account was asked in this run, the account is not played here
    // only: kept apart as well, before the file holds it, as the request kept the marks of the
    // accounts it found (see `ForgetAccountsPlayedHereOnly`). A gems file put back from before
    // the sign-up knows nothing of it, and the list alone tells that a link may reach its gems.
    if (_isProviderAskedInRun && _userCredentials)
        _userCredentials->RememberReachableElsewhere({login});
    _storage->Balances().Add({.Login = login, .Coins = 0});
    _storage->Shares().Add({.Login = login,
                            .Held = 0,
                            .MadeAt = UserCredentials::NowSeconds(),
                            .MadeAtWrite = _storage->Writes(),
                            .IsStandIn = isStandIn,
                            .IsSeenAtSignUpOnly = !isStandIn,
                            .IsPlayedHereOnly = !_isProviderAskedInRun});
    Guarded([&] { _storage->Save(); });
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
    // The ledger's own balance correction and the amount read from the save come validated; an
    // earn that waits for its write comes again once written.
    if (change &&
        (change->Type != Source::CurrencyType::Hard || change->Validated || change->WaitsForWrite))
        co_return;
    // Recorded and written at once, before the wait for a running pass: that pass may end by
    // taking the backend's balance, and a change that is not yet pending would be lost to it.
    if (change && !Guarded([&] { RecordChange(*change); })) co_return;
    // The device counts a change made again that the ledger had done with: the account's balance,
    // which holds its gems once or not at all, is read and shown, and until then no more than the
    // ledger knows it to hold.
    if (change && HasGone(change->TransactionId)) {
        forceUpdate = true;
        Guarded([&] { ShowChangeDoneWithOnce(*change); });
    }
    const Gate::Permit permit = co_await _semaphore.Enter();
    try {
        KeepOlderFilesBalance();
        SettleLeftSharesOfLoginsHeldAgain();
        FoldChangesOfLeftPlayers();
        // Whom the requests speak for decides whether a login given up is reached by a link.
        co_await LearnUserInUse();
        // A linked player handed over as another user is left before a login given up is kept
        // with the link: what is kept goes to the player handed over now.
        LeaveChangedLinkedPlayer();
        TakeBackSharesLeftBySignOut();
        LeaveLinkedPlayersSwitchedAway();
        LeavePlayersReadThroughLoginFoundLost();
        MoveGivenUpLogins();
        TakeVerdictOnLoginInDoubt();
        TakeBackNameOfClearNotEnded();
        co_await TakeBackMovesOfUserHandedOver();
        co_await ShareGivenUpUsers();
        co_await MarkPlayerReachedOnlyByLink();
        co_await MarkPlayerPlayedThroughSwitch();
        const std::string login = ActingAccount();
        const bool hasOwnTransactions = _storage->Transactions().Any(
            [&](const CoinsTransaction& transaction) { return !IsForAnother(transaction, login); });
        if ((hasOwnTransactions || forceUpdate) && co_await TryPerformTransactionsAsync()) {
            co_await ShowGoneIdsToAccountMovedTo();
            const auto coinsResult =
                co_await _coinsApiClient->GetCoinsAsync(ApiClientSdk::CoinsType::Hard);
            if (coinsResult.IsSuccess() && HasPendingTransactions()) {
                // A change came while the balance was asked: the balance lacks it, and the next
                // pass sends it and asks again.
                Log::Info("The gems balance waits for a change made meanwhile");
            } else if (coinsResult.IsSuccess() && login != ActingAccount()) {
                // The login changed meanwhile: the balance may be either's. The next pass asks.
                Log::Info("The gems balance waits for the login that holds now");
            } else if (coinsResult.IsSuccess()) {
                co_await AdoptBalanceReadAgainWhenLow(login, coinsResult.Value());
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

Task<> ApiCoinsTransactionsService::LearnUserInUse() {
    const auto root =
        _credential ? _credential.As<ApiClientSdk::IApiCredentialExtended>() : nullptr;
    if (!_isAuthorized || !root || !root->AuthService()) co_return;
    const std::string acting = ActingAccount();
    // An account keeps its user: asked once for each account that the requests speak for.
    if ((_userIdInUseFor == acting && _userIdInUse != 0) || acting == _loginUnknownHere) co_return;
    const auto token = co_await root->AuthService()->GetTokenAsync();
    // The account may have changed during the wait; the next pass asks again.
    if (acting != ActingAccount()) co_return;
    _userIdInUse = token.IsSuccess() && token.Value() ? token.Value()->EncodedUserId : 0;
    _userIdInUseFor = acting;
}

void ApiCoinsTransactionsService::RecordChange(const Source::EventCurrencyChanged& change) {
    // An earn whose record the progress held past those a start trusts is the list's from now on,
    // written with it.
    _storage->AwaitedEarns().Remove(change.TransactionId);
    // A change with its own id that the list holds already is that one, made again after a
    // restart; one already sent is applied once by the backend, which knows the id.
    if (!IsBlank(change.TransactionId) &&
        _storage->Transactions().Any(
            [&](const CoinsTransaction& known) { return known.Id == change.TransactionId; }))
        return;
    // One that has left the list was settled, or moved with an account's gems, and they may have
    // moved since: sent again, to an account that never saw its id, they would count twice.
    if (HasGone(change.TransactionId)) {
        Log::Info(Format("The gem change {0} of {1} gems was done with before; it is not taken "
                         "again",
                         change.TransactionId, ToInt(change.Delta())));
        return;
    }
    RecordTransaction({.Coins = ToInt(change.Delta()),
                       .Source = change.Source,
                       .OperationType = change.Operation,
                       .Login = IsBlank(change.Account) ? AccountOfShownGems() : change.Account,
                       .IsMadeElsewhere = !IsBlank(change.Account),
                       .MadeForUser = IsBlank(change.Account) ? 0 : change.UserId},
                      change.TransactionId);
}

int ApiCoinsTransactionsService::TakeOut(
    const std::function<bool(const CoinsTransaction&)>& isOut) {
    List<std::string>& ids = _storage->GoneIds();
    for (const CoinsTransaction& transaction : _storage->Transactions())
        if (isOut(transaction) && !ids.Contains(transaction.Id)) ids.Add(transaction.Id);
    // Those of the last run and this one stay: from the mark of the last run's beginning on, or
    // all of them while the file marks fewer runs.
    int runs = 0;
    int lastRun = ids.Count();
    while (lastRun > 0 && runs < 2)
        if (IsBlank(ids[--lastRun])) ++runs;
    if (runs < 2) lastRun = 0;
    const int older = std::min(lastRun, std::max(0, ids.Count() - MostGoneIds));
    for (int i = 0; i < older; ++i) ids.RemoveAt(0);
    return _storage->Transactions().RemoveAll(isOut);
}

void ApiCoinsTransactionsService::KeepGoneIdsToShowOnMove() {
    List<std::string>& shown = _storage->IdsToShowOnMove();
    // Only an id made from a claim's name comes again: a change of its own takes a fresh one.
    for (const std::string& id : _storage->GoneIds())
        if (Random::IsGuidFromName(id) && !shown.Contains(id)) shown.Add(id);
    while (shown.Count() > MostGoneIds) shown.RemoveAt(0);
}

Task<> ApiCoinsTransactionsService::ShowGoneIdsToAccountMovedTo() {
    const std::string acting = ActingAccount();
    bool shown = false;
    while (_isAuthorized && !_storage->IdsToShowOnMove().IsEmpty() && !HasPendingTransactions()) {
        const std::string id = _storage->IdsToShowOnMove()[0];
        const auto asked = co_await _coinsApiClient->UpdateCoinsAsync({
            .CoinsType = ApiClientSdk::CoinsType::Hard,
            .Amount = -AskedAppliedGems,
            .Source = std::string(AppliedHereSource),
            .OperationType = CoinsOperationType::Spend,
            .TransactionId = id,
        });
        if (acting != ActingAccount()) break;
        // Refused for the gems, or answered as the change the account already did under it.
        if (!asked.IsSuccess() && (!asked.IsFailure() || asked.Error().ResponseCode != BadRequest))
            break;
        _storage->IdsToShowOnMove().RemoveAll([&](const std::string& kept) { return kept == id; });
        shown = true;
    }
    if (shown) _storage->Save();
}

void ApiCoinsTransactionsService::MarkRunInGoneIds() {
    // A run that takes nothing out adds no mark: its ids, none, are kept with the run before's.
    List<std::string>& ids = _storage->GoneIds();
    if (!ids.IsEmpty() && !IsBlank(ids.Last())) ids.Add("");
}

bool ApiCoinsTransactionsService::HasGone(const std::string& id) const {
    return !IsBlank(id) && _storage->GoneIds().Contains(id);
}

bool ApiCoinsTransactionsService::AwaitEarn(const std::string& id) {
    List<std::string>& ids = _storage->AwaitedEarns();
    if (IsBlank(id) || ids.Contains(id)) return !IsBlank(id);
    ids.Add(id);
    _awaitedInRun.Add(id);
    // The oldest go first: an earn of an earlier run, handed over long since or dropped with its
    // progress. Not one that waits in this run, however many do: the write that finally holds the
    // progress holds its record too, and a kill before the ledger has it leaves the record to a
    // start that refuses it without its id here.
    for (int at = 0; ids.Count() > MostAwaitedEarns && at < ids.Count();)
        if (_awaitedInRun.Contains(ids[at]))
            ++at;
        else
            ids.RemoveAt(at);
    if (Guarded([&] { _storage->Save(); })) return true;
    ids.Remove(id);
    _awaitedInRun.Remove(id);
    return false;
}

bool ApiCoinsTransactionsService::IsKnownChange(const std::string& id) const {
    return !IsBlank(id) &&
           (HasGone(id) || _storage->Transactions().Any(
                               [&](const CoinsTransaction& known) { return known.Id == id; }));
}

std::string ApiCoinsTransactionsService::AccountOfShownGems() const {
    // Leaving a linked player, the device shows its own gems, whatever the requests speak for.
    if (!_declinedAccount.empty()) return CurrentLogin(_userCredentials);
    const std::string shown = _storage->Shown().value_or("");
    if (IsBlank(shown)) return ActingAccount();
    if (shown == RefusedLoginName()) return shown;
    // So too for a login refused while another was kept aside, and so given up at once, whose
    // gems have not moved yet (they may wait for a verdict): a change made before the balance of
    // the login signed up in its place is taken goes with those gems. Not a login forgotten on
    // purpose, whose changes made since go to the next login to hold (see
    // `MovesAtOnceAfterAClear`), nor one whose gems moved already, which a gems file put back
    // still holds: the file forgets it (see `ForgetLoginsGivenUpAfterTheFile`).
    const std::string current = CurrentLogin(_userCredentials);
    if (!IsBlank(current) && shown != current && !IsLinkedKey(shown) &&
        !_storage->Forgotten().Contains(shown) && FindBalance(*_storage, shown) &&
        !_userCredentials->LedgerWritesAtGiveUp(shown))
        return shown;
    // The install's own gems are shown after a link has handed the requests over, until the
    // linked player's balance is read: a change made meanwhile was made from the own gems.
    if (shown == current) return shown;
    // A linked player's gems are shown from the start of a run, before the link is asked again:
    // a change made meanwhile, or out of reach, is that player's, while the install keeps the
    // link. A refused login takes the install's links with it, but not the player's: the
    // platform links again once a login holds, and the backend hands that player over again.
    // Sent meanwhile to the account that stands in, which never held those gems, a spend would
    // be refused there with its item kept.
    if (IsLinkedKey(shown) && !IsBlank(RefusedLoginName())) return shown;
    if (IsLinkedKey(shown) && _userCredentials)
        for (const ProviderAccountType type :
             {ProviderAccountType::Google, ProviderAccountType::Facebook,
              ProviderAccountType::AppleSignIn})
            if (_userCredentials->IsUserLoggedIn(type) &&
                LinkedAccountKey(type, _userCredentials->GetProviderId(type)) == shown)
                return shown;
    return ActingAccount();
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

bool ApiCoinsTransactionsService::IsAtRest() const {
    if (!_isEnabled || !_isAuthorized || !_storage || _semaphore.IsTaken()) return false;
    const std::string login = ActingAccount();
    return !_storage->Transactions().Any(
        [&](const CoinsTransaction& transaction) { return !IsForAnother(transaction, login); });
}

bool ApiCoinsTransactionsService::IsForAnother(const CoinsTransaction& transaction,
                                               const std::string& acting) const {
    const bool isForNextLogin = !IsBlank(_clearedLogin) && acting == _clearedLogin &&
                                IsBlank(transaction.Payload.Login.value_or(""));
    return isForNextLogin || IsTheirs(transaction, acting) ||
           IsDeliveredToAnother(transaction, _userIdInUseFor == acting ? _userIdInUse : 0);
}

bool ApiCoinsTransactionsService::HasPendingTransactions() const {
    const std::string login = ActingAccount();
    return _storage->Transactions().Any([&](const CoinsTransaction& transaction) {
        return !IsSettled(transaction.Status) && !IsForAnother(transaction, login);
    });
}

Task<bool> ApiCoinsTransactionsService::TryPerformTransactionsAsync() {
    if (!_isAuthorized) co_return false;
    // Before anything goes: a linked player handed over as another user is another player.
    co_await LearnUserInUse();
    LeaveChangedLinkedPlayer();
    DropCopiesChangesOfAnotherUser();
    // The player that a switch's link hands over carries its mark before any gem goes there.
    if (!co_await MarkPlayerPlayedThroughSwitch()) co_return false;
    _isSocketError = false;
    List<CoinsTransaction>& transactions = _storage->Transactions();
    // By index, since each answer is awaited; no other pass changes the list meanwhile.
    for (int i = 0; i < transactions.Count(); ++i) {
        // The install forgot its login while an answer was awaited: nothing more goes with the
        // token of that login (see `ForgetOwnLogin`).
        if (_userCredentials && IsBlank(CurrentLogin(_userCredentials))) break;
        const std::string login = ActingAccount();
        // Made for another account, or under a login that the install gave up meanwhile, which
        // moves with that login's gems at the next pass.
        if (IsSettled(transactions[i].Status) || IsForAnother(transactions[i], login) ||
            WaitsForItsSpend(transactions[i]))
            continue;
        const std::string recordedUnder = transactions[i].Payload.Login.value_or("");
        transactions[i].Payload.Login = login;
        if (_isSocketError) {
            if (transactions[i].Status == TransactionStatus::Created)
                transactions[i].Status = TransactionStatus::Failed;
            continue;
        }
        // One made without a login is bound to this one in the file before it goes: a process
        // killed while the backend applies it would otherwise find it unbound, and send it again
        // to whichever account holds at the next start. So is the mark of where it goes: after
        // a kill or a lost answer, the device still knows that it may have reached that account.
        const bool isFirstSend = !transactions[i].DeliveredTo;
        if (isFirstSend)
            transactions[i].DeliveredTo =
                Delivery{.Account = login, .UserId = _userIdInUseFor == login ? _userIdInUse : 0};
        if (isFirstSend || (IsBlank(recordedUnder) && !IsBlank(login))) _storage->Save();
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
            // In the same write as the spend's answer: the gems it took along arrive once. Split
            // before the spend leaves this device's share of the player.
            if (payload.MovesTo && payload.Coins < 0)
                BringGemsTakenAlong(login, -payload.Coins,
                                    IsBlank(*payload.MovesTo) ? std::nullopt : payload.MovesTo);
            // Another device's change is in that device's share: counted here too, a backend
            // that lost its accounts would have both devices move it.
            if (IsCarriedForOthers(payload))
                CarryForOthers(login, payload.Coins);
            else if (!payload.IsMadeElsewhere)
                AddToShare(login, payload.Coins);
            if (IsBalanceCheck(transactions[i]) && payload.Coins < 0) TakeCheckSpendAsPaid(login);
            if (!IsBlank(login) && !IsLinkedKey(login) && !payload.IsMadeElsewhere)
                ShareToCountOn(login).SeenId = transactions[i].Id;
            // A move taken back: the gems are this device's on the account handed over again.
            if (payload.ReturnsTo && payload.Coins < 0)
                if (GemShare* back = _storage->Shares().Find([&](const GemShare& share) {
                        return share.Login == payload.ReturnsTo->Account &&
                               share.UserId == payload.ReturnsTo->UserId;
                    }))
                    back->Coins -= payload.Coins;
        } else if (coinsResult.IsFailure()) {
            // Nothing of a first send left the device: the change has reached no account.
            if (isFirstSend && coinsResult.Error().IsNotSent) transactions[i].DeliveredTo.reset();
            ProcessFailure(coinsResult.Error(), transactions[i]);
            if (transactions[i].Status == TransactionStatus::Rejected)
                TakeRefusedTakeBackOffThePlayer(transactions[i]);
            if (transactions[i].Status == TransactionStatus::Rejected &&
                IsShortOfGems(coinsResult.Error()))
                co_await KeepRefusedSpendInShare(transactions[i]);
            if (transactions[i].Status == TransactionStatus::Rejected &&
                IsBalanceCheck(transactions[i]))
                DropBalanceCheckRefused(transactions[i]);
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

void ApiCoinsTransactionsService::TakeRefusedTakeBackOffThePlayer(const CoinsTransaction& refused) {
    // A copy: the list that holds `refused` grows below.
    const CoinsOperation payload = refused.Payload;
    const std::string from = payload.Login.value_or("");
    if (!payload.ReturnsTo || payload.Coins >= 0 || IsBlank(from) || IsLinkedKey(from)) return;
    CoinsTransaction off = GemsMove(payload.Coins, payload.ReturnsTo->Account);
    off.Payload.ReturnsTo = payload.ReturnsTo;
    _storage->Transactions().Add(off);
    Log::Warning(
        Format("The login {0} holds less than the {1} gems that moved to it from user {2}, "
               "which a link hands over again: they come off that account instead",
               from, -payload.Coins, payload.ReturnsTo->UserId));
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
