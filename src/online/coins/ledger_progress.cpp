// What the progress and its cloud copies keep of the gems, set against what the ledger knows, and
// the gems that the device shows and tells the player of.

#include "online/coins/api_coins_transactions_service.h"

#include "core/text/string_utils.h"
#include "engine/base/random.h"
#include "online/coins/ledger_rules.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/wallet/currency_system.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_queue_service.h"

#include <cmath>

namespace BackendApi {
using namespace Detail;

namespace {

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

} // namespace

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

} // namespace BackendApi
