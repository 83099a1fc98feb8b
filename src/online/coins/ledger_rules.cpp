// The rules that the ledger's files share, declared in ledger_rules.h: what the ledger's file
// says of an account, a share, a link or a change.

#include "online/coins/ledger_rules.h"

#include "engine/base/random.h"
#include "online/account/api_user_profile_service.h"
#include "online/settings/user_credentials.h"
#include "state/progress/progress_validation_service.h"

namespace BackendApi::Detail {

// Judges the ledger's stored shares, balances, links and changes, and builds and queues the moves
// of gems between accounts. An account is told by its key, which is either a plain login or a
// provider's prefix with the provider id after it, and the link rules cut that prefix off to
// compare ids. What is refused, declined or in doubt comes from static state of UserCredentials,
// so the same storage can get another answer once that state changes. Sums are kept in 64 bits and
// clamped before they are narrowed to the int that a change carries.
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

// Tells of a sign-out for the platform's own kind alone; another kind gets false whatever the
// sign-out state is.
bool IsSignedOutHere(ProviderAccountType type) {
    return type == ApiUserProfileService::ProviderAccountType &&
           UserCredentials::IsSignedOutOfPlatform();
}

bool IsSwitchedAwayHere(const std::string& linkedKey, const Shared<UserCredentials>& credentials) {
    if (!credentials) return false;
    for (const ProviderAccountType type :
         {ProviderAccountType::Google, ProviderAccountType::Facebook,
          ProviderAccountType::AppleSignIn}) {
        const std::string prefix = ApiCoinsTransactionsService::LinkedAccountKey(type, "");
        if (!linkedKey.starts_with(prefix)) continue;
        const std::string linked = linkedKey.substr(prefix.size());
        const std::string inUse = credentials->GetProviderId(type);
        // With an id in use, a different id is enough. With none, the link that was itself
        // declined is left to IsDeclinedHere: if A was declined, A's key gives false here, while
        // B's key of the same kind gives true.
        if (!IsBlank(inUse) ? inUse != linked
                            : !UserCredentials::IsLinkDeclined(type, linked) &&
                                  (UserCredentials::HasDeclinedLink(type) || IsSignedOutHere(type)))
            return true;
    }
    return false;
}

bool IsBalanceCheck(const CoinsTransaction& transaction) {
    return transaction.Payload.Source == ApiCoinsTransactionsService::BalanceCheckSource;
}

// The two zeros differ: a change sent to user 0 is never held to be another's, but with userInUse
// 0 a change sent to user 7 is, since nothing shows that 7 is the one in use.
bool IsDeliveredToAnother(const CoinsTransaction& transaction, std::int64_t userInUse) {
    return !IsSettled(transaction.Status) && transaction.DeliveredTo &&
           transaction.DeliveredTo->UserId != 0 && transaction.DeliveredTo->UserId != userInUse;
}

bool IsSentToLeftPlayer(const CoinsTransaction& transaction, const GemShare& share) {
    return share.IsLeft && transaction.Payload.Login == share.Login &&
           !IsSettled(transaction.Status) && transaction.DeliveredTo &&
           transaction.DeliveredTo->UserId == share.UserId;
}

// The blank test matters because a share whose WaitsFor is blank would otherwise match a blank
// login.
bool IsLeftWith(const GemShare& share, const std::string& login) {
    return share.IsLeft && !share.IsKeptWithLink && !IsBlank(login) && share.WaitsFor == login;
}

bool IsReadThrough(const GemShare& share, const std::string& login) {
    return IsLinkedKey(share.Login) && !share.IsKeptWithLink && !IsBlank(login) &&
           share.WaitsFor == login;
}

// Coins are signed, so the sum is a net change and may be below 0: 50 earned, 20 spent and a
// rejected spend of 30 give 30.
std::int64_t ChangesNotRefused(const CoinsTransactionStorage& storage, const std::string& account) {
    std::int64_t changed = 0;
    for (const CoinsTransaction& transaction : storage.Transactions())
        if (transaction.Payload.Login == account &&
            transaction.Status != TransactionStatus::Rejected)
            changed += transaction.Payload.Coins;
    return changed;
}

// An account with no kept balance starts from 0, so its changes alone make the result, which is
// not clamped and can be negative.
std::int64_t HeldAsFarAsKnown(const CoinsTransactionStorage& storage, const std::string& login) {
    std::int64_t held = 0;
    for (const LoginBalance& kept : storage.Balances())
        if (kept.Login == login) held += kept.Coins;
    return held + ChangesNotRefused(storage, login);
}

std::optional<std::int64_t> HeldBound(const GemShare& share) {
    return share.IsPlayedHereOnly ? std::nullopt : share.Held;
}

// A share of 80 with 50 held gives 50, a share of 30 gives 30, and with no bound the 80 stays
// whole.
std::int64_t ShareWithinHeld(const GemShare& share) {
    const std::optional<std::int64_t> held = HeldBound(share);
    return held ? std::min(share.Coins, *held) : share.Coins;
}

bool IsRefusedBeforeRead(const CoinsTransactionStorage& storage, const GemShare& share) {
    const std::optional<std::int64_t> since = UserCredentials::RefusedLoginSince();
    if (!since) return false;
    // Both counted by the file's writes: their order, however the device's clock was set between
    // them. A read on a clock set back would otherwise pass for one before the refusal.
    const std::optional<UserCredentials::LoginPair> refused = UserCredentials::RefusedLogin();
    // The write counts are used only if the storage noted the refusal of this very login. Equal
    // counts pass as refused first: both at write 5 gives true.
    if (refused && storage.Refused() == refused->Login && storage.RefusedAtWrite() &&
        share.ReadAtWrite)
        return *storage.RefusedAtWrite() <= *share.ReadAtWrite;
    // With a write count missing, the device's clock decides, and strictly: equal times, or no
    // time of reading, give false.
    return share.ReadAt && *since < *share.ReadAt;
}

bool IsMarkedAndReadSinceRefused(const CoinsTransactionStorage& storage, const GemShare& share) {
    return share.IsKeptWithLink && share.IsMarkedReachedOnlyByLink &&
           IsRefusedBeforeRead(storage, share);
}

bool IsReadAfterDoubtBegan(const GemShare& share, const UserCredentials::DoubtedLogin& doubted) {
    return doubted.Since && share.ReadAt && *doubted.Since < *share.ReadAt;
}

// A left share can carry the same login, so it is skipped. The result is the stored share itself,
// which callers can change in place, or null.
GemShare* FindShare(CoinsTransactionStorage& storage, const std::string& login) {
    return storage.Shares().Find(
        [&](const GemShare& share) { return !share.IsLeft && share.Login == login; });
}

const LoginBalance* FindBalance(const CoinsTransactionStorage& storage, const std::string& login) {
    return storage.Balances().Find([&](const LoginBalance& kept) { return kept.Login == login; });
}

bool MayCarryAnotherBackendsNumber(const GemShare& own) { return own.IsSeenAtSignUpOnly; }

std::optional<UserCredentials::Doubt> VerdictOnHandOver(const LoginLink& link) {
    const std::string& to = link.OwnUserHandedOverTo;
    if (IsBlank(to)) return std::nullopt;
    // The line is looked at before the doubt, so a login still waiting there is Open whatever
    // verdict LoginInDoubt holds.
    if (UserCredentials::IsLoginInLineForDoubt(to)) return UserCredentials::Doubt::Open;
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    if (doubted && doubted->Login == to) return doubted->Verdict;
    return std::nullopt;
}

// Left shares don't count, as FindShare skips them, but a change of any status does, even a
// settled or rejected one.
bool KeepsOwnOf(CoinsTransactionStorage& storage, const std::string& login) {
    return FindShare(storage, login) || FindBalance(storage, login) ||
           storage.Transactions().Any([&](const CoinsTransaction& transaction) {
               return transaction.Payload.Login == login;
           });
}

// Both tests are needed: with no id in use, IsSwitchedAwayHere gives false for the declined link
// itself.
bool IsNoLongerAskedHere(const std::string& linkedKey, const Shared<UserCredentials>& credentials) {
    return IsSwitchedAwayHere(linkedKey, credentials) || IsDeclinedHere(linkedKey);
}

CoinsTransaction GemsMove(std::int64_t gems, std::optional<std::string> login) {
    const auto most = static_cast<std::int64_t>(Source::ProgressValidationService::MaxHardCurrency);
    // Clamped while still 64 bits wide, since a cast first could turn a large sum into a wrong
    // number. What lies beyond the limit is not in the returned change, and 0 gems gives a spend
    // of 0, which QueueMoves drops.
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

void QueueMoves(List<CoinsTransaction>& waiting, const List<CoinsTransaction>& moves) {
    // Counts the gains put in front, so that they keep their own order: moves of +5, -3, 0 and +2
    // on a list holding w give +5, +2, w, -3. The two lists must be different ones, as waiting
    // grows while moves is walked.
    int at = 0;
    for (const CoinsTransaction& move : moves) {
        if (move.Payload.Coins > 0)
            waiting.Insert(at++, move);
        else if (move.Payload.Coins < 0)
            waiting.Add(move);
    }
}

bool IsCarriedForOthers(const CoinsOperation& payload) {
    return payload.IsMadeElsewhere &&
           payload.Source == ApiCoinsTransactionsService::DeviceGemsSource && payload.Coins > 0;
}

// The response code alone is not enough: a 400 with no error codes, or with other ones, gives
// false.
bool IsShortOfGems(const ApiClientSdk::ApiError& error) {
    return error.ResponseCode == BadRequest && error.ErrorCodes &&
           error.ErrorCodes->Contains(Corvane::Domain::Global::ErrorCode::NotEnoughCoins);
}

// Unlike GemsMove, this stops at 0 below: an account that holds -5 shows 0 gems, so the debt can't
// be read back from the result.
int ToGems(std::int64_t held) {
    return static_cast<int>(std::clamp<std::int64_t>(
        held, 0, static_cast<std::int64_t>(Source::ProgressValidationService::MaxHardCurrency)));
}

} // namespace BackendApi::Detail
