// Logins given up: what a login held as far as the device knows moves, once, to the account in use;
// and the settling and reads before it.

#include "online/coins/api_coins_transactions_service.h"

#include "engine/async/waits.h"
#include "engine/base/process.h"
#include "engine/base/random.h"
#include "engine/platform/preferences.h"
#include "online/api_user_attributes_service.h"
#include "online/coins/ledger_rules.h"
#include "online/settings/user_credentials.h"

namespace BackendApi {
using namespace Detail;

namespace {

// The protected storage was found unreadable at this start, or gone, and every password with it.
bool IsProtectedStorageLostAtThisStart() {
    const Engine::IProtectedStorage& secrets = Engine::Outside<Engine::IProtectedStorage>();
    return secrets.KeptUnreadable().has_value() || secrets.IsLost();
}

// A change of such a check that waits for an answer: the check is left half done.
bool IsCheckWaiting(const CoinsTransaction& transaction) {
    return IsBalanceCheck(transaction) && !IsSettled(transaction.Status);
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

// What this device carried to the account for the player's other devices (see
// `GemShare::OthersPart`), within what the account held beyond this device's share of it.
std::int64_t CarriedWithinHeld(const GemShare& share) {
    const std::optional<std::int64_t> held = HeldBound(share);
    if (!held) return share.OthersPart;
    return std::clamp<std::int64_t>(*held - ShareWithinHeld(share), 0, share.OthersPart);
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

// `gone`, whose share is `own`, is the login that was kept aside as refused (`refusedBefore`),
// given up for its own refusals, and no start held it after the one that signed it up (see
// `GemShare::IsSeenAtSignUpOnly`): only the backend that answered at that start was seen to know
// it, which may have been one put in the player's backend's place for a run, numbering its users
// anew, and the backend that refused it since never was. Its number may be another account's here.
bool IsRefusedEverSinceItsSignUp(const GemShare* own, const std::string& gone,
                                 const std::string& refusedBefore) {
    return own && own->IsSeenAtSignUpOnly && !IsBlank(refusedBefore) && refusedBefore == gone;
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

} // namespace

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
            // Not where the link answered for a stand-in that the player's backend was never seen
            // to know: that answer may have been another backend's (see `LoginLink::AnsweredFor`),
            // and the claim stays as if the link had not answered.
            const bool isAnsweredOnPlayersBackend =
                link->IsAnsweredElsewhere && IsBlank(link->AnsweredFor);
            const bool isLostIfNotAsked = link->IsLoginLost || isFoundLost ||
                                          (isAnsweredOnPlayersBackend && IsBlank(refusedLogin) &&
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
                                      !isAnsweredOnPlayersBackend &&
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
             UserCredentials::IsLoginInLineForDoubt(gone))) {
            isChanged |= KeepOthersPartOfLoginGivenUpUnlinkedHere(gone);
            // Setting the part apart adds a share, which may move the shares in memory.
            own = FindShare(*_storage, gone);
        }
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
            // waits for that login's verdict (see `TakeVerdictOnLoginInDoubt`). Not where the
            // player was read after that login was given up: the backend held the player past
            // whatever loss that login's verdict may find, which then tells nothing of it.
            if (!isKeptByBackend && !isLostItself && IsMarkedAndReadSinceRefused(*_storage, left) &&
                doubted && doubted->Verdict == UserCredentials::Doubt::Open &&
                !IsReadAfterDoubtBegan(left, *doubted)) {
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

} // namespace BackendApi
