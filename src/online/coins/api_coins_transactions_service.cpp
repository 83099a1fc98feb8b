#include "online/coins/api_coins_transactions_service.h"

#include "backend_client/auth/api_credential_service.h"
#include "backend_client/results/errors.h"
#include "core/text/string_utils.h"
#include "engine/async/threads.h"
#include "engine/async/waits.h"
#include "engine/base/process.h"
#include "engine/base/random.h"
#include "engine/platform/preferences.h"
#include "online/account/api_user_profile_service.h"
#include "online/api_user_attributes_service.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/user_credentials.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/wallet/currency_system.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_queue_service.h"
#include "world/model/events/location_events.h"

#include <cmath>

namespace BackendApi {
namespace {

// The protected storage was found unreadable at this start, or gone, and every password with it.
bool IsProtectedStorageLostAtThisStart() {
    const Engine::IProtectedStorage& secrets = Engine::Outside<Engine::IProtectedStorage>();
    return secrets.KeptUnreadable().has_value() || secrets.IsLost();
}

constexpr int BadRequest = 400;

std::string CurrentLogin(const Shared<UserCredentials>& credentials) {
    return credentials ? credentials->Login.Value() : std::string();
}

std::string RefusedLoginName() {
    const std::optional<UserCredentials::LoginPair> refused = UserCredentials::RefusedLogin();
    return refused ? refused->Login : std::string();
}

bool IsLinkedKey(const std::string& key) {
    return key.starts_with(ApiCoinsTransactionsService::LinkedAccountPrefix);
}

// The player kept this device's progress over that provider account's: the install links it no
// more, so the link never answers here again.
bool IsDeclinedHere(const std::string& linkedKey) {
    for (const ProviderAccountType type :
         {ProviderAccountType::Google, ProviderAccountType::Facebook,
          ProviderAccountType::AppleSignIn}) {
        const std::string prefix = ApiCoinsTransactionsService::LinkedAccountKey(type, "");
        if (linkedKey.starts_with(prefix) &&
            UserCredentials::IsLinkDeclined(type, linkedKey.substr(prefix.size())))
            return true;
    }
    return false;
}

// The player signed out of the platform's account, of the kind `type`, on this device and has not
// signed in since (see `UserCredentials::IsSignedOutOfPlatform`): no link of that kind is asked
// here until the player signs in again, which may be never. A sign-out cut short keeps the id of
// the link that it leaves, and the next start finishes it: until then that link is still asked.
bool IsSignedOutHere(ProviderAccountType type) {
    return type == ApiUserProfileService::ProviderAccountType &&
           UserCredentials::IsSignedOutOfPlatform();
}

// The player is signed out of the platform account of the linked key's kind on this device: its
// link is asked here only to finish a sign-out that a process ending cut short, and whatever it
// answers then, the player may sign in again and be handed that player back. A link declined here
// is never asked again, signed in or not.
bool IsSignedOutOfLinkHere(const std::string& linkedKey) {
    const ProviderAccountType type = ApiUserProfileService::ProviderAccountType;
    return IsSignedOutHere(type) &&
           linkedKey.starts_with(ApiCoinsTransactionsService::LinkedAccountKey(type, "")) &&
           !IsDeclinedHere(linkedKey);
}

// This device's platform account of the linked key's kind is another one now: it asks that link no
// more, unless the player switches back. So too when that other one is the platform account whose
// link this device declined, which it keeps no id of: it asks no link of that kind at all. And so
// too after the player signed out of it, until the player signs in again.
bool IsSwitchedAwayHere(const std::string& linkedKey, const Shared<UserCredentials>& credentials) {
    if (!credentials) return false;
    for (const ProviderAccountType type :
         {ProviderAccountType::Google, ProviderAccountType::Facebook,
          ProviderAccountType::AppleSignIn}) {
        const std::string prefix = ApiCoinsTransactionsService::LinkedAccountKey(type, "");
        if (!linkedKey.starts_with(prefix)) continue;
        const std::string linked = linkedKey.substr(prefix.size());
        const std::string inUse = credentials->GetProviderId(type);
        if (!IsBlank(inUse) ? inUse != linked
                            : !UserCredentials::IsLinkDeclined(type, linked) &&
                                  (UserCredentials::HasDeclinedLink(type) || IsSignedOutHere(type)))
            return true;
    }
    return false;
}

// A change made for another account than the one the requests speak for waits for it: under the
// refused login, the backend may have applied it there already, its answer lost; made for the
// install's own login or for a linked player, it is that account's. Sent elsewhere it would count
// twice, or on an account that it was not made under.
bool IsTheirs(const CoinsTransaction& transaction, const std::string& acting) {
    const std::string madeFor = transaction.Payload.Login.value_or("");
    return !IsBlank(madeFor) && madeFor != acting;
}

// A spend or earn that proves a balance (see `ApiCoinsTransactionsService::KeepBalanceCheck`).
bool IsBalanceCheck(const CoinsTransaction& transaction) {
    return transaction.Payload.Source == ApiCoinsTransactionsService::BalanceCheckSource;
}

// A change of such a check that waits for an answer: the check is left half done.
bool IsCheckWaiting(const CoinsTransaction& transaction) {
    return IsBalanceCheck(transaction) && !IsSettled(transaction.Status);
}

// Not settled, and sent before to a backend user other than `userInUse`, the one that the requests
// speak for now (0 when not known): it may have been carried out there, and goes nowhere else.
bool IsDeliveredToAnother(const CoinsTransaction& transaction, std::int64_t userInUse) {
    return !IsSettled(transaction.Status) && transaction.DeliveredTo &&
           transaction.DeliveredTo->UserId != 0 && transaction.DeliveredTo->UserId != userInUse;
}

// Not settled, and sent to the left player of `share` before it was left, its answer lost: it may
// have been carried out there, or not (see `TakeSentToLeftShare`).
bool IsSentToLeftPlayer(const CoinsTransaction& transaction, const GemShare& share) {
    return share.IsLeft && transaction.Payload.Login == share.Login &&
           !IsSettled(transaction.Status) && transaction.DeliveredTo &&
           transaction.DeliveredTo->UserId == share.UserId;
}

// A player left with a login (see `ApiCoinsTransactionsService::LeaveShare`), not one kept with a
// link, whose account no login of the install reaches.
bool IsLeftWith(const GemShare& share, const std::string& login) {
    return share.IsLeft && !share.IsKeptWithLink && !IsBlank(login) && share.WaitsFor == login;
}

// A linked player's share, left or not, that waits with `login`, the install's login when this
// device last read that player.
bool IsReadThrough(const GemShare& share, const std::string& login) {
    return IsLinkedKey(share.Login) && !share.IsKeptWithLink && !IsBlank(login) &&
           share.WaitsFor == login;
}

// Left with the login in doubt, which is not found lost, or with one waiting in line for the doubt:
// the share stays where it is.
bool WaitsForVerdict(const GemShare& share,
                     const std::optional<UserCredentials::DoubtedLogin>& doubted) {
    return (doubted && doubted->Verdict != UserCredentials::Doubt::Lost &&
            IsLeftWith(share, doubted->Login)) ||
           (IsLeftWith(share, share.WaitsFor) &&
            UserCredentials::IsLoginInLineForDoubt(share.WaitsFor));
}

// A linked player read through `gone`, a login that the install forgot on purpose, kept in doubt
// or in line for it (see `ApiCoinsTransactionsService::KeepForgottenLoginForItsPlayers`), with no
// verdict that it was lost: the login that holds next tells nothing of a backend that lost its
// accounts between the last read and its sign-up, so the share waits for the forgotten login's own
// verdict rather than with the login in use.
bool WaitsForVerdictOfForgotten(const GemShare& share, const std::string& gone, bool isForgotten,
                                const std::optional<UserCredentials::DoubtedLogin>& doubted) {
    const bool isInDoubt =
        doubted && doubted->Login == gone && doubted->Verdict != UserCredentials::Doubt::Lost;
    return isForgotten && IsReadThrough(share, gone) &&
           (isInDoubt || UserCredentials::IsLoginInLineForDoubt(gone));
}

// The changes of the list made under `account` that the backend has not refused, answered or not.
std::int64_t ChangesNotRefused(const CoinsTransactionStorage& storage, const std::string& account) {
    std::int64_t changed = 0;
    for (const CoinsTransaction& transaction : storage.Transactions())
        if (transaction.Payload.Login == account &&
            transaction.Status != TransactionStatus::Rejected)
            changed += transaction.Payload.Coins;
    return changed;
}

// Its last balance and its changes that the backend has not refused, answered or not: the
// device's gems held them.
std::int64_t HeldAsFarAsKnown(const CoinsTransactionStorage& storage, const std::string& login) {
    std::int64_t held = 0;
    for (const LoginBalance& kept : storage.Balances())
        if (kept.Login == login) held += kept.Coins;
    return held + ChangesNotRefused(storage, login);
}

// What the account held as far as the device knows, as a bound of what moves from it: none where
// that is not known, or where no other device can have played there (see
// `GemShare::IsPlayedHereOnly`), so that a balance read lower than the truth bounds nothing.
std::optional<std::int64_t> HeldBound(const GemShare& share) {
    return share.IsPlayedHereOnly ? std::nullopt : share.Held;
}

// Of the install's own login: this install took the link that reached the account off it, and read
// its balance after that (see `GemShare::UnlinkedAtWrite`). No device has changed those gems since
// but this one, so the read, with this device's changes since, is what the account holds.
bool IsReadSinceUnlinkedHere(const GemShare* share) {
    return share && share->UnlinkedAtWrite && share->ReadAtWrite &&
           *share->ReadAtWrite > *share->UnlinkedAtWrite;
}

// This device's share of the account, kept within what the account held as far as the device knows:
// another device of the player that spent more of its gems than it put there left it holding less,
// and moving the whole share would give the player gems that the account no longer had.
std::int64_t ShareWithinHeld(const GemShare& share) {
    const std::optional<std::int64_t> held = HeldBound(share);
    return held ? std::min(share.Coins, *held) : share.Coins;
}

// What this device carried to the account for the player's other devices (see
// `GemShare::OthersPart`), within what the account held beyond this device's share of it.
std::int64_t CarriedWithinHeld(const GemShare& share) {
    const std::optional<std::int64_t> held = HeldBound(share);
    if (!held) return share.OthersPart;
    return std::clamp<std::int64_t>(*held - ShareWithinHeld(share), 0, share.OthersPart);
}

// The login kept aside as refused was found refused already when this device last read the
// account of `share`: the backend held that account after the refusal began, and the refusal tells
// nothing of whether it lost the account since.
bool IsRefusedBeforeRead(const CoinsTransactionStorage& storage, const GemShare& share) {
    const std::optional<std::int64_t> since = UserCredentials::RefusedLoginSince();
    if (!since) return false;
    // Both counted by the file's writes: their order, however the device's clock was set between
    // them. A read on a clock set back would otherwise pass for one before the refusal.
    const std::optional<UserCredentials::LoginPair> refused = UserCredentials::RefusedLogin();
    if (refused && storage.Refused() == refused->Login && storage.RefusedAtWrite() &&
        share.ReadAtWrite)
        return *storage.RefusedAtWrite() <= *share.ReadAtWrite;
    return share.ReadAt && *since < *share.ReadAt;
}

// A share kept with a link and marked as reached only by the link (see `GemShare::IsKeptWithLink`),
// read since the login kept aside as refused began to be refused: a sign-out elsewhere may take its
// gems along, and a backend that lost its accounts since the read loses them, which only a login in
// use since then tells.
bool IsMarkedAndReadSinceRefused(const CoinsTransactionStorage& storage, const GemShare& share) {
    return share.IsKeptWithLink && share.IsMarkedReachedOnlyByLink &&
           IsRefusedBeforeRead(storage, share);
}

// Such a share that the link still hands over: the login in use tells, once it is refused.
bool IsMarkedKeptSinceRefused(const CoinsTransactionStorage& storage, const GemShare& share) {
    return !share.IsLeft && IsMarkedAndReadSinceRefused(storage, share);
}

// This device last read the account of `read` before the install signed up that of `made`, as the
// device's clock tells (see `ApiCoinsTransactionsService::IsReadBeforeMade`).
bool IsReadBeforeMadeByClock(const GemShare& read, const GemShare* made) {
    return made && made->MadeAt && read.ReadAt && *read.ReadAt < *made->MadeAt;
}

GemShare* FindShare(CoinsTransactionStorage& storage, const std::string& login) {
    return storage.Shares().Find(
        [&](const GemShare& share) { return !share.IsLeft && share.Login == login; });
}

const LoginBalance* FindBalance(const CoinsTransactionStorage& storage, const std::string& login) {
    return storage.Balances().Find([&](const LoginBalance& kept) { return kept.Login == login; });
}

// The gems that `account` held at this device's last read, before its changes of the list since:
// a login's balance, or what the device showed of a linked player (see `GemShare::LastBalance`).
std::optional<std::int64_t> LastBalanceOf(CoinsTransactionStorage& storage,
                                          const std::string& account) {
    if (IsLinkedKey(account)) {
        const GemShare* share = FindShare(storage, account);
        return share ? share->LastBalance : std::nullopt;
    }
    const LoginBalance* kept = FindBalance(storage, account);
    return kept ? std::optional<std::int64_t>(kept->Coins) : std::nullopt;
}

// The last balance of `account` as a spend of `gems` carried out since leaves it, where one is
// kept.
void SpendFromLastBalance(CoinsTransactionStorage& storage, const std::string& account,
                          std::int64_t gems) {
    if (IsLinkedKey(account)) {
        GemShare* share = FindShare(storage, account);
        if (share && share->LastBalance)
            share->LastBalance = std::max<std::int64_t>(0, *share->LastBalance - gems);
        return;
    }
    for (LoginBalance& kept : storage.Balances())
        if (kept.Login == account)
            kept.Coins = static_cast<int>(std::max<std::int64_t>(0, kept.Coins - gems));
}

// See `TransactionsCollection::EarnsInDoubt`.
std::int64_t EarnsInDoubtOf(const CoinsTransactionStorage& storage, const std::string& account) {
    const LoginBalance* kept = storage.EarnsInDoubt().Find(
        [&](const LoginBalance& earns) { return earns.Login == account; });
    return kept ? kept->Coins : 0;
}

void AddToEarnsInDoubt(CoinsTransactionStorage& storage, const std::string& account,
                       std::int64_t gems) {
    LoginBalance* kept = storage.EarnsInDoubt().Find(
        [&](const LoginBalance& earns) { return earns.Login == account; });
    if (!kept) {
        storage.EarnsInDoubt().Add({.Login = account});
        kept = &storage.EarnsInDoubt().Last();
    }
    const auto most = static_cast<std::int64_t>(Source::ProgressValidationService::MaxHardCurrency);
    kept->Coins = static_cast<int>(std::min<std::int64_t>(kept->Coins + gems, most));
}

// The login whose verdict the other devices' part of an account of user `user` waits for (see
// `GemShare::IsReachedByNoLink`), or none. A backend never gives one user to two logins: another
// login of that number given up meanwhile was another backend's, and the user is named only once
// that login is found lost. Holding, the account is there still, and its part moves as theirs.
std::string VerdictAwaitedForUser(const CoinsTransactionStorage& storage, std::int64_t user) {
    const GemShare* waiting = storage.Shares().Find([&](const GemShare& share) {
        return share.IsReachedByNoLink && share.UserId == user && !IsBlank(share.WaitsFor);
    });
    return waiting ? waiting->WaitsFor : std::string();
}

// The user number of the login whose share is `own` may be another backend's: only the backend
// that answered at its sign-up was seen to know it, which may have been one put in the player's
// backend's place for a run, numbering its users anew (see `GemShare::IsSeenAtSignUpOnly`). A
// player of this backend that carries the same number is then no proof of being that login's
// account.
bool MayCarryAnotherBackendsNumber(const GemShare& own) { return own.IsSeenAtSignUpOnly; }

// `gone`, whose share is `own`, is the login that was kept aside as refused (`refusedBefore`),
// given up for its own refusals, and no start held it after the one that signed it up (see
// `GemShare::IsSeenAtSignUpOnly`): only the backend that answered at that start was seen to know
// it, which may have been one put in the player's backend's place for a run, numbering its users
// anew, and the backend that refused it since never was. Its number may be another account's here.
bool IsRefusedEverSinceItsSignUp(const GemShare* own, const std::string& gone,
                                 const std::string& refusedBefore) {
    return own && own->IsSeenAtSignUpOnly && !IsBlank(refusedBefore) && refusedBefore == gone;
}

// A link that this device declined handed its login's own account over to `login` while that
// login was refused (see `LoginLink::OwnUserHandedOverTo`), and still waits to tell what becomes
// of the account: its login is kept aside as refused, or given up and not yet moved nor kept.
bool IsHandOverWaitingFor(CoinsTransactionStorage& storage, const std::string& login) {
    return !IsBlank(login) && storage.Links().Any([&](const LoginLink& link) {
        return link.OwnUserHandedOverTo == login && !link.IsLoginLost &&
               IsDeclinedHere(link.Account);
    });
}

// What is known of the backend's accounts since `link` handed its login's own account over, as
// the login that it went to tells: given up since as a second refusal, that login is asked again
// at later starts, and holding, the backend kept them; refused at those starts, it lost them.
// Open while it waits in line for the doubt, none where it is in no doubt.
std::optional<UserCredentials::Doubt> VerdictOnHandOver(const LoginLink& link) {
    const std::string& to = link.OwnUserHandedOverTo;
    if (IsBlank(to)) return std::nullopt;
    if (UserCredentials::IsLoginInLineForDoubt(to)) return UserCredentials::Doubt::Open;
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    if (doubted && doubted->Login == to) return doubted->Verdict;
    return std::nullopt;
}

// The ledger still keeps something of `login` that a move of a given-up login takes out: its
// balance, its share, a change made under it or a player held for it (see
// `GemShare::HeldWhileRefused`).
bool IsStillToMove(CoinsTransactionStorage& storage, const std::string& login) {
    return FindBalance(storage, login) || FindShare(storage, login) ||
           storage.Transactions().Any([&](const CoinsTransaction& transaction) {
               return transaction.Payload.Login == login;
           }) ||
           storage.Shares().Any([&](const GemShare& share) {
               return !share.IsLeft && share.HeldWhileRefused == login;
           });
}

// The ledger still keeps what `login` held of its own: its share, its balance or its changes, which
// its first give-up moves and forgets. A login given up again later, as one forgotten on purpose
// and found lost after (see `UserCredentials::LoginInDoubt`), keeps none of it any more.
bool KeepsOwnOf(CoinsTransactionStorage& storage, const std::string& login) {
    return FindShare(storage, login) || FindBalance(storage, login) ||
           storage.Transactions().Any([&](const CoinsTransaction& transaction) {
               return transaction.Payload.Login == login;
           });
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

// The link of the linked key is never asked here again: the device uses another platform account
// of its kind, or the player declined that link here. A declined link whose player a login still
// reaches keeps its gems there (see `ApiCoinsTransactionsService::TakeGemsOfPlayerLeftForGood`),
// and no later hand-over leaves that player: this device's share of it would wait for nothing,
// and never move should the backend lose the player.
bool IsNoLongerAskedHere(const std::string& linkedKey, const Shared<UserCredentials>& credentials) {
    return IsSwitchedAwayHere(linkedKey, credentials) || IsDeclinedHere(linkedKey);
}

// The install does not leave the linked player after all; see `TakeGemsOfPlayerLeftForGood`.
bool KeepsLinkedPlayer(const std::string& linked, const std::string& why) {
    Log::Warning(Format("The install does not leave the linked player {0}, which no login reaches: "
                        "{1}. The link stays, and still reaches its gems",
                        linked, why));
    return false;
}

// A change that moves gems from an account given up or left to `login` (or, without one, to the
// login that holds next), within what a change can carry.
CoinsTransaction GemsMove(std::int64_t gems, std::optional<std::string> login) {
    const auto most = static_cast<std::int64_t>(Source::ProgressValidationService::MaxHardCurrency);
    const int coins = static_cast<int>(std::clamp<std::int64_t>(gems, -most, most));
    return {{
        .Id = Random::NewGuid(),
        .Status = TransactionStatus::Created,
        .Payload = {.Coins = coins,
                    .Source = ApiCoinsTransactionsService::DeviceGemsSource,
                    .OperationType =
                        coins > 0 ? CoinsOperationType::Earn : CoinsOperationType::Spend,
                    .Login = std::move(login)},
    }};
}

// Puts moves of gems among the changes waiting to go. One that brings gems goes before the changes
// made since: a spend made from those gems would be refused by an account that has not had them
// yet. One below 0, a spend of gems that the player's other devices put on an account no longer
// reached, goes after the changes already waiting: they were made from balances that never held
// that debt, and an account short of both would otherwise refuse a spend whose item the player
// already has, rather than the debt.
void QueueMoves(List<CoinsTransaction>& waiting, const List<CoinsTransaction>& moves) {
    int at = 0;
    for (const CoinsTransaction& move : moves) {
        if (move.Payload.Coins > 0)
            waiting.Insert(at++, move);
        else if (move.Payload.Coins < 0)
            waiting.Add(move);
    }
}

// Brought by a cloud copy's record: another device's earn, which that device counts in its own
// share, and which the backend knows by its id wherever it went. The moves of the other devices'
// part of a stand-in are marked as made elsewhere too, but they are this device's to carry.
bool IsCopysChange(const CoinsOperation& payload) {
    return payload.IsMadeElsewhere &&
           payload.Source != ApiCoinsTransactionsService::DeviceGemsSource;
}

// Carried by this device for the player's other devices (see `GemShare::OthersPart`): their part
// of a stand-in given up, or of a linked player whose gems a leave took along.
bool IsCarriedForOthers(const CoinsOperation& payload) {
    return payload.IsMadeElsewhere &&
           payload.Source == ApiCoinsTransactionsService::DeviceGemsSource && payload.Coins > 0;
}

int ToGems(std::int64_t held) {
    return static_cast<int>(std::clamp<std::int64_t>(
        held, 0, static_cast<std::int64_t>(Source::ProgressValidationService::MaxHardCurrency)));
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

void ApiCoinsTransactionsService::ForgetMarksOfAccountsReachableElsewhere() {
    if (!_userCredentials) return;
    bool isChanged = false;
    for (GemShare& share : _storage->Shares())
        if (share.IsPlayedHereOnly && _userCredentials->IsReachableElsewhere(share.Login)) {
            share.IsPlayedHereOnly = false;
            isChanged = true;
            Log::Warning(Format("The gems file marks the account of {0} as played here only, "
                                "though a platform account was asked since: the mark is taken off",
                                share.Login));
        }
    if (isChanged) Guarded([&] { _storage->Save(); });
}

void ApiCoinsTransactionsService::ForgetAccountsPlayedHereOnly() {
    _isProviderAskedInRun = true;
    _playedHereOnlyHeldBack.Clear();
    if (!_storage) return;
    _playedHereOnlyHeldBack =
        _storage->Shares()
            .Where([](const GemShare& share) { return share.IsPlayedHereOnly; })
            .Select([](const GemShare& share) { return share.Login; });
    // Kept apart too, before the request goes: a file put back from before it keeps the marks.
    if (_userCredentials) _userCredentials->RememberReachableElsewhere(_playedHereOnlyHeldBack);
    bool isChanged = false;
    for (GemShare& share : _storage->Shares())
        isChanged |= std::exchange(share.IsPlayedHereOnly, false);
    // In the file before the request goes: a process that ends meanwhile finds no mark.
    if (isChanged) Guarded([&] { _storage->Save(); });
}

void ApiCoinsTransactionsService::PutBackAccountsPlayedHereOnly() {
    const List<std::string> held = std::exchange(_playedHereOnlyHeldBack, {});
    if (!_storage || held.IsEmpty()) return;
    bool isChanged = false;
    for (GemShare& share : _storage->Shares())
        if (!share.IsLeft && held.Contains(share.Login))
            isChanged |= !std::exchange(share.IsPlayedHereOnly, true);
    if (!isChanged) return;
    Log::Info(Format("The platform account's link hands another player over: {0} still played "
                     "here only",
                     Join(held, ", ")));
    // Off the list kept apart only once the file holds the marks again: a process that ends
    // between the two finds them taken off, as before the answer.
    if (Guarded([&] { _storage->Save(); }) && _userCredentials)
        _userCredentials->ForgetReachableElsewhere(held);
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

void ApiCoinsTransactionsService::TakeLinkedPlayerAsActing(ProviderAccountType type,
                                                           const std::string& providerId) {
    const std::string linked = LinkedAccountKey(type, providerId);
    const std::string acting = ActingAccount();
    // The link may be the account's that the requests speak for: its mark stays off.
    _playedHereOnlyHeldBack.Clear();
    if (!_storage || IsBlank(providerId) || IsBlank(acting) || acting == linked) return;
    // Made for the login in use, the link hands no player over that a switch left.
    if (_storage->ToMark() && _storage->ToMark()->Account == linked) {
        KeepShownGemsWithPlayerSwitchedFrom(*_storage->ToMark());
        _storage->ToMark().reset();
        Guarded([&] { _storage->Save(); });
    }
    // A player kept with the link is an account of the install that only the link reaches (see
    // `GemShare::IsKeptWithLink`). While a login is kept aside as refused, the backend that made
    // the link anew for the login in use may be one put in the player's backend's place for a
    // while, and the player's backend still keeps the link on that account: its share stays kept,
    // and so do the changes made for it. Left now, the share would move while the account still
    // held its gems. The refused login tells: found lost, the backend lost the player with it, and
    // the share moves with that login (see `MoveGivenUpLogins`); holding again, the link is asked
    // again as usual. So too until the pass that gives up that login has moved it. Not for a
    // player read since that refusal began, of which the refused login tells nothing, nor for a
    // marked share that waits for the verdict of a login in doubt, which tells of it instead (see
    // `WaitsForVerdictOfSecondRefused`).
    GemShare* keptWithLink = FindShare(*_storage, linked);
    const std::string refusedLogin = RefusedLoginName();
    const std::string heldFor = !IsBlank(refusedLogin) ? refusedLogin : _storage->Refused();
    std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    // A stand-in that may be another backend's is in doubt for its own account alone.
    if (doubted && IsOfAnUnknownBackend(doubted->Login)) doubted.reset();
    const bool waitsForVerdict = keptWithLink &&
                                 IsMarkedAndReadSinceRefused(*_storage, *keptWithLink) && doubted &&
                                 doubted->Verdict == UserCredentials::Doubt::Open;
    const bool isKeptWhileRefused =
        keptWithLink && keptWithLink->IsKeptWithLink && !waitsForVerdict &&
        ((!IsBlank(refusedLogin) && !IsRefusedBeforeRead(*_storage, *keptWithLink)) ||
         (!IsBlank(heldFor) && keptWithLink->HeldWhileRefused == heldFor));
    const bool isHeld = isKeptWhileRefused && keptWithLink->HeldWhileRefused != heldFor;
    if (isHeld) {
        keptWithLink->HeldWhileRefused = heldFor;
        Log::Info(Format("The provider account {0} answered for the login {1} while the login {2} "
                         "is refused: the player kept with that link stays, until that login tells "
                         "whether the backend lost it",
                         linked, acting, heldFor));
    }
    // While a login is kept aside as refused, the answer may be another backend's.
    if (!IsLinkedKey(acting) && IsBlank(RefusedLoginName()) &&
        !_linksAnsweredInRun.Any(
            [&](const LoginLink& link) { return link.Login == acting && link.Account == linked; }))
        _linksAnsweredInRun.Add({.Login = acting, .Account = linked});
    // The provider account was handed over as another backend user before, or before this
    // account was signed up: that player is not this account, and what was made for it is not
    // this account's.
    bool isLeft = isKeptWhileRefused;
    if (GemShare* share = FindShare(*_storage, linked);
        share && !isKeptWhileRefused &&
        ((share->UserId != 0 && _userIdInUse != 0 && _userIdInUseFor == acting &&
          share->UserId != _userIdInUse) ||
         IsReadBeforeMade(*share, FindShare(*_storage, acting)))) {
        LeaveShare(*share);
        isLeft = true;
        Guarded([&] { _storage->Save(); });
    }
    // The linked player was this account all along: its share is this account's.
    if (GemShare* share = isKeptWhileRefused ? nullptr : FindShare(*_storage, linked)) {
        const GemShare merged = *share;
        _storage->Shares().RemoveAll(
            [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == linked; });
        AddShareOf(acting, merged);
    }
    const bool isDropped = !IsLinkedKey(acting) && DropOtherClaimsOnLink(acting, linked);
    const bool isLinkedAgain = !IsLinkedKey(acting) && ForgetUnlinkedHere(acting);
    const bool isLinkNew =
        !IsLinkedKey(acting) && !_storage->Links().Any([&](const LoginLink& link) {
            return link.Login == acting && link.Account == linked;
        });
    if (isLinkNew) {
        _storage->Links().Add({.Login = acting, .Account = linked});
        Log::Info(Format("The provider account {0} is linked to the login {1}", linked, acting));
    }
    if (!IsLinkedKey(acting)) {
        // Noted before the mark is taken back: a process ended before it is done leaves it noted.
        if (LoginLink* answered = _storage->Links().Find([&](const LoginLink& link) {
                return link.Login == acting && link.Account == linked;
            });
            answered && !answered->IsLeaveMarkToTakeBack) {
            answered->IsLeaveMarkToTakeBack = true;
            Guarded([&] { _storage->Save(); });
        }
        Run(this, TakeBackLeaveOfLink(acting, linked));
    }
    // One sent to the player left before may have been carried out there, and stays that
    // player's (see `TakePendingOfLeftShare`). Left just now as another account than this one,
    // the player keeps every change still to go under its key, whatever the number of this
    // account's user: a backend put in the player's backend's place numbers its users anew, and a
    // change carried out on the player's account would be carried out again on this one. So too
    // for one sent to a player left at an earlier run that this device read before this account
    // was signed up: that player is another account, though its user may carry the same number.
    const std::int64_t actingUser = _userIdInUseFor == acting ? _userIdInUse : 0;
    const GemShare* actingShare = FindShare(*_storage, acting);
    const auto isSentToPlayerOlderThanActing = [&](const CoinsTransaction& transaction) {
        return _storage->Shares().Any([&](const GemShare& left) {
            return IsSentToLeftPlayer(transaction, left) && IsReadBeforeMade(left, actingShare);
        });
    };
    int taken = 0;
    for (CoinsTransaction& transaction : _storage->Transactions()) {
        if (isKeptWhileRefused || transaction.Payload.Login != linked ||
            (isLeft && !IsSettled(transaction.Status)) ||
            (actingUser != 0 && IsDeliveredToAnother(transaction, actingUser)) ||
            isSentToPlayerOlderThanActing(transaction))
            continue;
        transaction.Payload.Login = acting;
        ++taken;
    }
    // The gems shown are still the left player's, not this account's, until this account's
    // balance is read: a change made meanwhile is made from them (see `FoldChangesOfLeftPlayers`).
    const bool isShown = _storage->Shown() == linked && !isLeft;
    if (isShown) _storage->Shown() = acting;
    if (taken == 0 && !isShown && !isLinkNew && !isDropped && !isHeld && !isLinkedAgain) return;
    _storage->Save();
    if (taken > 0 || isShown)
        Log::Info(Format("The provider account {0} is the account in use; its {1} gem changes go "
                         "to it",
                         linked, taken));
    // A login given up that waited for the link moves now.
    if (_isAuthorized && (taken > 0 || isDropped))
        Run(this, OnEventCurrencyChangedAsync(std::nullopt, true));
}

void ApiCoinsTransactionsService::KeepShownGemsWithPlayerSwitchedFrom(const SwitchToMark& mark) {
    if (_storage->Shown() != mark.Account || mark.UserId == 0 || IsBlank(RefusedLoginName()))
        return;
    const GemShare* followed = _storage->Shares().Find([&](const GemShare& share) {
        return share.UserId == mark.UserId && share.Login != mark.Account &&
               IsLinkedKey(share.Login);
    });
    if (!followed) return;
    _storage->Shown() = followed->Login;
    // Made from those gems under the new link's key and never sent, as the switch left them.
    int taken = 0;
    for (CoinsTransaction& transaction : _storage->Transactions())
        if (transaction.Payload.Login == mark.Account && !IsSettled(transaction.Status) &&
            !transaction.DeliveredTo) {
            transaction.Payload.Login = followed->Login;
            ++taken;
        }
    Log::Info(Format("The gems shown are still those of the linked player {0} (user {1}) that the "
                     "switch to {2} followed; changes made from them are that player's: {3} so "
                     "far",
                     followed->Login, followed->UserId, mark.Account, taken));
}

bool ApiCoinsTransactionsService::DropOtherClaimsOnLink(const std::string& login,
                                                        const std::string& linked) {
    const bool isRefusedAside = !IsBlank(RefusedLoginName());
    bool isChanged = false;
    for (LoginLink& link : _storage->Links()) {
        if (link.Account != linked) continue;
        const bool isElsewhere =
            link.Login != login && (isRefusedAside || IsClaimWaitingForVerdict(link));
        if (link.IsAnsweredElsewhere == isElsewhere) continue;
        if (isElsewhere && isRefusedAside)
            Log::Warning(Format("The link of {0} answered for the login {1} while a login is kept "
                                "aside as refused; the login {2}, which held it, keeps its claim "
                                "until the backend is known to be the player's",
                                linked, login, link.Login));
        else if (isElsewhere)
            Log::Warning(Format("The link of {0} answered for the login {1}; the login {2}, which "
                                "held it and is in doubt, keeps its claim until its own verdict",
                                linked, login, link.Login));
        link.IsAnsweredElsewhere = isElsewhere;
        isChanged = true;
    }
    if (isRefusedAside) return isChanged;
    const int dropped = _storage->Links().RemoveAll([&](const LoginLink& link) {
        return link.Account == linked && link.Login != login && !IsClaimWaitingForVerdict(link);
    });
    return isChanged || dropped > 0;
}

void ApiCoinsTransactionsService::ForgetLink(ProviderAccountType type,
                                             const std::string& providerId) {
    const std::string linked = LinkedAccountKey(type, providerId);
    const bool isDropped = DropShareOfPlayerEmptied(linked);
    if (!_storage) return;
    // While a login is kept aside as refused, the backend that dropped the link may not be the
    // player's, which keeps it on the login that held it there: the claims of the logins given up
    // since stay, as for a link made anew (see `DropOtherClaimsOnLink`). So too the refused login's
    // own, where the link answered for another login in its place: an unlink takes the link off
    // the account that the requests speak for only, and a deletion takes it off wherever it is on
    // the backend that answered, which may not be the player's (see
    // `LoginLink::IsUnlinkedWhileRefused`).
    const std::string refusedLogin = RefusedLoginName();
    const std::string login = CurrentLogin(_userCredentials);
    const auto isRefusedClaimKept = [&](const LoginLink& link) {
        return !IsBlank(refusedLogin) && link.Login == refusedLogin && link.Login != login &&
               link.IsAnsweredElsewhere;
    };
    // The link handed the refused login's own account over to the login in use, and this install
    // takes it off that account: no link reaches the account any more, but the other devices'
    // gems there do not wait with any login of theirs that a verdict here could tell of. The
    // claim stays with the refused login, for a link that this device no longer asks: given up
    // for its refusals, the login is kept in doubt, and found holding with the mark of that leave
    // on its account, what the others put there moves once, as theirs (see
    // `SetApartWhatTheLeftLinkHeld`); held again, it moves as any leave marked so at its clear.
    const auto isOwnAccountLeftHere = [&](const LoginLink& link) {
        return !IsBlank(refusedLogin) && link.Login == refusedLogin && link.Login != login &&
               !link.IsAnsweredElsewhere && !link.IsLoginLost &&
               link.OwnUserHandedOverTo == login && !IsDeclinedHere(link.Account);
    };
    const auto isKept = [&](const LoginLink& link) {
        return (!IsBlank(refusedLogin) && link.Login != login && link.Login != refusedLogin) ||
               isRefusedClaimKept(link) || isOwnAccountLeftHere(link);
    };
    bool isMarked = false;
    bool isLeftHere = false;
    for (LoginLink& link : _storage->Links()) {
        if (link.Account != linked || !isKept(link)) continue;
        if (isOwnAccountLeftHere(link)) {
            Log::Warning(
                Format("The provider account {0} is unlinked from the account of the login "
                       "{1}, refused, which it handed over to {2}: {1} keeps its claim, "
                       "for its verdict to tell of the gems left there",
                       linked, link.Login, login));
            isLeftHere = true;
            continue;
        }
        if (isRefusedClaimKept(link) && !link.IsUnlinkedWhileRefused) {
            link.IsUnlinkedWhileRefused = true;
            link.UnlinkedThrough = login;
            isMarked = true;
            Log::Warning(
                Format("The provider account {0} is unlinked while the login {1}, which held "
                       "it, is kept aside as refused: the unlink spoke for another login, "
                       "and the claim stays until that refusal is over",
                       linked, link.Login));
        }
        if (link.IsAnsweredElsewhere) continue;
        link.IsAnsweredElsewhere = true;
        isMarked = true;
    }
    for (const LoginLink& link : _storage->Links()) {
        const bool isAnsweredInRun = _linksAnsweredInRun.Any([&](const LoginLink& answered) {
            return answered.Login == link.Login && answered.Account == linked;
        });
        if (link.Account != linked || isKept(link) || !isAnsweredInRun) continue;
        if (!_unlinkedInRun.Contains(link.Login)) _unlinkedInRun.Add(link.Login);
        KeepUnlinkedHere(link.Login);
    }
    const int unlinked = _storage->Links().RemoveAll(
        [&](const LoginLink& link) { return link.Account == linked && !isKept(link); });
    if (unlinked > 0)
        Log::Info(Format("The provider account {0} is no longer linked to a login of this install",
                         linked));
    if (isMarked)
        Log::Warning(Format("The provider account {0} is unlinked while a login is kept aside as "
                            "refused; the logins given up since that held it keep their claim "
                            "until the backend is known to be the player's",
                            linked));
    if (isDropped || unlinked > 0 || isMarked || isLeftHere) _storage->Save();
}

void ApiCoinsTransactionsService::KeepUnlinkedHere(const std::string& login) {
    GemShare* share = FindShare(*_storage, login);
    if (!share || IsLinkedKey(login)) return;
    share->UnlinkedAtWrite = _storage->Writes();
    share->IsReadInRunOfUnlink = _readInRun.Contains(login);
    if (_unlinkHeldBack && _unlinkHeldBack->first == login) _unlinkHeldBack.reset();
}

bool ApiCoinsTransactionsService::ForgetUnlinkedHere(const std::string& login) {
    if (_unlinkHeldBack && _unlinkHeldBack->first == login) _unlinkHeldBack.reset();
    GemShare* share = FindShare(*_storage, login);
    return share && std::exchange(share->UnlinkedAtWrite, std::nullopt).has_value();
}

void ApiCoinsTransactionsService::HoldBackUnlinkOfLoginInUse() {
    const std::string login = CurrentLogin(_userCredentials);
    if (!_storage || IsBlank(login) || ActingAccount() != login) return;
    GemShare* share = FindShare(*_storage, login);
    if (!share || !share->UnlinkedAtWrite) return;
    _unlinkHeldBack = {login, *share->UnlinkedAtWrite};
    share->UnlinkedAtWrite.reset();
    // In the file before the request goes: a process that ends meanwhile finds none.
    Guarded([&] { _storage->Save(); });
}

void ApiCoinsTransactionsService::PutBackUnlinkHeldBack() {
    const auto held = std::exchange(_unlinkHeldBack, std::nullopt);
    if (!_storage || !held || held->first != CurrentLogin(_userCredentials)) return;
    GemShare* share = FindShare(*_storage, held->first);
    if (!share || share->UnlinkedAtWrite) return;
    share->UnlinkedAtWrite = held->second;
    Guarded([&] { _storage->Save(); });
}

void ApiCoinsTransactionsService::ForgetPlayerDeclined(ProviderAccountType type,
                                                       const std::string& providerId) {
    if (DropShareOfPlayerEmptied(LinkedAccountKey(type, providerId))) _storage->Save();
}

bool ApiCoinsTransactionsService::DropShareOfPlayerEmptied(const std::string& linked) {
    const bool isEmptied = std::exchange(_emptiedToLeave, {}) == linked;
    _takenAlong.Clear();
    if (!isEmptied || !_storage) return false;
    // The player left holds nothing: the other device that kept a share of it drops that share,
    // and this device's is spent too. Its gems went along to the own login, whose share holds
    // them; moved again with this one, they would count twice. Each move of the leave took its
    // gems out of the share, so what is left of it above 0 the leave never found there: another
    // device took it along or spent it, and it stays, taken elsewhere. Dropped, it would be lost
    // should the backend lose the account that the other device carries it on.
    bool isKept = false;
    for (GemShare& share : _storage->Shares()) {
        if (share.IsLeft || share.Login != linked || share.Coins <= 0 || share.IsKeptWithLink)
            continue;
        KeepShareTakenElsewhere(share);
        isKept = true;
    }
    const int dropped = _storage->Shares().RemoveAll(
        [&](const GemShare& share) { return !share.IsLeft && share.Login == linked; });
    if (dropped > 0)
        Log::Info(Format("The linked player {0} was left empty; this device's share of it is done "
                         "with",
                         linked));
    return dropped > 0 || isKept;
}

void ApiCoinsTransactionsService::KeepShareTakenElsewhere(GemShare& share) {
    share.IsLeft = true;
    share.IsTakenElsewhere = true;
    share.Held = 0;
    if (IsBlank(share.WaitsFor)) share.WaitsFor = CurrentLogin(_userCredentials);
    Log::Warning(Format("The linked player {0} (user {1}) held none of this device's {2} gems as "
                        "it was left: another device took them along or spent them; they stay "
                        "with the login {3}, and move only should the backend have lost it",
                        share.Login, share.UserId, share.Coins, share.WaitsFor));
}

Task<bool> ApiCoinsTransactionsService::BeginSwitchOfLinkedPlayer(ProviderAccountType type,
                                                                  const std::string& to) {
    const std::string acting = ActingAccount();
    if (!_storage || !IsLinkedKey(acting)) co_return true;
    co_await LearnUserInUse();
    if (acting != ActingAccount()) co_return false;
    _storage->ToMark() = SwitchToMark{.Account = LinkedAccountKey(type, to),
                                      .UserId = _userIdInUseFor == acting ? _userIdInUse : 0};
    try {
        _storage->Save();
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        _storage->ToMark().reset();
        co_return false;
    }
    co_return true;
}

void ApiCoinsTransactionsService::FollowLinkedPlayer(ProviderAccountType type,
                                                     const std::string& from,
                                                     const std::string& to) {
    const std::string left = LinkedAccountKey(type, from);
    if (_linkedAccount != left) return;
    _linkedAccount = LinkedAccountKey(type, to);
    Log::Info(
        Format("The linked player of {0} is handed over through {1} now", left, _linkedAccount));
    // The player is not left after all: a leave of the new link takes its gems along.
    const bool isTakenBack = std::exchange(_emptiedToLeave, {}) == left;
    const List<std::string> takenAlong = std::exchange(_takenAlong, {});
    if (!_storage) return;
    // The install whose login that player is never learns of the new link (see
    // `ApiUserAttributesService::PlayedThroughSwitchKey`): the note of the switch, kept by the
    // write below, says that this is that same player, until the mark is on its account.
    SwitchToMark toMark = _storage->ToMark().value_or(SwitchToMark{});
    if (toMark.Account != _linkedAccount) toMark = SwitchToMark{.Account = _linkedAccount};
    toMark.IsFollowed = true;
    _storage->ToMark() = toMark;
    // Made during the switch, from the gems shown, they are the same player's, and go to it; so
    // do the gems that the switch took along from it to the own login, which have not left for
    // there yet.
    int takenBack = 0;
    for (CoinsTransaction& transaction : _storage->Transactions()) {
        if (IsSettled(transaction.Status)) continue;
        const bool isBack =
            isTakenBack && !transaction.DeliveredTo && takenAlong.Contains(transaction.Id);
        if (transaction.Payload.Login != left && !isBack) continue;
        transaction.Payload.Login = _linkedAccount;
        if (!isBack) continue;
        ++takenBack;
        // The player's again, as the spend that took them along was this device's change there.
        transaction.Payload.IsMadeElsewhere = false;
    }
    if (_storage->Shown() == left) _storage->Shown() = _linkedAccount;
    _storage->Save();
    Run(this, WriteMarkOfSwitch());
    if (takenBack == 0) return;
    Log::Info(Format("The gems taken along from {0} go back to it: {1} changes", _linkedAccount,
                     takenBack));
    if (_isAuthorized) Run(this, OnEventCurrencyChangedAsync(std::nullopt, true));
}

void ApiCoinsTransactionsService::ForgetOwnLogin() {
    const std::string login = CurrentLogin(_userCredentials);
    // The token that the requests carry is still the forgotten login's, or a linked player's: a
    // change made from now on, or the forgotten login's move, would go to whichever account it
    // speaks for.
    _isAuthorized = false;
    _linkedAccount.clear();
    if (!_storage || IsBlank(login)) return;
    // The clear goes through: the name that `NameOwnLoginOnItself` wrote on the login's own account
    // stays there.
    const std::int64_t user = _userIdInUseFor == login ? _userIdInUse : 0;
    const bool isNamedStill =
        user != 0 &&
        _storage->NamedNoMore().RemoveAll([&](std::int64_t known) { return known == user; }) > 0;
    // Its players wait with the next login to hold (see `MoveGivenUpLogins`). Like any login given
    // up, it is never taken again: login files restored later must not bring it back.
    _userCredentials->RememberForgotten(login);
    const bool isNew = !_storage->Forgotten().Contains(login);
    if (isNew) _storage->Forgotten().Add(login);
    const bool isUnlinked = ForgetLinksLeftSinceSwitchedAway(login);
    const bool isWaiting = KeepOthersPartOfLoginReachedByNoLink(login);
    // What waits for the login's verdict is not there to pay a spend until it arrives.
    if (isWaiting) ShowNoMoreThanTheLedgerKnows();
    KeepForgottenLoginForItsPlayers(login);
    KeepForgottenLoginForItsLink(login);
    KeepForgottenLoginForItsOwnShare(login);
    KeepForgottenLoginForSpendOfOthers(login);
    if (isNew || isUnlinked || isWaiting || isNamedStill) _storage->Save();
    _userCredentials->RememberGivenUp(login);
    Log::Info(Format("The install forgets its login {0} on purpose; what it held moves to the next "
                     "login to hold",
                     login));
    ShowGemsOfForgottenLogin(login);
}

bool ApiCoinsTransactionsService::KeepOthersPartOfLoginReachedByNoLink(const std::string& login) {
    // The link that this device declined, left by another device since (see
    // `ReadLeaveOfDeclinedLink`), reaches it no more.
    const bool isLeftByItsLink = _clearedLeftByItsLink == login;
    const bool holdsLink = _storage->Links().Any([&](const LoginLink& link) {
        return link.Login == login && !(isLeftByItsLink && IsDeclinedHere(link.Account));
    });
    if (holdsLink || _storage->Shares().Any([&](const GemShare& share) {
            return share.IsReachedByNoLink && share.WaitsFor == login;
        }))
        return false;
    const GemShare* own = FindShare(*_storage, login);
    // What moves with the login's own share at the next start: this device's share, and what it
    // carried there for the others (see `MoveGivenUpLogins`). That carried part waits as well: the
    // next start signs up anew, and cannot tell a backend that lost its accounts since the clear,
    // where the other devices move their own shares of what it carried.
    const std::int64_t share = ShareAsFarAsKnown(login, true);
    const std::int64_t carried = OthersPartWithinHeld(login, share);
    // The rest of what it held is the others' where no link reaches the account any more. This
    // install's unlink at an earlier run counts once the balance was read after it (see
    // `GemShare::UnlinkedAtWrite`).
    // So too for a read in the run of that unlink, before it (see `GemShare::IsReadInRunOfUnlink`):
    // what moves of the part is kept within what the account holds at the verdict.
    const bool isUnlinkedBeforeRead =
        IsReadSinceUnlinkedHere(own) || (own && own->UnlinkedAtWrite && own->IsReadInRunOfUnlink &&
                                         UserCredentials::IsSignedOutOfPlatform());
    const bool isReachedByNoLink =
        own &&
        (((_unlinkedInRun.Contains(login) || isLeftByItsLink) && _readInRun.Contains(login)) ||
         isUnlinkedBeforeRead);
    const std::int64_t others =
        isReachedByNoLink
            ? std::max<std::int64_t>(0, HeldAsFarAsKnown(*_storage, login) - share - carried)
            : 0;
    if (others + carried <= 0) return false;
    // While another login is in doubt, it waits in line for its turn.
    if (!UserCredentials::KeepLoginInDoubtOrInLine({login, _userCredentials->Password.Value()}))
        return false;
    // Spent beyond what it put there, this device's share goes after the part that it was spent
    // from: before it, the next login would refuse it, and the player would keep those gems.
    const std::int64_t ownPart = std::min<std::int64_t>(share, 0);
    // What the account holds by the verdict, as far as the device knows: this device's changes
    // never sent there move with its share, and never reach it.
    const std::int64_t neverSent = NeverSentOf(login);
    _storage->Shares().Add({.Login = login,
                            .UserId = own ? own->UserId : 0,
                            .Coins = others + carried,
                            .IsLeft = true,
                            .WaitsFor = login,
                            .Held = share + others + carried - neverSent,
                            .OthersPart = carried,
                            .IsReachedByNoLink = true,
                            .OwnPart = ownPart});
    Log::Info(Format("The login {0} is forgotten: the {1} gems that the other devices put on its "
                     "account, {2} of them carried there by this device, move once that login "
                     "tells that the backend still keeps it",
                     login, others + carried, carried));
    return true;
}

std::int64_t ApiCoinsTransactionsService::OthersPartUnlinkedHere(const std::string& login) const {
    // Signed in again, the device plays a player that the link hands over, where a name of the
    // login's user reaches the other devices, which move their own shares by it.
    if (!UserCredentials::IsSignedOutOfPlatform()) return 0;
    const GemShare* own = FindShare(*_storage, login);
    if (!own || own->UserId == 0 || !own->UnlinkedAtWrite ||
        (!IsReadSinceUnlinkedHere(own) && !own->IsReadInRunOfUnlink) ||
        _storage->Links().Any([&](const LoginLink& link) { return link.Login == login; }))
        return 0;
    const std::int64_t share = ShareAsFarAsKnown(login, true);
    const std::int64_t carried = OthersPartWithinHeld(login, share);
    return std::max<std::int64_t>(0, HeldAsFarAsKnown(*_storage, login) - share - carried);
}

bool ApiCoinsTransactionsService::KeepOthersPartOfLoginGivenUpUnlinkedHere(
    const std::string& gone) {
    if (_storage->Shares().Any([&](const GemShare& share) {
            return share.IsReachedByNoLink && share.WaitsFor == gone;
        }))
        return false;
    const std::int64_t others = OthersPartUnlinkedHere(gone);
    if (others <= 0) return false;
    const GemShare* own = FindShare(*_storage, gone);
    // As at a clear (see `KeepOthersPartOfLoginReachedByNoLink`): what this device carried there
    // for the others waits with their part, and this device's share below 0 after it.
    const std::int64_t share = ShareAsFarAsKnown(gone, true);
    const std::int64_t carried = OthersPartWithinHeld(gone, share);
    _storage->Shares().Add({.Login = gone,
                            .UserId = own->UserId,
                            .Coins = others + carried,
                            .IsLeft = true,
                            .WaitsFor = gone,
                            .Held = share + others + carried - NeverSentOf(gone),
                            .OthersPart = carried,
                            .IsReachedByNoLink = true,
                            .OwnPart = std::min<std::int64_t>(share, 0)});
    Log::Warning(Format("The login {0} is given up for its refusals, and no link reaches its "
                        "account since this install took its link off: the {1} gems that the "
                        "other devices put there, {2} of them carried there by this device, move "
                        "once that login tells that the backend still keeps it",
                        gone, others + carried, carried));
    return true;
}

std::int64_t
ApiCoinsTransactionsService::OthersPartWaitingSinceClear(const std::string& login) const {
    std::int64_t part = 0;
    for (const GemShare& waiting : _storage->Shares())
        if (waiting.IsReachedByNoLink && waiting.WaitsFor == login) part += waiting.OthersPart;
    return part;
}

void ApiCoinsTransactionsService::KeepForgottenLoginForItsPlayers(const std::string& login) {
    // Whether this backend lost a stand-in that it never knew tells nothing of its accounts (see
    // `MoveGivenUpLogins`).
    if (IsOfAnUnknownBackend(login) || !_storage->Shares().Any([&](const GemShare& share) {
            return IsReadThrough(share, login) && IsToWaitForForgottenLogin(share);
        }))
        return;
    if (!UserCredentials::KeepLoginInDoubtOrInLine({login, _userCredentials->Password.Value()})) {
        Log::Warning(Format("The login {0} is forgotten with linked players read through it, and "
                            "cannot be kept to be asked again: they wait with the next login to "
                            "hold",
                            login));
        return;
    }
    Log::Info(Format("The login {0} is forgotten with linked players read through it; it is asked "
                     "at later starts whether the backend still keeps it, which tells whether it "
                     "kept those players",
                     login));
}

void ApiCoinsTransactionsService::KeepForgottenLoginForItsLink(const std::string& login) {
    // A declined link, or one of a platform account that this device no longer uses, is never
    // answered here again (see `MoveGivenUpLogins`); while a login is kept aside as refused, an
    // answer for another login keeps the claim anyway (see `DropOtherClaimsOnLink`).
    const LoginLink* link = _storage->Links().Find([&](const LoginLink& kept) {
        return kept.Login == login && !kept.IsLoginLost && !IsDeclinedHere(kept.Account) &&
               !IsSwitchedAwayHere(kept.Account, _userCredentials);
    });
    const GemShare* own = FindShare(*_storage, login);
    if (!link || !own || own->Coins <= 0 || !IsBlank(RefusedLoginName())) return;
    // Behind another login in doubt, it waits in line for its turn, its claim with it (see
    // `IsClaimWaitingForVerdict`).
    if (!UserCredentials::KeepLoginInDoubtOrInLine({login, _userCredentials->Password.Value()}))
        return;
    Log::Info(Format("The login {0} is forgotten while it holds the link of {1}: it is asked at "
                     "later starts whether another device plays its account through the link of "
                     "a switch before its gems move",
                     login, link->Account));
}

void ApiCoinsTransactionsService::KeepForgottenLoginForItsOwnShare(const std::string& login) {
    const std::string refusedLogin = RefusedLoginName();
    const std::int64_t withinHeld = ShareAsFarAsKnown(login, true);
    if (IsBlank(refusedLogin) || refusedLogin == login || !FindShare(*_storage, login) ||
        withinHeld >= ShareAsFarAsKnown(login, false))
        return;
    if (!UserCredentials::KeepLoginInDoubtOrInLine({login, _userCredentials->Password.Value()}))
        return;
    Log::Info(Format("The login {0} is forgotten while the login {1} is kept aside as refused, "
                     "its account holding less than this device put there: this device's share "
                     "waits for its verdict, and moves whole if it is lost, or within what it "
                     "holds then",
                     login, refusedLogin));
}

void ApiCoinsTransactionsService::KeepForgottenLoginForSpendOfOthers(const std::string& login) {
    const std::int64_t share = ShareAsFarAsKnown(login, false);
    if (!DeclinedLinkOf(login) || share >= 0 || IsOfAnUnknownBackend(login)) return;
    if (!UserCredentials::KeepLoginInDoubtOrInLine({login, _userCredentials->Password.Value()}))
        return;
    Log::Info(Format("The login {0} is forgotten with a link that this device declined, {1} gems "
                     "spent there beyond what this device put there: it is asked at later starts "
                     "whether the backend still keeps it",
                     login, -share));
}

bool ApiCoinsTransactionsService::IsToWaitForForgottenLogin(const GemShare& share) const {
    // While another login is kept aside as refused, a player read before that refusal began waits
    // for the refused login's verdict (see `MoveGivenUpLogins`). One read since waits with the
    // login in use, which may be signed up after a backend that lost its accounts since the read:
    // the forgotten login's own verdict tells. It is asked only once no login is kept aside (see
    // `ApiAuthorizationService::AskLoginInDoubt`), so a backend refusing every login meanwhile
    // finds nothing lost.
    return IsBlank(RefusedLoginName()) || IsRefusedBeforeRead(*_storage, share);
}

void ApiCoinsTransactionsService::ShowGemsOfForgottenLogin(const std::string& login) {
    const Handle<Source::CurrencySystem> wallet = Get::Service<Source::CurrencySystem>();
    if (!wallet || !IsLinkedKey(_storage->Shown().value_or(""))) return;
    const std::int64_t moves = std::max<std::int64_t>(0, ShareAsFarAsKnown(login, true));
    Log::Warning(Format("The device showed the gems of the linked player {0}, which stay with it; "
                        "it shows the {1} that move to the next login to hold",
                        *_storage->Shown(), ToGems(moves)));
    wallet->SetCurrencyUntracked(Source::CurrencyType::Hard, static_cast<float>(ToGems(moves)),
                                 CoinsOperationType::Default, "Validation", /*validated=*/true,
                                 /*ignoreFennowTrack=*/true);
    _storage->Shown() = login;
    _storage->Save();
}

Task<> ApiCoinsTransactionsService::NameOwnLoginOnItself() {
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    const std::string login = CurrentLogin(_userCredentials);
    if (!_storage || !attributes || !_isAuthorized || IsBlank(login) || ActingAccount() != login)
        co_return;
    co_await LearnUserInUse();
    if (_userIdInUseFor != login || _userIdInUse == 0) co_return;
    const std::int64_t user = _userIdInUse;
    // Kept as named no more first: should the clear end before the login is forgotten (see
    // `ForgetOwnLogin`), the install plays it still at its next start, which writes the names there
    // again without it.
    NameNoMore(user);
    _storage->Save();
    if (co_await attributes->NameGemsGivenUpUsers({user}) && ActingAccount() == login)
        Log::Info(
            Format("The user {0} of the login {1}, given up here, is named on its own account "
                   "for the devices that still play there",
                   user, login));
}

Task<> ApiCoinsTransactionsService::ReadLeaveOfDeclinedLink(const std::string& login,
                                                            const std::string& linked,
                                                            bool isDeclined) {
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    if (!attributes || ActingAccount() != login) co_return;
    const std::optional<ApiUserAttributesService::LinkMarks> marks =
        co_await attributes->ReadLinkMarks(/*isLoggingIn=*/false, linked);
    if (!marks || !marks->IsLeftByLink || marks->IsPlayedThroughSwitch || ActingAccount() != login)
        co_return;
    _clearedLeftByItsLink = login;
    Log::Warning(Format(isDeclined ? "The install clears its login {0}, whose link of {1} this "
                                     "device declined; another device left the account through a "
                                     "link since, which no longer reaches it"
                                   : "The install clears its login {0}, whose link of {1} this "
                                     "device no longer uses; another device left the account "
                                     "through a link since, which no longer reaches it",
                        login, linked));
}

Task<> ApiCoinsTransactionsService::ReadLeaveOfLinkSwitchedAway(const std::string& login) {
    const LoginLink* switchedAway = _storage->Links().Find([&](const LoginLink& link) {
        return link.Login == login && !IsDeclinedHere(link.Account) &&
               IsSwitchedAwayHere(link.Account, _userCredentials);
    });
    if (!switchedAway) co_return;
    const std::string linked = switchedAway->Account;
    co_await ReadLeaveOfDeclinedLink(login, linked, /*isDeclined=*/false);
}

bool ApiCoinsTransactionsService::ForgetLinksLeftSinceSwitchedAway(const std::string& login) {
    if (_clearedLeftByItsLink != login) return false;
    const auto isLeft = [&](const LoginLink& link) {
        return link.Login == login && !IsDeclinedHere(link.Account) &&
               IsSwitchedAwayHere(link.Account, _userCredentials);
    };
    for (const LoginLink& link : _storage->Links())
        if (isLeft(link))
            Log::Warning(
                Format("The link of {0} reaches the login {1} no more: another device left "
                       "the account through a link since this device last used it",
                       link.Account, login));
    return _storage->Links().RemoveAll(isLeft) > 0;
}

Task<Gate::Permit> ApiCoinsTransactionsService::TakeOwnShareAlongFromClearedLogin() {
    co_await NextFrame();
    Gate::Permit permit = co_await _semaphore.Enter();
    const std::string login = CurrentLogin(_userCredentials);
    const LoginLink* declined = DeclinedLinkOf(login);
    if (!_isEnabled || !_isAuthorized || ActingAccount() != login) co_return permit;
    if (!declined) {
        co_await ReadLeaveOfLinkSwitchedAway(login);
        co_await ReadBalanceOfLoginReachedByNoLink(login);
        co_return permit;
    }
    const std::string linked = declined->Account;
    // Settled first: the share then holds every change that this device made there.
    co_await SendPending(/*untilSent=*/false);
    co_await ReadLeaveOfDeclinedLink(login, linked);
    const GemShare* share = FindShare(*_storage, login);
    const std::int64_t own = share ? share->Coins : 0;
    if (own <= 0) co_return permit;
    const std::optional<int> read = co_await ReadBalanceOfPlayerLeft(login);
    if (!read || ActingAccount() != login) {
        Log::Warning(Format("The install clears its login {0}, whose link of {1} this device "
                            "declined, without reading its balance: its gems stay there",
                            login, linked));
        co_return permit;
    }
    const int moves = static_cast<int>(std::min<std::int64_t>(own, *read));
    if (moves <= 0) co_return permit;
    Log::Warning(Format("The install clears its login {0}, whose link of {1} this device declined; "
                        "its {2} gems go along to the next login to hold",
                        login, linked, moves));
    _clearedLogin = login;
    const std::string id = Random::NewGuid();
    RecordTransaction({.Coins = -moves,
                       .Source = DeviceGemsSource,
                       .OperationType = CoinsOperationType::Spend,
                       .Login = login,
                       .MovesTo = std::string()},
                      id);
    const auto isSettled = [&] {
        const CoinsTransaction* spend = _storage->Transactions().Find(
            [&](const CoinsTransaction& kept) { return kept.Id == id; });
        return !spend || IsSettled(spend->Status);
    };
    // An answer lost is asked again under the same id, which the backend carries out once.
    for (int tries = 0; !isSettled() && tries < MostMovesAlong; ++tries) {
        if (tries > 0) co_await Seconds(AuthorizationPollSeconds);
        if (ActingAccount() != login) break;
        co_await SendPending(/*untilSent=*/false);
    }
    if (isSettled()) co_return permit;
    TakeOut([&](const CoinsTransaction& kept) { return kept.Id == id; });
    _storage->Save();
    Log::Warning(Format("The gems of the login {0} could not go along; they stay on its account, "
                        "which the link of {1} still reaches",
                        login, linked));
    co_return permit;
}

Task<> ApiCoinsTransactionsService::ReadBalanceOfLoginReachedByNoLink(const std::string& login) {
    const GemShare* own = FindShare(*_storage, login);
    if (!own || !own->UnlinkedAtWrite || IsReadSinceUnlinkedHere(own)) co_return;
    // Written first, so that the read counts as after the unlink, whatever was written between.
    _storage->Save();
    co_await SendPending(/*untilSent=*/false);
    const std::optional<int> read = co_await ReadBalanceOfPlayerLeft(login);
    if (!read || ActingAccount() != login) {
        Log::Warning(Format("The install clears its login {0}, which no link reaches any more, "
                            "without a balance read since its link went: what moves is kept "
                            "within the last one",
                            login));
        co_return;
    }
    // The last read before the login is forgotten bounds what moves: a higher answer is proved.
    co_await AdoptBalanceReadAgainWhenLow(login, *read);
    _storage->Save();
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

void ApiCoinsTransactionsService::SeeStandInKnownHere(const std::string& login) {
    if (!_storage || IsBlank(login) || login == _signedUpInRun) return;
    GemShare* share = FindShare(*_storage, login);
    if (!share || (!share->IsStandIn && !share->IsSeenAtSignUpOnly)) return;
    if (share->IsStandIn)
        Log::Info(Format(
            "The login {0}, which stood in for a refused one, is known to this backend", login));
    share->IsStandIn = false;
    share->IsSeenAtSignUpOnly = false;
    Guarded([&] { _storage->Save(); });
}

bool ApiCoinsTransactionsService::IsReadBeforeMade(const GemShare& read,
                                                   const GemShare* made) const {
    // Signed up in this run, the account is newer than every read of a run before, whatever the
    // clock says: it may have been set back since.
    if (made && made->MadeAt && read.ReadAt && made->Login == _signedUpInRun &&
        !_readInRun.Contains(read.Login))
        return true;
    // Both taken by a version that counts the file's writes: their order, whatever the clock.
    if (made && read.ReadAtWrite && made->MadeAtWrite && *read.ReadAtWrite != *made->MadeAtWrite)
        return *read.ReadAtWrite < *made->MadeAtWrite;
    return IsReadBeforeMadeByClock(read, made);
}

bool ApiCoinsTransactionsService::IsStandInUnknownHere(const std::string& login) const {
    const GemShare* share = _storage->Shares().Find(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == login; });
    return share && share->IsStandIn;
}

bool ApiCoinsTransactionsService::IsOfAnUnknownBackend(const std::string& login) const {
    const GemShare* share = FindShare(*_storage, login);
    return share && share->IsStandIn && !share->IsOnPlayersBackend;
}

void ApiCoinsTransactionsService::SeeStandInOnPlayersBackend() {
    const std::string own = CurrentLogin(_userCredentials);
    GemShare* share = IsBlank(own) ? nullptr : FindShare(*_storage, own);
    if (!share || !share->IsStandIn || share->IsOnPlayersBackend) return;
    share->IsOnPlayersBackend = true;
    Log::Info(Format("The link hands another player over to the login {0}, which stands in for a "
                     "refused one: it is an account of the player's backend",
                     own));
}

void ApiCoinsTransactionsService::NoteOwnUserHandedOverWhileRefused(const std::string& linked) {
    const std::string refused = RefusedLoginName();
    const std::string standIn = CurrentLogin(_userCredentials);
    if (IsBlank(refused) || IsBlank(standIn) || _userIdInUseFor != linked || _userIdInUse == 0)
        return;
    // A stand-in that this backend was never seen to know may carry another backend's number.
    const GemShare* own = FindShare(*_storage, refused);
    if (!own || own->IsStandIn || own->UserId != _userIdInUse) return;
    for (LoginLink& link : _storage->Links()) {
        if (link.Login != refused || link.Account != linked || link.OwnUserHandedOverTo == standIn)
            continue;
        link.OwnUserHandedOverTo = standIn;
        Log::Info(Format("The link {0} hands over the account of the login {1}, refused, to {2}: "
                         "the backend keeps that account",
                         linked, refused, standIn));
    }
}

void ApiCoinsTransactionsService::ForgetHandOversWhileRefused(const std::string& login) {
    if (!_storage || IsBlank(login)) return;
    bool isChanged = false;
    for (LoginLink& link : _storage->Links()) {
        if (link.Login != login || link.OwnUserHandedOverTo.empty()) continue;
        link.OwnUserHandedOverTo.clear();
        isChanged = true;
    }
    if (isChanged) Guarded([&] { _storage->Save(); });
}

bool ApiCoinsTransactionsService::IsKeptByLinkDeclinedWhileRefused(
    const LoginLink& link, const std::string& gone, const std::string& refusedBefore) const {
    if (!IsDeclinedHere(link.Account)) return false;
    if (link.IsHandOverHeld) return true;
    if (IsBlank(link.OwnUserHandedOverTo)) return false;
    // Given up as a second refusal since, the login that the account was handed over to held
    // when it was asked again: the backend kept its accounts.
    if (VerdictOnHandOver(link) == UserCredentials::Doubt::Held) return true;
    // That login holds at this start: the backend has not lost its accounts since, or that login
    // would be refused too.
    const std::string inUse = CurrentLogin(_userCredentials);
    return !IsBlank(inUse) && link.OwnUserHandedOverTo == inUse && !IsBlank(refusedBefore) &&
           refusedBefore == gone;
}

bool ApiCoinsTransactionsService::IsNumberedByAnotherBackend(const std::string& login) const {
    const GemShare* own = _storage->Shares().Find(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == login; });
    // A login signed up with none refused and never held since may have been made on another
    // backend as well, as a stand-in may.
    if (!own || (!own->IsStandIn && !MayCarryAnotherBackendsNumber(*own)) || own->UserId == 0)
        return false;
    // Through the link in use, handing that number over now, or through a link that it holds.
    const auto isReachedThrough = [&](const std::string& linked) {
        return (linked == _linkedAccount && _userIdInUseFor == _linkedAccount &&
                _userIdInUse == own->UserId) ||
               _storage->Links().Any([&](const LoginLink& link) {
                   return link.Login == login && link.Account == linked;
               });
    };
    // Another login of the install that this backend knows carries the number: a backend never
    // gives one user to two logins, so the stand-in's number is another backend's, whenever
    // either was read. Not one seen at its sign-up only, whose own number may be another
    // backend's (see `IsNumberedLikeTheRefusedLogin`).
    const bool isAnotherLoginsNumber = _storage->Shares().Any([&](const GemShare& other) {
        return !other.IsLeft && !IsLinkedKey(other.Login) && other.Login != login &&
               !other.IsStandIn && !other.IsSeenAtSignUpOnly && other.UserId == own->UserId;
    });
    return isAnotherLoginsNumber || _storage->Shares().Any([&](const GemShare& linked) {
        return IsLinkedKey(linked.Login) && linked.UserId == own->UserId &&
               IsReadBeforeMade(linked, own) && isReachedThrough(linked.Login);
    });
}

bool ApiCoinsTransactionsService::IsNumberedLikeTheRefusedLogin(const std::string& login) const {
    const std::string refusedLogin = RefusedLoginName();
    if (IsBlank(refusedLogin) || refusedLogin == login || !IsOfAnUnknownBackend(login))
        return false;
    const GemShare* own = FindShare(*_storage, login);
    const GemShare* refused = FindShare(*_storage, refusedLogin);
    return own->UserId != 0 && refused && refused->IsSeenAtSignUpOnly &&
           refused->UserId == own->UserId;
}

bool ApiCoinsTransactionsService::ForgetWhatAnotherBackendKnewOf(const std::string& login) {
    std::int64_t forgotten = 0;
    for (GemShare& share : _storage->Shares())
        if (!share.IsLeft && share.Login == login && share.UserId != 0)
            forgotten = std::exchange(share.UserId, 0);
    const int unlinked =
        _storage->Links().RemoveAll([&](const LoginLink& link) { return link.Login == login; });
    if (forgotten == 0 && unlinked == 0) return false;
    Log::Warning(Format("The login {0} is unknown to this backend: the user {1} and the {2} links "
                        "that this device knew of it were another backend's, and reach none of its "
                        "gems here",
                        login, forgotten, unlinked));
    return true;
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

void ApiCoinsTransactionsService::OnLinkDeclined(const Events::EventProviderLinkDeclined&) {
    if (!_storage || _linkedAccount.empty()) return;
    _declinedAccount = _linkedAccount;
    const std::string own = CurrentLogin(_userCredentials);
    if (IsBlank(own) ||
        !_storage->Balances().Any([&](const LoginBalance& kept) { return kept.Login == own; }))
        return;
    const int held = ToGems(HeldAsFarAsKnown(*_storage, own));
    Log::Info(
        Format("The linked player is declined; the device shows its own account's {0} gems", held));
    Get::Service<Source::CurrencySystem>()->SetCurrencyUntracked(
        Source::CurrencyType::Hard, static_cast<float>(held), CoinsOperationType::Default,
        "Validation", /*validated=*/true, /*ignoreFennowTrack=*/true);
    _storage->Shown() = own;
    Guarded([&] { _storage->Save(); });
}

void ApiCoinsTransactionsService::AdoptBalance(int balance) {
    // A balance that no save could hold is a failed read: the device keeps what it has.
    if (balance < 0 ||
        static_cast<float>(balance) > Source::ProgressValidationService::MaxHardCurrency) {
        Log::Error(Format("The backend's gems balance {0} is out of range; not taken", balance));
        return;
    }
    const std::string login = ActingAccount();
    // A linked player being left: its settled changes go, and its gems are no longer shown.
    const bool isShown = login != _declinedAccount;
    // Without what the refused login spent from this very account and has not sent yet.
    const std::int64_t shown =
        std::max<std::int64_t>(0, balance - SpendsOfRefusedLoginReadThroughLink(login));
    // A progress written before the ledger's next write holds this account's gems, not yet
    // marked as its own.
    if (const Handle<Source::ProgressStorageService> progress =
            Get::Service<Source::ProgressStorageService>();
        isShown && progress && progress->ProgressData() &&
        progress->ProgressData()->GemLedgerShown != login)
        progress->ProgressData()->GemLedgerShown.clear();
    if (isShown)
        Get::Service<Source::CurrencySystem>()->SetCurrencyUntracked(
            Source::CurrencyType::Hard, static_cast<float>(shown), CoinsOperationType::Default,
            "Validation", /*validated=*/true,
            /*ignoreFennowTrack=*/true);
    // The balance holds every change made for this account; those of another (the login kept
    // aside as refused, the install's own while a linked player's is read, or the other way) are
    // not in it, and stay until that account is read again or given up.
    TakeOut([&](const CoinsTransaction& transaction) { return !IsForAnother(transaction, login); });
    if (isShown) _storage->Shown() = login;
    // The balance read holds them, or not.
    _storage->EarnsInDoubt().RemoveAll(
        [&](const LoginBalance& earns) { return earns.Login == login; });
    // The first balance of an account names its user. What the install's own account holds at
    // its first balance, or when a version that counted no shares kept it, is this device's: no
    // other device can have played on it yet. An account signed up here has its share from the
    // sign-up on (see `KeepNewAccountEmpty`): a first balance above it is no gem of the device's.
    // Without that record (the ledger's file lost, or kept by an older version) the device knows no
    // better than the balance.
    if (!IsBlank(login)) {
        GemShare* share = FindShare(*_storage, login);
        const bool isNew = !share;
        if (isNew) {
            _storage->Shares().Add({.Login = login});
            share = &_storage->Shares().Last();
        }
        if (share->UserId == 0 && _userIdInUseFor == login) share->UserId = _userIdInUse;
        if (!IsLinkedKey(login) && (isNew || !FindBalance(*_storage, login)))
            share->Coins = balance;
        share->Held = balance;
        if (IsLinkedKey(login)) share->LastBalance = shown;
        share->ReadAt = UserCredentials::NowSeconds();
        share->ReadAtWrite = _storage->Writes();
        if (!_readInRun.Contains(login)) _readInRun.Add(login);
        // A linked player lost with the backend takes the install's login of the time with it;
        // one reached only by the link since its login was given up stays that login's.
        if (IsLinkedKey(login) && !share->IsKeptWithLink)
            share->WaitsFor = CurrentLogin(_userCredentials);
        if (IsLinkedKey(login)) {
            SeeStandInOnPlayersBackend();
            NoteOwnUserHandedOverWhileRefused(login);
        }
    }
    // A linked player's gems are never the device's to move: only the install's own logins keep
    // a balance.
    if (IsBlank(login) || IsLinkedKey(login)) return;
    _storage->Balances().RemoveAll([&](const LoginBalance& kept) { return kept.Login == login; });
    _storage->Balances().Add({.Login = login, .Coins = balance});
    TellGemsOfRefusedLogin();
}

std::int64_t
ApiCoinsTransactionsService::SpendsOfRefusedLoginReadThroughLink(const std::string& acting) const {
    const std::string refusedLogin = RefusedLoginName();
    if (IsBlank(refusedLogin) || !IsLinkedKey(acting) || _userIdInUseFor != acting ||
        _userIdInUse == 0)
        return 0;
    // A stand-in that this backend was never seen to know may carry another backend's number.
    const GemShare* refused = FindShare(*_storage, refusedLogin);
    if (!refused || refused->UserId != _userIdInUse || refused->IsStandIn) return 0;
    std::int64_t spent = 0;
    for (const CoinsTransaction& transaction : _storage->Transactions())
        if (transaction.Payload.Login == refusedLogin && transaction.Payload.Coins < 0 &&
            !IsSettled(transaction.Status))
            spent -= transaction.Payload.Coins;
    return spent;
}

bool ApiCoinsTransactionsService::TakeChangesKeptInProgress() {
    const Handle<Source::ProgressStorageService> progress =
        Get::Service<Source::ProgressStorageService>();
    if (!progress || !progress->ProgressData()) return false;
    const bool isLost = _storage->IsEmpty();
    // The progress saw every write of a file as new as itself, and its copy of the moves is as new.
    if ((isLost || _storage->Writes() < progress->ProgressData()->GemLedgerWrites) &&
        ToJsonText(_storage->MovedOutOfGivenUp()) !=
            ToJsonText(progress->ProgressData()->GemMovesOut)) {
        _storage->MovedOutOfGivenUp() = progress->ProgressData()->GemMovesOut;
        Log::Warning(Format("The gems file is lost or older than the progress; the {0} moves of "
                            "logins given up that a link may still undo are taken from there",
                            _storage->MovedOutOfGivenUp().Count()));
        _storage->Save();
    }
    int taken = 0;
    for (const CoinsTransaction& kept : progress->ProgressData()->GemChangesNotSent) {
        const bool isHeld = _storage->Transactions().Any(
            [&](const CoinsTransaction& transaction) { return transaction.Id == kept.Id; });
        if (isHeld || HasGone(kept.Id)) continue;
        // Its id goes to the backend, which applies it once.
        if (!Random::IsGuid(kept.Id) || IsSettled(kept.Status) ||
            std::abs(static_cast<float>(kept.Payload.Coins)) >
                Source::ProgressValidationService::MaxHardCurrency) {
            Log::Error(Format("The progress's gems change \"{0}\" of {1} is not one that the "
                              "ledger made; it is dropped",
                              kept.Id, kept.Payload.Coins));
            continue;
        }
        _storage->Transactions().Add(kept);
        ++taken;
    }
    if (taken == 0) return false;
    Log::Warning(Format(isLost ? "The gems file held nothing; the {0} changes not yet sent that "
                                 "the progress keeps are taken from there"
                               : "The gems file is older than the progress; the {0} changes not "
                                 "yet sent that only the progress keeps are taken from there",
                        taken));
    _storage->Save();
    return true;
}

void ApiCoinsTransactionsService::TakeOutChangesAnsweredSinceTheFile() {
    const Handle<Source::ProgressStorageService> progress =
        Get::Service<Source::ProgressStorageService>();
    // As read: taking the progress's changes may have written the file once already.
    if (!progress || !progress->ProgressData() ||
        _writesAtLoad >= progress->ProgressData()->GemLedgerWrites)
        return;
    // The progress, newer than the file, lists every change still unanswered when it was saved.
    // One that the file holds and the progress no longer lists was answered since: a file put
    // back from before its send lost the mark and the answer. Sent again it would get the same
    // answer, but kept as never sent it is made again elsewhere: a purchase sent to a linked
    // player, whose gems a sign-out took along since, would go to the login a second time. A
    // balance check's halves stay: its earn puts back only a spend carried out, which the list
    // cannot tell from one refused.
    const List<CoinsTransaction>& listed = progress->ProgressData()->GemChangesNotSent;
    const auto isAnswered = [&](const CoinsTransaction& transaction) {
        const CoinsOperation& payload = transaction.Payload;
        return !IsSettled(transaction.Status) && !payload.IsMadeElsewhere &&
               payload.Source != BalanceCheckSource &&
               !listed.Any([&](const CoinsTransaction& kept) { return kept.Id == transaction.Id; });
    };
    // A spend so answered leaves this device's share, and the account's last balance, as its
    // carrying out does: kept at the older counts, the share would still hold those gems, and a
    // backend that lost the account would move them as well; and once the file is written as
    // often as the progress saw, a start out of reach would show them. A spend refused meanwhile
    // is then a loss, never a mint. An earn adds to neither: carried out or refused, it may be
    // shown until the account is read again, and no more.
    for (const CoinsTransaction& transaction : _storage->Transactions()) {
        if (!isAnswered(transaction)) continue;
        const std::string login = transaction.Payload.Login.value_or("");
        if (transaction.Payload.Coins < 0) {
            AddToShare(login, transaction.Payload.Coins);
            SpendFromLastBalance(*_storage, login, -transaction.Payload.Coins);
        } else if (!IsBlank(login)) {
            AddToEarnsInDoubt(*_storage, login, transaction.Payload.Coins);
        }
    }
    const int taken = TakeOut(isAnswered);
    if (taken > 0)
        Log::Warning(Format("The gems file is older than the progress; {0} changes that it keeps "
                            "as not yet answered were answered since, and are done with",
                            taken));
    const bool isBrought = BringLastBalanceToTheProgress(*progress->ProgressData());
    if (taken == 0 && !isBrought) return;
    // So brought up to the progress, the file counts as many writes as the progress saw, so that
    // its later writes read as newer than that progress: a spend made before the next save of the
    // progress, killed there, would otherwise read at the next start as answered since.
    _storage->CountWritesUpTo(progress->ProgressData()->GemLedgerWrites);
    _storage->Save();
}

bool ApiCoinsTransactionsService::BringLastBalanceToTheProgress(
    const Source::PlayerProgressData& saved) {
    // Only where the progress's gems are known to be of the account that the file shows: another
    // account's (a link that handed another player over since the copy, a sign-out) would book
    // that account's gems here.
    const std::string account = AccountOfShownGems();
    if (IsBlank(account) || saved.GemLedgerShown != account ||
        _storage->Shown().value_or("") != account || MovesAtOnceAfterAClear())
        return false;
    const std::optional<std::int64_t> balance = LastBalanceOf(*_storage, account);
    if (!balance || !std::isfinite(saved.HardCurrency) || saved.HardCurrency < 0 ||
        saved.HardCurrency > Source::ProgressValidationService::MaxHardCurrency)
        return false;
    const std::int64_t known =
        *balance + ChangesNotRefused(*_storage, account) + EarnsNotHeardOf(saved);
    const auto shown = static_cast<std::int64_t>(std::floor(saved.HardCurrency));
    if (shown < known) {
        Log::Warning(Format("The gems file is older than the progress, whose {0} gems lack {1} of "
                            "what the file knows the account {2} to hold; they come off its last "
                            "balance",
                            shown, known - shown, account));
        AddToShare(account, shown - known);
        SpendFromLastBalance(*_storage, account, known - shown);
        return true;
    }
    const std::int64_t beyond = shown - known - EarnsInDoubtOf(*_storage, account);
    if (beyond <= 0) return false;
    Log::Warning(Format("The gems file is older than the progress, whose {0} gems hold {1} beyond "
                        "what the file knows the account {2} to hold; they are kept in doubt "
                        "until the account is read",
                        shown, beyond, account));
    AddToEarnsInDoubt(*_storage, account, beyond);
    return true;
}

std::int64_t
ApiCoinsTransactionsService::EarnsNotHeardOf(const Source::PlayerProgressData& saved) const {
    std::int64_t earned = 0;
    for (const Source::GemPurchaseRecord& earn : saved.GemEarns) {
        const bool isHeard = HasGone(earn.Id) ||
                             _storage->Transactions().Any([&](const CoinsTransaction& transaction) {
                                 return transaction.Id == earn.Id;
                             });
        if (!isHeard && earn.Gems > 0) earned += earn.Gems;
    }
    return earned;
}

void ApiCoinsTransactionsService::KeepShownGemsWithinTheLedger() {
    // Logged in, the ledger reads the account's own count at once, which holds over both.
    if (_isAuthorized) return;
    ShowNoMoreThanTheLedgerKnows();
    const Handle<Source::ProgressStorageService> progress =
        Get::Service<Source::ProgressStorageService>();
    const Handle<Source::CurrencySystem> wallet = Get::Service<Source::CurrencySystem>();
    if (!progress || !progress->ProgressData() || !wallet) return;
    // A progress as new as the file keeps what it shows, as a value changed by hand would.
    if (!_storage || progress->ProgressData()->GemLedgerWrites >= _storage->Writes()) return;
    ShowNoLessThanTheLedgerKnows("The progress is older than the gems file");
}

void ApiCoinsTransactionsService::ShowNoLessThanTheLedgerKnows(std::string_view why) {
    const Handle<Source::CurrencySystem> wallet = Get::Service<Source::CurrencySystem>();
    const std::optional<std::int64_t> known = GemsKnownToTheLedger();
    if (!wallet || !known || ToGems(*known) > Source::ProgressValidationService::MaxHardCurrency)
        return;
    const float shown = wallet->GetCurrency(Source::CurrencyType::Hard);
    if (shown >= static_cast<float>(ToGems(*known))) return;
    Log::Info(Format("{0}, and shows {1} gems where the file knows its account to hold {2}; it "
                     "shows {2} until the backend counts them",
                     why, shown, ToGems(*known)));
    wallet->SetCurrencyUntracked(Source::CurrencyType::Hard, static_cast<float>(ToGems(*known)),
                                 CoinsOperationType::Default, "Validation", /*validated=*/true,
                                 /*ignoreFennowTrack=*/true);
}

void ApiCoinsTransactionsService::ShowNoMoreThanTheLedgerKnows() {
    const Handle<Source::CurrencySystem> wallet = Get::Service<Source::CurrencySystem>();
    // A progress whose gems are another account's (see `PlayerProgressData::GemLedgerShown`)
    // tells nothing of the account shown: a ledger's file older than it still bounds them.
    const Handle<Source::ProgressStorageService> progress =
        Get::Service<Source::ProgressStorageService>();
    const bool isOfAnother = progress && progress->ProgressData() &&
                             !IsBlank(progress->ProgressData()->GemLedgerShown) &&
                             progress->ProgressData()->GemLedgerShown != AccountOfShownGems();
    std::optional<std::int64_t> known = GemsKnownToTheLedger(isOfAnother);
    if (!wallet || !known) return;
    // The account may hold them.
    *known += EarnsInDoubtOf(*_storage, AccountOfShownGems());
    const float shown = wallet->GetCurrency(Source::CurrencyType::Hard);
    if (shown <= static_cast<float>(ToGems(*known))) return;
    Log::Warning(Format("The device shows {0} gems, more than the {1} that the gems file knows "
                        "its account to hold; it shows {1} until the backend counts them",
                        shown, ToGems(*known)));
    wallet->SetCurrencyUntracked(Source::CurrencyType::Hard, static_cast<float>(ToGems(*known)),
                                 CoinsOperationType::Default, "Validation", /*validated=*/true,
                                 /*ignoreFennowTrack=*/true);
}

std::optional<std::int64_t>
ApiCoinsTransactionsService::GemsKnownToTheLedger(bool isOlderFileTaken) const {
    const Handle<Source::ProgressStorageService> progress =
        Get::Service<Source::ProgressStorageService>();
    if (!_storage || !progress || !progress->ProgressData()) return std::nullopt;
    const Source::PlayerProgressData& saved = *progress->ProgressData();
    if (_storage->Writes() < saved.GemLedgerWrites && !isOlderFileTaken) return std::nullopt;
    const std::string account = AccountOfShownGems();
    const std::optional<std::int64_t> afterClear = MovesAtOnceAfterAClear();
    const std::optional<std::int64_t> balance =
        IsBlank(account) ? std::nullopt : LastBalanceOf(*_storage, account);
    if (!afterClear && !balance) return std::nullopt;
    const std::int64_t known =
        afterClear ? *afterClear : *balance + ChangesNotRefused(*_storage, account);
    // Earns that the progress holds and the ledger may not have heard of yet.
    return known + EarnsNotHeardOf(saved);
}

std::optional<std::int64_t> ApiCoinsTransactionsService::MovesAtOnceAfterAClear() const {
    const std::string cleared = _storage->Shown().value_or("");
    const std::string current = CurrentLogin(_userCredentials);
    if (IsBlank(cleared) || IsLinkedKey(cleared) || !_storage->Forgotten().Contains(cleared) ||
        (!IsBlank(current) && current != cleared) || !FindBalance(*_storage, cleared))
        return std::nullopt;
    std::int64_t waiting = 0;
    for (const GemShare& share : _storage->Shares())
        if (share.IsReachedByNoLink && share.IsLeft && share.Login == cleared &&
            share.WaitsFor == cleared)
            waiting += share.Coins;
    if (waiting <= 0) return std::nullopt;
    // Made since the clear, with no login: they go to the next login with what moves.
    std::int64_t madeSince = 0;
    for (const CoinsTransaction& transaction : _storage->Transactions())
        if (IsBlank(transaction.Payload.Login.value_or("")) && !IsSettled(transaction.Status))
            madeSince += transaction.Payload.Coins;
    return HeldAsFarAsKnown(*_storage, cleared) - waiting + madeSince;
}

void ApiCoinsTransactionsService::ShowChangeDoneWithOnce(
    const Source::EventCurrencyChanged& change) {
    // A claim made again whose mark went with the save takes the ids of the first, whose gems the
    // account holds already, or was refused: they are not shown twice, also out of reach, where
    // a spend of them would be refused with its goods given. A change of the same id that the
    // shown gems still lack (a progress put back from before it) stays shown.
    if (change.Delta() > 0) ShowNoMoreThanTheLedgerKnows();
    // So too a spend made again, whose gems the account paid once or never: a board put back from
    // before the player took another inn charges its payment again on a save that has no record
    // of it, though the gems shown came from the backend's count after it. On a save from before
    // the spend, the charge brings what it shows down to what the ledger knows, and no more.
    if (change.Delta() < 0)
        ShowNoLessThanTheLedgerKnows("A gems change done with before is made again");
}

void ApiCoinsTransactionsService::KeepOlderFilesBalance() {
    const std::string login = std::exchange(_olderFileLogin, {});
    if (IsBlank(login) ||
        _storage->Balances().Any([&](const LoginBalance& kept) { return kept.Login == login; }))
        return;
    const Handle<Source::ProgressStorageService> progress =
        Get::Service<Source::ProgressStorageService>();
    if (!progress || !progress->ProgressData()) return;
    // Every change of the list came after the balance was last taken, the refused ones too: the
    // device counted each when it was made.
    std::int64_t since = 0;
    for (const CoinsTransaction& transaction : _storage->Transactions())
        since += transaction.Payload.Coins;
    const int balance = ToGems(ToInt(progress->ProgressData()->HardCurrency) - since);
    Log::Info(Format("The gems file of an older version keeps no balance; {0} is taken as that "
                     "of the login {1}",
                     balance, login));
    _storage->Balances().Add({.Login = login, .Coins = balance});
    // The device's gems are that login's, as if its balance had just been taken.
    if (!_storage->Shown()) _storage->Shown() = login;
    _storage->Save();
}

Source::ConfirmWindowArgs ApiCoinsTransactionsService::GemsNoticeArgs(const std::string& key,
                                                                      std::int64_t gems) {
    return Source::ConfirmWindowArgs::WrittenBy([key, gems]() -> Source::ConfirmWindowArgs {
        using Source::ESheet;
        using Source::Lang;
        return {.Title = Lang::Get(key + "Title", ESheet::Interface),
                .Description = Replace(Lang::Get(key + "Description", ESheet::Interface), "{0}",
                                       Source::StringUtils::GetNumberWithCommas(gems)),
                .YesButtonText = Lang::Get("ButtonOk", ESheet::Common),
                .CanCanceled = false,
                .CatType = Source::CatType::StarCat};
    });
}

void ApiCoinsTransactionsService::TellGemsOfRefusedLogin() {
    const std::string refusedLogin = RefusedLoginName();
    if (_isRefusedLoginTold || IsBlank(refusedLogin) || refusedLogin == ActingAccount()) return;
    const int held = ToGems(HeldAsFarAsKnown(*_storage, refusedLogin));
    if (held <= 0) return;
    _isRefusedLoginTold = true;
    Log::Info(Format("The login {0} is kept aside as refused with {1} gems as far as this device "
                     "knows; the player is told",
                     refusedLogin, held));
    Get::Service<Source::PopupQueueService>()->RequestPopupShow(
        Source::PopupType::ConfirmWindow, GemsNoticeArgs("Gems.RefusedLogin", held));
}

void ApiCoinsTransactionsService::MoveGivenUpLogins() {
    // The install's own login, also while a linked player's account is in use.
    const std::string login = CurrentLogin(_userCredentials);
    const std::string refusedLogin = RefusedLoginName();
    // A stand-in that may be another backend's is in doubt for its own account and link alone (see
    // `WaitsForVerdictOfSecondRefused`): its verdict tells whether what it held moves, and nothing
    // of the players read or left through it, nor of what this device carried there.
    const std::optional<UserCredentials::DoubtedLogin> doubtedItself =
        UserCredentials::LoginInDoubt();
    const std::optional<UserCredentials::DoubtedLogin> doubted =
        doubtedItself && IsOfAnUnknownBackend(doubtedItself->Login) ? std::nullopt : doubtedItself;
    // A login forgotten on purpose waits for the next login to hold, which its left players then
    // wait with.
    const auto isGivenUp = [&](const std::string& madeUnder) {
        return !IsBlank(madeUnder) && !IsLinkedKey(madeUnder) && madeUnder != login &&
               madeUnder != refusedLogin && !(IsBlank(login) && IsForgotten(madeUnder));
    };
    // A claim that an unlink left while its login was refused, and that the end of that refusal
    // did not find another backend's (see `LoginLink::IsUnlinkedWhileRefused`): the unlink was the
    // player's backend's, and took it. Not so where the login holds again and the login that stood
    // in, which the unlink spoke for, was never seen known to this backend: forgotten by a clear
    // before the refusal was over, it was not there to be asked, and nothing tells that the unlink
    // was this backend's. The claim is what it was before, as where that login is found refused
    // itself: another device of the player may play the account through the link, and gems moved
    // from it would be held twice. Should the unlink have been this backend's after all, the link
    // was free there, left by another device, whose mark of that leave ends the claim (see
    // `ReadLeaveOfLinkSwitchedAway`). Nor where the refusal ends with the login given up for its
    // refusals, never holding again: that tells nothing of which backend unlinked, and the claim
    // stays, as the claim of a link not answered does (see `MoveGivenUpLogins` below).
    int unlinkedClaims = 0;
    for (LoginLink& link : _storage->Links()) {
        if (!link.IsUnlinkedWhileRefused || link.Login == refusedLogin || link.Login != login ||
            IsBlank(link.UnlinkedThrough) || !IsOfAnUnknownBackend(link.UnlinkedThrough))
            continue;
        Log::Warning(Format("The login {0} holds again, and {1}, which stood in for it and spoke "
                            "for the unlink of {2}, was never seen known to this backend: {0} "
                            "keeps its claim on the link",
                            link.Login, link.UnlinkedThrough, link.Account));
        link.IsAnsweredElsewhere = false;
        link.IsUnlinkedWhileRefused = false;
        link.UnlinkedThrough.clear();
        ++unlinkedClaims;
    }
    const int droppedClaims = _storage->Links().RemoveAll([&](const LoginLink& link) {
        return link.IsUnlinkedWhileRefused && link.Login != refusedLogin && link.Login == login;
    });
    if (droppedClaims > 0)
        Log::Info(Format("{0} claims on links unlinked while their login was refused go with the "
                         "refusal",
                         droppedClaims));
    unlinkedClaims += droppedClaims;
    List<std::string> givenUp;
    for (const LoginBalance& kept : _storage->Balances())
        if (isGivenUp(kept.Login) && !givenUp.Contains(kept.Login)) givenUp.Add(kept.Login);
    for (const CoinsTransaction& transaction : _storage->Transactions()) {
        const std::string madeUnder = transaction.Payload.Login.value_or("");
        if (!IsCheckWaiting(transaction) && isGivenUp(madeUnder) && !givenUp.Contains(madeUnder))
            givenUp.Add(madeUnder);
    }
    for (const GemShare& share : _storage->Shares()) {
        // A refused login that held a player kept with its link is given up with it, however
        // little of its own the ledger keeps (see `LeavePlayersHeldFor`).
        if (isGivenUp(share.HeldWhileRefused) && !givenUp.Contains(share.HeldWhileRefused))
            givenUp.Add(share.HeldWhileRefused);
        // The other devices' part of a login forgotten with no link left goes only by its verdict.
        if (WaitsForVerdict(share, doubted) || share.IsReachedByNoLink) continue;
        const std::string& waited = share.IsLeft ? share.WaitsFor : share.Login;
        if (isGivenUp(waited) && !givenUp.Contains(waited)) givenUp.Add(waited);
    }
    const bool isFileOlderChanged = ForgetLoginsGivenUpAfterTheFile(givenUp);
    // Given up as the login kept aside, refused at start after start, it was lost: the players
    // that waited with it were lost with it, whatever login is refused now.
    const std::string refusedBefore = std::exchange(_storage->Refused(), refusedLogin);
    if (refusedBefore != refusedLogin)
        _storage->RefusedAtWrite() =
            IsBlank(refusedLogin) ? std::nullopt : std::optional<std::int64_t>(_storage->Writes());
    const bool isVerdictTaken = TakeVerdictOnUsersToName(login, refusedLogin);
    if (givenUp.IsEmpty()) {
        const bool isHoldOver = ForgetHoldsOfRefusalsOver();
        if (refusedBefore != refusedLogin || isVerdictTaken || isHoldOver || isFileOlderChanged ||
            unlinkedClaims > 0)
            _storage->Save();
        return;
    }
    // Remembered before the file forgets them: login files restored later must not bring one back
    // to be taken, and its gems moved, again.
    if (_userCredentials)
        for (const std::string& gone : givenUp) _userCredentials->RememberGivenUp(gone);
    // Those whose gems move at this pass.
    List<std::string> moving;
    bool isChanged = unlinkedClaims > 0;
    // A declined link handed an account over to a login that the player cleared since, which held
    // then, refused by nothing, and is never asked again: the login that holds after it tells of
    // the backend's accounts from now on (see `IsKeptByLinkDeclinedWhileRefused`). A backend wiped
    // between the two would lose the account's gems; moved, they would be counted twice wherever
    // it kept them.
    for (LoginLink& link : _storage->Links()) {
        const std::string& to = link.OwnUserHandedOverTo;
        if (IsBlank(login) || to == login || !IsForgotten(to) || VerdictOnHandOver(link)) continue;
        Log::Info(Format("The link {0} handed the account of {1} over to {2}, forgotten on "
                         "purpose: {3} tells of it from now on",
                         link.Account, link.Login, to, login));
        link.OwnUserHandedOverTo = login;
        isChanged = true;
    }
    // The link in use hands over this very login's user, as after a sign-out and a sign-in while
    // it was refused, or through another platform account linked to the same user: its gems are
    // reached there, and stay.
    const auto isOwnUserHandedOver = [&](const std::string& gone) {
        const GemShare* own = FindShare(*_storage, gone);
        return own && own->UserId != 0 && !_linkedAccount.empty() &&
               _userIdInUseFor == _linkedAccount && _userIdInUse == own->UserId;
    };
    // Given up while the refused login carries its number, and neither is known to be this
    // backend's.
    List<std::string> waitingForVerdict;
    // Given up for their refusals, and found holding since while their links are still asked here.
    List<std::string> foundHeldWithLinkInUse;
    for (const std::string& gone : givenUp) {
        // Its user and its links are this backend's, or another's: the refused login tells,
        // holding again or given up for its refusals. Until then it keeps them, and moves nothing.
        if (IsNumberedLikeTheRefusedLogin(gone)) {
            waitingForVerdict.Add(gone);
            continue;
        }
        // A stand-in that this backend was never seen to know may have been made on another
        // backend, which numbers its users anew and keeps links of its own. Given up for its own
        // refusals, at start after start while another login held, it is no account of this
        // backend, lost or never known: its user and its links reach none of its gems here, and
        // its user is named for no device, since one of the player's accounts here may carry its
        // number. Refused as a second one, while the refused login is refused too, it may still be
        // one that a backend refusing every login for a while keeps, its link reaching it. Not so
        // for one that the link handed another player over to: the player's backend's.
        const bool isUnknownHere =
            IsOfAnUnknownBackend(gone) && !IsBlank(refusedBefore) && refusedBefore == gone;
        // So too, however it is given up, for one whose number this device read on a player of
        // its link before it signed the stand-in up: a backend numbers a new account anew, so
        // the stand-in's number, and the link made for it, are another backend's.
        const bool isOfAnotherBackend = isUnknownHere || IsNumberedByAnotherBackend(gone);
        if (isOfAnotherBackend) isChanged |= ForgetWhatAnotherBackendKnewOf(gone);
        // Given up for its own refusals at an earlier pass, while its link was not yet answered.
        bool isLostWithLink = false;
        // Forgotten on purpose while no login is refused (see `ForgetOwnLogin`), the login holds
        // a link that this device declined: the backend kept its account, and the link still
        // hands it over to the player's other devices, which may play there still. What it held
        // stays there, but for this device's share, which the clear took along where it could (see
        // `TakeOwnShareAlongFromClearedLogin`); only what this device made for it and never settled
        // moves, and of that not an earn already sent there (see `NotReachingOf`). A login given up
        // while none is refused, not known to be lost, that holds the link of a platform account
        // that this device no longer uses is held through that link too: what it held stays there,
        // and only what never reached it moves.
        bool isHeldThroughLink = false;
        // Held so as a login forgotten on purpose whose link this device declined.
        bool isForgottenWithDeclinedLink = false;
        // Held so through a link that this device declined (see
        // `IsKeptByLinkDeclinedWhileRefused`): not lost for its refusals, and named for no device.
        bool isKeptByDeclinedLink = false;
        // Given up for its own refusals with the link of a platform account that this device no
        // longer uses, and found holding since: the backend kept its account, which that link may
        // still reach.
        bool isFoundHeldWithLink = false;
        // Holding a link, it is reached again once the link hands a player over, as it does in
        // this run; until the link is answered it waits. Answered without a hand-over, the link
        // is now the login in use's, and this one moves as any other at the next pass; while a
        // login is kept aside as refused, such an answer may be another backend's, and it waits
        // still (see `DropOtherClaimsOnLink`).
        if (LoginLink* link =
                _storage->Links().Find([&](const LoginLink& kept) { return kept.Login == gone; })) {
            // Declined on this device, the link is never asked here again, and waiting for its
            // answer would keep the gems of a login lost with a wiped backend for ever: given up
            // for good, the login is lost with its link, and moves as any other. So too once the
            // device uses another platform account of that kind, at this start or a later one,
            // for a login given up for its own refusals, as a backend that lost its accounts loses
            // it (see `LoginLink::IsLoginLost`).
            const bool isDeclined = IsDeclinedHere(link->Account);
            // Declined after it handed this login's own account over while the login was refused,
            // the link tells that the backend kept the account and its link, however long the
            // login is refused: another device of the player reached through that link plays its
            // gems, and they stay there, as for a login forgotten on purpose. Only what never
            // reached the account moves.
            isKeptByDeclinedLink = IsKeptByLinkDeclinedWhileRefused(*link, gone, refusedBefore);
            // Kept so, and in doubt itself or in line for it (see `HasPlayersWaitingWith`): the
            // hand-over's verdict is in, and the login's own tells whether the link still reaches
            // the account. Until then its gems neither stay nor move.
            const bool isOwnVerdictOpen =
                (doubtedItself && doubtedItself->Login == gone &&
                 doubtedItself->Verdict == UserCredentials::Doubt::Open) ||
                UserCredentials::IsLoginInLineForDoubt(gone);
            if (isKeptByDeclinedLink && isOwnVerdictOpen) {
                if (!link->IsHandOverHeld) {
                    Log::Info(Format("The login {0}, given up, held the link of {1}, which this "
                                     "device declined after it handed that login's account over "
                                     "to {2}: the backend keeps the account, and its gems wait "
                                     "for the login's own verdict",
                                     gone, link->Account, link->OwnUserHandedOverTo));
                    link->IsHandOverHeld = true;
                    // Nothing waits for the login it went to any more.
                    link->OwnUserHandedOverTo.clear();
                    isChanged = true;
                }
                waitingForVerdict.Add(gone);
                continue;
            }
            // The login that the account went to was given up since as a second refusal: until
            // its verdict tells whether the backend kept its accounts, this one's gems neither
            // stay nor move. Found lost, the backend lost this account too.
            const std::optional<UserCredentials::Doubt> handOver =
                isDeclined ? VerdictOnHandOver(*link) : std::nullopt;
            if (handOver == UserCredentials::Doubt::Open) {
                Log::Info(Format("The login {0}, given up, held the link of {1}, which handed "
                                 "its account over to {2}, given up as a second refusal since: "
                                 "its gems wait for that login's verdict",
                                 gone, link->Account, link->OwnUserHandedOverTo));
                waitingForVerdict.Add(gone);
                continue;
            }
            // Given up for its own refusals now, holding the link of a platform account that this
            // device no longer uses: another device may still play the account through that
            // link, or a backend wiped before the first refusal lost them both, and nothing seen
            // here tells which. Kept in doubt for it (see `HasPlayersWaitingWith`), the login's
            // own verdict does: holding, its gems stay with the link; lost, they move whole.
            // Until then they neither stay nor move, and it stays named as the refused login, so
            // that the players held for it wait too (see `LeavePlayersHeldFor`). So too for one
            // given up while its link was the one in use and unanswered since: the device may
            // switch away from it before it answers, and a verdict taken now still tells then.
            const bool isGivenUpForItsRefusals = !IsBlank(refusedBefore) && refusedBefore == gone;
            // A claim that an unlink left while the login was refused tells so too: the unlink
            // may have been another backend's (see `LoginLink::IsUnlinkedWhileRefused`).
            const bool isTellingOfItsLink =
                isGivenUpForItsRefusals && !isDeclined && !link->IsLoginLost &&
                (!link->IsAnsweredElsewhere || link->IsUnlinkedWhileRefused) &&
                !isKeptByDeclinedLink;
            const bool isSwitchedAwayFrom = IsSwitchedAwayHere(link->Account, _userCredentials);
            if (isTellingOfItsLink && isOwnVerdictOpen &&
                (isSwitchedAwayFrom || link->Account != _linkedAccount)) {
                Log::Info(Format(isSwitchedAwayFrom
                                     ? "The login {0}, given up for its refusals, held the link of "
                                       "{1}, whose platform account this device no longer uses: "
                                       "its gems wait for the login's own verdict"
                                     : "The login {0}, given up for its refusals, holds the link "
                                       "of {1}, not answered since: its gems wait for the login's "
                                       "own verdict",
                                 gone, link->Account));
                waitingForVerdict.Add(gone);
                continue;
            }
            isFoundHeldWithLink = isTellingOfItsLink && doubtedItself &&
                                  doubtedItself->Login == gone &&
                                  doubtedItself->Verdict == UserCredentials::Doubt::Held;
            // Found holding while its link is still the one in use, it waits for that link as a
            // login that the backend kept: named as the refused login no more, a later pass takes
            // it as lost neither at the link's answer nor once the device switches away from it.
            if (isFoundHeldWithLink && !isSwitchedAwayFrom) foundHeldWithLinkInUse.Add(gone);
            const bool isHandOverLost = handOver == UserCredentials::Doubt::Lost;
            if (((isGivenUpForItsRefusals && !isFoundHeldWithLink) || isHandOverLost) &&
                !link->IsLoginLost && !isKeptByDeclinedLink) {
                link->IsLoginLost = true;
                isChanged = true;
            }
            // Kept in doubt (see `WaitsForVerdictOfSecondRefused`), and found lost since.
            const bool isFoundLost = doubtedItself && doubtedItself->Login == gone &&
                                     doubtedItself->Verdict == UserCredentials::Doubt::Lost;
            // So too for a claim kept while a login was refused, once none is: the link answered
            // for another login of the install, from a backend that the device now takes as the
            // player's. Not for the claim of a login in doubt, which its own verdict decides (see
            // `IsClaimWaitingForVerdict`).
            const bool isLostIfNotAsked = link->IsLoginLost || isFoundLost ||
                                          (link->IsAnsweredElsewhere && IsBlank(refusedLogin) &&
                                           !IsClaimWaitingForVerdict(*link));
            const bool isMaybeKept = !link->IsLoginLost && IsBlank(refusedLogin) && !isFoundLost;
            // The link of a platform account that this device used before is never answered here
            // again either, and waiting for it would keep for ever what never reached the account
            // (the changes made while out of reach, the gems that a clear took along to it): a
            // login dropped as a second refusal, or forgotten by a clear that deleted only the
            // link in use. One dropped as a second refusal and kept in doubt waits for its verdict
            // first: found lost, the backend lost that link with it, and what it held moves whole.
            // So too for one in line for the doubt, in its turn.
            const bool isAwaitingVerdict =
                (doubtedItself && doubtedItself->Login == gone &&
                 doubtedItself->Verdict == UserCredentials::Doubt::Open) ||
                UserCredentials::IsLoginInLineForDoubt(gone);
            const bool isLeftBehind = isMaybeKept && !isAwaitingVerdict &&
                                      !link->IsAnsweredElsewhere &&
                                      IsSwitchedAwayHere(link->Account, _userCredentials);
            const bool isSwitchedAway =
                (isLostIfNotAsked && IsSwitchedAwayHere(link->Account, _userCredentials)) ||
                isLeftBehind;
            // Found lost after the link answered for another login, it hands it over nowhere here.
            const bool isNotAsked =
                isDeclined || isSwitchedAway || (isFoundLost && link->IsAnsweredElsewhere);
            isForgottenWithDeclinedLink =
                DeclinedLinkOf(gone) == link && isMaybeKept && IsForgotten(gone);
            isHeldThroughLink = isForgottenWithDeclinedLink || isLeftBehind || isKeptByDeclinedLink;
            // Reached through another link, it waits for this one no longer: this device may never
            // ask it again.
            if (link->Account != _linkedAccount && !isNotAsked && !isOwnUserHandedOver(gone))
                continue;
            // Handed over as another backend user than this login's, the link is another
            // account's now, as when a backend that lost its accounts gave it to a new one: this
            // login's gems are not reached, and move.
            const GemShare* own = FindShare(*_storage, gone);
            const bool isAnother = own && own->UserId != 0 && _userIdInUseFor == _linkedAccount &&
                                   _userIdInUse != 0 && own->UserId != _userIdInUse;
            if (!isAnother && !isNotAsked) {
                KeepWithLinkedPlayer(gone, _linkedAccount);
                isChanged = true;
                continue;
            }
            if (isLeftBehind && !isDeclined) isChanged |= KeepShareLeftBehindWithLink(gone, *link);
            if (isKeptByDeclinedLink)
                Log::Warning(Format("The login {0}, given up for its refusals, held the link of "
                                    "{1}, which this device declined after it handed that login's "
                                    "account over: the backend keeps the account, and its gems "
                                    "stay there",
                                    gone, link->Account));
            else
                Log::Warning(
                    Format(isHeldThroughLink && isDeclined
                               ? "The login {0}, forgotten on purpose, held the link of {1}, "
                                 "which this device declined: that link reaches its "
                                 "account, and its gems stay there"
                           : isHeldThroughLink
                               ? "The login {0} held the link of {1}, whose platform account "
                                 "this device no longer uses: that link may still reach its "
                                 "account, and its gems stay there"
                           : isDeclined     ? "The login {0} held the link of {1}, which "
                                              "this device declined and no longer asks"
                           : isSwitchedAway ? "The login {0} held the link of {1}, whose "
                                              "platform account this device no longer uses"
                                            : "The login {0} held the link of {1}, which now "
                                              "hands over another user",
                           gone, link->Account));
            isLostWithLink = isLostIfNotAsked && !isKeptByDeclinedLink;
            _storage->Links().RemoveAll([&](const LoginLink& kept) { return kept.Login == gone; });
        }
        const GemShare* own = FindShare(*_storage, gone);
        const std::int64_t ownUser = own ? own->UserId : 0;
        if (isOwnUserHandedOver(gone)) {
            KeepWithLinkedPlayer(gone, _linkedAccount);
            isChanged = true;
            continue;
        }
        // Kept in doubt as a second refusal, of this backend, and neither reached through a link
        // nor lost with one, it moves at its own verdict, within what the account holds if it
        // held.
        if (!isOfAnotherBackend && !isHeldThroughLink && !isKeptByDeclinedLink && !isLostWithLink &&
            IsOwnShareWaitingForVerdict(gone, refusedLogin, isChanged)) {
            waitingForVerdict.Add(gone);
            continue;
        }
        // A linked player that is this login's user is this login's account too, reached
        // through the link: once the link hands over another, it is lost with this login, and
        // this device's share of it moves then. Not one last read before this login was signed
        // up: that is another account, whose backend numbered its user so too.
        for (GemShare& linked : _storage->Shares())
            if (ownUser != 0 && !linked.IsLeft && IsLinkedKey(linked.Login) &&
                linked.UserId == ownUser && !IsReadBeforeMade(linked, own)) {
                linked.WaitsFor = gone;
                linked.IsKeptWithLink = true;
            }
        isChanged = true;
        // No later pass sends its changes there. What moves is this device's share: another
        // device of the player moves its own.
        // Given up while another login is kept aside as refused, as a second login refused
        // is at once, whether the backend lost its accounts is not known yet: the players that
        // waited with this login wait with the refused one, which tells, holding again or not.
        // Not so for the login that was kept aside itself, given up for its own refusals.
        // Given up because the refused login holds again, this login stood in for it: the
        // backend kept the accounts, and those players are still there; so too for a login that
        // the install forgot on purpose (see `ForgetOwnLogin`). A player kept with the link is
        // this login's account, which no login of the install reaches any more, lost or not: it
        // waits for the link alone, and moves once the link has left it.
        const bool isHeldAgain = !IsBlank(login) && _loginHeldAgain == login;
        const bool isForgotten = IsForgotten(gone);
        // So is one whose link kept it waiting after it was given up so: the link's answer came
        // later, the backend lost it all the same, and every device moves its whole share of it.
        // Not so for a stand-in unknown here: this backend refusing it tells nothing of the
        // accounts that it keeps, and the players left while it was in use may have been left
        // elsewhere.
        // Not a login given up as its password went with the protected storage: the backend never
        // refused it, and the players left with it are still reached through their links. They
        // wait with the login in use, as for a login forgotten on purpose, and move only by the
        // rules for a player out of every device's reach. Nor a login kept aside as refused whose
        // record went with that storage: its refusals may have been those of the way, and moving
        // its players' shares whole would hold them twice wherever another device still plays
        // them. Should the backend have lost it, those shares stay lost: a loss, never a mint.
        const bool isPasswordLost = IsProtectedStorageLostAtThisStart();
        const bool isLostItself = !isUnknownHere && !isKeptByDeclinedLink &&
                                  (isLostWithLink ||
                                   (!IsBlank(refusedBefore) && refusedBefore == gone &&
                                    !isPasswordLost && !isFoundHeldWithLink) ||
                                   (doubted && doubted->Verdict == UserCredentials::Doubt::Lost &&
                                    doubted->Login == gone));
        // Given up for its own refusals and kept in doubt for it, a login whose link this install
        // took off since its last read: the other devices' part waits for its verdict.
        if (!isOfAnotherBackend && !isPasswordLost && !isLostWithLink && !IsBlank(refusedBefore) &&
            refusedBefore == gone &&
            ((doubtedItself && doubtedItself->Login == gone &&
              doubtedItself->Verdict == UserCredentials::Doubt::Open) ||
             UserCredentials::IsLoginInLineForDoubt(gone)))
            isChanged |= KeepOthersPartOfLoginGivenUpUnlinkedHere(gone);
        // A stand-in that another device plays through the link of a switch, marked as reached
        // only by the link as it was given up (see `LeaveStandInPlayedThroughSwitch`): that device
        // still spends its gems there, and whichever device leaves it last takes them along. Only
        // what never reached the account moves; moved, the rest would be held twice.
        const bool isLeftToLinks = own && own->IsMarkedReachedOnlyByLink && !isLostItself;
        if (isLeftToLinks) {
            isHeldThroughLink = true;
            Log::Warning(Format("The login {0} is given up while another device plays it through "
                                "the link of a switch; its gems stay there",
                                gone));
        }
        const std::string waitsNow = isLostItself                                     ? ""
                                     : !IsBlank(refusedLogin) && refusedLogin != gone ? refusedLogin
                                     : isHeldAgain || isForgotten || isUnknownHere || isPasswordLost
                                         ? login
                                         : "";
        // With no login refused, and this one not given up for its own refusals, the backend kept
        // its accounts: another device's share of this account stays there for good, since that
        // device moves it only with a login of its own lost with the backend. What this device
        // moves is then no more than the account held as far as it knows, which that device may
        // have spent from. Otherwise the backend may have lost the account, and each device moves
        // its own share whole.
        const bool isKeptByBackend = IsBlank(refusedLogin) && !isLostItself;
        std::int64_t share =
            isHeldThroughLink ? NotReachingOf(gone) : ShareAsFarAsKnown(gone, isKeptByBackend);
        const std::int64_t spentOfOthers =
            isForgottenWithDeclinedLink ? SpentOfOthersLeftWithLink(gone, share) : 0;
        // The rest is what another device spent there, or a change that the backend said done of
        // and never applied, which the device cannot tell apart: either way it stays behind.
        if (const std::int64_t known = ShareAsFarAsKnown(gone, false);
            !isHeldThroughLink && share < known)
            Log::Info(Format("The login {0} held less than this device put there as far as it "
                             "knows: {1} of its {2} gems move",
                             gone, share, known));
        // What this device put there and the account may still hold, should the backend have
        // kept it: a link made elsewhere may hand it over again (see `MovedOut`).
        if (const std::int64_t reached = std::min<std::int64_t>(share, own ? own->Coins : 0);
            !isHeldThroughLink && ownUser != 0 && reached > 0 && !IsBlank(own->SeenId)) {
            List<MovedOut>& kept = _storage->MovedOutOfGivenUp();
            kept.RemoveAll([&](const MovedOut& moved) { return moved.UserId == ownUser; });
            kept.Add({.UserId = ownUser,
                      .Coins = reached,
                      .SeenId = own->SeenId,
                      .Id = Random::NewGuid(),
                      .OffId = Random::NewGuid(),
                      .Unsettled = UnsettledOf(gone),
                      .UnsettledId = Random::NewGuid()});
            while (kept.Count() > MostMovesKept) kept.RemoveAt(0);
        }
        // Held through a link, the account keeps their part too. So too for a second refusal found
        // held in this run, and given up as the link that it claimed answers for another login.
        std::int64_t others =
            (isHeldAgain || gone == _secondRefusedReadHeld) && isKeptByBackend && !isHeldThroughLink
                ? StandInOthersPartOf(gone)
                : 0;
        // What this device carried there for the other devices: where the backend kept its
        // accounts, a device whose share a leave emptied moves nothing, and nobody else reaches
        // the account; otherwise each moves its own share (see `GemShare::OthersPart`).
        std::int64_t carried =
            isKeptByBackend && !isHeldThroughLink ? OthersPartWithinHeld(gone, share + others) : 0;
        // An account that no other device played holds what this device put there and what it
        // carried there for the others, and never less than nothing: a share below 0 beyond what it
        // carried (which it may have spent) counts a spend that the backend said done of and never
        // applied, and moved, it would take gems that the player holds elsewhere. Where another
        // device played there too, this device may have spent that device's gems, and its share
        // below 0 moves as a spend.
        if (own && own->IsPlayedHereOnly && !isHeldThroughLink)
            share = std::max(share, -OthersPartWithinHeld(gone, 0));
        // Dropped as a second refusal and kept in doubt (see `WaitsForVerdictOfSecondRefused`), the
        // login may be one that a backend refusing every login for a while still keeps: what this
        // device carried there waits for its verdict, as the other devices' part of a login that no
        // link reaches does (see `GemShare::IsReachedByNoLink`). Holding, the backend kept it, and
        // the part moves, as theirs; lost, each of them moves its own share. What waits already
        // since the login was forgotten (see `KeepOthersPartOfLoginReachedByNoLink`) waits once.
        const bool isCarriedWaiting = !isKeptByBackend && !isLostItself && !isHeldThroughLink &&
                                      ((doubted && doubted->Login == gone &&
                                        doubted->Verdict == UserCredentials::Doubt::Open) ||
                                       UserCredentials::IsLoginInLineForDoubt(gone));
        const std::int64_t carriedWaiting =
            isCarriedWaiting ? std::max<std::int64_t>(0, OthersPartWithinHeld(gone, share) -
                                                             OthersPartWaitingSinceClear(gone))
                             : 0;
        // The other devices' part of a forgotten login waits for its verdict (see
        // `GemShare::IsReachedByNoLink`), what this device carried there among it, and this
        // device's share below 0 with it. Where no link reaches the account, its user is named for
        // no device, which would move that part again.
        bool isOthersPartWaiting = false;
        std::int64_t ownWaiting = 0;
        const bool isOwnKept = KeepsOwnOf(*_storage, gone);
        for (const GemShare& waiting : _storage->Shares()) {
            if (!waiting.IsReachedByNoLink || waiting.WaitsFor != gone) continue;
            isOthersPartWaiting |= waiting.Coins > waiting.OthersPart;
            carried = std::max<std::int64_t>(0, carried - waiting.OthersPart);
            // Their part set apart already (see `SetApartWhatTheLeftLinkHeld`) moves at its own
            // verdict: read from the account again and moved along now, it would move twice.
            others = std::max<std::int64_t>(0, others - (waiting.Coins - waiting.OthersPart));
            // Its share below 0 left the own share when the part was set apart, and moves with
            // the part's verdict: taken out of what moves now only while the own share is still
            // here to move. Gone with an earlier give-up, it was taken out then, and taken out
            // again it would move as an earn on top of its spend.
            if (isOwnKept) ownWaiting += waiting.OwnPart;
        }
        // The account is given up: no device of the player reaches it any more, and the other
        // devices' shares of it are lost with it unless they move too. So it is named for them
        // (see `ShareGivenUpUsers`) when this device moves its whole share. Kept within what the
        // account held, which was less, the move holds what another device spent from it beyond
        // what it put there, and that device moving its own would count it twice. Where their
        // part moves along (see `StandInOthersPartOf`), nothing is left for them to move.
        // Given up with the login kept aside refused too, the account may be one that a backend
        // in the player's backend's place numbered anew, and the player's user of that number is
        // still there, or the player's backend may have lost both: the refused login's verdict
        // tells, and the name waits for it. Not for the login's own user where this backend is
        // known to number it (`isNumberedHere`): the whole share moves, so the other devices'
        // shares must move too, lost or kept, since no device reaches the account again; and the
        // refused login's verdict tells nothing of an account signed up after its refusal began.
        // Named now, the name also goes on the account played in this run, which the other device
        // may play later while it shares no account with this one.
        const bool isRefusedWithTheKeptAside =
            !IsBlank(refusedLogin) && waitsNow == refusedLogin && refusedLogin != gone;
        const auto name = [&](std::int64_t user, bool isWhole, bool isNumberedHere) {
            if (!isWhole || user == 0) return;
            const std::string awaited = VerdictAwaitedForUser(*_storage, user);
            if (isRefusedWithTheKeptAside && !isNumberedHere)
                KeepUserToName(user, refusedLogin);
            else if (!IsBlank(awaited) && awaited != gone)
                KeepUserToName(user, awaited);
            else
                NameGivenUpUser(user);
        };
        // Given up as the refused login holds again, a stand-in that this backend was never seen
        // to know, refused with that login before and kept waiting by its claim on a link since,
        // may have been made on a backend put in the player's backend's place: its user is named
        // for no device, as after that login's verdict (see `TakeVerdictOnUsersToName`).
        // So too for a login seen at its sign-up only whose number a stand-in of the install
        // carries, which waited for this login's verdict (see `IsNumberedLikeTheRefusedLogin`):
        // given up so, the number is the stand-in's here.
        const bool isNumberedLikeAStandIn =
            own && own->IsSeenAtSignUpOnly && _storage->Shares().Any([&](const GemShare& other) {
                return !other.IsLeft && other.Login != gone && other.IsStandIn &&
                       other.UserId == ownUser;
            });
        // So too for a login refused at every start since its sign-up and given up for that: one
        // of the player's accounts here may carry its number, and another device that left a
        // share of that account would move it while the account keeps it. And for a stand-in that
        // may be another backend's, given up while its own doubt is still open. Given up while the
        // login kept aside is refused too, though, its user waits for that login's verdict as any
        // other's does: the give-up may leave nothing waiting with its own doubt, which then goes
        // unasked, and a name held back for it would never come, the other devices' shares of the
        // account left there for nobody.
        const bool isOwnUserOfAnother =
            (isHeldAgain && IsStandInUnknownHere(gone)) || isNumberedLikeAStandIn ||
            IsRefusedEverSinceItsSignUp(own, gone, refusedBefore) ||
            (IsDoubtedOfAnUnknownBackend(gone) && !isRefusedWithTheKeptAside);
        name(isOwnUserOfAnother || isLeftToLinks || isKeptByDeclinedLink || isOthersPartWaiting
                 ? 0
                 : ownUser,
             others == 0 && share == ShareAsFarAsKnown(gone, false),
             own && !IsOfAnUnknownBackend(gone) && !own->IsSeenAtSignUpOnly);
        // The login kept aside tells of the accounts that the backend held when its refusal
        // began. A player that this device read after that was there since, whatever that login's
        // verdict: it waits with the login in use, as a player read now does (see `AdoptBalance`).
        // Read through this login, given up as a second refusal and kept in doubt, or in line for
        // it while another login is (see `WaitsInLineAsSecondRefused`), it waits for this login's
        // own verdict instead: a backend that lost its accounts since the read lost that player
        // too, and the login in use may have been signed up on it after.
        const bool isGoneInDoubt =
            (doubted && doubted->Login == gone &&
             doubted->Verdict == UserCredentials::Doubt::Open) ||
            (UserCredentials::IsLoginInLineForDoubt(gone) && !IsOfAnUnknownBackend(gone));
        const auto waitsFor = [&](const GemShare& waiting) {
            const bool isReadSinceRefused = waitsNow == refusedLogin && !IsBlank(login) &&
                                            IsRefusedBeforeRead(*_storage, waiting);
            return !isReadSinceRefused ? waitsNow : isGoneInDoubt ? gone : login;
        };
        for (GemShare& waiting : _storage->Shares()) {
            if (IsBlank(waitsNow) || waiting.WaitsFor != gone || waiting.IsKeptWithLink ||
                waiting.IsReachedByNoLink || (!waiting.IsLeft && !IsLinkedKey(waiting.Login)) ||
                WaitsForVerdictOfForgotten(waiting, gone, isForgotten, doubted))
                continue;
            if (waitsFor(waiting) == gone) {
                Log::Info(Format("The linked player {0} was read through the login {1}, given up "
                                 "as a second refusal; it waits for that login's verdict",
                                 waiting.Login, gone));
                continue;
            }
            waiting.WaitsFor = waitsFor(waiting);
            Log::Info(Format("The linked player {0} waited with the login {1}, given up; it "
                             "waits with {2}",
                             waiting.Login, gone, waiting.WaitsFor));
            if (waiting.IsLeft && waiting.WaitsFor == login) SettlePendingOfLeftShare(waiting);
        }
        // Players kept with their links that the link left while this login was kept aside as
        // refused, and that were held back for it (see `TakeLinkedPlayerAsActing`): found lost,
        // it tells that the backend lost them too, with nothing taken along, and they are left
        // with it now. Not one that the link in use hands over: that player is there. Given up
        // otherwise, it tells nothing of them, and the link's next answer does.
        LeavePlayersHeldFor(gone, isLostItself);
        // Linked players left while this login was refused: the backend lost them with it.
        for (GemShare& left : _storage->Shares()) {
            if (!left.IsLeft || left.WaitsFor != gone || left.IsReachedByNoLink) continue;
            if (WaitsForVerdict(left, doubted)) {
                Log::Warning(Format("The linked player {0} (user {1}) was left with the login {2}, "
                                    "given up {3}; this device's share of it stays until that "
                                    "login tells whether the backend lost it",
                                    left.Login, left.UserId, gone,
                                    isForgotten ? "on purpose" : "for its refusals"));
                continue;
            }
            // Marked, it may have been taken along by a sign-out elsewhere (see
            // `DropShareTakenAlong`): so where the backend kept its accounts, and where the login
            // kept aside as refused was refused already when this device last read the player,
            // which that refusal then tells nothing of. There a login dropped as a second refusal
            // and kept in doubt was in use since the read: the link may have left the player
            // because the backend lost its accounts, with nothing taken along, and the share
            // waits for that login's verdict (see `TakeVerdictOnLoginInDoubt`).
            if (!isKeptByBackend && !isLostItself && IsMarkedAndReadSinceRefused(*_storage, left) &&
                doubted && doubted->Verdict == UserCredentials::Doubt::Open) {
                left.WaitsFor = doubted->Login;
                left.IsKeptWithLink = false;
                Log::Warning(Format("The link left the linked player {0} (user {1}), which this "
                                    "device marked as reached only by the link, while the login "
                                    "{2} is in doubt: this device's share of it, {3} gems, waits "
                                    "for that login's verdict",
                                    left.Login, left.UserId, left.WaitsFor, left.Coins));
                continue;
            }
            const bool mayBeTakenAlong =
                isKeptByBackend || (!isLostItself && IsRefusedBeforeRead(*_storage, left));
            if (mayBeTakenAlong && DropShareTakenAlong(left)) continue;
            // Lost itself, the login takes along what this device carried there for the others,
            // who move their own shares of the player whole: the share moves without it.
            const std::int64_t carriedAway =
                isLostItself && left.CarriedTo == gone ? left.CarriedAway : 0;
            const std::int64_t moves = (isKeptByBackend ? ShareWithinHeld(left) : left.Coins) +
                                       carriedAway + left.PendingEarned + left.PendingSpent +
                                       TakeSentToLeftShare(left);
            share += moves;
            if (isKeptByBackend) carried += CarriedWithinHeld(left);
            name(left.UserId, !isKeptByBackend || ShareWithinHeld(left) == left.Coins, false);
            Log::Warning(Format(left.Login == gone
                                    ? "The login {1} was lost with the account that its declined "
                                      "link reached; the {2} gems that this device spent there of "
                                      "the other devices' move too"
                                    : "The linked player {0} was lost with the login {1}; this "
                                      "device's share of it, {2} gems, moves too",
                                left.Login, gone, moves));
        }
        _storage->Shares().RemoveAll([&](const GemShare& kept) {
            return !kept.IsReachedByNoLink &&
                   (kept.Login == gone ||
                    (kept.IsLeft && kept.WaitsFor == gone && !WaitsForVerdict(kept, doubted)));
        });
        if (spentOfOthers < 0) KeepSpentOfOthersForVerdict(gone, spentOfOthers);
        // Of no user: no name read elsewhere moves it.
        if (carriedWaiting > 0) {
            _storage->Shares().Add({.Login = gone,
                                    .Coins = carriedWaiting,
                                    .IsLeft = true,
                                    .WaitsFor = gone,
                                    .IsReachedByNoLink = true});
            Log::Warning(Format("The login {0}, given up as a second refusal, held {1} gems that "
                                "this device carried there for the player's other devices; they "
                                "wait for that login's verdict",
                                gone, carriedWaiting));
        }
        _storage->Balances().RemoveAll(
            [&](const LoginBalance& kept) { return kept.Login == gone; });
        // A check of its balance left half done, which counts nothing, waits for the login's
        // verdict to be finished there (see `SendBalanceChecksOf`): taken out, its spend stays
        // carried out and its earn never goes.
        TakeOut([&](const CoinsTransaction& transaction) {
            return transaction.Payload.Login == gone && !IsCheckWaiting(transaction);
        });
        // Below 0 when this device spent more of the account's gems than it put there: another
        // device's share holds the rest, and this one moves as a spend.
        List<CoinsTransaction> moves{GemsMove(share - ownWaiting, std::nullopt)};
        Log::Warning(Format("The login {0} is given up; the {1} gems that this device put on it, "
                            "as far as it knows, go to the account that it plays on",
                            gone, moves.Last().Payload.Coins));
        if (others != 0) {
            moves.Add(GemsMove(others, std::nullopt));
            // In the other devices' shares of that account, and no part of this device's there.
            moves.Last().Payload.IsMadeElsewhere = true;
            Log::Warning(Format("The login {0} stood in for the refused one; the {1} gems that the "
                                "player's other devices put on it go along, as theirs",
                                gone, moves.Last().Payload.Coins));
        }
        if (carried != 0) {
            moves.Add(GemsMove(carried, std::nullopt));
            moves.Last().Payload.IsMadeElsewhere = true;
            Log::Warning(Format("The login {0} held {1} gems that this device carried there for "
                                "the player's other devices; they go along, as theirs",
                                gone, moves.Last().Payload.Coins));
        }
        // Without a login, they go to the one that holds next, earns first.
        moves.Sort([](const CoinsTransaction& a, const CoinsTransaction& b) {
            return a.Payload.Coins > b.Payload.Coins;
        });
        QueueMoves(_storage->Transactions(), moves);
        KeepGoneIdsToShowOnMove();
        moving.Add(gone);
    }
    // Given up for its own refusals but not moved at this pass (its link not yet answered, say),
    // the login kept aside stays named so: a later pass moves it as lost itself, not as one that
    // a backend keeping its accounts still holds.
    if (!IsBlank(refusedBefore) && IsBlank(refusedLogin) && givenUp.Contains(refusedBefore) &&
        !foundHeldWithLinkInUse.Contains(refusedBefore) && IsStillToMove(*_storage, refusedBefore))
        _storage->Refused() = refusedBefore;
    // A forgotten login that holds a link waits for its answer; the others are forgotten no more,
    // in the file with the move, and in the preferences once the file no longer waits for them.
    const List<std::string> given = givenUp.Where([&](const std::string& gone) {
        return !waitingForVerdict.Contains(gone) &&
               !_storage->Links().Any([&](const LoginLink& link) { return link.Login == gone; });
    });
    for (const std::string& gone : given)
        isChanged |= _storage->Forgotten().RemoveAll(
                         [&](const std::string& forgotten) { return forgotten == gone; }) > 0;
    isChanged |= ForgetHoldsOfRefusalsOver();
    if (isChanged || refusedBefore != _storage->Refused()) _storage->Save();
    if (_userCredentials) {
        for (const std::string& gone : given) _userCredentials->DropForgotten(gone);
        // Once the file holds the moves: a file put back from before this write still keeps
        // those logins (see `ForgetLoginsGivenUpAfterTheFile`).
        for (const std::string& gone : moving) {
            _userCredentials->RememberLedgerWritesAtGiveUp(gone, _storage->Writes());
            if (!_movedInRun.Contains(gone)) _movedInRun.Add(gone);
        }
    }
}

bool ApiCoinsTransactionsService::KeepShareLeftBehindWithLink(const std::string& gone,
                                                              const LoginLink& link) {
    const GemShare* own = FindShare(*_storage, gone);
    if (!own || own->UserId == 0 || FindShare(*_storage, link.Account)) return false;
    // Taken whole before the list grows, which may move the share read here.
    const GemShare kept{.Login = link.Account,
                        .UserId = own->UserId,
                        .Coins = own->Coins,
                        .WaitsFor = gone,
                        .IsKeptWithLink = true,
                        .Held = own->Held,
                        .OthersPart = own->OthersPart};
    _storage->Shares().Add(kept);
    Log::Info(Format("The login {0} is given up with the link of {1}, whose platform account this "
                     "device no longer uses; its share of {2} gems is kept with that link, should "
                     "this device be handed that account through it again",
                     gone, kept.Login, kept.Coins));
    return true;
}

std::int64_t ApiCoinsTransactionsService::SpentOfOthersLeftWithLink(const std::string& gone,
                                                                    std::int64_t moving) const {
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    const bool isAwaitingVerdict =
        (doubted && doubted->Login == gone && doubted->Verdict == UserCredentials::Doubt::Open) ||
        UserCredentials::IsLoginInLineForDoubt(gone);
    if (!isAwaitingVerdict) return 0;
    return std::min<std::int64_t>(0, ShareAsFarAsKnown(gone, false) - moving);
}

void ApiCoinsTransactionsService::KeepSpentOfOthersForVerdict(const std::string& gone,
                                                              std::int64_t spent) {
    // Of no user, so that no name read elsewhere moves it; left with the login itself, so that its
    // verdict alone decides (see `TakeVerdictOnLoginInDoubt`).
    _storage->Shares().Add({.Login = gone, .Coins = spent, .IsLeft = true, .WaitsFor = gone});
    Log::Warning(Format("The login {0} keeps its gems with the link that this device declined, "
                        "{1} of them spent here beyond what this device put there: found lost, "
                        "the other devices move their whole shares, and those move as a spend",
                        gone, -spent));
}

void ApiCoinsTransactionsService::ForgetLoginsGivenUpAfterTheFileAsRead() {
    List<std::string> named;
    const auto name = [&](const std::string& login) {
        if (!IsBlank(login) && !named.Contains(login)) named.Add(login);
    };
    for (const LoginBalance& kept : _storage->Balances()) name(kept.Login);
    for (const CoinsTransaction& transaction : _storage->Transactions())
        name(transaction.Payload.Login.value_or(""));
    for (const GemShare& share : _storage->Shares())
        if (!share.IsLeft) name(share.Login);
    if (ForgetLoginsGivenUpAfterTheFile(named)) _storage->Save();
}

bool ApiCoinsTransactionsService::ForgetLoginsGivenUpAfterTheFile(List<std::string>& givenUp) {
    if (!_userCredentials) return false;
    const auto isGivenUpAfter = [&](const std::string& gone) {
        const std::optional<std::int64_t> writes = _userCredentials->LedgerWritesAtGiveUp(gone);
        return _userCredentials->IsGivenUp(gone) && writes && _writesAtLoad < *writes &&
               !_movedInRun.Contains(gone);
    };
    const List<std::string> older = givenUp.Where(isGivenUpAfter);
    for (const std::string& gone : older) {
        Log::Warning(Format("The gems file is older than the give-up of the login {0}, whose gems "
                            "moved then; what the file keeps of it is forgotten, and moves no more",
                            gone));
        TakeOut(
            [&](const CoinsTransaction& transaction) { return transaction.Payload.Login == gone; });
        _storage->Balances().RemoveAll(
            [&](const LoginBalance& kept) { return kept.Login == gone; });
        _storage->Shares().RemoveAll(
            [&](const GemShare& share) { return !share.IsLeft && share.Login == gone; });
    }
    givenUp.RemoveAll(isGivenUpAfter);
    return !older.IsEmpty();
}

void ApiCoinsTransactionsService::KeepMoveOfLoginKeptWithLink(const std::string& gone) {
    if (!_userCredentials || IsBlank(gone) || !_userCredentials->IsGivenUp(gone)) return;
    _userCredentials->RememberLedgerWritesAtGiveUp(gone, _storage->Writes());
    if (!_movedInRun.Contains(gone)) _movedInRun.Add(gone);
}

void ApiCoinsTransactionsService::LeavePlayersHeldFor(const std::string& refused, bool isLost) {
    for (GemShare& held : _storage->Shares()) {
        if (held.IsLeft || held.HeldWhileRefused != refused) continue;
        held.HeldWhileRefused.clear();
        if (!isLost || held.Login == _linkedAccount) continue;
        held.IsLeft = true;
        held.WaitsFor = refused;
        held.PendingEarned = 0;
        held.PendingSpent = 0;
        // Kept with the link still, what was made for the player waits to move with it.
        TakePendingOfLeftShare(held);
        held.IsKeptWithLink = false;
        Log::Warning(Format("The link of {0} answered for another login while the login {1} was "
                            "refused, and {1} is lost: the player that it kept (user {2}) was lost "
                            "with the backend, and this device's share of it, {3} gems, moves",
                            held.Login, refused, held.UserId,
                            held.Coins + held.PendingEarned + held.PendingSpent));
    }
}

bool ApiCoinsTransactionsService::ForgetHoldsOfRefusalsOver() {
    // The refusal that held the share is over, and the login did not take it along: the link's
    // next answer tells of the player as of any other.
    bool isChanged = false;
    for (GemShare& held : _storage->Shares()) {
        if (IsBlank(held.HeldWhileRefused) || held.HeldWhileRefused == _storage->Refused())
            continue;
        Log::Info(
            Format("The login {0} is refused no more: the player kept with the link of {1} is "
                   "asked of the link again",
                   held.HeldWhileRefused, held.Login));
        held.HeldWhileRefused.clear();
        isChanged = true;
    }
    return isChanged;
}

void ApiCoinsTransactionsService::NameGivenUpUser(std::int64_t user) {
    List<std::int64_t>& users = _storage->GivenUpUsers();
    users.RemoveAll([&](std::int64_t known) { return known == user; });
    users.Add(user);
    while (users.Count() > ApiUserAttributesService::MostGemsGivenUpUsers) users.RemoveAt(0);
    _storage->NamedNoMore().RemoveAll([&](std::int64_t known) { return known == user; });
    // Named nowhere yet.
    _storage->NamedOn().Clear();
}

void ApiCoinsTransactionsService::KeepUserToName(std::int64_t user, const std::string& refused) {
    List<UserToName>& waiting = _storage->UsersToName();
    waiting.RemoveAll([&](const UserToName& kept) { return kept.UserId == user; });
    waiting.Add({.UserId = user, .WaitsFor = refused});
    while (waiting.Count() > ApiUserAttributesService::MostGemsGivenUpUsers) waiting.RemoveAt(0);
    Log::Info(Format("The user {0} was given up while the login {1} was refused too; it is named "
                     "once that login tells whether the backend lost its accounts",
                     user, refused));
}

bool ApiCoinsTransactionsService::TakeVerdictOnUsersToName(const std::string& login,
                                                           const std::string& refusedLogin) {
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    const auto isTold = [&](const UserToName& waiting) {
        const bool isInDoubt = doubted && doubted->Login == waiting.WaitsFor;
        return waiting.WaitsFor != refusedLogin &&
               !(isInDoubt && doubted->Verdict == UserCredentials::Doubt::Open) &&
               !UserCredentials::IsLoginInLineForDoubt(waiting.WaitsFor);
    };
    const List<UserToName> told = _storage->UsersToName().Where(isTold);
    for (const UserToName& waiting : told) {
        // Held again, or held and then forgotten on purpose, the login tells that the backend
        // kept its accounts: the user given up with it was another backend's, or is still there.
        const bool isInDoubt = doubted && doubted->Login == waiting.WaitsFor;
        const bool isLost = isInDoubt ? doubted->Verdict == UserCredentials::Doubt::Lost
                                      : waiting.WaitsFor != login &&
                                            waiting.WaitsFor != _loginHeldAgain &&
                                            !IsForgotten(waiting.WaitsFor);
        Log::Info(Format(isLost ? "The login {0} was lost with the backend: the user {1}, given "
                                  "up with it, is named for the player's other devices"
                                : "The login {0} holds: the user {1}, given up while it was "
                                  "refused, is named for no device",
                         waiting.WaitsFor, waiting.UserId));
        if (isLost) NameGivenUpUser(waiting.UserId);
    }
    return _storage->UsersToName().RemoveAll(isTold) > 0;
}

void ApiCoinsTransactionsService::TakeBackNameOfClearNotEnded() {
    const std::string login = CurrentLogin(_userCredentials);
    if (!_storage || !_userCredentials || IsBlank(login) || ActingAccount() != login ||
        !_storage->Forgotten().Contains(login) || _userCredentials->IsGivenUp(login))
        return;
    const std::int64_t user = _userIdInUseFor == login ? _userIdInUse : 0;
    if (user == 0 || _storage->NamedNoMore().Contains(user)) return;
    Log::Warning(Format("The clear of the login {0} did not end, and the install plays it still: "
                        "its user {1} is named on its account no more",
                        login, user));
    NameNoMore(user);
    _storage->Save();
}

bool ApiCoinsTransactionsService::IsForgotten(const std::string& login) const {
    return (_userCredentials && _userCredentials->IsForgotten(login)) ||
           (_storage && !IsBlank(login) && _storage->Forgotten().Contains(login));
}

const LoginLink* ApiCoinsTransactionsService::DeclinedLinkOf(const std::string& login) const {
    if (!_storage || IsBlank(login) || !IsBlank(RefusedLoginName())) return nullptr;
    const LoginLink* link =
        _storage->Links().Find([&](const LoginLink& kept) { return kept.Login == login; });
    return link && !link->IsLoginLost && IsDeclinedHere(link->Account) ? link : nullptr;
}

void ApiCoinsTransactionsService::TakeVerdictOnLoginInDoubt() {
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    if (!doubted) return;
    const std::string login = CurrentLogin(_userCredentials);
    // A process ended within the clear, before the install let its login go, left it the install's
    // login: what waits with it is on the account in use, and moved there it would count twice.
    // Ended once the ledger had given that login up, it left the login files naming a login that
    // is never taken again: the next start signs up anew, and the part waits as after a whole
    // clear.
    if (!IsBlank(login) && doubted->Login == login && !_userCredentials->IsGivenUp(login) &&
        _storage->Shares().RemoveAll([&](const GemShare& share) {
            return share.IsReachedByNoLink && IsLeftWith(share, login);
        }) > 0) {
        Log::Warning(
            Format("The clear of the login {0} did not end, and it is the install's still: "
                   "the other devices' part kept for its verdict is on its account",
                   login));
        _storage->Save();
    }
    // The other devices' part of a forgotten login (see `GemShare::IsReachedByNoLink`). Holding,
    // the login says that the backend kept its account since the clear: no device reaches it, and
    // the part moves, as theirs. Lost, the backend lost it with every account, and each of the
    // other devices moves its own share. This device's own share below 0 moves either way, after
    // the part that it was spent from.
    const bool isHeld = doubted->Verdict == UserCredentials::Doubt::Held && !IsBlank(login);
    if (isHeld || doubted->Verdict == UserCredentials::Doubt::Lost) {
        const auto isOthersPart = [&](const GemShare& share) {
            return share.IsReachedByNoLink && IsLeftWith(share, doubted->Login);
        };
        for (const GemShare& share : _storage->Shares()) {
            if (!isOthersPart(share)) continue;
            Log::Warning(Format(isHeld
                                    ? "The login {0} holds, and the backend kept its account: the "
                                      "{1} gems that the player's other devices put there go to "
                                      "{2}, as theirs"
                                    : "The login {0} was lost with the backend: the {1} gems that "
                                      "the player's other devices put there are theirs to move",
                                doubted->Login, share.Coins, login));
            List<CoinsTransaction> moves;
            if (isHeld) {
                moves.Add(GemsMove(share.Coins, login));
                moves.Last().Payload.IsMadeElsewhere = true;
            }
            if (share.OwnPart != 0) {
                Log::Warning(Format("Of the login {0}, {1} gems are this device's to give back: "
                                    "spent there beyond what it put there, or moved beyond what "
                                    "the account held; they move as a spend",
                                    doubted->Login, -share.OwnPart));
                moves.Add(GemsMove(share.OwnPart, IsBlank(login)
                                                      ? std::nullopt
                                                      : std::optional<std::string>(login)));
            }
            QueueMoves(_storage->Transactions(), moves);
        }
        if (_storage->Shares().RemoveAll(isOthersPart) > 0) _storage->Save();
    }
    if (doubted->Verdict == UserCredentials::Doubt::Held && !IsBlank(login)) {
        // This device's spend beyond its share of the login's own account, which the declined
        // link still reaches (see `KeepSpentOfOthersForVerdict`): the backend kept that account,
        // whose balance holds the spend already.
        bool isSettled = _storage->Shares().RemoveAll([&](const GemShare& share) {
            return IsLeftWith(share, doubted->Login) && share.Login == doubted->Login;
        }) > 0;
        if (isSettled)
            Log::Info(Format("The login {0} holds: what this device spent there of the other "
                             "devices' gems stays spent there",
                             doubted->Login));
        for (GemShare& share : _storage->Shares()) {
            if (!IsLeftWith(share, doubted->Login)) continue;
            // Marked as reached only by the link, and left by it while that login was in doubt:
            // the backend kept its accounts, so a sign-out took its gems along, as where the
            // link leaves it with the backend known to keep them (see `DropShareTakenAlong`).
            if (share.IsMarkedReachedOnlyByLink) {
                share.IsKeptWithLink = true;
                DropShareTakenAlong(share);
                // Waiting for nothing, it is taken out below.
                share.WaitsFor.clear();
                isSettled = true;
                continue;
            }
            share.WaitsFor = login;
            Log::Info(
                Format("The login {0} holds, so the backend kept the linked player {1} "
                       "(user {2}): this device's share of it stays there, and waits with {3}",
                       doubted->Login, share.Login, share.UserId, login));
            SettlePendingOfLeftShare(share);
            isSettled = true;
        }
        _storage->Shares().RemoveAll([](const GemShare& share) {
            return share.IsLeft && share.IsKeptWithLink && IsBlank(share.WaitsFor);
        });
        isSettled |= KeepPlayersReadThroughWithLoginInUse(doubted->Login);
        // Written before the doubt is forgotten: a process ended in between takes it again.
        if (isSettled) _storage->Save();
    }
    // A login dropped as a second refusal that holds its link, or a player read through it, waits
    // for its verdict (see `WaitsForVerdictOfSecondRefused`), which `MoveGivenUpLogins` has taken
    // once it is in.
    // So is a declined link that handed an account over to it, whatever the verdict, until that
    // pass has kept or moved the account's login.
    const bool isWaitedFor = (doubted->Verdict == UserCredentials::Doubt::Open &&
                              IsWaitedForAsSecondRefused(doubted->Login)) ||
                             IsHandOverWaitingFor(*_storage, doubted->Login);
    if (!HasWaitingWith(doubted->Login) && !isWaitedFor) UserCredentials::ForgetLoginInDoubt();
}

void ApiCoinsTransactionsService::LeavePlayersReadThroughLoginFoundLost() {
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    // Whether this backend lost a stand-in that it never knew tells nothing of the players that it
    // keeps (see `MoveGivenUpLogins`).
    if (!doubted || doubted->Verdict != UserCredentials::Doubt::Lost ||
        IsOfAnUnknownBackend(doubted->Login))
        return;
    const std::string acting = ActingAccount();
    bool isLeft = false;
    // `LeaveShare` may fold a share into the own login's, which changes the list.
    while (GemShare* share = _storage->Shares().Find([&](const GemShare& kept) {
        return !kept.IsLeft && kept.Login != acting && IsReadThrough(kept, doubted->Login);
    })) {
        Log::Warning(Format("The login {0} was lost with the backend: the linked player {1} (user "
                            "{2}), last read through it, was lost with it",
                            doubted->Login, share->Login, share->UserId));
        LeaveShare(*share);
        isLeft = true;
    }
    if (isLeft) _storage->Save();
}

bool ApiCoinsTransactionsService::KeepPlayersReadThroughWithLoginInUse(const std::string& held) {
    const std::string login = CurrentLogin(_userCredentials);
    bool isChanged = false;
    for (GemShare& share : _storage->Shares()) {
        if (share.IsLeft || IsBlank(login) || !IsReadThrough(share, held)) continue;
        share.WaitsFor = login;
        isChanged = true;
        Log::Info(
            Format("The login {0} holds, so the backend kept the linked player {1} (user {2}) "
                   "read through it: this device's share of it waits with {3}",
                   held, share.Login, share.UserId, login));
    }
    return isChanged;
}

Task<bool> ApiCoinsTransactionsService::HasPlayersWaitingWith(const std::string& login) const {
    // The ledger is read on the main thread.
    co_await NextFrame();
    // A linked player whose link is no longer asked here is left at the next pass (see
    // `LeaveLinkedPlayersSwitchedAway`), which comes after this start asks: as one written by an
    // older version, or one declined just before the game ended. It waits with the login already.
    const auto isLeftAtTheNextPass = [&](const GemShare& share) {
        return !share.IsLeft && IsReadThrough(share, login) &&
               IsNoLongerAskedHere(share.Login, _userCredentials);
    };
    // Whether this backend lost a stand-in that it never knew tells nothing of its accounts (see
    // `MoveGivenUpLogins`), unless the stand-in is the player's backend's.
    // A link that this device declined handed the login's own account over while it was refused:
    // the backend kept the account, and its gems stay there for the link (see
    // `IsKeptByLinkDeclinedWhileRefused`). But another device may leave the account through that
    // link, which then reaches it no more, and only the login's own marks tell of it (see
    // `SetApartWhatTheLeftLinkHeld`): its password is kept for the doubt's asking.
    const auto isHandedOverByDeclinedLink = [&](const LoginLink& link) {
        return link.Login == login && !link.IsLoginLost && IsDeclinedHere(link.Account) &&
               (link.IsHandOverHeld || !IsBlank(link.OwnUserHandedOverTo));
    };
    // A link of a platform account that this device no longer uses is never answered here again,
    // but another device may still play the login's account through it; a backend wiped before
    // the first refusal lost both. Only the login's own verdict tells the two apart (see
    // `MoveGivenUpLogins`), so its password is kept for the doubt's asking. So too for the link in
    // use, which the device may switch away from before it answers.
    // So too for a claim that an unlink left while the login was refused, which may have been
    // another backend's (see `LoginLink::IsUnlinkedWhileRefused`).
    const auto isLinkNotDeclined = [&](const LoginLink& link) {
        return link.Login == login && !link.IsLoginLost &&
               (!link.IsAnsweredElsewhere || link.IsUnlinkedWhileRefused) &&
               !IsDeclinedHere(link.Account);
    };
    // This install took the login's link off its account, and read it since: what the other
    // devices put there no link reaches any more, and only the login's verdict tells whether the
    // backend kept it (see `KeepOthersPartOfLoginGivenUpUnlinkedHere`).
    co_return _storage && !IsOfAnUnknownBackend(login) &&
        (HasWaitingWith(login) || _storage->Shares().Any(isLeftAtTheNextPass) ||
         _storage->Links().Any(isHandedOverByDeclinedLink) ||
         _storage->Links().Any(isLinkNotDeclined) || OthersPartUnlinkedHere(login) > 0);
}

Task<bool>
ApiCoinsTransactionsService::WaitsForVerdictOfSecondRefused(const std::string& login) const {
    // The ledger is read on the main thread.
    co_await NextFrame();
    // Whether this backend lost a stand-in that it never knew tells nothing of its accounts (see
    // `MoveGivenUpLogins`), unless the stand-in is the player's backend's. It tells of the
    // stand-in's own account, though, and the link that it holds: still refused once the login in
    // use holds, the account is gone, made on a backend put in the player's backend's place or
    // lost with a wipe since, and what this device put there moves; holding, it is there, and the
    // link still reaches it. Its verdict decides nothing else (see `MoveGivenUpLogins`).
    // So too for the login that a declined link handed the own account of the login kept aside
    // over to: that login's verdict tells whether the account is still there (see
    // `IsKeptByLinkDeclinedWhileRefused`).
    co_return _storage && !IsBlank(login) &&
        (HoldsLinkOfItsOwn(login) || IsHandOverWaitingFor(*_storage, login) ||
         (!IsOfAnUnknownBackend(login) &&
          (HasCarriedForOthers(login) || _storage->Shares().Any([&](const GemShare& share) {
              return (IsReadThrough(share, login) && IsRefusedBeforeRead(*_storage, share)) ||
                     IsMarkedKeptSinceRefused(*_storage, share);
          }))));
}

bool ApiCoinsTransactionsService::HoldsLinkOfItsOwn(const std::string& login) const {
    return _storage->Links().Any([&](const LoginLink& link) {
        return link.Login == login && !link.IsLoginLost && !link.IsAnsweredElsewhere;
    });
}

bool ApiCoinsTransactionsService::IsMaybeKeptThroughItsLink(const std::string& login) const {
    const GemShare* own = FindShare(*_storage, login);
    if (!own || own->UserId == 0 || !HoldsLinkOfItsOwn(login)) return false;
    // Its number carried by another login of the install, or by a player read through a link,
    // whenever either was read: the two may be one account, or the stand-in's number another
    // backend's, and the clock may not tell which (see `IsNumberedByAnotherBackend`).
    return !_storage->Shares().Any(
        [&](const GemShare& other) { return other.Login != login && other.UserId == own->UserId; });
}

bool ApiCoinsTransactionsService::HasCarriedForOthers(const std::string& login) const {
    const GemShare* share = _storage->Shares().Find(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == login; });
    return share && share->OthersPart > 0;
}

bool ApiCoinsTransactionsService::WaitsInLineAsSecondRefused(const std::string& login) const {
    // A stand-in that this backend was never seen to know waits for the verdict on the link of its
    // own too: once given up, the link of a platform account that this device no longer uses is
    // never answered here again, and without a verdict what the stand-in held would stay with that
    // link for ever, also where a wiped backend lost it with the link.
    if (IsHandOverWaitingFor(*_storage, login) || HoldsLinkOfItsOwn(login)) return true;
    return !IsOfAnUnknownBackend(login) &&
           (HasCarriedForOthers(login) || _storage->Shares().Any([&](const GemShare& share) {
               return IsReadThrough(share, login) && IsRefusedBeforeRead(*_storage, share);
           }));
}

bool ApiCoinsTransactionsService::IsClaimWaitingForVerdict(const LoginLink& link) const {
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    const bool isDoubted =
        doubted && doubted->Login == link.Login && doubted->Verdict == UserCredentials::Doubt::Open;
    return !link.IsLoginLost && (isDoubted || IsForgottenInLineForItsLink(link.Login));
}

bool ApiCoinsTransactionsService::IsForgottenInLineForItsLink(const std::string& login) const {
    return IsForgotten(login) && UserCredentials::IsLoginInLineForDoubt(login);
}

bool ApiCoinsTransactionsService::IsDoubtedOfAnUnknownBackend(const std::string& login) const {
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    return doubted && doubted->Login == login && doubted->Verdict == UserCredentials::Doubt::Open &&
           IsOfAnUnknownBackend(login);
}

Task<>
ApiCoinsTransactionsService::KeepGivenUpLoginInDoubtForWhatWaits(std::string login,
                                                                 std::string password) const {
    // The ledger is read on the main thread.
    co_await NextFrame();
    if (!_storage || IsBlank(login) || !HasWaitingWith(login)) co_return;
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    if ((doubted && doubted->Login == login) || UserCredentials::IsLoginInLineForDoubt(login))
        co_return;
    if (UserCredentials::KeepLoginInDoubtOrInLine({login, password}))
        Log::Warning(Format("The login {0}, given up here, was brought back by login files put "
                            "back from before its doubt was kept: it is kept in doubt again, for "
                            "what waits for its verdict",
                            login));
}

bool ApiCoinsTransactionsService::IsWaitedForAsSecondRefused(const std::string& login) const {
    // Its claim on a link, also one answered elsewhere since (see `IsClaimWaitingForVerdict`).
    const bool holdsClaim =
        HoldsLinkOfItsOwn(login) || _storage->Links().Any([&](const LoginLink& link) {
            return link.Login == login && IsClaimWaitingForVerdict(link);
        });
    return holdsClaim || HasCarriedForOthers(login) ||
           _storage->Shares().Any([&](const GemShare& share) {
               return IsReadThrough(share, login) || IsMarkedKeptSinceRefused(*_storage, share) ||
                      (share.IsMovedAtItsVerdict && !share.IsLeft && share.Login == login);
           });
}

bool ApiCoinsTransactionsService::IsOwnShareWaitingForVerdict(const std::string& gone,
                                                              const std::string& refusedLogin,
                                                              bool& isMarked) {
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    const bool isInDoubt =
        doubted && doubted->Login == gone && doubted->Verdict == UserCredentials::Doubt::Open;
    // In line while another login is in doubt, it waits for its turn and then its verdict: moved
    // at once, whole, what another device spent there was the player's again if the backend kept
    // the account, and what this device carried there for the others moved on top at the verdict.
    GemShare* own = FindShare(*_storage, gone);
    if (!own || (!isInDoubt && !UserCredentials::IsLoginInLineForDoubt(gone))) return false;
    if (own->IsMovedAtItsVerdict) return true;
    if (IsBlank(refusedLogin) || refusedLogin == gone || own->Coins <= 0) return false;
    own->IsMovedAtItsVerdict = true;
    isMarked = true;
    Log::Info(Format("The login {0} is given up as a second refusal: the {1} gems that this device "
                     "put on it wait for its verdict, and move whole if it is lost, or within "
                     "what it holds then",
                     gone, own->Coins));
    return true;
}

bool ApiCoinsTransactionsService::HasWaitingWith(const std::string& login) const {
    const auto isLeftWith = [&](const GemShare& share) { return IsLeftWith(share, login); };
    const auto isToName = [&](const UserToName& waiting) { return waiting.WaitsFor == login; };
    return _storage->Shares().Any(isLeftWith) || _storage->UsersToName().Any(isToName);
}

void ApiCoinsTransactionsService::KeepWithLinkedPlayer(const std::string& gone,
                                                       const std::string& linked) {
    // Moved, its gems would be held twice: by the account in use, and by the login that the link
    // hands over again. What was refused is dropped, what was answered is in its balance, and
    // what waits is made for the linked player.
    _storage->Balances().RemoveAll([&](const LoginBalance& kept) { return kept.Login == gone; });
    TakeOut([&](const CoinsTransaction& transaction) {
        return transaction.Payload.Login == gone && IsSettled(transaction.Status);
    });
    int kept = 0;
    for (CoinsTransaction& transaction : _storage->Transactions()) {
        if (transaction.Payload.Login != gone) continue;
        transaction.Payload.Login = linked;
        ++kept;
    }
    if (_storage->Shown() == gone) _storage->Shown() = linked;
    _storage->Links().RemoveAll([&](const LoginLink& link) { return link.Login == gone; });
    // This device's share of that account is the linked player's from now on. No login of the
    // install reaches the account any more, only the link: should the link leave it later, the
    // share moves (see `LeaveShare`).
    if (const GemShare* own = FindShare(*_storage, gone)) {
        const std::int64_t userId = own->UserId;
        const std::int64_t coins = own->Coins;
        const std::int64_t othersPart = own->OthersPart;
        // The same account: what it held is known from the login's reads, unless this device has
        // read it through the link as well, and which read is the later is not known.
        const std::optional<std::int64_t> held = own->Held;
        GemShare* share = FindShare(*_storage, linked);
        if (share) {
            share->Held = std::nullopt;
        } else {
            _storage->Shares().Add({.Login = linked, .UserId = userId, .Held = held});
            share = &_storage->Shares().Last();
        }
        if (share->UserId == 0) share->UserId = userId;
        share->Coins += coins;
        share->OthersPart += othersPart;
        share->WaitsFor = gone;
        share->IsKeptWithLink = true;
    }
    // Its account lives on, and so do the players left while it was in use: their shares wait
    // with the login in use from now on.
    _storage->Shares().RemoveAll(
        [&](const GemShare& share) { return !share.IsLeft && share.Login == gone; });
    for (GemShare& share : _storage->Shares()) {
        if (!share.IsLeft || share.WaitsFor != gone) continue;
        share.WaitsFor = CurrentLogin(_userCredentials);
        SettlePendingOfLeftShare(share);
    }
    Log::Warning(Format("The login {0} is given up; it holds the link of the provider account {1}, "
                        "which reaches its gems, so they stay there and its {2} changes not yet "
                        "sent wait for that link",
                        gone, linked, kept));
}

Task<> ApiCoinsTransactionsService::ShareGivenUpUsers() {
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    if (!_isAuthorized || !attributes) co_return;
    const std::string acting = ActingAccount();
    // On each account that the requests speak for, once: which one the other devices play on
    // later is not known.
    const std::int64_t userId = _userIdInUseFor == acting ? _userIdInUse : 0;
    const std::string namedOn = Format("{0}#{1}", acting, userId);
    if ((!_storage->GivenUpUsers().IsEmpty() || !_storage->NamedNoMore().IsEmpty()) &&
        !_storage->NamedOn().Contains(namedOn)) {
        const List<std::int64_t> users = _storage->GivenUpUsers();
        const List<std::int64_t> namedNoMore = _storage->NamedNoMore();
        if (co_await attributes->NameGemsGivenUpUsers(users, namedNoMore) &&
            acting == ActingAccount() && users == _storage->GivenUpUsers() &&
            namedNoMore == _storage->NamedNoMore()) {
            Log::Info(Format("The users {0}, given up here, are named on the account {1} for the "
                             "player's other devices",
                             ApiUserAttributesService::FormatGemsGivenUpUsers(users), namedOn));
            _storage->NamedOn().Add(namedOn);
            while (_storage->NamedOn().Count() > MostAccountsNamedOn)
                _storage->NamedOn().RemoveAt(0);
            _storage->Save();
        }
    }
    if (const List<std::int64_t> left = UsersGivenUpElsewhereAndLeft(); !left.IsEmpty())
        MoveSharesOfUsersGivenUp(left);
    // Only a device that left a player has a share to move, and one that plays a linked player
    // may learn that it was given up. Once for each account that the requests speak for: a
    // device names users seldom, and the next run reads again.
    const bool hasLeftShare = _storage->Shares().Any([](const GemShare& share) {
        return share.IsLeft && !share.IsTakenElsewhere && share.UserId != 0;
    });
    const bool mayBeGivenUp =
        IsLinkedKey(acting) && userId != 0 && _storage->Shares().Any([&](const GemShare& share) {
            return share.UserId == userId && IsLinkedKey(share.Login) && !share.IsGivenUpElsewhere;
        });
    if (_givenUpReadFor == acting && _givenUpReadForUser == userId) {
        // Read before this device left a player, in this run: what was named then holds.
        if (hasLeftShare) MoveSharesOfUsersGivenUp(NamedByOthers(_givenUpReadNames));
        co_return;
    }
    if (!hasLeftShare && !mayBeGivenUp) co_return;
    std::optional<List<std::int64_t>> named = co_await attributes->ReadGemsGivenUpUsers();
    if (!named || acting != ActingAccount()) co_return;
    _givenUpReadFor = acting;
    _givenUpReadForUser = userId;
    // The account in use named on itself: this device plays it still, and its share moves only
    // once it has left.
    if (userId != 0 && named->Contains(userId)) {
        named->RemoveAll([&](std::int64_t user) { return user == userId; });
        if (MarkGivenUpElsewhere(userId)) _storage->Save();
    }
    _givenUpReadNames = *named;
    MoveSharesOfUsersGivenUp(NamedByOthers(*named));
}

List<std::int64_t>
ApiCoinsTransactionsService::NamedByOthers(const List<std::int64_t>& named) const {
    return named.Where([&](std::int64_t user) { return !_storage->GivenUpUsers().Contains(user); });
}

Task<> ApiCoinsTransactionsService::TakeBackMovesOfUserHandedOver() {
    const std::string acting = ActingAccount();
    const std::string own = CurrentLogin(_userCredentials);
    if (!_isAuthorized || !IsLinkedKey(acting) || _userIdInUseFor != acting || _userIdInUse == 0 ||
        IsBlank(own))
        co_return;
    const std::int64_t user = _userIdInUse;
    const MovedOut* found = _storage->MovedOutOfGivenUp().Find(
        [&](const MovedOut& moved) { return moved.UserId == user; });
    // Once its balance is read in this run: what it holds bounds what is taken off it.
    const auto readHere = [&]() -> const GemShare* {
        if (!_readInRun.Contains(acting)) return nullptr;
        return _storage->Shares().Find([&](const GemShare& share) {
            return !share.IsLeft && share.Login == acting && share.UserId == user && share.Held;
        });
    };
    if (!found || !readHere()) co_return;
    const MovedOut moved = *found;
    const auto asked = co_await _coinsApiClient->UpdateCoinsAsync({
        .CoinsType = ApiClientSdk::CoinsType::Hard,
        .Amount = 1,
        .Source = std::string(AppliedHereSource),
        .OperationType = CoinsOperationType::Spend,
        .TransactionId = moved.SeenId,
    });
    if (acting != ActingAccount() || own != CurrentLogin(_userCredentials) ||
        _userIdInUseFor != acting || _userIdInUse != user)
        co_return;
    const bool isRefusedForItsSign =
        asked.IsFailure() && asked.Error().ResponseCode == BadRequest && asked.Error().ErrorCodes &&
        asked.Error().ErrorCodes->Contains(
            Corvane::Domain::Global::ErrorCode::WrongCoinsOperationType);
    if (!asked.IsSuccess() && !isRefusedForItsSign) co_return;
    _storage->MovedOutOfGivenUp().RemoveAll(
        [&](const MovedOut& kept) { return kept.Id == moved.Id; });
    if (isRefusedForItsSign) {
        Log::Info(Format("The link {0} hands over user {1}, numbered like a login given up here, "
                         "but another account: the {2} gems that moved stay where they went",
                         acting, user, moved.Coins));
        _storage->Save();
        co_return;
    }
    const std::int64_t back =
        std::clamp<std::int64_t>(HeldAsFarAsKnown(*_storage, own), 0, moved.Coins);
    const auto takeOff = [&](std::int64_t gems, const std::string& from, const std::string& id) {
        if (gems <= 0 || IsBlank(id) || IsKnownChange(id)) return;
        CoinsTransaction spend = GemsMove(-gems, from);
        spend.Id = id;
        spend.Payload.ReturnsTo = Delivery{.Account = acting, .UserId = user};
        _storage->Transactions().Add(spend);
    };
    takeOff(back, own, moved.Id);
    // What moved and was spent there since is still on the account handed over: taken off it,
    // within what it holds. It settles a spend made from this device's gems, and leaves this
    // device's share of it as it is.
    const GemShare* there = readHere();
    const std::int64_t held = there ? std::max<std::int64_t>(*there->Held, 0) : 0;
    const std::int64_t off = std::clamp<std::int64_t>(moved.Coins - back, 0, held);
    takeOff(off, acting, moved.OffId);
    // A spend of this device's that had not reached the account when the move took it along, the
    // move going back without it: it comes off the account now, within what the account holds.
    const std::int64_t unsent = std::clamp<std::int64_t>(-moved.Unsettled, 0, held - off);
    if (unsent > 0) {
        takeOff(unsent, acting, moved.UnsettledId);
        Log::Warning(Format("The {0} gems of spends that never reached user {1} before its login "
                            "was given up come off it now",
                            unsent, user));
    }
    // Reached again, the account is given up no more: a device that read its user named would
    // move its share while the account still holds it.
    if (_storage->GivenUpUsers().RemoveAll([&](std::int64_t named) { return named == user; }) > 0)
        NameNoMore(user);
    _storage->UsersToName().RemoveAll(
        [&](const UserToName& waiting) { return waiting.UserId == user; });
    Log::Warning(Format("The link {0} hands over user {1}, the account of a login given up here, "
                        "which still holds it: {2} of the {3} gems that moved from it go back "
                        "from {4}, and {5} spent there since are taken off it",
                        acting, user, back, moved.Coins, own, off));
    _storage->Save();
}

void ApiCoinsTransactionsService::NameNoMore(std::int64_t user) {
    List<std::int64_t>& users = _storage->NamedNoMore();
    users.RemoveAll([&](std::int64_t known) { return known == user; });
    users.Add(user);
    while (users.Count() > ApiUserAttributesService::MostGemsGivenUpUsers) users.RemoveAt(0);
    // The names on every account are written again, without it, as each is played on.
    _storage->NamedOn().Clear();
}

List<std::int64_t> ApiCoinsTransactionsService::UsersGivenUpElsewhereAndLeft() const {
    const std::int64_t inUse = _userIdInUseFor == ActingAccount() ? _userIdInUse : 0;
    List<std::int64_t> users;
    for (const GemShare& share : _storage->Shares())
        if (share.IsLeft && share.IsGivenUpElsewhere && !share.IsLeftBySignOut &&
            share.UserId != 0 && share.UserId != inUse && !users.Contains(share.UserId) &&
            !IsStillPlayedThroughLink(share.UserId))
            users.Add(share.UserId);
    return users;
}

bool ApiCoinsTransactionsService::IsStillPlayedThroughLink(std::int64_t user) const {
    return _storage->Shares().Any([&](const GemShare& share) {
        return !share.IsLeft && IsLinkedKey(share.Login) && share.UserId == user;
    });
}

bool ApiCoinsTransactionsService::MarkGivenUpElsewhere(std::int64_t user) {
    bool isMarked = false;
    for (GemShare& share : _storage->Shares()) {
        // Reached through a link: the install's own logins are given up here alone.
        if (share.UserId != user || !IsLinkedKey(share.Login) || share.IsGivenUpElsewhere) continue;
        share.IsGivenUpElsewhere = true;
        isMarked = true;
        Log::Warning(Format("Another device gave up the user {0}, which this device plays as {1}; "
                            "this device's share of it moves once it has left that account",
                            user, share.Login));
    }
    return isMarked;
}

void ApiCoinsTransactionsService::MoveSharesOfUsersGivenUp(const List<std::int64_t>& users) {
    const std::string acting = ActingAccount();
    bool isMoved = false;
    for (const std::int64_t user : users) {
        // Only a player left, which no login of this install reaches any more: one still handed
        // over holds its gems where the player plays them. Not the other devices' part of a
        // forgotten login, which only that login's verdict moves (see
        // `GemShare::IsReachedByNoLink`): this device never counted it as its own share.
        // Nor a share taken elsewhere (see `GemShare::IsTakenElsewhere`): its gems left that
        // user's account before the name.
        // Nor one left by a sign-out (see `GemShare::IsLeftBySignOut`): signing in again may hand
        // the player back, its gems still there.
        const auto isOfUser = [&](const GemShare& share) {
            return share.IsLeft && !share.IsReachedByNoLink && !share.IsTakenElsewhere &&
                   !share.IsLeftBySignOut && share.UserId == user && share.UserId != 0;
        };
        for (const GemShare& left : _storage->Shares()) {
            if (!isOfUser(left)) continue;
            const std::int64_t moves =
                left.Coins + left.PendingEarned + left.PendingSpent + TakeSentToLeftShare(left);
            Log::Warning(Format("Another device gave up the user {0}; this device's share of it "
                                "({1}), {2} gems, goes to the account that it plays on",
                                user, left.Login, moves));
            QueueMoves(_storage->Transactions(), {GemsMove(moves, acting)});
            isMoved = true;
        }
        _storage->Shares().RemoveAll(isOfUser);
    }
    // In the same write as the moves: each moves once.
    if (isMoved) _storage->Save();
}

Task<> ApiCoinsTransactionsService::MarkPlayerReachedOnlyByLink() {
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    const std::string acting = ActingAccount();
    if (!_isAuthorized || !attributes || !IsLinkedKey(acting) || _userIdInUseFor != acting ||
        _userIdInUse == 0 || _markedReachedOnlyByLink.Contains(_userIdInUse))
        co_return;
    const std::int64_t user = _userIdInUse;
    const bool isKeptWithLink = _storage->Shares().Any([&](const GemShare& share) {
        return !share.IsLeft && share.IsKeptWithLink && share.Login == acting &&
               share.UserId == user;
    });
    if (!isKeptWithLink) co_return;
    if (!co_await attributes->MarkReachedOnlyByLink()) co_return;
    _markedReachedOnlyByLink.Add(user);
    if (GemShare* share = FindShare(*_storage, acting); share && share->IsKeptWithLink &&
                                                        share->UserId == user &&
                                                        !share->IsMarkedReachedOnlyByLink) {
        share->IsMarkedReachedOnlyByLink = true;
        _storage->Save();
    }
    Log::Info(Format("The linked player {0} (user {1}) is marked as reached only by the link",
                     acting, user));
}

Task<> ApiCoinsTransactionsService::WriteMarkOfSwitch() {
    co_await MarkPlayerPlayedThroughSwitch();
}

Task<bool> ApiCoinsTransactionsService::MarkPlayerPlayedThroughSwitch() {
    const std::string acting = ActingAccount();
    if (!_storage || !_storage->ToMark() || _storage->ToMark()->Account != acting ||
        _storage->ToMark()->IsWritten)
        co_return true;
    const SwitchToMark toMark = *_storage->ToMark();
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    if (!_isAuthorized || !attributes) co_return false;
    const auto isStill = [&] {
        return ActingAccount() == acting && _storage->ToMark() &&
               _storage->ToMark()->Account == acting;
    };
    const auto forget = [&] {
        _storage->ToMark().reset();
        Guarded([&] { _storage->Save(); });
    };
    if (!toMark.IsFollowed) {
        // Not seen to follow the player, as when the run ended during the switch: the link hands
        // over the player that the switch left, or another one.
        co_await LearnUserInUse();
        if (!isStill()) co_return false;
        const std::int64_t user = _userIdInUseFor == acting ? _userIdInUse : 0;
        if (user == 0) co_return false;
        if (user != toMark.UserId) {
            Log::Info(Format("The link {0} hands over another player than the switch left; it is "
                             "not marked",
                             acting));
            forget();
            co_return true;
        }
    }
    if (!co_await attributes->MarkPlayedThroughSwitch(true)) co_return false;
    if (!isStill()) co_return ActingAccount() != acting;
    _storage->ToMark()->IsWritten = true;
    Guarded([&] { _storage->Save(); });
    Log::Info(
        Format("The linked player {0} is marked as played through the link of a switch", acting));
    co_return true;
}

Task<> ApiCoinsTransactionsService::TakeBackLeaveOfLink(std::string acting, std::string linked) {
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    if (!attributes || !_isAuthorized || acting != ActingAccount()) co_return;
    if (!co_await attributes->MarkLeftByLink(linked, /*isLeft=*/false)) {
        Log::Warning(Format("The link of {0} answers for the login {1}; the mark of an earlier "
                            "leave through a link could not be taken back",
                            linked, acting));
        co_return;
    }
    if (!_storage) co_return;
    LoginLink* answered = _storage->Links().Find([&](const LoginLink& link) {
        return link.Login == acting && link.Account == linked && link.IsLeaveMarkToTakeBack;
    });
    if (!answered) co_return;
    answered->IsLeaveMarkToTakeBack = false;
    Guarded([&] { _storage->Save(); });
}

Task<> ApiCoinsTransactionsService::MarkPlayerLeftByItsLink(const std::string& acting) {
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    if (!attributes || acting != ActingAccount()) co_return;
    if (!co_await attributes->MarkLeftByLink(acting))
        Log::Warning(Format("The install leaves the linked player {0}, which a login still "
                            "reaches; the mark of that leave could not be written",
                            acting));
}

Task<bool> ApiCoinsTransactionsService::TakeGemsOfPlayerLeftForGood(const std::string& leaving,
                                                                    bool isLinkKept) {
    _emptiedToLeave.clear();
    _takenAlong.Clear();
    _firstMoveOf.clear();
    const std::string acting = ActingAccount();
    // Noted to be marked, the player may carry the mark already, its answer lost.
    const bool isSwitchMarked =
        _storage && _storage->ToMark() && _storage->ToMark()->Account == leaving;
    const auto forgetSwitchMark = [&] {
        if (!_storage || !_storage->ToMark() || _storage->ToMark()->Account != leaving) return;
        _storage->ToMark().reset();
        Guarded([&] { _storage->Save(); });
    };
    if (!_isEnabled) co_return true;
    // Another link than the one that hands the player over, or no player handed over: whom the
    // requests speak for stays reached. Unless this device marked the player of the link left as
    // played through a switch's link: without the requests speaking for it, the mark could not be
    // taken back, and the device of that player's own login would leave its gems there once the
    // link is gone. The link stays, and the player is still played through it.
    if (!IsLinkedKey(acting) || acting != leaving) {
        if (!isSwitchMarked) co_return true;
        Log::Warning(Format("The link {0} stays: its player carries the mark of a switch's link, "
                            "which is taken back only while that link hands it over",
                            leaving));
        co_return false;
    }
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    const std::string own = CurrentLogin(_userCredentials);
    std::optional<ApiUserAttributesService::LinkMarks> marks;
    if (_isAuthorized && attributes && !IsBlank(own)) marks = co_await attributes->ReadLinkMarks();
    if (!marks || acting != ActingAccount())
        co_return KeepsLinkedPlayer(acting, "whether a login still reaches it could not be read");
    if (!marks->IsReachedOnlyByLink) {
        if (!isLinkKept) co_await MarkPlayerLeftByItsLink(acting);
        if (!isLinkKept && !co_await TakeOwnShareOfPlayerGivenUpElsewhere(acting, own))
            co_return KeepsLinkedPlayer(acting, "a move of this device's share is on its way");
        // A login still reaches the player, and this device plays it no more: the mark of a
        // switch's link is taken back, so that the device of that login moves its gems once it
        // gives the login up. Left standing, it would leave them where nobody plays any more.
        if (!marks->IsPlayedThroughSwitch) {
            forgetSwitchMark();
            co_return true;
        }
        if (co_await attributes->MarkPlayedThroughSwitch(false) && acting == ActingAccount()) {
            forgetSwitchMark();
            co_return true;
        }
        co_return KeepsLinkedPlayer(acting, "the mark of a switch's link could not be taken back");
    }
    // Its own login given up, the account is reached only by links: the mark tells nothing more.
    forgetSwitchMark();
    // A read below what the account holds moves less than it holds, and the rest would stay out
    // of every device's reach: it is read again after each move, until it holds nothing. A move
    // above what it holds is refused, and moves nothing; so the first move takes what the device
    // shows, should that be more than the read, which a backend answering low at every read would
    // otherwise strand.
    const List<std::string> before =
        _storage->Transactions().Select([](const CoinsTransaction& made) { return made.Id; });
    const GemShare* keptWithLink = FindShare(*_storage, acting);
    const std::string keptFor =
        keptWithLink && keptWithLink->IsKeptWithLink ? keptWithLink->WaitsFor : std::string();
    _firstMoveOf = acting;
    for (int moves = 0;; ++moves) {
        const std::optional<int> read = co_await ReadBalanceOfPlayerLeft(acting);
        if (!read) co_return KeepsLinkedPlayer(acting, "its balance could not be read");
        const int held = moves == 0 ? std::max(*read, ShownGemsOf(acting)) : *read;
        if (held == 0) {
            if (moves == 0) BringSpendOfPlayerLeftEmpty(acting, own);
            // Each change of the account is in that balance, and the device shows it until it
            // speaks for another.
            AdoptBalance(0);
            // A claim paid there was spent there, and none of it goes along; but a save put back
            // from before the claim, beside a gems file as old, makes it again under the same id,
            // which the login played from now on would pay a second time.
            KeepGoneIdsToShowOnMove();
            _storage->Save();
            KeepMoveOfLoginKeptWithLink(keptFor);
            _emptiedToLeave = acting;
            for (const CoinsTransaction& transaction : _storage->Transactions())
                if (!before.Contains(transaction.Id) && transaction.Payload.Login == own)
                    _takenAlong.Add(transaction.Id);
            co_return true;
        }
        if (moves == MostMovesAlong)
            co_return KeepsLinkedPlayer(
                acting, Format("it still holds {0} gems after {1} moves", held, moves));
        Log::Warning(Format("The install leaves the linked player {0}, out of every device's "
                            "reach then; its {1} gems go along to the login {2}",
                            acting, held, own));
        RecordTransaction({.Coins = -held,
                           .Source = DeviceGemsSource,
                           .OperationType = CoinsOperationType::Spend,
                           .Login = acting,
                           .MovesTo = own});
        co_await SendPending(/*untilSent=*/true);
    }
}

Task<bool>
ApiCoinsTransactionsService::TakeOwnShareOfPlayerGivenUpElsewhere(const std::string& acting,
                                                                  const std::string& own) {
    const auto shareLeft = [&]() -> std::int64_t {
        const GemShare* share = FindShare(*_storage, acting);
        if (!share || !share->IsGivenUpElsewhere || share->IsKeptWithLink) return 0;
        return share->Coins;
    };
    if (!IsSignedOutOfLinkHere(acting) || IsBlank(own) || shareLeft() <= 0) co_return true;
    bool isEmptied = false;
    for (int moves = 0; moves < MostMovesAlong && shareLeft() > 0; ++moves) {
        // The lower of two reads: one answered higher than the account holds would have the
        // move refused, and a move asks for no more than this device's share anyway.
        std::optional<int> read = co_await ReadBalanceOfPlayerLeft(acting);
        if (read && *read > 0)
            if (const std::optional<int> again = co_await ReadBalanceOfPlayerLeft(acting))
                read = std::min(*read, *again);
        // A read that failed, or that the backend answered out of range, moves nothing: asked
        // again, rather than the share left on an account that no login reaches.
        if (!read) continue;
        if (*read == 0) {
            isEmptied = true;
            break;
        }
        const std::int64_t before = shareLeft();
        const std::int64_t gems = std::min<std::int64_t>(before, *read);
        Log::Warning(Format("The install leaves the linked player {0} by a sign-out, and another "
                            "device gave up its own login: out of every device's reach then, of "
                            "this device's share its {1} gems go along to the login {2}",
                            acting, gems, own));
        RecordTransaction({.Coins = -static_cast<int>(gems),
                           .Source = DeviceGemsSource,
                           .OperationType = CoinsOperationType::Spend,
                           .Login = acting,
                           .MovesTo = own});
        co_await SendPending(/*untilSent=*/true);
        if (acting != ActingAccount() || HasPendingTransactions()) co_return false;
        // Carried out, the spend took its gems off the share.
        if (shareLeft() < before) isEmptied = true;
    }
    // What is left of the share the account does not hold: another device spent it, or took it
    // along. Kept as taken elsewhere as the sign-out drops the share (see
    // `DropShareOfPlayerEmptied`), it moves at no name read later, which would move it a second
    // time. A balance not read leaves the share as any sign-out does.
    if (isEmptied) _emptiedToLeave = acting;
    co_return true;
}

int ApiCoinsTransactionsService::ShownGemsOf(const std::string& login) const {
    const Handle<Source::CurrencySystem> wallet = Get::Service<Source::CurrencySystem>();
    if (!wallet || !_storage || _storage->Shown() != login) return 0;
    const float shown = wallet->GetCurrency(Source::CurrencyType::Hard);
    if (shown <= 0 || shown > Source::ProgressValidationService::MaxHardCurrency) return 0;
    return static_cast<int>(shown);
}

Task<std::optional<int>>
ApiCoinsTransactionsService::ReadBalanceOfPlayerLeft(const std::string& acting) {
    if (acting != ActingAccount() || HasPendingTransactions()) co_return std::nullopt;
    const auto balance = co_await _coinsApiClient->GetCoinsAsync(ApiClientSdk::CoinsType::Hard);
    if (balance.IsFailure()) ApiErrorExtensions::LogApiError(balance.Error());
    if (!balance.IsSuccess() || acting != ActingAccount() || HasPendingTransactions())
        co_return std::nullopt;
    if (balance.Value() < 0 ||
        static_cast<float>(balance.Value()) > Source::ProgressValidationService::MaxHardCurrency) {
        Log::Error(
            Format("The backend's gems balance {0} is out of range; not taken", balance.Value()));
        co_return std::nullopt;
    }
    co_return balance.Value();
}

Task<bool> ApiCoinsTransactionsService::IsBalanceNeededToGiveUp() const {
    // The ledger is read on the main thread.
    co_await NextFrame();
    const std::string login = CurrentLogin(_userCredentials);
    if (!_storage || IsBlank(login)) co_return false;
    const bool hasChanges = _storage->Transactions().Any([&](const CoinsTransaction& transaction) {
        return transaction.Payload.Login == login ||
               IsBlank(transaction.Payload.Login.value_or(""));
    });
    const GemShare* share = _storage->Shares().Find(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == login; });
    const bool isKnownHere =
        (share && share->UserId != 0) ||
        _storage->Links().Any([&](const LoginLink& link) { return link.Login == login; });
    // Without a share, the file knows no more of the login than a balance, or nothing at all, as
    // one put back from a backup made before the login was signed up, which never saw its gems:
    // only the account tells what it holds. Not so where a platform account was asked while the
    // install played it (see `UserCredentials::ReachableElsewhereKey`): the link that the request
    // may have left there reaches its gems from the player's other devices, which the file would
    // have told, and a move could count them twice. Then only what the file knew moves. With a
    // share of no gems, what moves is within it, whatever the account holds.
    if (!share)
        co_return hasChanges || isKnownHere || FindBalance(*_storage, login) ||
            !_userCredentials->IsReachableElsewhere(login);
    co_return hasChanges || isKnownHere || share->Coins > 0;
}

Task<> ApiCoinsTransactionsService::ForgetUserOfLoginRefusedItself(const std::string& login) {
    co_await NextFrame();
    const Gate::Permit permit = co_await _semaphore.Enter();
    if (!_storage || IsBlank(login)) co_return;
    // Not learnt again from a token, which speaks for another login by now.
    _loginUnknownHere = login;
    if (_userIdInUseFor == login) _userIdInUse = 0;
    bool isChanged = !IsMaybeKeptThroughItsLink(login) && ForgetWhatAnotherBackendKnewOf(login);
    // What the link answered while the refused login was kept aside, for the login that stood in
    // for it, and an unlink through that one, came from a backend that knew that login: not this
    // one, where the refused login holds. The refused login's claim on the link is what it was
    // before (see `LoginLink::IsUnlinkedWhileRefused`).
    const std::string refused = RefusedLoginName();
    for (LoginLink& link : _storage->Links()) {
        if (IsBlank(refused) || link.Login != refused || !link.IsAnsweredElsewhere ||
            IsClaimWaitingForVerdict(link))
            continue;
        Log::Warning(Format("The link of {0} answered for {1}, which this backend does not know, "
                            "while the login {2} was refused: that answer was another backend's, "
                            "and {2} keeps its claim on the link",
                            link.Account, login, refused));
        link.IsAnsweredElsewhere = false;
        link.IsUnlinkedWhileRefused = false;
        link.UnlinkedThrough.clear();
        isChanged = true;
    }
    // Marked at an earlier start as played through a switch's link (see
    // `LeaveStandInPlayedThroughSwitch`), its account is not here any more to keep the gems.
    if (GemShare* share = FindShare(*_storage, login); share && share->IsMarkedReachedOnlyByLink) {
        share->IsMarkedReachedOnlyByLink = false;
        isChanged = true;
    }
    if (isChanged) _storage->Save();
}

Task<bool> ApiCoinsTransactionsService::SettleLoginToGiveUp() {
    co_await NextFrame();
    const Gate::Permit permit = co_await _semaphore.Enter();
    const std::string login = CurrentLogin(_userCredentials);
    if (!_isEnabled || !_storage || IsBlank(login) || ActingAccount() != login) co_return false;
    // Its login held right after the refused one did: the player's backend knows it.
    SeeStandInKnownHere(login);
    // The requests speak for the login for as long as the ledger is held here, and for the refused
    // login after it, which the ledger hears of by the login's event: no other pass sends
    // meanwhile.
    const bool wasAuthorized = std::exchange(_isAuthorized, true);
    // The login has just been asked for a token again: its user is learnt from that one.
    if (_userIdInUseFor == login) _userIdInUseFor.clear();
    bool isRead = false;
    try {
        if (co_await TryPerformTransactionsAsync()) {
            const std::optional<int> balance = co_await ReadBalanceToGiveUp(login);
            if (balance && !HasPendingTransactions())
                isRead = KeepBalanceOfLoginToGiveUp(login, *balance);
        }
        if (isRead && IsTokenOfAnotherUser(login)) {
            KeepBalanceWithinOwnShare(login);
            Log::Warning(Format("The login {0}, to be given up, was answered with a token of user "
                                "{1}, not of its own user {2}: that account's balance tells "
                                "nothing of the login's, and none of it moves as the player's "
                                "other devices' part",
                                login, _userIdInUse, FindShare(*_storage, login)->UserId));
        }
        if (isRead) isRead = co_await LeaveStandInPlayedThroughSwitch(login);
        if (isRead) isRead = co_await CheckBalanceOfLoginToGiveUp(login);
        _storage->Save();
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        isRead = false;
    }
    _isAuthorized = wasAuthorized;
    co_return isRead;
}

Task<bool> ApiCoinsTransactionsService::CheckBalanceOfLoginToGiveUp(const std::string& login) {
    if (!IsBalanceToProve(login)) co_return true;
    const int balance = FindBalance(*_storage, login)->Coins;
    KeepBalanceCheck(login, balance);
    _storage->Save();
    Log::Info(Format("The login {0}, to be given up, holds more than this device put there: its "
                     "balance of {1} gems is spent there and put back, so that only gems the "
                     "account holds move",
                     login, balance));
    co_return co_await TryPerformTransactionsAsync();
}

bool ApiCoinsTransactionsService::IsTokenOfAnotherUser(const std::string& login) const {
    const GemShare* share = _storage->Shares().Find(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == login; });
    return share && share->UserId != 0 && _userIdInUseFor == login && _userIdInUse != 0 &&
           _userIdInUse != share->UserId;
}

bool ApiCoinsTransactionsService::IsBalanceToProve(const std::string& login) const {
    const GemShare* share = _storage->Shares().Find(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == login; });
    const LoginBalance* kept = FindBalance(*_storage, login);
    // Played through the link of a switch, its gems stay there, the others' part with them.
    return kept && kept->Coins > 0 && !(share && share->IsMarkedReachedOnlyByLink) &&
           StandInOthersPartOf(login) > 0;
}

void ApiCoinsTransactionsService::KeepBalanceCheck(const std::string& login, std::int64_t balance) {
    // All of it, not the others' part alone: a spend of that part could be paid with this
    // device's own gems, which move besides.
    CoinsTransaction spend = GemsMove(-balance, login);
    spend.Payload.Source = BalanceCheckSource;
    CoinsTransaction back = GemsMove(balance, login);
    back.Payload.Source = BalanceCheckSource;
    back.Payload.PutsBack = spend.Id;
    _storage->Transactions().Add(spend);
    _storage->Transactions().Add(back);
}

void ApiCoinsTransactionsService::DropBalanceCheckRefused(const CoinsTransaction& spend) {
    // Copied: the list that holds `spend` changes below.
    const std::string id = spend.Id;
    const std::string login = spend.Payload.Login.value_or("");
    const int answered = -spend.Payload.Coins;
    DropEarnOfRefusedCheck(id);
    // A check of a higher answer after a balance read below what the device knew (see
    // `AdoptBalanceReadAgainWhenLow`): the lower balance kept stands, and is raised by nothing.
    if (const LoginBalance* kept = FindBalance(*_storage, login);
        kept && kept->Coins <= ShareAsFarAsKnown(login, false)) {
        Log::Warning(Format("The login {0} could not pay the {1} gems that it answered to hold: "
                            "its balance of {2} gems kept stands",
                            login, answered, kept->Coins));
        return;
    }
    const std::int64_t own = KeepBalanceWithinOwnShare(login);
    Log::Warning(
        Format("The login {0} could not pay the {1} gems that it answered to hold: the "
               "balance was another's or wrong, and none of it moves as the player's other "
               "devices' part; what moves of this device's share is kept within {2}",
               login, answered, own));
}

std::int64_t ApiCoinsTransactionsService::KeepBalanceWithinOwnShare(const std::string& login) {
    const std::int64_t own = std::max<std::int64_t>(0, ShareAsFarAsKnown(login, false));
    _storage->Balances().RemoveAll([&](const LoginBalance& kept) { return kept.Login == login; });
    _storage->Balances().Add({.Login = login, .Coins = static_cast<int>(own)});
    if (GemShare* share = FindShare(*_storage, login)) share->Held = own;
    return own;
}

void ApiCoinsTransactionsService::DropEarnOfRefusedCheck(const std::string& spend) {
    // After the spend in the list, which the pass that refused it walks on through.
    _storage->Transactions().RemoveAll(
        [&](const CoinsTransaction& transaction) { return transaction.Payload.PutsBack == spend; });
}

Task<ApiCoinsTransactionsService::BalanceProof>
ApiCoinsTransactionsService::SendBalanceChecksOf(const std::string& login) {
    const auto isCheck = [&](const CoinsTransaction& transaction) {
        return transaction.Payload.Login == login && IsBalanceCheck(transaction);
    };
    bool isRefused = false;
    List<CoinsTransaction>& transactions = _storage->Transactions();
    // By index, since each answer is awaited; no other pass changes the list meanwhile: the
    // ledger is held here.
    for (int i = 0; i < transactions.Count(); ++i) {
        if (!isCheck(transactions[i]) || IsSettled(transactions[i].Status) ||
            WaitsForItsSpend(transactions[i]))
            continue;
        // Marked before it goes, as the list's own pass does: after a kill the device still knows
        // that it may have reached the account.
        if (!transactions[i].DeliveredTo) {
            transactions[i].DeliveredTo = Delivery{.Account = login};
            _storage->Save();
        }
        const std::string id = transactions[i].Id;
        const CoinsOperation payload = transactions[i].Payload;
        const ApiClientSdk::UpdateCoinsEditModel change{
            .CoinsType = ApiClientSdk::CoinsType::Hard,
            .Amount = payload.Coins,
            .Source = payload.Source,
            .OperationType = payload.OperationType,
            .TransactionId = id,
        };
        auto answer = co_await _coinsApiClient->UpdateCoinsAsync(change);
        // A proxy in front of the account, or a broken backend, may answer the check's spend as
        // done that never reached the account, which its put-back would make anew, or as refused
        // that was carried out, which dropping the put-back would lose whole. So the spend goes
        // once more under its id: the account applies an id once, and answers it as it did the
        // first time, or carries it out now if it never saw it. A success of either send means
        // that the account paid the gems.
        bool isCarriedOut = false;
        if (payload.Coins < 0 &&
            (answer.IsSuccess() ||
             (answer.IsFailure() && answer.Error().ResponseCode == BadRequest))) {
            const auto again = co_await _coinsApiClient->UpdateCoinsAsync(change);
            isCarriedOut = again.IsSuccess();
            if (isCarriedOut && !answer.IsSuccess())
                Log::Warning(Format("The balance check {0} of {1} gems on {2} was answered as "
                                    "refused, and as carried out when sent again",
                                    id, -payload.Coins, login));
        }
        if (answer.IsSuccess() || isCarriedOut) {
            transactions[i].Status = TransactionStatus::Accepted;
            // Counted in the share only where the device counts one: made here, a share would
            // take the login's balance for this device's gems.
            if (GemShare* share = FindShare(*_storage, login)) {
                share->Coins += payload.Coins;
                if (share->Held) *share->Held += payload.Coins;
            }
            if (payload.Coins < 0) TakeCheckSpendAsPaid(login);
        } else if (answer.IsFailure()) {
            ProcessFailure(answer.Error(), transactions[i]);
            // A spend refused: the account holds less than it answered. (An earn refused leaves it
            // short of its own gems, a loss; nothing more moves for it.)
            if (transactions[i].Status == TransactionStatus::Rejected && payload.Coins < 0) {
                isRefused = true;
                DropEarnOfRefusedCheck(id);
            }
        } else {
            ApiClientSdk::ThrowOutOfRange("answer");
        }
        // Written before the next is sent: a process that ends now must not send an applied
        // change a second time.
        _storage->Save();
    }
    if (transactions.Any([&](const CoinsTransaction& transaction) {
            return isCheck(transaction) && !IsSettled(transaction.Status);
        }))
        co_return BalanceProof::Unanswered;
    if (TakeOut(isCheck) > 0) _storage->Save();
    co_return isRefused ? BalanceProof::Refused : BalanceProof::Paid;
}

Task<ApiCoinsTransactionsService::BalanceProof>
ApiCoinsTransactionsService::ProveBalanceOf(const std::string& login, std::int64_t balance) {
    if (balance <= 0) co_return BalanceProof::Paid;
    KeepBalanceCheck(login, balance);
    _storage->Save();
    Log::Info(Format("The login {0} answered {1} gems: they are spent there and put back, so that "
                     "only gems the account holds move",
                     login, balance));
    const BalanceProof proof = co_await SendBalanceChecksOf(login);
    if (proof == BalanceProof::Refused)
        Log::Warning(Format("The login {0} could not pay the {1} gems that it answered to hold: "
                            "the balance was another's or wrong, and is not taken",
                            login, balance));
    co_return proof;
}

bool ApiCoinsTransactionsService::WaitsForItsSpend(const CoinsTransaction& transaction) const {
    const std::string& spend = transaction.Payload.PutsBack;
    return !IsBlank(spend) && _storage->Transactions().Any([&](const CoinsTransaction& kept) {
        return kept.Id == spend && kept.Status != TransactionStatus::Accepted;
    });
}

Task<bool> ApiCoinsTransactionsService::BoundPartsWaitingForLoginHeld(const std::string& login) {
    co_await NextFrame();
    const Gate::Permit permit = co_await _semaphore.Enter();
    const auto isBounded = [&](const GemShare& share) {
        return share.IsReachedByNoLink && IsLeftWith(share, login) && share.Held;
    };
    if (!_isEnabled || !_storage || !_storage->Shares().Any(isBounded)) co_return true;
    // The requests speak for that login until the install's own logs in again, and no pass sends
    // meanwhile: the ledger is held here. A check that a process ended in an earlier run left half
    // done puts the gems back first.
    if (co_await SendBalanceChecksOf(login) == BalanceProof::Unanswered) co_return false;
    std::optional<std::int64_t> read;
    try {
        const auto balance = co_await _coinsApiClient->GetCoinsAsync(ApiClientSdk::CoinsType::Hard);
        if (balance.IsFailure()) ApiErrorExtensions::LogApiError(balance.Error());
        if (balance.IsSuccess()) read = balance.Value();
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    if (!read) co_return false;
    const std::int64_t holds = *read;
    if (holds < 0 ||
        static_cast<float>(holds) > Source::ProgressValidationService::MaxHardCurrency) {
        Log::Error(Format("The backend's gems balance {0} is out of range; not taken", holds));
        co_return false;
    }
    bool isCut = false;
    const bool isOwnMoved = !KeepsOwnOf(*_storage, login);
    for (GemShare& share : _storage->Shares()) {
        if (!isBounded(share)) continue;
        // Only what was reckoned from the balance: what this device carried there for them (see
        // `GemShare::OthersPart`) it counted itself, and may not have reached the account yet.
        const std::int64_t over = std::max<std::int64_t>(0, *share.Held - holds);
        const std::int64_t cut = std::min(over, share.Coins - share.OthersPart);
        // What it carried there, counted itself, may be all that the account holds less.
        const std::int64_t back =
            isOwnMoved ? OwnShareMovedBeyondHeld(share, over - cut - share.OthersPart) : 0;
        if (cut <= 0 && back <= 0) continue;
        const std::int64_t was = share.Coins;
        share.Coins -= cut;
        *share.Held -= cut + back;
        share.OwnPart -= back;
        isCut = true;
        Log::Warning(Format("The login {0} holds {1} gems, fewer than this device last knew of it: "
                            "of the {2} that the player's other devices put there, {3} are left "
                            "to move, and {4} of this device's share that moved go back",
                            login, holds, was, share.Coins, back));
    }
    // What was reckoned from the balance read at the clear moves only as far as the account proves
    // to hold it: a hostile backend may answer another user's balance, or any higher one, then
    // and now alike. Refused, none of it moves; what this device carried there it counted itself.
    const auto isReckoned = [&](const GemShare& share) {
        return isBounded(share) && share.Coins > share.OthersPart;
    };
    if (_storage->Shares().Any(isReckoned)) {
        const BalanceProof proof = co_await ProveBalanceOf(login, holds);
        if (proof == BalanceProof::Unanswered) {
            if (isCut) _storage->Save();
            co_return false;
        }
        if (proof == BalanceProof::Refused)
            for (GemShare& share : _storage->Shares()) {
                if (!isReckoned(share)) continue;
                const std::int64_t reckoned = share.Coins - share.OthersPart;
                share.Coins -= reckoned;
                *share.Held -= reckoned;
                isCut = true;
            }
    }
    // Written before the verdict is kept: a process ended in between reads and cuts again.
    if (isCut) _storage->Save();
    co_return true;
}

Task<bool> ApiCoinsTransactionsService::ReadOwnShareMovedAtItsVerdict(const std::string& login) {
    co_await NextFrame();
    const Gate::Permit permit = co_await _semaphore.Enter();
    const auto isWaiting = [&](const GemShare& share) {
        return !share.IsLeft && share.Login == login && share.IsMovedAtItsVerdict;
    };
    // Read already as its claim stayed (see `KeepClaimOfSecondRefusedHeld`).
    if (!_isEnabled || !_storage || !_storage->Shares().Any(isWaiting) ||
        _readToGiveUp.Contains(login))
        co_return true;
    // The requests speak for that login until the install's own logs in again, and no pass sends
    // meanwhile: the ledger is held here.
    bool isRead = false;
    try {
        isRead = co_await ReadSecondRefusedHeldToGiveUp(login);
        // Another device that plays the account through the link of a switch spends its gems
        // there still: they stay, as they do for a stand-in given up at once.
        if (isRead) isRead = co_await LeaveStandInPlayedThroughSwitch(login);
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    // Written before the verdict is kept: a process ended in between reads again.
    if (isRead) _storage->Save();
    co_return isRead;
}

std::int64_t ApiCoinsTransactionsService::OwnShareMovedBeyondHeld(const GemShare& part,
                                                                  std::int64_t beyond) {
    // The part keeps beside it in `Held` what of this device's share, which moved at the give-up,
    // was on the account.
    const std::int64_t moved = std::max<std::int64_t>(0, *part.Held - part.Coins);
    return std::clamp<std::int64_t>(beyond, 0, moved);
}

Task<bool> ApiCoinsTransactionsService::KeepClaimOfSecondRefusedHeld(const std::string& login) {
    co_await NextFrame();
    const Gate::Permit permit = co_await _semaphore.Enter();
    const auto isAnsweredElsewhere = [&](const LoginLink& link) {
        return link.Login == login && link.IsAnsweredElsewhere && IsClaimWaitingForVerdict(link);
    };
    if (!_isEnabled || !_storage || !FindShare(*_storage, login) ||
        !_storage->Links().Any(isAnsweredElsewhere))
        co_return true;
    if (!co_await LeaveStandInPlayedThroughSwitch(login)) co_return false;
    const bool isPlayedThroughSwitch = FindShare(*_storage, login)->IsMarkedReachedOnlyByLink;
    if (isPlayedThroughSwitch) {
        _storage->Links().RemoveAll(isAnsweredElsewhere);
    } else {
        for (LoginLink& link : _storage->Links())
            if (isAnsweredElsewhere(link)) link.IsAnsweredElsewhere = false;
        Log::Warning(Format("The login {0}, dropped as a second refusal, holds: the answers of its "
                            "link for other logins since tell nothing of it, and its claim stays",
                            login));
        co_await ReadSecondRefusedHeldToGiveUp(login);
    }
    // Written before the verdict is kept: a process ended in between reads again.
    _storage->Save();
    co_return true;
}

Task<bool>
ApiCoinsTransactionsService::KeepForgottenClaimPlayedThroughSwitch(const std::string& login) {
    co_await NextFrame();
    const Gate::Permit permit = co_await _semaphore.Enter();
    const auto isClaim = [&](const LoginLink& link) {
        return link.Login == login && !link.IsAnsweredElsewhere && IsClaimWaitingForVerdict(link);
    };
    if (!_isEnabled || !_storage || !IsForgotten(login) || !FindShare(*_storage, login) ||
        !_storage->Links().Any(isClaim))
        co_return true;
    if (!co_await LeaveStandInPlayedThroughSwitch(login)) co_return false;
    if (!FindShare(*_storage, login)->IsMarkedReachedOnlyByLink) co_return true;
    // Played through the link of a switch, its gems stay there, whatever the link answers here.
    _storage->Links().RemoveAll(isClaim);
    // Written before the verdict is kept: a process ended in between reads again.
    _storage->Save();
    co_return true;
}

Task<bool> ApiCoinsTransactionsService::ReadSecondRefusedHeldToGiveUp(const std::string& login) {
    if (co_await SendBalanceChecksOf(login) == BalanceProof::Unanswered) co_return false;
    // Its balance then holds them all.
    if (_storage->Transactions().Any([&](const CoinsTransaction& transaction) {
            return transaction.Payload.Login == login && !IsSettled(transaction.Status);
        }))
        co_return true;
    const std::optional<int> balance = co_await ReadBalanceToGiveUp(login);
    if (!balance || !KeepBalanceOfLoginToGiveUp(login, *balance)) co_return false;
    // What it holds beyond this device's share moves as the other devices' part: proved first, as
    // a stand-in's is (see `CheckBalanceOfLoginToGiveUp`), by a sender of its own, since the list
    // is not sent for this login.
    if (IsBalanceToProve(login)) {
        const BalanceProof proof = co_await ProveBalanceOf(login, *balance);
        if (proof == BalanceProof::Unanswered) co_return false;
        if (proof == BalanceProof::Refused) KeepBalanceWithinOwnShare(login);
    }
    _secondRefusedReadHeld = login;
    co_return true;
}

Task<bool> ApiCoinsTransactionsService::SetApartWhatTheLeftLinkHeld(const std::string& login) {
    co_await NextFrame();
    const Gate::Permit permit = co_await _semaphore.Enter();
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    if (!_isEnabled || !_storage || !attributes || IsBlank(login)) co_return true;
    const auto isOfLogin = [&](const LoginLink& link) { return link.Login == login; };
    const LoginLink* link = _storage->Links().Find(isOfLogin);
    const GemShare* own = FindShare(*_storage, login);
    // A link that a backend losing its accounts lost with the login, or that answered for another
    // login, tells of another account; a second link may still reach it. Nor does a mark of a leave
    // that this device may not have taken back since the link last answered for the login.
    // A link declined here is never asked again; one that handed the account over is read too.
    const auto isReadHere = [&] {
        return IsDeclinedHere(link->Account) ? link->IsHandOverHeld
                                             : IsSwitchedAwayHere(link->Account, _userCredentials);
    };
    if (!link || _storage->Links().Where(isOfLogin).Count() != 1 || link->IsLoginLost ||
        link->IsAnsweredElsewhere || link->IsLeaveMarkToTakeBack || !isReadHere() || !own ||
        own->UserId == 0 || own->IsMarkedReachedOnlyByLink ||
        _storage->Shares().Any([&](const GemShare& share) {
            return share.IsReachedByNoLink && share.WaitsFor == login;
        }))
        co_return true;
    // Copied before the reads: the list of links may change while they wait.
    const std::string linked = link->Account;
    const std::optional<ApiUserAttributesService::LinkMarks> marks =
        co_await attributes->ReadLinkMarks(/*isLoggingIn=*/true, linked);
    if (!marks) co_return false;
    if (!marks->IsLeftByLink || marks->IsPlayedThroughSwitch || marks->IsReachedOnlyByLink)
        co_return true;
    // A check that a process ended in an earlier run left half done puts the gems back first.
    if (co_await SendBalanceChecksOf(login) == BalanceProof::Unanswered) co_return false;
    const std::optional<int> read = co_await ReadBalanceToGiveUp(login);
    if (!read) co_return false;
    if (*read < 0 ||
        static_cast<float>(*read) > Source::ProgressValidationService::MaxHardCurrency) {
        Log::Error(Format("The backend's gems balance {0} is out of range; not taken", *read));
        co_return false;
    }
    GemShare& counted = ShareToCountOn(login);
    const std::optional<std::int64_t> unread = std::exchange(counted.Held, *read);
    // What moves with the login's own share, as in `KeepOthersPartOfLoginReachedByNoLink`.
    std::int64_t share = ShareAsFarAsKnown(login, true);
    std::int64_t carried = OthersPartWithinHeld(login, share);
    // The read holds none of this device's changes never sent there (the gems of a linked player
    // left in the run that forgot the login, which go on with its share): the rest is the others'.
    std::int64_t others = std::max<std::int64_t>(0, *read - (share - NeverSentOf(login)) - carried);
    // Only as far as the account proves to hold them: a hostile backend may answer another user's
    // balance, or any higher one, twice alike. Until then the read is not kept.
    counted.Held = unread;
    std::int64_t held = *read;
    if (others > 0) {
        const BalanceProof proof = co_await ProveBalanceOf(login, *read);
        if (proof == BalanceProof::Unanswered) co_return false;
        if (proof == BalanceProof::Refused) {
            held = std::max<std::int64_t>(0, ShareAsFarAsKnown(login, false));
            ShareToCountOn(login).Held = held;
            share = ShareAsFarAsKnown(login, true);
            carried = OthersPartWithinHeld(login, share);
            others = 0;
        }
    }
    GemShare& kept = ShareToCountOn(login);
    kept.Held = held;
    kept.ReadAt = UserCredentials::NowSeconds();
    kept.ReadAtWrite = _storage->Writes();
    const std::int64_t user = kept.UserId;
    _storage->Links().RemoveAll(isOfLogin);
    // Given up for its own refusals and kept named so until it moves (see `MoveGivenUpLogins`), the
    // login of a declined link holds now: it moves as one that the backend kept, not as one lost
    // itself.
    if (IsDeclinedHere(linked) && _storage->Refused() == login) _storage->Refused().clear();
    if (others > 0)
        _storage->Shares().Add({.Login = login,
                                .UserId = user,
                                .Coins = others,
                                .IsLeft = true,
                                .WaitsFor = login,
                                .Held = held,
                                .IsReachedByNoLink = true,
                                .OwnPart = std::min<std::int64_t>(share, 0)});
    Log::Warning(Format("The login {0} holds {1} gems, and another device left its account through "
                        "the link of {2} since, which no longer reaches it: {3} of them, which the "
                        "player's other devices put there, go along with it, as theirs",
                        login, held, linked, others));
    // Written before the verdict is kept: a process ended in between moves them at that verdict.
    _storage->Save();
    co_return true;
}

Task<bool> ApiCoinsTransactionsService::LeaveStandInPlayedThroughSwitch(const std::string& login) {
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    if (!attributes) co_return true;
    const std::optional<ApiUserAttributesService::LinkMarks> marks =
        co_await attributes->ReadLinkMarks(/*isLoggingIn=*/true);
    if (!marks) co_return false;
    if (!marks->IsPlayedThroughSwitch) co_return true;
    // Its own login is given up from now on: only the links reach it.
    if (!marks->IsReachedOnlyByLink && !co_await attributes->MarkReachedOnlyByLink(true))
        co_return false;
    ShareToCountOn(login).IsMarkedReachedOnlyByLink = true;
    Log::Warning(Format("The login {0}, to be given up, is played by another device of the player "
                        "through the link of a switch; its gems stay there, and its account is "
                        "marked as reached only by the link",
                        login));
    co_return true;
}

Task<> ApiCoinsTransactionsService::AdoptBalanceReadAgainWhenLow(const std::string& login,
                                                                 int balance) {
    const std::int64_t known = HeldAsFarAsKnown(*_storage, login);
    const bool isLow = !IsBlank(login) && !IsLinkedKey(login) && FindBalance(*_storage, login) &&
                       balance >= 0 && balance < known;
    const std::optional<std::int64_t> bound =
        isLow || HasPendingTransactions() ? std::nullopt : HeldBoundingMoveOf(login);
    // Taken at once all the same, and written: a process ended before the answers below leaves
    // the lower balance, which another device's spend may have made.
    AdoptBalance(balance);
    if (bound && balance > *bound &&
        static_cast<float>(balance) <= Source::ProgressValidationService::MaxHardCurrency) {
        co_await ProveBalanceAboveBound(login, balance, *bound);
        co_return;
    }
    if (!isLow) co_return;
    _storage->Save();
    const auto again = co_await _coinsApiClient->GetCoinsAsync(ApiClientSdk::CoinsType::Hard);
    if (!again.IsSuccess()) {
        if (again.IsFailure()) ApiErrorExtensions::LogApiError(again.Error());
        co_return;
    }
    // A change came meanwhile, or another login holds: the next pass asks again.
    if (HasPendingTransactions() || login != ActingAccount()) co_return;
    const int second = again.Value();
    // Alike, or lower (another device spent there meanwhile): the newer is what the account
    // holds, as far as any answer tells.
    if (second < balance) AdoptBalance(second);
    if (second <= balance) co_return;
    // One of the two answers is wrong, or another device put gems there meanwhile; which, only the
    // account can tell: a spend of all that the higher answer says is carried out only where the
    // account holds it.
    Log::Warning(Format("The balance of {0} was answered as {1}, below the {2} gems that it holds "
                        "as far as this device knows, then as {3}: the {3} gems are spent there "
                        "and put back, and taken only if the account pays them",
                        login, balance, known, second));
    KeepBalanceCheck(login, second);
    _storage->Save();
    if (co_await SendBalanceChecksOf(login) == BalanceProof::Paid && !HasPendingTransactions() &&
        login == ActingAccount())
        AdoptBalance(second);
}

Task<> ApiCoinsTransactionsService::ProveBalanceAboveBound(const std::string& login, int balance,
                                                           std::int64_t bound) {
    // Kept as the device knew it, and written before the proof goes: a process ended meanwhile
    // finds the check in the list, and a refusal then leaves this standing (see
    // `DropBalanceCheckRefused`).
    _storage->Balances().RemoveAll([&](const LoginBalance& kept) { return kept.Login == login; });
    _storage->Balances().Add({.Login = login, .Coins = static_cast<int>(bound)});
    if (GemShare* share = FindShare(*_storage, login)) share->Held = bound;
    Log::Warning(Format("The balance of {0} was answered as {1}, above the {2} gems that it holds "
                        "as far as this device knows, fewer than this device put there: the {1} "
                        "gems are spent there and put back, and bound what moves only if the "
                        "account pays them",
                        login, balance, bound));
    KeepBalanceCheck(login, balance);
    _storage->Save();
    if (co_await SendBalanceChecksOf(login) == BalanceProof::Paid && !HasPendingTransactions() &&
        login == ActingAccount())
        AdoptBalance(balance);
}

std::optional<std::int64_t>
ApiCoinsTransactionsService::HeldBoundingMoveOf(const std::string& login) const {
    if (IsBlank(login) || IsLinkedKey(login) || !FindBalance(*_storage, login)) return std::nullopt;
    const GemShare* share = _storage->Shares().Find(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == login; });
    const std::optional<std::int64_t> held = share ? HeldBound(*share) : std::nullopt;
    if (!held || *held >= share->Coins + std::max<std::int64_t>(0, share->OthersPart))
        return std::nullopt;
    return held;
}

Task<std::optional<int>>
ApiCoinsTransactionsService::ReadBalanceToGiveUp(const std::string& login) {
    std::optional<int> first;
    std::optional<int> second;
    for (std::optional<int>* read : {&first, &second}) {
        const auto balance = co_await _coinsApiClient->GetCoinsAsync(ApiClientSdk::CoinsType::Hard);
        if (balance.IsFailure()) {
            ApiErrorExtensions::LogApiError(balance.Error());
            co_return std::nullopt;
        }
        *read = balance.Value();
    }
    const int lower = std::min(*first, *second);
    const int higher = std::max(*first, *second);
    // Out of range, the balance is no balance at all: taken by nobody (see
    // `KeepBalanceOfLoginToGiveUp`).
    if (lower < 0 ||
        static_cast<float>(higher) > Source::ProgressValidationService::MaxHardCurrency)
        co_return lower;
    const std::optional<std::int64_t> bound = HeldBoundingMoveOf(login);
    if (lower == higher && !(bound && higher > *bound)) co_return lower;
    Log::Warning(
        Format("The balance of the login {0}, to be given up, was answered as {1}, then as "
               "{2}: the {3} gems are spent there and put back, and taken only if the "
               "account pays them",
               login, *first, *second, higher));
    const BalanceProof proof = co_await ProveBalanceOf(login, higher);
    if (proof == BalanceProof::Unanswered) co_return std::nullopt;
    if (proof == BalanceProof::Paid) co_return higher;
    // The account holds less than the higher answer. The lower raises what moves only once the
    // account has paid it too; refused as well, what the device knew stands.
    if (!bound || lower <= *bound) co_return lower;
    const BalanceProof lowerProof = co_await ProveBalanceOf(login, lower);
    if (lowerProof == BalanceProof::Unanswered) co_return std::nullopt;
    co_return lowerProof == BalanceProof::Paid ? lower : static_cast<int>(*bound);
}

bool ApiCoinsTransactionsService::KeepBalanceOfLoginToGiveUp(const std::string& login,
                                                             int balance) {
    if (balance < 0 ||
        static_cast<float>(balance) > Source::ProgressValidationService::MaxHardCurrency) {
        Log::Error(Format("The backend's gems balance {0} is out of range; not taken", balance));
        return false;
    }
    // Every change of the login is settled, and those carried out are in the balance.
    TakeOut([&](const CoinsTransaction& transaction) {
        return transaction.Payload.Login == login && IsSettled(transaction.Status);
    });
    _storage->Balances().RemoveAll([&](const LoginBalance& kept) { return kept.Login == login; });
    _storage->Balances().Add({.Login = login, .Coins = balance});
    if (GemShare* share = FindShare(*_storage, login)) {
        if (share->UserId == 0 && _userIdInUseFor == login) share->UserId = _userIdInUse;
        share->Held = balance;
        share->ReadAt = UserCredentials::NowSeconds();
        share->ReadAtWrite = _storage->Writes();
        if (!_readInRun.Contains(login)) _readInRun.Add(login);
    }
    if (!_readToGiveUp.Contains(login)) _readToGiveUp.Add(login);
    Log::Info(Format("The login {0}, to be given up, holds {1} gems", login, balance));
    return true;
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

GemShare& ApiCoinsTransactionsService::ShareToCountOn(const std::string& login) {
    if (GemShare* share = FindShare(*_storage, login)) return *share;
    // An account of the install kept its balance before this device counted its share.
    const LoginBalance* kept = IsLinkedKey(login) ? nullptr : FindBalance(*_storage, login);
    _storage->Shares().Add(
        {.Login = login,
         .UserId = _userIdInUseFor == login ? _userIdInUse : 0,
         .Coins = kept ? kept->Coins : 0,
         .WaitsFor = IsLinkedKey(login) ? CurrentLogin(_userCredentials) : std::string(),
         .Held = kept ? std::optional<std::int64_t>(kept->Coins) : std::nullopt});
    return _storage->Shares().Last();
}

void ApiCoinsTransactionsService::AddToShare(const std::string& login, std::int64_t coins) {
    if (IsBlank(login)) return;
    GemShare& share = ShareToCountOn(login);
    share.Coins += coins;
    if (share.Held) *share.Held += coins;
}

void ApiCoinsTransactionsService::TakeCheckSpendAsPaid(const std::string& login) {
    GemShare* share = FindShare(*_storage, login);
    if (!share || !share->Held || *share->Held >= 0) return;
    Log::Info(Format("The login {0} paid a balance check of more gems than it held as far as this "
                     "device knew: it held them all",
                     login));
    share->Held = 0;
}

void ApiCoinsTransactionsService::AddShareOf(const std::string& login, const GemShare& merged) {
    if (merged.Coins != 0) AddToShare(login, merged.Coins);
    if (merged.OthersPart != 0 && !IsBlank(login))
        ShareToCountOn(login).OthersPart += merged.OthersPart;
}

void ApiCoinsTransactionsService::CarryForOthers(const std::string& login, std::int64_t coins) {
    if (IsBlank(login)) return;
    GemShare& share = ShareToCountOn(login);
    share.OthersPart += coins;
    if (share.Held) *share.Held += coins;
}

void ApiCoinsTransactionsService::BringGemsTakenAlong(const std::string& left, std::int64_t held,
                                                      const std::optional<std::string>& to) {
    // This device's share of the player, whose changes were all settled at the read (see
    // `ReadBalanceOfPlayerLeft`): a leave that moves more than once brings it with the first.
    // Below 0 where this device spent more of the player's gems than it put there: the others put
    // that much more there, and the own login's share keeps what this device spent, so that after
    // a backend that lost its accounts each device moves its own share, this one's as a spend (see
    // `MoveGivenUpLogins`). Counted as 0, the others' whole shares would move while this device
    // moved nothing back, and the player would have what it spent once more. The others' part goes
    // first: the account has it before this device's spend of it. The later moves of the leave
    // find the share below 0 by what went before, and bring none of it.
    const GemShare* share = FindShare(*_storage, left);
    const std::int64_t coins = share ? share->Coins : 0;
    const bool isFirstMove = std::exchange(_firstMoveOf, {}) == left;
    const std::int64_t own =
        isFirstMove ? std::min(coins, held) : std::clamp<std::int64_t>(coins, 0, held);
    List<CoinsTransaction> moves{GemsMove(held - own, to), GemsMove(own, to)};
    moves.First().Payload.IsMadeElsewhere = true;
    for (const CoinsTransaction& move : moves)
        if (move.Payload.Coins != 0) _storage->Transactions().Add(move);
    NoteCarriedAway(left, held - own, to);
    // The claims among those gems never reached the login they go to: a save put back from before
    // a claim, beside a gems file as old, makes it again under the same id, which that login
    // would pay a second time.
    KeepGoneIdsToShowOnMove();
    if (own < 0)
        Log::Info(
            Format("Of the {0} gems taken along from {1}, the other devices of the player put "
                   "{2} there, and this device spent {3} of them",
                   held, left, held - own, -own));
    else if (held > own)
        Log::Info(Format("Of the {0} gems taken along from {1}, {2} are this device's; the other "
                         "devices of the player put the {3} others there",
                         held, left, own, held - own));
}

void ApiCoinsTransactionsService::NoteCarriedAway(const std::string& left, std::int64_t carried,
                                                  const std::optional<std::string>& to) {
    if (carried <= 0 || !to || IsBlank(*to)) return;
    GemShare& share = ShareToCountOn(left);
    // A leave carries to the own login of its run. Carried to two logins, the later part is not
    // told apart: it moves with the share, as before.
    if (!IsBlank(share.CarriedTo) && share.CarriedTo != *to) return;
    share.CarriedTo = *to;
    share.CarriedAway += carried;
}

void ApiCoinsTransactionsService::BringSpendOfPlayerLeftEmpty(const std::string& left,
                                                              const std::string& own) {
    // Found holding nothing at the first read, the player gives nothing to take along. Where this
    // device spent more of its gems than it put there, the other devices' shares of it still hold
    // what this one spent: dropped with the player's share here, that spend would be counted
    // nowhere, and after a backend that lost its accounts the others would move their shares
    // whole while this device moved nothing back. The own login keeps it, as a leave that takes
    // gems along does: the others' part carried there, and this device's spend of it. Only for
    // an account of a login of this install, kept with the link: the others' shares of it are
    // then those of a linked player, which no sign-out here tells them was taken along (see
    // `DropShareTakenAlong`). Another device's own account, left empty, is dropped by that
    // device as taken along, and the spend kept here would then be counted against nothing.
    // A move of this leave that carried gems for the others brought the share already, at a
    // start that a kill ended before the leave was done: brought again, the own login's share
    // would drop by the spend once more, and the others' part carried there double.
    const GemShare* share = FindShare(*_storage, left);
    if (!share || share->Coins >= 0 || !share->IsKeptWithLink || _firstMoveOf != left ||
        share->CarriedAway > 0)
        return;
    BringGemsTakenAlong(left, 0, own);
}

std::int64_t ApiCoinsTransactionsService::OthersPartWithinHeld(const std::string& login,
                                                               std::int64_t moved) const {
    const GemShare* share = _storage->Shares().Find(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == login; });
    std::int64_t part = share ? share->OthersPart : 0;
    // Not answered yet, or answered and lost: the gems left the player all the same.
    for (const CoinsTransaction& transaction : _storage->Transactions())
        if (transaction.Payload.Login == login && !IsSettled(transaction.Status) &&
            IsCarriedForOthers(transaction.Payload))
            part += transaction.Payload.Coins;
    if (share && share->IsPlayedHereOnly) return std::max<std::int64_t>(0, part);
    return std::clamp<std::int64_t>(HeldAsFarAsKnown(*_storage, login) - moved, 0, part);
}

void ApiCoinsTransactionsService::LeaveChangedLinkedPlayer() {
    const std::string acting = ActingAccount();
    if (!IsLinkedKey(acting) || _userIdInUseFor != acting || _userIdInUse == 0) return;
    GemShare* share = FindShare(*_storage, acting);
    if (!share || share->UserId == 0 || share->UserId == _userIdInUse) return;
    // A token that ran out is asked again with the install's own login: the requests then speak
    // for the install, not for another player.
    const GemShare* own = FindShare(*_storage, CurrentLogin(_userCredentials));
    if (own && own->UserId == _userIdInUse) return;
    Log::Info(Format("The provider account hands over the backend user {0}, no longer {1}",
                     _userIdInUse, share->UserId));
    LeaveShare(*share);
    _storage->Shares().Add({.Login = acting, .UserId = _userIdInUse});
    _storage->Save();
}

void ApiCoinsTransactionsService::DropCopiesChangesOfAnotherUser() {
    const std::string acting = ActingAccount();
    if (_userIdInUseFor != acting || _userIdInUse == 0) return;
    // One that went already may have been carried out where it went (see `IsDeliveredToAnother`).
    const auto isOfAnother = [&](const CoinsTransaction& transaction) {
        const CoinsOperation& payload = transaction.Payload;
        return payload.IsMadeElsewhere && payload.MadeForUser != 0 &&
               payload.MadeForUser != _userIdInUse && payload.Login == acting &&
               !transaction.DeliveredTo && !IsSettled(transaction.Status);
    };
    for (const CoinsTransaction& transaction : _storage->Transactions().Where(isOfAnother))
        Log::Info(
            Format("The gem change {0} of {1} gems came with a cloud copy made for the "
                   "backend user {2}, not {3}, that the requests speak for now; it is not sent",
                   transaction.Id, transaction.Payload.Coins, transaction.Payload.MadeForUser,
                   _userIdInUse));
    if (TakeOut(isOfAnother) > 0) _storage->Save();
}

void ApiCoinsTransactionsService::StampEarnRecord(
    const Source::EventCurrencyChanged& change) const {
    const Handle<Source::ProgressStorageService> storage =
        Get::Service<Source::ProgressStorageService>();
    if (!storage || !storage->ProgressData() || IsBlank(change.TransactionId)) return;
    const std::string account = AccountOfShownGems();
    if (_userIdInUseFor != account || _userIdInUse == 0) return;
    for (Source::GemPurchaseRecord& record : storage->ProgressData()->GemEarns)
        if (record.Id == change.TransactionId && record.UserId == 0) record.UserId = _userIdInUse;
}

void ApiCoinsTransactionsService::LeaveLinkedPlayersSwitchedAway() {
    const std::string acting = ActingAccount();
    const std::int64_t actingUser = _userIdInUseFor == acting ? _userIdInUse : 0;
    // One kept with the link is a login's account that only the link reaches: it waits for the
    // link to leave it, which another device of the player may still ask. One whose player the
    // new platform account hands over is still reached.
    const auto isNoLongerAsked = [&](const GemShare& share) {
        return !share.IsLeft && IsLinkedKey(share.Login) && share.Login != acting &&
               (share.UserId == 0 || share.UserId != actingUser) &&
               IsNoLongerAskedHere(share.Login, _userCredentials);
    };
    const auto isSwitchedAway = [&](const GemShare& share) {
        return !share.IsKeptWithLink && isNoLongerAsked(share);
    };
    bool isLeft = false;
    // `LeaveShare` may fold a share into the own login's, which changes the list.
    while (GemShare* share = _storage->Shares().Find(isSwitchedAway)) {
        Log::Info(Format(IsDeclinedHere(share->Login)
                             ? "The link of the linked player {0} was declined on this device"
                         : IsSignedOutHere(ApiUserProfileService::ProviderAccountType)
                             ? "The player signed out of the platform account of the linked "
                               "player {0} on this device"
                             : "The platform account of the linked player {0} is no longer this "
                               "device's",
                         share->Login));
        LeaveShare(*share);
        isLeft = true;
    }
    // One whose user the new platform account hands over as this install's own login is that
    // login: never asked here again, it would keep the changes made for it unsent for ever, as
    // from its gems shown on a backend put in the player's backend's place. It goes to that login
    // as a player left does (see `FoldIntoOwnLogin`). While a login is kept aside as refused, the
    // user in use may be one that such a backend numbered anew, and it stays.
    const auto isOwnUserSwitchedAway = [&](const GemShare& share) {
        return !share.IsLeft && !share.IsKeptWithLink && IsLinkedKey(share.Login) &&
               share.Login != acting && share.UserId != 0 && share.UserId == actingUser &&
               IsNoLongerAskedHere(share.Login, _userCredentials);
    };
    List<std::string> ownUsersSwitchedAway;
    if (IsBlank(RefusedLoginName()) && !IsStandInUnknownHere(acting))
        for (const GemShare& share : _storage->Shares())
            if (isOwnUserSwitchedAway(share)) ownUsersSwitchedAway.Add(share.Login);
    for (const std::string& key : ownUsersSwitchedAway) {
        const GemShare* share = _storage->Shares().Find(
            [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == key; });
        if (share && FoldIntoOwnLogin(*share)) isLeft = true;
    }
    // A share kept with the link stays, but what this device made for that player and never sent,
    // as from its gems shown after the switch, can go there from no device: it is settled as for a
    // player left (see `SettlePendingOfLeftShare`). A switch back finds none of it to send again.
    for (GemShare& share : _storage->Shares()) {
        if (!share.IsKeptWithLink || !isNoLongerAsked(share) ||
            !TakePendingOfLeftShare(share, /*isSettledNow=*/true))
            continue;
        Log::Warning(Format("The linked player {0} (user {1}), kept with a link whose platform "
                            "account is no longer this device's, never had the changes made for "
                            "it here since",
                            share.Login, share.UserId));
        SettlePendingOfLeftShare(share);
        isLeft = true;
    }
    isLeft |= HoldSharesKeptWithLinkSwitchedAway();
    if (isLeft) _storage->Save();
}

void ApiCoinsTransactionsService::TakeBackSharesLeftBySignOut() {
    if (UserCredentials::IsSignedOutOfPlatform()) return;
    // The link has answered in this run since the player signed in again: it handed a player over,
    // or answered for a login of the install.
    const std::string acting = ActingAccount();
    const bool isAnswered =
        (IsLinkedKey(acting) && _userIdInUseFor == acting && _userIdInUse != 0) ||
        _linksAnsweredInRun.Any([&](const LoginLink& link) { return link.Login == acting; });
    const std::int64_t handedOver = IsLinkedKey(acting) && isAnswered ? _userIdInUse : 0;
    // Handed back, the player is played there again: its share stays marked until the file holds
    // that player's share as well, which keeps the left one from moving at a name (see
    // `IsStillPlayedThroughLink`), whichever write a process ending comes after.
    const auto isTold = [&](const GemShare& share) {
        if (IsSwitchedAwayHere(share.Login, _userCredentials)) return true;
        if (!isAnswered) return false;
        return share.UserId != handedOver || IsStillPlayedThroughLink(share.UserId);
    };
    bool isTaken = false;
    for (GemShare& share : _storage->Shares()) {
        if (!share.IsLeftBySignOut || !isTold(share)) continue;
        share.IsLeftBySignOut = false;
        isTaken = true;
        Log::Info(
            Format("The player signed in to the platform account again: the linked player {0} "
                   "(user {1}) left at the sign-out is left as any other",
                   share.Login, share.UserId));
    }
    if (isTaken) _storage->Save();
}

bool ApiCoinsTransactionsService::HoldSharesKeptWithLinkSwitchedAway() {
    const std::string refusedLogin = RefusedLoginName();
    if (IsBlank(refusedLogin)) return false;
    const std::string acting = ActingAccount();
    const std::int64_t actingUser = _userIdInUseFor == acting ? _userIdInUse : 0;
    bool isHeld = false;
    for (GemShare& kept : _storage->Shares()) {
        if (kept.IsLeft || !kept.IsKeptWithLink || !IsBlank(kept.HeldWhileRefused) ||
            !IsLinkedKey(kept.Login) || kept.Login == acting ||
            (kept.UserId != 0 && kept.UserId == actingUser) || IsDeclinedHere(kept.Login) ||
            !IsSwitchedAwayHere(kept.Login, _userCredentials) ||
            IsRefusedBeforeRead(*_storage, kept))
            continue;
        kept.HeldWhileRefused = refusedLogin;
        Log::Info(Format("The linked player {0} (user {1}) is kept with a link whose platform "
                         "account is no longer this device's; it stays until the login {2} tells "
                         "whether the backend lost it",
                         kept.Login, kept.UserId, refusedLogin));
        isHeld = true;
    }
    return isHeld;
}

bool ApiCoinsTransactionsService::TakePendingOfLeftShare(GemShare& share, bool isSettledNow) {
    // A change sent to the player may have been carried out there, its answer lost: made again
    // on another account it would count twice, and given back it would be a spend that was paid.
    // It stays the player's, to be asked for by its id should the link hand the player over
    // again; its mark names the player's user, so that no other user handed over under the key
    // receives it. So does one that came with a cloud copy, sent or not: the device that made it
    // has it, and moved from here under an id of this device's, it would count twice.
    const auto isNeverSent = [&](const CoinsTransaction& transaction) {
        return transaction.Payload.Login == share.Login && !IsSettled(transaction.Status) &&
               !transaction.DeliveredTo && !IsCopysChange(transaction.Payload);
    };
    for (CoinsTransaction& transaction : _storage->Transactions())
        if (transaction.Payload.Login == share.Login && !IsSettled(transaction.Status) &&
            transaction.DeliveredTo && transaction.DeliveredTo->UserId == 0 &&
            transaction.DeliveredTo->Account == share.Login)
            transaction.DeliveredTo->UserId = share.UserId;
    // Refused now, the login that the share waits for may have been lost with the player. Given
    // up already, or kept with a link that has left it, that login took the player with it, and
    // the share moves at the next pass: what was made for the player moves with it. In use, the
    // player is still there.
    const bool mayBeLost = share.WaitsFor == RefusedLoginName() || share.IsKeptWithLink ||
                           (_userCredentials && _userCredentials->IsGivenUp(share.WaitsFor));
    // An earn settled at once goes to the account in use as it was made, under its id. The same
    // earn may have reached the player after all, in a history that a gems file and a save put
    // back from before its send hide: sent there, and the player's gems taken along to the
    // account in use since, which was shown the id as done with and refuses it now. Earned anew
    // under an id of the settlement's own, those gems would be there twice.
    int readdressed = 0;
    if (isSettledNow || !mayBeLost)
        for (CoinsTransaction& transaction : _storage->Transactions()) {
            if (!isNeverSent(transaction) || transaction.Payload.Coins <= 0) continue;
            transaction.Payload.Login = ActingAccount();
            ++readdressed;
        }
    std::int64_t earned = 0;
    std::int64_t spent = 0;
    for (const CoinsTransaction& transaction : _storage->Transactions()) {
        if (!isNeverSent(transaction)) continue;
        (transaction.Payload.Coins < 0 ? spent : earned) += transaction.Payload.Coins;
    }
    if (earned == 0 && spent == 0) return readdressed > 0;
    TakeOut(isNeverSent);
    share.PendingEarned += earned;
    share.PendingSpent += spent;
    if (!mayBeLost) SettlePendingOfLeftShare(share);
    return true;
}

std::int64_t ApiCoinsTransactionsService::TakeSentToLeftShare(const GemShare& share) {
    std::int64_t sum = 0;
    for (const CoinsTransaction& transaction : _storage->Transactions()) {
        if (!IsSentToLeftPlayer(transaction, share)) continue;
        // A move of no more than the share, as a sign-out's of this device's own share (see
        // `TakeOwnShareOfPlayerGivenUpElsewhere`): carried out, its gems left the account, and the
        // earn that brings them to the login it went to, made only with the answer, never comes;
        // not carried out, they are still on the account. Either way they are still this device's
        // share, and move with it; taken out of the list below, the move is never sent again.
        if (transaction.Payload.MovesTo && -transaction.Payload.Coins <= share.Coins) continue;
        sum += transaction.Payload.Coins;
    }
    if (sum != 0)
        Log::Warning(Format("Gem changes sent to the left player {0} (user {1}) were never "
                            "answered; {2} gems of them move with its share",
                            share.Login, share.UserId, sum));
    TakeOut([&](const CoinsTransaction& transaction) {
        return IsSentToLeftPlayer(transaction, share);
    });
    return sum;
}

bool ApiCoinsTransactionsService::DropShareTakenAlong(GemShare& share) {
    if (!share.IsKeptWithLink || !share.IsMarkedReachedOnlyByLink) return false;
    Log::Warning(Format("The link left the linked player {0} (user {1}), which this device marked "
                        "as reached only by the link: the sign-out that unlinked it took its gems "
                        "along, and this device's share of it, {2} gems, does not move",
                        share.Login, share.UserId, share.Coins));
    // The player is still there, emptied: what never reached it is settled as for any player
    // still there, and what may have reached it stays its own (see `TakePendingOfLeftShare`).
    SettlePendingOfLeftShare(share);
    return true;
}

void ApiCoinsTransactionsService::LeaveShare(GemShare& share) {
    if (FoldIntoOwnLogin(share)) return;
    share.IsLeft = true;
    share.IsLeftBySignOut = IsSignedOutOfLinkHere(share.Login);
    share.PendingEarned = 0;
    share.PendingSpent = 0;
    // The install's login of the time when that player was last handed over: lost with it, if
    // the backend lost every account.
    if (IsBlank(share.WaitsFor)) share.WaitsFor = CurrentLogin(_userCredentials);
    const std::int64_t pending = [&] {
        std::int64_t sum = 0;
        for (const CoinsTransaction& transaction : _storage->Transactions())
            if (transaction.Payload.Login == share.Login && !IsSettled(transaction.Status) &&
                !IsCopysChange(transaction.Payload))
                sum += transaction.Payload.Coins;
        return sum;
    }();
    Log::Warning(Format("The linked player {0} (user {1}) is no longer handed over; this device's "
                        "share of it, {2} gems, waits with the login {3}",
                        share.Login, share.UserId, share.Coins + pending, share.WaitsFor));
    TakePendingOfLeftShare(share);
}

bool ApiCoinsTransactionsService::FoldIntoOwnLogin(const GemShare& linked) {
    if (linked.UserId == 0 || !IsLinkedKey(linked.Login)) return false;
    const GemShare* own = _storage->Shares().Find([&](const GemShare& kept) {
        return !kept.IsLeft && !IsLinkedKey(kept.Login) && kept.UserId == linked.UserId &&
               !MayCarryAnotherBackendsNumber(kept) && !IsReadBeforeMade(linked, &kept);
    });
    if (!own) return false;
    const GemShare merged = linked;
    const std::string& key = merged.Login;
    const std::string login = own->Login;
    const std::int64_t coins = merged.Coins;
    const std::int64_t userId = merged.UserId;
    // The linked player is gone from the list first: `AddToShare` may grow it.
    _storage->Shares().RemoveAll(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == key; });
    AddShareOf(login, merged);
    int taken = 0;
    for (CoinsTransaction& transaction : _storage->Transactions()) {
        if (transaction.Payload.Login != key || IsSettled(transaction.Status)) continue;
        transaction.Payload.Login = login;
        ++taken;
    }
    if (_storage->Shown() == key) _storage->Shown() = login;
    Log::Info(Format("The linked player {0} that is no longer handed over was the login {1} of "
                     "this install (user {2}); its {3} gems and {4} changes not yet sent are "
                     "that login's",
                     key, login, userId, coins, taken));
    return true;
}

void ApiCoinsTransactionsService::SettlePendingOfLeftShare(GemShare& share) {
    const std::int64_t earned = std::exchange(share.PendingEarned, 0);
    const std::int64_t spent = std::exchange(share.PendingSpent, 0);
    if (earned > 0)
        RecordTransaction({.Coins = static_cast<int>(earned),
                           .Source = DeviceGemsSource,
                           .OperationType = CoinsOperationType::Earn,
                           .Login = ActingAccount()});
    if (spent >= 0) return;
    Log::Warning(Format("Gem spends made for the linked player {0}, which no longer reach it, "
                        "are given back: {1} gems",
                        share.Login, -spent));
    Get::Service<Source::PopupQueueService>()->RequestPopupShow(
        Source::PopupType::ConfirmWindow, GemsNoticeArgs("Gems.SpendGivenBack", -spent));
}

void ApiCoinsTransactionsService::SettleLeftSharesOfLoginsHeldAgain() {
    const std::string login = CurrentLogin(_userCredentials);
    bool isSettled = false;
    for (GemShare& share : _storage->Shares()) {
        if (!share.IsLeft || IsBlank(login) || share.WaitsFor != login ||
            (share.PendingEarned == 0 && share.PendingSpent == 0))
            continue;
        SettlePendingOfLeftShare(share);
        isSettled = true;
    }
    if (isSettled) _storage->Save();
}

void ApiCoinsTransactionsService::FoldChangesOfLeftPlayers() {
    const std::string acting = ActingAccount();
    List<std::string> seen;
    bool isFolded = false;
    // The last one left of each key, with no player handed over under that key since.
    for (int i = _storage->Shares().Count() - 1; i >= 0; --i) {
        GemShare& share = _storage->Shares()[i];
        const bool isFirstSeen = !seen.Contains(share.Login);
        if (isFirstSeen) seen.Add(share.Login);
        // The other devices' part of a forgotten login is no player that the device showed: the
        // changes made under that login move with its own share.
        if (!isFirstSeen || !share.IsLeft || share.IsReachedByNoLink || share.Login == acting)
            continue;
        if (!TakePendingOfLeftShare(share)) continue;
        Log::Info(Format("Gem changes made from the gems of the left player {0} are that player's",
                         share.Login));
        isFolded = true;
    }
    if (isFolded) _storage->Save();
}

std::int64_t ApiCoinsTransactionsService::ShareAsFarAsKnown(const std::string& login,
                                                            bool isWithinHeld) const {
    const GemShare* share = _storage->Shares().Find(
        [&](const GemShare& kept) { return !kept.IsLeft && kept.Login == login; });
    // A login that this device never counted a share of: what it held as far as the device knows.
    if (!share) return HeldAsFarAsKnown(*_storage, login);
    return (isWithinHeld ? ShareWithinHeld(*share) : share->Coins) + UnsettledOf(login);
}

std::int64_t ApiCoinsTransactionsService::UnsettledOf(const std::string& login) const {
    std::int64_t sum = 0;
    for (const CoinsTransaction& transaction : _storage->Transactions())
        if (transaction.Payload.Login == login && !IsSettled(transaction.Status) &&
            !transaction.Payload.IsMadeElsewhere)
            sum += transaction.Payload.Coins;
    return sum;
}

std::int64_t ApiCoinsTransactionsService::NeverSentOf(const std::string& login) const {
    std::int64_t sum = 0;
    for (const CoinsTransaction& transaction : _storage->Transactions())
        if (transaction.Payload.Login == login && !IsSettled(transaction.Status) &&
            !transaction.Payload.IsMadeElsewhere && !transaction.DeliveredTo)
            sum += transaction.Payload.Coins;
    return sum;
}

std::int64_t ApiCoinsTransactionsService::NotReachingOf(const std::string& login) const {
    std::int64_t sum = 0;
    for (const CoinsTransaction& transaction : _storage->Transactions())
        if (transaction.Payload.Login == login && !IsSettled(transaction.Status) &&
            !transaction.Payload.IsMadeElsewhere &&
            (!transaction.DeliveredTo || transaction.Payload.Coins < 0))
            sum += transaction.Payload.Coins;
    return sum;
}

std::int64_t ApiCoinsTransactionsService::StandInOthersPartOf(const std::string& login) const {
    // Only as the account holds it now: a balance read before may have missed what another device
    // spent there since.
    if (!_readToGiveUp.Contains(login) || !FindBalance(*_storage, login)) return 0;
    // Played here only, the account holds no gems of another device's: a balance read above this
    // device's share is a wrong answer.
    if (const GemShare* own = FindShare(*_storage, login); own && own->IsPlayedHereOnly) return 0;
    // What they spent there beyond what they put there is within this device's share already (see
    // `ShareWithinHeld`).
    return std::max<std::int64_t>(0, HeldAsFarAsKnown(*_storage, login) -
                                         ShareAsFarAsKnown(login, false));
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
            .Amount = 1,
            .Source = std::string(AppliedHereSource),
            .OperationType = CoinsOperationType::Spend,
            .TransactionId = id,
        });
        if (acting != ActingAccount()) break;
        // Refused for its sign, or answered as the change the account already did under it.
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
