// The clear: the install forgets its own login on purpose, and what that login held, this device's
// share and what it carried there for the others, goes along or waits for the login's verdict.

#include "online/coins/api_coins_transactions_service.h"

#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "online/api_user_attributes_service.h"
#include "online/coins/ledger_rules.h"
#include "online/settings/user_credentials.h"
#include "state/wallet/currency_system.h"

namespace BackendApi {
using namespace Detail;

namespace {

// Of the install's own login: this install took the link that reached the account off it, and read
// its balance after that (see `GemShare::UnlinkedAtWrite`). No device has changed those gems since
// but this one, so the read, with this device's changes since, is what the account holds.
bool IsReadSinceUnlinkedHere(const GemShare* share) {
    return share && share->UnlinkedAtWrite && share->ReadAtWrite &&
           *share->ReadAtWrite > *share->UnlinkedAtWrite;
}

} // namespace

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
    const GemShare* own = FindShare(*_storage, gone);
    if (others <= 0 || !own) return false;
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

} // namespace BackendApi
