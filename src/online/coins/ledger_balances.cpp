// The ledger's balance reads: a balance taken as the player's, read again when it is low, and
// proved by a spend of all of it, put back, before it decides what moves from an account.

#include "online/coins/api_coins_transactions_service.h"

#include "online/coins/ledger_rules.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/user_credentials.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/wallet/currency_system.h"

namespace BackendApi {
using namespace Detail;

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
        bool isDoneUntruly = false;
        if (payload.Coins < 0 &&
            (answer.IsSuccess() ||
             (answer.IsFailure() && answer.Error().ResponseCode == BadRequest))) {
            const auto again = co_await _coinsApiClient->UpdateCoinsAsync(change);
            isCarriedOut = again.IsSuccess();
            if (isCarriedOut && !answer.IsSuccess())
                Log::Warning(Format("The balance check {0} of {1} gems on {2} was answered as "
                                    "refused, and as carried out when sent again",
                                    id, -payload.Coins, login));
            // Done, then refused when sent again: the account refused the spend and answers that
            // refusal again under its id, the first answer a proxy's; or it paid the gems and keeps
            // no ids, and had no more to pay them again. Both refuse the spend for the gems, and a
            // balance read after may show the same in both. Asked by the id alone with a spend of
            // nothing, which no account lacks the gems for, the first gives its kept refusal again,
            // while the second carries it out (see `IsCheckAppliedUnderItsId`).
            if (answer.IsSuccess() && !isCarriedOut && !co_await IsCheckAppliedUnderItsId(id)) {
                isDoneUntruly = true;
                Log::Warning(Format("The balance check {0} of {1} gems on {2} was answered as "
                                    "carried out, and as refused when sent again, as the account "
                                    "keeps it: it was refused",
                                    id, -payload.Coins, login));
            }
        }
        if (isDoneUntruly) {
            ProcessReject(transactions[i]);
            isRefused = true;
            DropEarnOfRefusedCheck(id);
        } else if (answer.IsSuccess() || isCarriedOut) {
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

Task<bool> ApiCoinsTransactionsService::IsCheckAppliedUnderItsId(const std::string& id) {
    const auto asked = co_await _coinsApiClient->UpdateCoinsAsync({
        .CoinsType = ApiClientSdk::CoinsType::Hard,
        .Amount = 0,
        .Source = std::string(AppliedHereSource),
        .OperationType = CoinsOperationType::Spend,
        .TransactionId = id,
    });
    if (asked.IsSuccess()) co_return true;
    // Refused for the gems, a spend of nothing is the refusal kept under the id. Refused for
    // anything else, the account weighed it anew: it keeps no ids, and paid the first send. No
    // answer tells nothing.
    const bool isRefusedHere = asked.IsFailure() && asked.Error().ResponseCode == BadRequest;
    const bool isKeptRefusal =
        isRefusedHere && asked.Error().ErrorCodes &&
        asked.Error().ErrorCodes->Contains(Corvane::Domain::Global::ErrorCode::NotEnoughCoins);
    co_return isRefusedHere && !isKeptRefusal;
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

void ApiCoinsTransactionsService::TakeCheckSpendAsPaid(const std::string& login) {
    GemShare* share = FindShare(*_storage, login);
    if (!share || !share->Held || *share->Held >= 0) return;
    Log::Info(Format("The login {0} paid a balance check of more gems than it held as far as this "
                     "device knew: it held them all",
                     login));
    share->Held = 0;
}

} // namespace BackendApi
