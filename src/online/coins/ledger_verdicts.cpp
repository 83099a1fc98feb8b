// Logins refused and kept in doubt, and their verdicts: stand-ins that another backend may have
// made, second refusals, and what waits for a login's verdict.

#include "online/coins/api_coins_transactions_service.h"

#include "engine/async/waits.h"
#include "online/api_user_attributes_service.h"
#include "online/coins/ledger_rules.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/user_credentials.h"
#include "state/progress/progress_validation_service.h"

namespace BackendApi {
using namespace Detail;

namespace {

// Such a share that the link still hands over: the login in use tells, once it is refused.
bool IsMarkedKeptSinceRefused(const CoinsTransactionStorage& storage, const GemShare& share) {
    return !share.IsLeft && IsMarkedAndReadSinceRefused(storage, share);
}

// This device last read the account of `read` before the install signed up that of `made`, as the
// device's clock tells (see `ApiCoinsTransactionsService::IsReadBeforeMade`).
bool IsReadBeforeMadeByClock(const GemShare& read, const GemShare* made) {
    return made && made->MadeAt && read.ReadAt && *read.ReadAt < *made->MadeAt;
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

} // namespace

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
    // An answer of a link for it was the player's backend's.
    for (LoginLink& link : _storage->Links())
        if (link.AnsweredFor == own) link.AnsweredFor.clear();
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
    // Read twice: a hostile backend, or one that lost the account's state for a moment, may
    // answer one read low, and a part cut by it would never move the gems cut away. Where the two
    // differ, the higher is what the account holds once a spend of all of it there, put back, is
    // carried out; refused, the lower.
    std::optional<std::int64_t> reads[2];
    for (std::optional<std::int64_t>& read : reads) {
        try {
            const auto balance =
                co_await _coinsApiClient->GetCoinsAsync(ApiClientSdk::CoinsType::Hard);
            if (balance.IsFailure()) ApiErrorExtensions::LogApiError(balance.Error());
            if (balance.IsSuccess()) read = balance.Value();
        } catch (const std::exception& failure) {
            Log::Exception(failure);
        }
        if (!read) co_return false;
        if (*read < 0 ||
            static_cast<float>(*read) > Source::ProgressValidationService::MaxHardCurrency) {
            Log::Error(Format("The backend's gems balance {0} is out of range; not taken", *read));
            co_return false;
        }
    }
    std::int64_t holds = std::min(*reads[0], *reads[1]);
    bool isProved = false;
    if (*reads[0] != *reads[1]) {
        const std::int64_t higher = std::max(*reads[0], *reads[1]);
        Log::Warning(
            Format("The balance of the login {0} was answered as {1}, then as {2}: the {3} "
                   "gems are spent there and put back, and taken only if the account "
                   "pays them",
                   login, *reads[0], *reads[1], higher));
        const BalanceProof proof = co_await ProveBalanceOf(login, higher);
        if (proof == BalanceProof::Unanswered) co_return false;
        if (proof == BalanceProof::Paid) {
            holds = higher;
            isProved = true;
        }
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
    if (!isProved && _storage->Shares().Any(isReckoned)) {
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
    if (marks->IsPlayedThroughSwitch || marks->IsReachedOnlyByLink) co_return true;
    if (!marks->IsLeftByLink) {
        co_await MarkLoginGivenUpReachedOnlyByLink(login, linked);
        co_return true;
    }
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

Task<> ApiCoinsTransactionsService::MarkLoginGivenUpReachedOnlyByLink(const std::string& login,
                                                                      const std::string& linked) {
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    if (!attributes || !co_await attributes->MarkReachedOnlyByLink(/*isLoggingIn=*/true)) co_return;
    Log::Warning(Format("The login {0}, given up, keeps its gems for the link of {1}, which no "
                        "device has left it through yet: its account is marked as reached only by "
                        "the link, so that the device that leaves it through the link takes them "
                        "along",
                        login, linked));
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

} // namespace BackendApi
