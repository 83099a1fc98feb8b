// The coins ledger makes the backend the keeper of the gems. Every change of the gems that the game
// makes is recorded in a small file and replayed to the backend, one transaction at a time, each
// with an id of its own that a backend can use to apply it once; once the backend has settled
// every transaction, the ledger takes the backend's balance as the player's. Gems move from one
// account to another only when the device gives a login up for good: what that login held as far
// as the device knows (its last balance and its changes not refused) goes, once, to the account
// that the device plays on, and that login is never taken again. A change belongs to the account
// that the requests spoke for when it was made: the install's own login, or the player that a
// provider link handed over, whose gems stay that player's. Until the backend client has started,
// nothing is recorded.
//
// Two devices of one player both change the gems of one account, and a backend that has lost its
// accounts leaves each knowing only its own part of what that account held, and neither which of
// their last balances is newer. So each device keeps its share of every account it plays on (what
// its own accepted changes put there), and each moves its own share once that account is gone:
// the shares of the devices add up to what the account held, and none counts another's.
#pragma once

#include "backend_client/clients/coins_client.h"
#include "core/services/service.h"
#include "engine/async/completion.h"
#include "online/coins/transaction_storage.h"
#include "online/online_events.h"
#include "state/model/events/currency_events.h"
#include "ui/model/confirm_window_args.h"

#include <limits>

namespace Source {
struct PlayerProgressData;
}

namespace BackendApi {

using CoinsTransactionStorage = TransactionStorage<CoinsTransaction, CoinsOperation>;

class ApiCoinsTransactionsService : public Source::Service {
public:
    static constexpr const char* StorageName = "coins_transactions";
    // Seconds of the scaled frame clock between the periodic passes, and between looks for a
    // login.
    static constexpr float UpdatePeriodSeconds = 60;
    static constexpr float AuthorizationPollSeconds = 5;
    // The source of the change that brings the gems of a login given up to the account in use, and
    // of the one that takes them back (see `TakeBackMovesOfUserHandedOver`).
    static constexpr const char* DeviceGemsSource = "DeviceGems";
    // The source of the change that asks an account whether it applied an id (see
    // `TakeBackMovesOfUserHandedOver`), which no account carries out, or carries out as nothing
    // (see `IsCheckAppliedUnderItsId`).
    static constexpr const char* AppliedHereSource = "AppliedHere";
    // The gems of that ask's spend: more than any balance holds, so that no account carries it out,
    // whether it weighs the kind of a change or its amount alone.
    static constexpr int AskedAppliedGems = std::numeric_limits<int>::max();
    // The source of the spend that proves a balance answered before a move (see
    // `CheckBalanceOfLoginToGiveUp`), and of the earn that puts its gems back.
    static constexpr const char* BalanceCheckSource = "BalanceCheck";
    // How many moves of logins given up the ledger keeps to take back, the newest.
    static constexpr int MostMovesKept = 16;
    // Begins the name under which the ledger keeps the changes made for a player that a provider
    // link handed over; the device does not know that player's login.
    static constexpr const char* LinkedAccountPrefix = "linked:";
    // The accounts on which the users given up here are known to be named, the latest kept.
    static constexpr int MostAccountsNamedOn = 16;
    // How many ids of changes that have left the list are kept of the runs before the last one
    // (see `TakeOut`). A record brings a change again only after a game that ended between the
    // ledger's write and the progress's next, so only those of the last run can come back: the
    // ids that left since the last run began are all kept, however many left at once.
    static constexpr int MostGoneIds = 256;
    // How many earns past the records that a start trusts the file holds, as many as it trusts,
    // beyond those that wait in this run (see `AwaitEarn`).
    static constexpr int MostAwaitedEarns = 16;
    static std::string LinkedAccountKey(ProviderAccountType type, const std::string& providerId);
    // The notice of the ledger's texts `key` + "Title" and "Description", with the count of gems
    // filled in, in the language in use and in one switched to while it is open.
    static Source::ConfirmWindowArgs GemsNoticeArgs(const std::string& key, std::int64_t gems);

    void Init() override;

    // One pass of the ledger: records the change at once, if it is one of the gems made by the
    // game, then waits for its turn and sends what is pending. The backend's balance is taken only
    // when nothing is pending after its answer. Never fails.
    Task<> OnEventCurrencyChangedAsync(std::optional<Source::EventCurrencyChanged> change,
                                       bool forceUpdate);
    // True when nothing remains pending. A change goes only to the login that it was made under:
    // one of a login kept aside as refused waits for it to hold again. Made while there was no
    // login, it goes to the one that holds now.
    Task<bool> TryPerformTransactionsAsync();

    static void ProcessFailure(const ApiClientSdk::ApiError& error, CoinsTransaction& transaction);
    static void ProcessReject(CoinsTransaction& transaction);
    static void ProcessGenericError(CoinsTransaction& transaction);

    // Empty until the backend client has started.
    const CoinsTransactionStorage* Storage() const { return _storage.get(); }
    // Keeps the ledger still, neither sending nor taking a balance, for as long as the permit is
    // held: taken before a request that may have the backend speak for another user, and dropped
    // once the ledger has heard whom it speaks for, so that no change goes to a user that it was
    // not made under. What is pending for the account that the requests speak for now is sent
    // first: after the change it would wait for that account, which a linked install speaks for
    // only between its login and the link of each start.
    //
    // With `untilSent`, what is pending for that account is tried again until it has gone (or the
    // requests speak for another account): taken before the install leaves a linked player for
    // good, whose changes it could not send afterwards.
    //
    // Every request of a provider account takes it, and may link one of the install's logins,
    // through which another device then plays: from the hold on, no account is taken as played
    // here only (see `GemShare::IsPlayedHereOnly`), nor is the login that the requests speak for
    // taken as unlinked by this install (see `GemShare::UnlinkedAtWrite`), unless the answer hands
    // another player over, which tells that the link was on that player's account.
    Task<Gate::Permit> HoldForUserChange(bool untilSent = false);
    // Whom the requests speak for: the install's login, or the key of a linked player.
    std::string ActingAccount() const;
    // The backend answered a link of the provider account without handing another player over:
    // the provider account is the one that the requests speak for. What the ledger keeps as its
    // linked player's is then that account's, and is sent to it: held for a hand-over that no
    // link makes any more, it would never go.
    //
    // The install's own login then holds that provider account's link: a login given up later
    // while it holds it is reached through the link again, by this device or another, and its
    // gems stay with it rather than move. The logins that held the link before no longer do (see
    // `DropOtherClaimsOnLink`).
    void TakeLinkedPlayerAsActing(ProviderAccountType type, const std::string& providerId);
    // A link of the provider account asked while the requests spoke for `login`, a login of the
    // install, went without its answer coming back: the backend may have made it for that login.
    // The login is taken as holding the link (see `LoginLink::IsAnswerLost`), so that a give-up
    // of it leaves its gems with the link rather than moving them while the link still reaches
    // them, until an answer of that link tells where it is.
    void NoteLinkAnswerLost(ProviderAccountType type, const std::string& providerId,
                            const std::string& login);
    // The link of a switch made anew for the login in use while a login is kept aside as refused:
    // the backend may have lost the player that the switch followed, whose gems the device still
    // shows. They stay that player's, and so do the changes made from them until the balance of
    // the account in use is read: sent to the login that stands in, which never held them, a spend
    // would be refused there with its item kept.
    void KeepShownGemsWithPlayerSwitchedFrom(const SwitchToMark& mark);
    // The install signed out of that provider account, switched from it, or deleted its link: the
    // backend keeps the link on no login of the install any more, nor on the player left, if the
    // install had taken that player's gems along. While a login is kept aside as refused, the
    // other logins that held it keep their claim (see `DropOtherClaimsOnLink`).
    void ForgetLink(ProviderAccountType type, const std::string& providerId);
    // The install declined that provider account's link once its player's gems went along (see
    // `TakeGemsOfPlayerLeftForGood`): the backend keeps the link, which this device asks no more,
    // and this device's share of the player left empty is done with.
    void ForgetPlayerDeclined(ProviderAccountType type, const std::string& providerId);
    // With the hold taken, before a switch of provider accounts leaves the linked player that the
    // requests speak for for the new one, `to`: should the switch link `to` to that same player,
    // the install whose login that player is would never learn of the new link, so the player is
    // noted in the ledger's file, with its user, to be marked as played through the link of a
    // switch (see `MarkPlayerPlayedThroughSwitch`) before any change of this device reaches it
    // through that link, at this start or, after a kill, at the next. False when the note could
    // not be written: the switch must not go ahead.
    Task<bool> BeginSwitchOfLinkedPlayer(ProviderAccountType type, const std::string& to);
    // A switch of provider accounts linked the new one, `to`, to the linked player that the old
    // one, `from`, handed over: the requests speak for that player still, through the new link,
    // which a leave later in the run leaves and the next start asks. What is made for it from now
    // on is kept under the new link; this device's share under the old one stays the player's.
    // Gems that the switch took along from the player as it left the old link (see
    // `TakeGemsOfPlayerLeftForGood`) go back to it: the new link reaches it.
    void FollowLinkedPlayer(ProviderAccountType type, const std::string& from,
                            const std::string& to);
    // The install forgets its own login on purpose, as when the player clears the progress; told
    // before the credentials go. The backend keeps that login's account, and every other, but no
    // login of the install reaches it any more: what it held as far as the device knows moves to
    // the next login to hold (unless it holds a link that this device declined, which still hands
    // that account to the player's other devices: the clear took this device's share along then,
    // see `TakeOwnShareAlongFromClearedLogin`), and the players left while it was in use (see
    // `LeaveShare`) wait with that login, as players still there. Until a login holds again, the
    // requests speak for one that the install no longer has, or for a player that its link handed
    // over, and nothing is sent.
    //
    // Where this install itself took off it, in this run, the link that answered for it in this
    // run (a sign-out, a switch or the clear's deletion), or did so at an earlier run and read its
    // balance since (see `GemShare::UnlinkedAtWrite`), it holds no link left, and no device
    // reaches it any more: the other devices' shares of it, which they would move only once they
    // read its user named there, are lost unless they move along. They move once a later start
    // has seen the backend keep that login since the clear, and so do the gems that this device
    // carried there for them (see `KeepOthersPartOfLoginReachedByNoLink`).
    void ForgetOwnLogin();
    // Told before `ForgetOwnLogin`, while the requests still speak for the install's own login:
    // names that login's user on its own account. Another device that still plays the account
    // through a provider link reads the name there and moves its own share once it has left the
    // account, however it leaves (see `ShareGivenUpUsers`): the two devices may never share
    // another account, where the name would otherwise have to reach it. Nothing when the
    // requests speak for another account, or the backend cannot be reached.
    Task<> NameOwnLoginOnItself();
    // Told after `NameOwnLoginOnItself`, while the requests still speak for the install's own
    // login. Where that login holds a link that this device declined, its gems would stay on its
    // account, which the link still hands to the player's other devices (see
    // `MoveGivenUpLogins`); but a backend that loses its accounts before this device starts again,
    // or another device that left that account first, would leave nobody to move them. So this
    // device's share of it goes now, as a leave takes a player's gems along (see
    // `TakeGemsOfPlayerLeftForGood`): spent there, within the balance read just now, and earned by
    // the next login to hold once the backend has carried the spend out. A spend not carried out
    // leaves the share there, as before. Gives the hold of the ledger, to be kept until the login
    // is forgotten: no pass may send that earn to the login that the install leaves.
    Task<Gate::Permit> TakeOwnShareAlongFromClearedLogin();
    // Of the cleared login `login`, with the requests speaking for it: another device left its
    // account through a link while this login still reached it (see
    // `ApiUserAttributesService::LeftByLinkKey`), and the link `linked` that this device declined,
    // which it never asks again, reaches the account no more. The other devices' part of it is
    // then kept as for a login that no link reaches (see `KeepOthersPartOfLoginReachedByNoLink`).
    Task<> ReadLeaveOfDeclinedLink(const std::string& login, const std::string& linked,
                                   bool isDeclined = true);
    // Of the cleared login `login`, as `ReadLeaveOfDeclinedLink`, where it holds the link of a
    // platform account that this device no longer uses: given up, it would keep its gems there for
    // that link (see `MoveGivenUpLogins`), which another device's sign-out may have taken off it.
    Task<> ReadLeaveOfLinkSwitchedAway(const std::string& login);
    // Of the cleared login `login`, with the ledger held and the requests speaking for it: this
    // install took the link that reached it off it (see `GemShare::UnlinkedAtWrite`), so no device
    // reaches the account after the clear, and another device that spent there beyond what it put
    // there never moves its share below 0. What moves of this device's share is kept within what
    // the account held as far as the device knows (see `MoveGivenUpLogins`), which is as old as
    // the last balance read: where none was read since the link went, the other device may have
    // spent there since. So what waits is sent and the balance is read now, once. Nothing when it
    // cannot be read: the older read stays.
    Task<> ReadBalanceOfLoginReachedByNoLink(const std::string& login);
    // As the install forgets `login`, read as left through a link (see
    // `ReadLeaveOfLinkSwitchedAway`): the links that it holds of platform accounts that this device
    // no longer uses reach it no more, and go. Its gems then move as a given-up login's, and the
    // other devices' part waits as for a login that no link reaches (see
    // `KeepOthersPartOfLoginReachedByNoLink`). A link reaches one account at a time, and only this
    // install's login could make it anew on that account: a mark written by another device's
    // leave tells that the link kept in this device's file is gone. True when one went.
    bool ForgetLinksLeftSinceSwitchedAway(const std::string& login);
    // With the hold taken (see `HoldForUserChange`), before the install leaves the linked player
    // that the requests speak for through the link `leaving` (see `LinkedAccountKey`): it signs out
    // of that provider account, switches to another one, or deletes its link. Each unlinks that
    // player; one that no login reaches any more (see
    // `ApiUserAttributesService::MarkReachedOnlyByLink`) is then out of every device's reach, and a
    // device that kept a share of it drops that share, since the leave took the gems along. So what
    // it holds goes to the install's own login: spent there at its balance read just now, and
    // earned by the own login once the backend has carried the spend out. A read may say less than
    // the account holds, so it is read again after each move, until it holds nothing. Moved so,
    // the gems leave the account, and no device can move them again.
    //
    // True when the install may leave the player: a login still reaches it, or it holds nothing.
    // False when the gems could not be taken along (the mark or the balance not read, a change for
    // the player not sent, gems still there after the last move): the install then keeps the link,
    // which reaches them from every device of the player, as before the leave.
    //
    // With `isLinkKept`, the install leaves the player while the backend keeps the link, as a
    // decline does (see `ForgetPlayerDeclined`): a login that still reaches the player is not told
    // that the link left it.
    Task<bool> TakeGemsOfPlayerLeftForGood(const std::string& leaving, bool isLinkKept = false);
    // Once the backend has answered the unlink of `leaving` done, while the requests still speak
    // for that player: the leave that `TakeGemsOfPlayerLeftForGood` found to leave the gems there
    // for a login that still reaches them is marked on the account (see
    // `MarkPlayerLeftByItsLink`). Written before the unlink, the mark would stand where an unlink
    // cut or refused left the link, and another device that reads it would take what the link
    // still reaches for left (see `SetApartWhatTheLeftLinkHeld`), while this device plays it on.
    // A process ended between the two misses the mark, which leaves those gems where they are.
    Task<> MarkLeaveOfLinkDone(const std::string& leaving);
    // The install leaves the linked player `acting`, which a login still reaches, so its gems stay
    // there for that login: the account is marked as left by its link (see
    // `ApiUserAttributesService::LeftByLinkKey`). Not written, the mark is missed, as before.
    Task<> MarkPlayerLeftByItsLink(const std::string& acting);
    // The link of `linked` answers for `acting`, a login of the install, which the requests speak
    // for: made anew, or kept, it reaches that account now, and a mark of an earlier leave through
    // that link (see `ApiUserAttributesService::LeftByLinkKey`) is taken back, so that a clear does
    // not read the link as gone (see `ReadLeaveOfLinkSwitchedAway`). The mark of a leave through
    // another link that the login holds stays: that link is gone all the same. Not written, the
    // mark may stay, as before.
    Task<> TakeBackLeaveOfLink(std::string acting, std::string linked);
    // The most moves of one leave (see `TakeGemsOfPlayerLeftForGood`).
    static constexpr int MostMovesAlong = 3;
    // Nothing is left to do for the account in use: no pass runs, and the balance last taken
    // holds every change made for it.
    bool IsAtRest() const;
    // The login refused for a while holds again, and the install's login, which stood in for it,
    // is to be given up: what moves is its share within what the account holds (see
    // `MoveGivenUpLogins`). Another device of the player may have spent or earned there since this
    // device last read it, or an answer may have been lost. True when what the account holds
    // could change what moves: this device put gems there, or has changes for it not yet
    // settled. So too when this device knows its user or a link that it holds, which decide
    // where its gems stay: whether this backend knows the login at all is then asked as well
    // (see `ForgetUserOfLoginRefusedItself`). So too when the gems file keeps no share of it and
    // no platform account was asked while it was played here: a file put back from before its
    // sign-up knows nothing of what it bought.
    Task<bool> IsBalanceNeededToGiveUp() const;
    // The refused login holds again, and the login that stood in for it, `login`, is refused
    // itself there: this backend knows no account of it. It was made while the install's own
    // login was refused, so on a backend that knew none of the install's logins (one put in the
    // player's backend's place for a while), or this backend has lost it since. Either way the
    // backend user that this device learnt of it numbers no account here, where another account
    // may carry the same number, and the links that it made were made there: no user that a link
    // hands over here is its account. So its user is forgotten, and its links, before it is given
    // up: what it held as far as this device knows moves, and its user is named for no device.
    // Not so for one that its link may still hand over (see `IsMaybeKeptThroughItsLink`).
    Task<> ForgetUserOfLoginRefusedItself(const std::string& login);
    // With the requests speaking for that login once more, and until the refused one logs in
    // again: sends what is pending for it and reads its balance, kept as the login's last, without
    // showing it, and its marks (see `LeaveStandInPlayedThroughSwitch`). True once nothing is
    // pending for it and both are read; otherwise the login must not be given up yet, since what
    // would move is not what the account holds, or its gems may still be played elsewhere.
    Task<bool> SettleLoginToGiveUp();
    // With the requests speaking for `login`, the login in doubt, which has just held again: the
    // parts that wait for its verdict as the other devices' (see `GemShare::IsReachedByNoLink`)
    // were reckoned from a balance that the backend may have answered higher than it held, or
    // that another device spent from since. What of each was reckoned from that balance, beyond
    // what this device carried there for them, is cut to what the account holds now beyond this
    // device's share of it, which moved before them (see `GemShare::Held`). What it holds now is
    // read twice, and the higher of two differing reads taken once the account pays it (see
    // `ProveBalanceOf`): one read answered low would cut gems that no device moves again. True
    // once read and cut, or when nothing waits so; otherwise the verdict must wait for a later
    // start, since what would move may be more than the account holds.
    Task<bool> BoundPartsWaitingForLoginHeld(const std::string& login);
    // With the requests speaking for `login`, the login in doubt, which has just held again: where
    // its own share waits for this verdict (see `GemShare::IsMovedAtItsVerdict`), its balance is
    // read as for a second refusal found held (see `ReadSecondRefusedHeldToGiveUp`), and what the
    // share moves at the pass after is kept within it, with the other devices' part beyond it. True
    // once read, or when nothing waits so; otherwise the verdict must wait for a later start, since
    // what would move may be more than the account holds.
    Task<bool> ReadOwnShareMovedAtItsVerdict(const std::string& login);
    // True when a linked player that this device left while `login` was the install's waits with
    // it (see `LeaveShare`), or is left at the next pass (see `LeaveLinkedPlayersSwitchedAway`), or
    // a user given up while it was refused (see `KeepUserToName`): given
    // up for its refusals, `login` is then kept in doubt, since whether the backend lost it decides
    // where that player's share goes, and whether that user is named (see
    // `TakeVerdictOnLoginInDoubt`). Never for a stand-in that may be another backend's (see
    // `IsOfAnUnknownBackend`).
    Task<bool> HasPlayersWaitingWith(const std::string& login) const;
    // True when `login`, refused while the login kept aside as refused is refused too, and so given
    // up at once, holds a provider account's link, or a linked player that this device read
    // through it after that refusal began waits with it. A backend that lost its accounts lost
    // them with it, while one that refused every login for a while still keeps them: once this
    // device no longer uses that platform account, which of the two it was decides whether what
    // the login held stays there or moves, and whether that player is still there (see
    // `MoveGivenUpLogins`), which the refusal of the login kept aside tells nothing of. So too
    // where a player kept with a link and marked as reached only by it was read since that
    // refusal began: should the link leave it, a sign-out elsewhere took its gems along only if
    // the backend kept its accounts. So too where this device carried gems there for the player's
    // other devices (see `GemShare::OthersPart`): where the backend kept its accounts, no device
    // but this one moves them. So it is kept in doubt (see `UserCredentials::KeepLoginInDoubt`),
    // and they wait for its verdict. A stand-in that may be another backend's (see
    // `IsOfAnUnknownBackend`) only where it holds a link, and only for what it held itself.
    // So too where a link that this device declined handed the own account of the login kept
    // aside over to `login` (see `IsKeptByLinkDeclinedWhileRefused`): refused now, it no longer
    // shows that the backend keeps that account, and its verdict tells.
    Task<bool> WaitsForVerdictOfSecondRefused(const std::string& login) const;
    // Login files put back from a backup named `login`, which this install gave up since, with its
    // `password`: the doubt kept of it with those files went with them, and what waits here for
    // its verdict (see `HasWaitingWith`), as the other devices' part of a login forgotten by a
    // clear, would wait for ever. It is kept in doubt again, or in line for it, as it was kept.
    Task<> KeepGivenUpLoginInDoubtForWhatWaits(std::string login, std::string password) const;
    // This device carried gems to `login` for the player's other devices (see
    // `GemShare::OthersPart`). Read on the main thread.
    bool HasCarriedForOthers(const std::string& login) const;
    // Of such a login (see `WaitsForVerdictOfSecondRefused`): what waits for it waits for its
    // verdict alone, and it waits in line while another login is in doubt (see
    // `UserCredentials::KeepLoginInDoubtOrInLine`): what this device carried there for the other
    // devices, or a linked player read through it after the refusal of the login kept aside
    // began, which neither that login's verdict nor the login in use tells of. Read on the main
    // thread.
    bool WaitsInLineAsSecondRefused(const std::string& login) const;
    // Of `gone`, about to move at this pass: the login in doubt, its verdict still open, or in line
    // for the doubt, and given up as a second refusal while `refusedLogin` is kept aside, now or at
    // an earlier pass (see `GemShare::IsMovedAtItsVerdict`, set here and `isMarked` then). True
    // while its own share waits so. Not asked of a stand-in of another backend, which reaches none
    // of its gems here.
    bool IsOwnShareWaitingForVerdict(const std::string& gone, const std::string& refusedLogin,
                                     bool& isMarked);
    // With the requests speaking for `login`, the login in doubt, which has just held again: where
    // it was dropped as a second refusal while its link answered for another login (see
    // `IsClaimWaitingForVerdict`), that answer came at the start at which a backend refused
    // it, and the player's backend kept it: its claim on the link is what it was before. Unless
    // another device plays it through the link of a switch, which this device never learns of
    // (see `LeaveStandInPlayedThroughSwitch`): then that link reaches it, the claim is dropped and
    // its gems stay there. True once read, or when nothing waits so; otherwise the verdict must
    // wait for a later start.
    Task<bool> KeepClaimOfSecondRefusedHeld(const std::string& login);
    // With the requests speaking for `login`, such a login found held whose claim stays: its
    // balance, the lower of two reads, is kept to give it up with (see
    // `KeepBalanceOfLoginToGiveUp`). Should the link that it claims answer for another login of the
    // install in this run, on the backend now known to be the player's, no link reaches the account
    // any more, and the login is given up. As for a stand-in given up once the refused login holds
    // again, what the player's other devices put there moves then, as theirs, and its user is named
    // for no device (see `StandInOthersPartOf`): a name on this device's account reaches no device
    // that switched its platform account away since. Not read while a change of the login waits,
    // nor kept when the read fails: the user is named then, as before. False only when the read
    // failed.
    Task<bool> ReadSecondRefusedHeldToGiveUp(const std::string& login);
    // With the requests speaking for `login`, the login in doubt, which has just held again: where
    // it was forgotten on purpose while it held the link of a platform account in use here (see
    // `KeepForgottenLoginForItsLink`), and that link has not answered for another login yet, its
    // marks are read all the same. Played through the link of a switch elsewhere, its claim goes,
    // and its gems stay there; an answer of the link for another login later drops the claim of a
    // login no longer in doubt, and would otherwise move them while that device plays them. False
    // when the marks could not be read or written: the verdict waits for a later start.
    Task<bool> KeepForgottenClaimPlayedThroughSwitch(const std::string& login);
    // With the requests speaking for `login`, the login in doubt, which has just held again: its
    // only link is of a platform account that this device no longer uses, or one that it declined
    // after the link handed the login's account over while it was refused (see
    // `LoginLink::IsHandOverHeld`), and another device left the account through that link since
    // (the sign-out's mark, see `ApiUserAttributesService::MarkLeftByLink`). The backend kept the
    // account and no link reaches it any more: no device plays its gems, and kept for the link they
    // would be lost. The link goes from the file, so that this device's share moves within the
    // balance read here, and the rest of that balance, which the other devices put there, is set
    // apart as their part (see `GemShare::IsReachedByNoLink`): it moves with the verdict, as
    // theirs, and the user is named for no device, whose own shares then stay where they wait. True
    // once read, or when nothing waits so; otherwise the verdict must wait for a later start.
    Task<bool> SetApartWhatTheLeftLinkHeld(const std::string& login);

private:
    // ---- The passes, and the list of changes: recorded, sent and answered
    void OnApiSdkInitialized(const Events::EventApiSdkInitialized& e);
    void OnUserAuthorized(const Events::EventUserAuthorized& e);
    // Sends what is pending for the account in use, with the hold taken; see `HoldForUserChange`
    // for `untilSent`.
    Task<> SendPending(bool untilSent);
    Routine UpdateCoinsRoutine();
    // The install signed up the login in use just now: its account holds no gems but those that
    // this device sends it. Kept as its balance and share before the first read, so that what a
    // balance answer says beyond them (another device cannot have played there yet) is shown but
    // never counted as this device's, to move once the login is given up. Marked as played here
    // only (see `GemShare::IsPlayedHereOnly`), unless a provider account was asked in this run
    // before: that request may have linked the new account.
    void KeepNewAccountEmpty();
    // Appends the change as a new transaction and writes the file; one that the list holds, or
    // held (see `TakeOut`), is not taken again.
    void RecordChange(const Source::EventCurrencyChanged& change);
    // Takes out of the list the changes that `isOut` picks, and keeps their ids. Their gems are in
    // a balance taken, or go with an account's to another account or into a left player's share,
    // or were refused: a record that brings one of them again (the progress keeps its earns and
    // purchases until the ledger has them, and a game ended before that write hands them over
    // again) is not taken, which would count its gems twice wherever the account in use never
    // saw its id. Gives how many were taken.
    int TakeOut(const std::function<bool(const CoinsTransaction&)>& isOut);
    bool HasGone(const std::string& id) const;
    // Held in the list, or taken out of it.
    bool IsKnownChange(const std::string& id) const;
    // Writes the id of an earn past the records that a start trusts, before the progress holds
    // its record: true once the file holds it. The ids of earns that wait in this run all stay
    // until the ledger has their earns: on a disk that refuses the progress for long, more than
    // `MostAwaitedEarns` may wait for the one write that holds them all.
    bool AwaitEarn(const std::string& id);
    // Marks in the kept ids where this run begins, with a blank entry.
    void MarkRunInGoneIds();
    // With a new id when `id` is blank.
    void RecordTransaction(CoinsOperation operation, const std::string& id = {});
    // The account whose gems the device shows, which a new change is made from: the one whose
    // balance was taken last. Once a login is refused, the device still shows its gems until the
    // balance of the login that stands in is taken, so a change made meanwhile is the refused
    // login's: it waits for it, or moves with it when it is given up. So too for one refused as a
    // second login, given up at once, until its gems move. Sent to the account that stands in,
    // which never held those gems, a spend would be refused there with its item kept.
    // Likewise a linked player's, whose gems the device shows from the run before until a
    // balance is read again, and the install's own login's, whose gems the device shows after a
    // link until the linked player's balance is read.
    // Otherwise, the account that the requests speak for.
    std::string AccountOfShownGems() const;
    // Made for another account than `acting` (see `IsTheirs`), or sent before to another backend
    // user than the one that the requests speak for now, where it may have been carried out.
    bool IsForAnother(const CoinsTransaction& transaction, const std::string& acting) const;
    // Not settled, and made for the account that the requests speak for, or before any.
    bool HasPendingTransactions() const;
    // The backend user that the requests speak for, as the token says; 0 when not known. Asked
    // once for each account that they speak for.
    Task<> LearnUserInUse();
    // The moves of an account given up queued, the ids of the changes done with keep to be shown to
    // the account that the moves go to (see `IdsToShowOnMove`).
    void KeepGoneIdsToShowOnMove();
    // Once the moves are sent, each kept id goes to the account in use as a spend of more gems than
    // any balance holds (see `AskedAppliedGems`), which it refuses for the gems and answers so
    // whenever the id comes again; an id it did itself keeps its own answer. Nothing is applied
    // either way: a spend of a positive amount, as this once was, is carried out as an earn by a
    // backend that weighs the amount alone.
    Task<> ShowGoneIdsToAccountMovedTo();
    // A take-back of a move (see `TakeBackMovesOfUserHandedOver`) that the login it goes back from
    // refused, short of the gems: another device spent them there, or the ledger knew that login
    // to hold more than it did (a gems file put back older, say). The gems are still held twice,
    // there and on the account that the link hands over again: they come off the latter once the
    // link hands it over, in one spend, which that account in turn may refuse.
    void TakeRefusedTakeBackOffThePlayer(const CoinsTransaction& refused);
    // A spend of the player's that an account refused, short of the gems, while this device's
    // share there covered it: gems that the share counts are not on the account (a change that
    // the backend said done of and never applied, say). The player keeps what the spend gave, and
    // the spend stays in the share, so that a move of the share once the login is given up
    // carries no more than the account holds; moved whole, it would give back the missing gems on
    // top of the spend that they paid for. On an account that other devices reach, the refusal
    // may as well come of their spends of this device's gems, which they move back themselves:
    // there the spend stays in the share only as far as this device's earns there are found never
    // applied (see `FindEarnsForgottenOn`).
    Task<> KeepRefusedSpendInShare(CoinsTransaction refused);
    // This device's earns on `login` that the account answered done, still in the list, asked by
    // their ids whether the account applied them (see `IsEarnForgottenUnderItsId`): the gems of
    // those it never applied, found in this run and not yet taken off the share by a refused spend.
    Task<std::int64_t> FindEarnsForgottenOn(const std::string& login);
    // True where the account refuses, for the gems, a spend of more than any balance holds under
    // the earn's id `id`, and then gives that refusal again for a spend of nothing under it: it
    // keeps ids and never applied that one. An account that applied it answers as then; one that
    // keeps no ids carries out the second, and tells nothing.
    Task<bool> IsEarnForgottenUnderItsId(const std::string& id);
    // With the requests speaking for `login`, the login in doubt that has just held again, whose
    // gems stay with the link of `linked` since no device has left the account through it yet:
    // this device gives the login up, and only the link reaches the account from now on. It is
    // marked so (see `ApiUserAttributesService::MarkReachedOnlyByLink`), so that the device that
    // leaves it through the link later, a sign-out whose unlink was cut until after this verdict
    // among them, takes its gems along to its own login; left unmarked, nobody would reach them
    // once the link is off. Not written, the mark is missed, as before.
    Task<> MarkLoginGivenUpReachedOnlyByLink(const std::string& login, const std::string& linked);

    // ---- Provider links: the player handed over, switches, unlinks and declines
    // This install took off the install's login `login` a link that answered for it in this run:
    // kept in the login's share (see `GemShare::UnlinkedAtWrite`) for a clear at a later run.
    void KeepUnlinkedHere(const std::string& login);
    // A link answered for the install's login `login`, which is reached through it again: the
    // unlink kept for it goes. True when one went.
    bool ForgetUnlinkedHere(const std::string& login);
    // Before a request of a provider account, which may link the login that the requests speak
    // for: its unlink leaves the file, and is put back once the answer has handed another player
    // over (see `PutBackUnlinkHeldBack`). A request that ends without an answer may have made the
    // link: the unlink stays gone.
    void HoldBackUnlinkOfLoginInUse();
    void PutBackUnlinkHeldBack();
    // A request of a provider account is about to go (see `HoldForUserChange`): the marks of the
    // accounts played here only are taken back, in the file and in the settings kept apart, and
    // none is made in this run.
    void ForgetAccountsPlayedHereOnly();
    // The request's answer handed another player over: the platform account's link is on that
    // player's account, and the request linked none of the install's, so no other device
    // reaches them through it, and the marks that it took back are put back. An answer that
    // links the account in use, or none at all, leaves them off.
    void PutBackAccountsPlayedHereOnly();
    // A gems file put back from before a request of a provider account may still mark accounts
    // that another device may have reached since (see `UserCredentials::ReachableElsewhereKey`):
    // the marks are taken off as the file is read.
    void ForgetMarksOfAccountsReachableElsewhere();
    // The player kept this device's progress over a linked player's: from now on the device
    // shows its own account's gems, as far as it knows them, and a change is that account's.
    void OnLinkDeclined(const Events::EventProviderLinkDeclined& e);
    // The link of `linked` answered for `login` without handing another player over. While a login
    // is kept aside as refused, the backend that answered may not be the player's: one put in its
    // place for a while knows none of the install's logins, and makes the link anew for the login
    // that stands in, while the player's backend still keeps it on the login that held it. So the
    // other logins that held it keep their claim, marked, and a given-up one waits for what the
    // link hands over at a later start (see `MoveGivenUpLogins`). Once none is kept aside, the
    // device takes the backend as the player's, as it does in giving the refused login up, and an
    // answer for `login` drops their claims: a given-up one moves as any other, as on a backend
    // that lost its accounts twice. Not the claim of a login in doubt, which its own verdict
    // decides: it stays, answered elsewhere (see `IsClaimWaitingForVerdict`). True when the claims
    // changed.
    bool DropOtherClaimsOnLink(const std::string& login, const std::string& linked);
    // The player of the key `linked` is the one whose gems went along as the install leaves it:
    // this device's share of it is dropped, but for what of it the leave did not find there, which
    // another device took along or spent (see `GemShare::IsTakenElsewhere`). True when the file
    // changed.
    bool DropShareOfPlayerEmptied(const std::string& linked);
    // Keeps `share`, of a player just left, as taken elsewhere (see `GemShare::IsTakenElsewhere`).
    void KeepShareTakenElsewhere(GemShare& share);
    // The requests speak for a linked player whose own login this device gave up while the link
    // still hands it over (see `KeepWithLinkedPlayer`): it is marked as reached only by the link,
    // once a run.
    Task<> MarkPlayerReachedOnlyByLink();
    // The requests speak for the linked player that the new link of a switch hands over (see
    // `BeginSwitchOfLinkedPlayer`): the same player that the switch left, its account is marked
    // as played through that link (see `ApiUserAttributesService::PlayedThroughSwitchKey`), once;
    // another one is not. False while the mark waits for the account in use: nothing may be sent
    // there until it is written.
    Task<bool> MarkPlayerPlayedThroughSwitch();
    // As `MarkPlayerPlayedThroughSwitch`, run on its own as soon as the switch is followed.
    Task<> WriteMarkOfSwitch();

    // ---- The shares of linked players: leaves, sign-outs, moves and users named
    // Of a sign-out from the linked player `acting`, with the hold taken: another device of the
    // player gave up that account's own login and named its user on the account itself, where
    // this device read it (see `GemShare::IsGivenUpElsewhere`). No login reaches the account, and
    // the sign-out takes the link that this device plays it through off it: left there, this
    // device's share would wait for a sign-in that can never hand the player back. So the share
    // goes along to the own login `own` before the link goes, within the balance read just now:
    // spent there and earned by `own` once the backend has carried the spend out, under the ids
    // of the ledger's file. The gems leave the account, so a sign-in later, or the name read on
    // another account, moves none of them again. Only this device's share: the other devices'
    // gems there stay for them. A read of 0 is proved by a spend of the whole share, which an
    // account holding less refuses. False while a move may be on its way, or while no read
    // reached the share (the link must stay); true otherwise, also when the account proved to
    // hold none of it.
    Task<bool> TakeOwnShareOfPlayerGivenUpElsewhere(const std::string& acting,
                                                    const std::string& own);
    // The balance of the linked player `acting` that the install is leaving, read now; nothing
    // when it could not be read, is out of range, or a change for the player waits, or when the
    // requests speak for another meanwhile.
    Task<std::optional<int>> ReadBalanceOfPlayerLeft(const std::string& acting);
    // The gems the device shows, when it shows those of `login`; else 0.
    int ShownGemsOf(const std::string& login) const;
    // A user named before and found held since: taken off the names this device wrote, on each
    // account as it is played on, so that no other device moves its share of an account that
    // still holds it.
    void NameNoMore(std::int64_t user);
    // A device of the player that gives an account up with all it put there cannot know what the
    // others put there, nor can they reach it any more. So it names the account's user on the
    // account that it plays on, and a device that reads the name there moves its own share of a
    // player that it left, whole and once: the shares add up to what the account held, and none
    // counts another's. A move kept within what the account held, which was less, is not named.
    // Names them on the account in use, and reads the names there, once for each.
    //
    // A device that plays a linked player reads the names on that account too: one named there is
    // the account itself, given up by the device whose login it was (see `NameOwnLoginOnItself`),
    // and this device's share of it moves as soon as this device has left it.
    Task<> ShareGivenUpUsers();
    // A login given up (as one refused at start after start for a day) may have been refused while
    // its backend kept it, and its account may hold a link that another device made, which this
    // device never saw answered: what moved from it (see `MovedOut`) is then still there too. So
    // when a link hands over the user of a login that this device gave up and moved gems from, that
    // account is asked the id of the last change that this device saw carried out there (see
    // `GemShare::SeenId`), as a change that no account can carry out: a spend of more gems than
    // any balance holds (see `AskedAppliedGems`). The same account answers it as it did the first
    // time; any other refuses it for the gems, and one numbered so by a backend that lost its
    // accounts never had those gems. Nothing is carried out either way. Found the same, the move is
    // taken back: a spend on the install's own login, under the id kept with the move, within what
    // that login holds as far as the device knows, and, once the backend has carried it out, this
    // device's share of the account handed over again. What of the move was spent there since is
    // taken off the account handed over, under a second id kept with the move, within what its
    // balance read in this run says it holds. The user is named for no device any more: the account
    // is reached. Taken back so, the other devices' spends there since the give-up stay spent.
    // Asked once the account's balance is read in the run; without an answer, asked again at the
    // next pass.
    Task<> TakeBackMovesOfUserHandedOver();
    void MoveSharesOfUsersGivenUp(const List<std::int64_t>& users);
    // Of the users named on the account, those that this device did not give up itself. Its own
    // names are for the other devices; read back, they would move its own share of a player
    // numbered alike, which is another account where the numbers clash (a login of another
    // backend, numbered there), and its own give-ups and verdicts move its shares anyway.
    List<std::int64_t> NamedByOthers(const List<std::int64_t>& named) const;
    // The users of the shares marked given up elsewhere that this device has left, and that the
    // requests do not speak for now.
    List<std::int64_t> UsersGivenUpElsewhereAndLeft() const;
    // A linked player of user `user`, not left, is still this device's: a link hands that account
    // over to it, whoever the requests speak for at this moment. A share left earlier of the same
    // user, as when a backend put in the player's backend's place gave the link to a stand-in for
    // a run, is on that account still, and moves only once the link leaves it too.
    bool IsStillPlayedThroughLink(std::int64_t user) const;
    // The account in use, of user `user`, is named on itself: this device's shares of it are
    // marked given up elsewhere. True when any was marked now.
    bool MarkGivenUpElsewhere(std::int64_t user);
    // This device's share of the account, made when it has none yet.
    GemShare& ShareToCountOn(const std::string& login);
    // Adds an accepted change to this device's share of the account.
    void AddToShare(const std::string& login, std::int64_t coins);
    // Adds another share of the same account, kept under another key, to this device's share of it.
    void AddShareOf(const std::string& login, const GemShare& merged);
    // Adds an accepted move carried for the player's other devices (see `GemShare::OthersPart`).
    void CarryForOthers(const std::string& login, std::int64_t coins);
    // The spend of a leave (see `TakeGemsOfPlayerLeftForGood`) or of a clear took `held` gems
    // along from `left`: they go to the own login `to` (none: the next login to hold), this
    // device's share as its own and the rest as carried for the player's other devices, who put
    // it there. The ids of the claims done with are then shown to that login, as for a move (see
    // `KeepGoneIdsToShowOnMove`).
    void BringGemsTakenAlong(const std::string& left, std::int64_t held,
                             const std::optional<std::string>& to);
    // Of the leave's move above: `carried` of those gems went to the login `to` for the other
    // devices, and came off this device's share of `left` all the same (see
    // `GemShare::CarriedAway`).
    void NoteCarriedAway(const std::string& left, std::int64_t carried,
                         const std::optional<std::string>& to);
    // A leave found `left`, the account of a login of this install kept with the link, holding
    // nothing at its first read: this device's share of it below 0 goes to the own login `own` as
    // a spend of the others' part carried there.
    void BringSpendOfPlayerLeftEmpty(const std::string& left, const std::string& own);
    // What this device carried to `login` for the other devices (see `GemShare::OthersPart`),
    // within what the account held as far as the device knows beyond the `moved` that goes already.
    std::int64_t OthersPartWithinHeld(const std::string& login, std::int64_t moved) const;
    // The provider account hands over another backend user than the one that this device's
    // share of the linked player went to: that player is left (see `LeaveShare`).
    void LeaveChangedLinkedPlayer();
    // The device's platform account of a linked player's kind is another one now, or the player
    // kept this device's progress over that linked player's (see `OnLinkDeclined`): that player's
    // link is not asked here again, so it never hands the player over to leave it; it is left at
    // once (see `LeaveShare`). One kept with the link stays, but the changes made for it and never
    // sent are settled as a left player's.
    void LeaveLinkedPlayersSwitchedAway();
    // A share kept with the link of a platform account that this device no longer uses waits for
    // that link to leave it, which is never asked here again: a backend that lost its accounts
    // would leave it waiting for ever. While a login is kept aside as refused that was not yet
    // refused when this device last read the player, that login tells of the player, as it does of
    // one whose link answered for another login (see `GemShare::HeldWhileRefused`): found lost, the
    // backend lost the player with it, and the share moves (see `LeavePlayersHeldFor`); holding
    // again, the backend kept it, and the share stays with the link. True when one was held so.
    bool HoldSharesKeptWithLinkSwitchedAway();
    // The player signed in to the platform account again on this device, and its link has answered
    // (or the platform account is another one now): a linked player left while signed out (see
    // `GemShare::IsLeftBySignOut`) is left as any other from then on. Handed back, the player's
    // share is played there again and moves at no name (see `IsStillPlayedThroughLink`).
    void TakeBackSharesLeftBySignOut();
    // The share of a linked player that is no longer handed over, and the changes made for it
    // not yet sent, which can never reach it now. The share moves only if the install's login of
    // the time when that player was last handed over is given up for good: a backend that lost
    // every account lost that player with it. With that login refused for now, the changes not
    // sent wait with it; with it in use, the player is still there, and they are settled at once
    // (see `SettlePendingOfLeftShare`).
    void LeaveShare(GemShare& share);
    // A share kept with the link that has left its account, while the backend kept its accounts:
    // marked here as reached only by the link, the account was emptied by the sign-out that
    // unlinked it, which took its gems along to that device's own login. Moved as well, they would
    // count twice. False, and nothing done, for a share that was never marked: its gems are still
    // there, out of every device's reach, and move.
    bool DropShareTakenAlong(GemShare& share);
    // Takes the changes made for a left player not yet sent into its share, and settles them
    // unless the share may be lost (or `isSettledNow`, where the caller settles them at once);
    // false when there were none. Settled at once, an earn among them goes to the account in use
    // under its own id rather than within the share's sum: an account that this device showed
    // that id as done with (see `ShowGoneIdsToAccountMovedTo`) refuses it, as one whose gems
    // reached it already, by a take-along or a move, which a gems file and a save put back from
    // before its send cannot tell.
    bool TakePendingOfLeftShare(GemShare& share, bool isSettledNow = false);
    // Once a left player's account is gone, a change sent to it whose answer was lost was either
    // carried out there, and went with the account, or never was, while the device made it all
    // the same (the chest given, the earn shown): either way it moves with the share, once, and
    // is never asked for again. Only a refusal would say otherwise, and the backend refuses a
    // change only when the account lacked the gems that the device showed. Not so a spend that
    // moves gems to another login: of the share, its gems are this device's either way, and the
    // earn that balances it is made only with its answer; beyond the share, they are the other
    // devices', carried by this device only once answered. Takes them all out of the list, and
    // gives the sum of the others.
    std::int64_t TakeSentToLeftShare(const GemShare& share);
    // A linked player left that is the backend user of one of this install's own logins, in use
    // or kept aside as refused (the link handed the install its own account back): what was made
    // for it is that login's, and waits, goes or moves with it. False when it is no own login's,
    // as one signed up after this device last read the player is not (see `GemShare::MadeAt`),
    // nor one seen at its sign-up only, whose number may be another backend's (see
    // `GemShare::IsSeenAtSignUpOnly`).
    bool FoldIntoOwnLogin(const GemShare& linked);
    // Gems earned for a left player go to the account in use, and spends made from its gems,
    // which it still holds, are given back, with a word to the player.
    void SettlePendingOfLeftShare(GemShare& share);
    // Left shares that wait for a login refused for a while that holds again: their players are
    // still there.
    void SettleLeftSharesOfLoginsHeldAgain();
    // The device still shows a left player's gems until the balance of the account in use is read:
    // a change made meanwhile was made from them, and is that player's, as those not yet sent when
    // it was left (see `LeaveShare`).
    void FoldChangesOfLeftPlayers();
    // This device's share of a login given up, with `isWithinHeld` no more than the account held as
    // far as the device knows (see `GemShare::Held`), and the changes made under it not refused.
    std::int64_t ShareAsFarAsKnown(const std::string& login, bool isWithinHeld) const;
    // The changes made under `login` and not settled, but those that came made elsewhere.
    std::int64_t UnsettledOf(const std::string& login) const;
    // Of those, the ones never sent.
    std::int64_t NeverSentOf(const std::string& login) const;
    // Of those, the ones that never reached the account where it stays, reached by a link: an earn
    // sent there may have been carried out, its answer lost, and stays there; a spend sent there
    // counts all the same, since kept there it could leave what it bought unpaid.
    std::int64_t NotReachingOf(const std::string& login) const;
    // Of a login that stood in for the refused one, given up because that one holds again, or of a
    // second refusal found held (see `ReadSecondRefusedHeldToGiveUp`): the gems that the player's
    // other devices put on the account through a link beyond what they spent there, from its
    // balance read just before (see `SettleLoginToGiveUp`); 0 without that read, and 0 for an
    // account played here only (see `GemShare::IsPlayedHereOnly`), which no other device reached.
    // No login of the player reaches the account again, and a name on the refused login's account
    // reaches no device that shares none with this one (one that switched its platform account
    // away since): they move with this device's share, as made elsewhere, and the account's user
    // is named for no device.
    std::int64_t StandInOthersPartOf(const std::string& login) const;

    // ---- The clear of the install's own login
    // The install forgets `login` while the device shows the gems of a linked player, which stay
    // with that player: from now on it shows what moves to the next login to hold. A spend made
    // meanwhile goes to that login (see `AccountOfShownGems`), which would never have the linked
    // player's gems, and be refused there with its item kept.
    void ShowGemsOfForgottenLogin(const std::string& login);
    // Of the install's own login, forgotten on purpose and holding no link (see
    // `ForgetOwnLogin`): what this device carried there for the other devices (see
    // `GemShare::OthersPart`), and, where no link reaches the account any more and its balance
    // was read in this run, what it held as far as the device knows beyond that and this device's
    // share, are the other devices' part. A backend that lost its accounts before the next start,
    // which signs up anew and cannot tell, would leave each of them to move its own share, so the
    // part waits as a left share (see `GemShare::IsReachedByNoLink`), with this device's share
    // where it is below 0, and the login is kept in doubt with its password (see
    // `UserCredentials::KeepLoginInDoubt`), unless another one is: its verdict at a later start
    // decides (see `TakeVerdictOnLoginInDoubt`). True when kept so. So too while another login is
    // kept aside as refused, the login then in line where another is in doubt: its verdict is
    // asked once no login is refused, and given up before that, it moves this device's share
    // alone (see `MoveGivenUpLogins`). Moved at the give-up, that part would count twice where the
    // backend lost its accounts since; dropped there, it was lost where the backend kept them.
    bool KeepOthersPartOfLoginReachedByNoLink(const std::string& login);
    // Of the install's own login, whose link this install took off its account, its balance read
    // since or in the run of the unlink (see `GemShare::UnlinkedAtWrite`,
    // `GemShare::IsReadInRunOfUnlink`): what it held as far as the device knows beyond this
    // device's share and what it carried there for the others, which only the other devices put
    // there, and which no device but this one has changed since. 0 where the login holds a link.
    std::int64_t OthersPartUnlinkedHere(const std::string& login) const;
    // Of such a login given up for its refusals and kept in doubt for it (see
    // `HasPlayersWaitingWith`): the other devices' part waits for the login's verdict, as at a
    // clear (see `KeepOthersPartOfLoginReachedByNoLink`). Their shares of it wait for a name of its
    // user on an account that they play, which this device writes only where it plays, and never
    // of an account that no link reaches (see `MoveGivenUpLogins`): moved by nobody, the part was
    // lost wherever the backend kept the account. True when kept so.
    bool KeepOthersPartOfLoginGivenUpUnlinkedHere(const std::string& gone);
    // What waits for the verdict of the forgotten `login` as the other devices' part of it, carried
    // there by this device (see `KeepOthersPartOfLoginReachedByNoLink`).
    std::int64_t OthersPartWaitingSinceClear(const std::string& login) const;
    // Of the install's own login, forgotten on purpose (see `IsToWaitForForgottenLogin`): the
    // linked players that this device last read through it, left since or not (see `LeaveShare`),
    // wait to learn from it whether the backend lost them, and the next login to hold, which may be
    // signed up on a backend that lost its accounts since, cannot tell. So it is kept in doubt with
    // its password, or in line while another is (see `UserCredentials::KeepLoginInDoubtOrInLine`),
    // and they wait for its verdict (see `TakeVerdictOnLoginInDoubt`): holding, the backend kept
    // them, and they wait with the login in use; lost, those left move. Never for a stand-in that
    // may be another backend's (see `IsOfAnUnknownBackend`).
    void KeepForgottenLoginForItsPlayers(const std::string& login);
    // Of the install's own login, forgotten on purpose while it still holds the link of a platform
    // account in use here, which the clear could not take off it (out of reach, or refused): at the
    // next start that link may answer for the login signed up since without handing this one over,
    // left by another device since, whose switch to another platform account keeps playing the
    // account through the new link, which this device never learns of. Moved then, this device's
    // share would be held twice. So the login is kept in doubt with its password, or in line while
    // another one is (see `UserCredentials::KeepLoginInDoubtOrInLine`), and its claim on the link
    // waits for its verdict (see `IsClaimWaitingForVerdict`): holding, its marks are read (see
    // `KeepClaimOfSecondRefusedHeld`, `KeepForgottenClaimPlayedThroughSwitch`), and played through
    // a switch, its gems stay there; lost, they move whole.
    void KeepForgottenLoginForItsLink(const std::string& login);
    // Of the install's own login, forgotten on purpose while another login is kept aside as
    // refused, whose account held less than this device's share when the device last read it:
    // another device of the player spent this device's gems there. The next start cannot take the
    // backend as one that kept its accounts, and would move the whole share, gems that the account
    // no longer had where the backend kept it; the other device moves its own share, below
    // nothing, only by a name of the user read on an account that it plays on, and none may reach
    // it. So the login is kept in doubt with its password, or in line, and its share waits for its
    // verdict (see `IsOwnShareWaitingForVerdict`): lost, it moves whole; holding, within what the
    // account holds then.
    void KeepForgottenLoginForItsOwnShare(const std::string& login);
    // Of the install's own login, forgotten on purpose while it holds a link that this device
    // declined, which still hands its account to the player's other devices: where this device
    // spent there beyond what it put there, it spent their gems, and their shares stay there with
    // the link. Should the backend lose that account later, they move those shares whole, and
    // this device, which forgot the login, would never take back what it spent of them: the
    // player would hold those gems twice. So the login is kept in doubt with its password, or in
    // line, and what it spent of theirs waits for its verdict (see `SpentOfOthersLeftWithLink`):
    // lost, it moves as a spend; holding, the account's balance holds it already.
    void KeepForgottenLoginForSpendOfOthers(const std::string& login);
    // A player read through a forgotten login waits for that login's verdict: always where no
    // login is kept aside as refused, and otherwise when read since that refusal began.
    bool IsToWaitForForgottenLogin(const GemShare& share) const;

    // ---- Logins given up, and what moves from them
    // A login of the ledger that is neither the install's nor the one kept aside as refused has
    // been given up for good: its last balance and its changes not refused leave the ledger, in
    // one write, as one change of the gems that the next login to hold receives. One that holds a
    // provider account's link keeps its gems once that link has handed a player over: its changes
    // not yet answered become that linked player's, and go to it. A stand-in that this backend was
    // never seen to know, given up for its own refusals, keeps no user and no link here (see
    // `ForgetWhatAnotherBackendKnewOf`), and the players left while it was in use are not lost
    // with it. One numbered like the refused login waits for that login's verdict (see
    // `IsNumberedLikeTheRefusedLogin`).
    void MoveGivenUpLogins();
    // A gems file put back from a backup made before one of `givenUp` was given up (see
    // `UserCredentials::GivenUpAtWritesKey`), or lost with the progress's copy of its changes
    // taken, still keeps that login, its balance, its share and the changes made under it, all of
    // which moved with its gems then, at an earlier run: it forgets them, and takes the login out
    // of `givenUp`. True when it forgot any.
    bool ForgetLoginsGivenUpAfterTheFile(List<std::string>& givenUp);
    // The same for every login that the file names, as it is read: its writes tell that it is
    // older than a give-up only until it is written again, and a start that writes it and ends
    // before its first pass (killed, say) would leave it counting as many writes as the give-up
    // found, so that the next start moved that login's gems a second time.
    void ForgetLoginsGivenUpAfterTheFileAsRead();
    // The login `gone`, given up while the link handed its own account over, left its gems there
    // (see `KeepWithLinkedPlayer`); a leave of that player has now taken them along. Its give-up
    // is taken to be this write, as for a login whose gems moved at its give-up: a gems file put
    // back from before it still keeps the login, and would move its gems again.
    void KeepMoveOfLoginKeptWithLink(const std::string& gone);
    // The shares held back while `refused` was kept aside as refused (see
    // `GemShare::HeldWhileRefused`), now that `refused` is given up: held no more, and where it
    // `isLost` each is left with it, to move as a player that the backend lost with it. Not the
    // one that the link in use hands over, which is there.
    void LeavePlayersHeldFor(const std::string& refused, bool isLost);
    // Forgets the holds of refusals that are over, the refused login not given up for its
    // refusals; true when one was forgotten.
    bool ForgetHoldsOfRefusalsOver();
    // Named for the player's other devices, which move their shares of the user's account (see
    // `ShareGivenUpUsers`).
    void NameGivenUpUser(std::int64_t user);
    // An account given up while the login kept aside as refused, `refused`, was refused too: from
    // this device, a stand-in made on a backend put in the player's backend's place for a while
    // (which numbers its users anew, so one of the player's accounts here may carry its number)
    // looks like one made on the player's backend and lost with it. Its user waits for that
    // login's verdict.
    void KeepUserToName(std::int64_t user, const std::string& refused);
    // The refused login that a user waits for is no longer kept aside: found lost while in doubt
    // (see `HasPlayersWaitingWith`), or given up with no doubt kept, the backend lost its accounts,
    // and the user is named; held again, or found holding while in doubt, the backend kept them,
    // and it is named for no device. A login in doubt with no verdict yet keeps them waiting. True
    // when any was taken.
    bool TakeVerdictOnUsersToName(const std::string& login, const std::string& refusedLogin);
    // Forgotten on purpose, as the preferences or the ledger's file tell (see `ForgetOwnLogin`).
    bool IsForgotten(const std::string& login) const;
    // The link that `login` holds and this device declined, while no login is refused and the
    // backend is not known to have lost it: the link hands that login's account to the player's
    // other devices. Null otherwise.
    const LoginLink* DeclinedLinkOf(const std::string& login) const;
    // A kill within a clear of the progress, once the ledger's file had forgotten the install's
    // login (see `ForgetOwnLogin`) and before the login files gave it up, leaves the install
    // playing that login still, while the name that the clear wrote there (see
    // `NameOwnLoginOnItself`) tells the player's other devices that it was given up: one that
    // leaves the account would move its whole share off it, and the gems would be both there and
    // on its next account. So the user is named no more, and the names on its account are written
    // again without it at this pass (see `ShareGivenUpUsers`), as after a kill just after the name.
    void TakeBackNameOfClearNotEnded();
    // See `MoveGivenUpLogins`: the given-up login `gone` holds the link of `linked`.
    void KeepWithLinkedPlayer(const std::string& gone, const std::string& linked);
    // Of a login given up while it holds `link`, of a platform account that this device no longer
    // uses (see `MoveGivenUpLogins`): its gems stay on its account for that link, and no login of
    // any install reaches the account any more. Should this device switch back to that platform
    // account and be handed the account, it plays a player kept with the link (see
    // `GemShare::IsKeptWithLink`), which it marks as reached only by the link: a leave of it then
    // takes its gems along. Left unmarked, a leave takes the account for one that a login still
    // reaches, and its gems stay there for nobody. True when kept.
    bool KeepShareLeftBehindWithLink(const std::string& gone, const LoginLink& link);
    // Of a login forgotten on purpose whose account a link that this device declined still reaches
    // (see `MoveGivenUpLogins`), kept in doubt or in line for it: what this device spent there
    // beyond what it put there, which came out of the gems that the player's other devices put
    // there (below 0; 0 for none), `moving` being what moves at once. Their shares stay there with
    // the link, and only a backend that lost the account moves them, whole.
    std::int64_t SpentOfOthersLeftWithLink(const std::string& gone, std::int64_t moving) const;
    // Keeps `spent` left with `gone` for its verdict: found lost, the other devices move their
    // whole shares of the account, and this device takes back what it spent of them, as a spend;
    // found holding, the account's balance holds the spend already, and nothing moves.
    void KeepSpentOfOthersForVerdict(const std::string& gone, std::int64_t spent);

    // ---- Logins refused, stand-ins, logins kept in doubt and their verdicts
    // `login` holds a link that neither was lost with it nor answered for another login since.
    bool HoldsLinkOfItsOwn(const std::string& login) const;
    // The stand-in `login`, refused itself, holds a link of its own, and carries a number that no
    // other login or player known here carries: it may be this backend's account still, refused by
    // something in between while the backend keeps it, and the link hands it over to the player's
    // other installs, which play its gems there. The refusal alone cannot tell this from a
    // backend that never knew it, and moved at once, its gems would be counted twice where the
    // backend keeps it: its user and links are kept, and the link's answer tells whether they
    // move (see `MoveGivenUpLogins`).
    bool IsMaybeKeptThroughItsLink(const std::string& login) const;
    // Of a part that waits for the verdict of a login in doubt (see
    // `BoundPartsWaitingForLoginHeld`), once this device's share of the login has moved at its
    // give-up: where the account holds less than that share, beyond the part cut away (`beyond`),
    // the other devices spent this device's gems there, or a balance answered higher than the
    // account held let more of the share move than it held. Their shares, below 0, never move,
    // since the account's user is named for no device: so much of what moved goes back with the
    // verdict, as a spend (see `GemShare::OwnPart`), within what moved.
    static std::int64_t OwnShareMovedBeyondHeld(const GemShare& part, std::int64_t beyond);
    // The claim of `link` is that of the login in doubt, dropped as a second refusal while it held
    // the link (see `WaitsForVerdictOfSecondRefused`), with no verdict yet. The link answering for
    // another login at the start of that refusal, or later, may be another backend's answer, as
    // that refusal may be: the claim stays, answered elsewhere, until the login's own verdict
    // (see `MoveGivenUpLogins`, `KeepClaimOfSecondRefusedHeld`).
    // So too for a login forgotten on purpose while another one was in doubt, in line for its own
    // verdict (see `KeepForgottenLoginForItsLink`).
    bool IsClaimWaitingForVerdict(const LoginLink& link) const;
    // `login` was forgotten on purpose, and waits in line for the doubt behind another login.
    bool IsForgottenInLineForItsLink(const std::string& login) const;
    // `login` is a stand-in that may be another backend's (see `IsOfAnUnknownBackend`), in doubt
    // with no verdict yet. Given up so, as once a sign-out took its claim on a link, its user may
    // be numbered by another backend, where one of the player's accounts here carries that number:
    // it is named for no device.
    bool IsDoubtedOfAnUnknownBackend(const std::string& login) const;
    // See `WaitsForVerdictOfSecondRefused`.
    bool IsWaitedForAsSecondRefused(const std::string& login) const;
    // A left player's share or a user to name waits for the verdict on `login`.
    bool HasWaitingWith(const std::string& login) const;
    // A login given up for its own refusals may have been lost with the backend, or refused with
    // every login for a while; the players left with it went with it only in the first case, and
    // its own device may still play them in the second (after a sign-out here unlinked one, say).
    // So their shares stay while it is in doubt (see `UserCredentials::LoginInDoubt`). Found
    // holding, the backend kept its accounts: they wait with the login in use, and what was made
    // for them is settled as for any player still there. Found lost, `MoveGivenUpLogins` moves
    // them whole. The doubt is forgotten once no share waits with it.
    void TakeVerdictOnLoginInDoubt();
    // A stand-in (see `GemShare::IsStandIn`) is known to the player's backend once that backend
    // has answered for it: its login held at a later start than the one that signed it up, or held
    // and was read once the refused login held again (see `SettleLoginToGiveUp`). A backend put in
    // the player's backend's place for a run knows it at its own start alone.
    void SeeStandInKnownHere(const std::string& login);
    // A stand-in that the player's backend has not been seen to know.
    bool IsStandInUnknownHere(const std::string& login) const;
    // Such a stand-in that the link never handed another account over to (see
    // `GemShare::IsOnPlayersBackend`): it may be an account of a backend put in the player's
    // backend's place, whose refusing it tells nothing of the accounts that the player's backend
    // keeps.
    bool IsOfAnUnknownBackend(const std::string& login) const;
    // A linked player was read while the link handed it over to the install's login: where that
    // is a stand-in, it is on the player's backend.
    void SeeStandInOnPlayersBackend();
    // The link `linked`, read now, hands over the own account of the login kept aside as refused
    // to the login in use: that login's link is marked so (see `LoginLink::OwnUserHandedOverTo`).
    void NoteOwnUserHandedOverWhileRefused(const std::string& linked);
    // The login holds again: what its links handed over while it was refused tells nothing of a
    // later refusal.
    void ForgetHandOversWhileRefused(const std::string& login);
    // Given up for its own refusals, the login `gone` holds the link `link`, which this device
    // declined after that link handed the login's own account over, while it was refused, to the
    // login in use now: the backend kept the account, which the link still reaches. So too where
    // that login was given up since as a second refusal and found holding when asked again; while
    // it waits for its verdict, `gone` waits too (see `MoveGivenUpLogins`).
    bool IsKeptByLinkDeclinedWhileRefused(const LoginLink& link, const std::string& gone,
                                          const std::string& refusedBefore) const;
    // This device last read the account of `read` before the install signed up that of `made`:
    // they are two accounts, even where their users carry one number (see `GemShare::MadeAt`).
    // Told by the count of the file's writes at each (see `GemShare::ReadAtWrite`), or by the
    // device's clock where the file lacks one; but for an account signed up in this run and one not
    // read since the run began, that read came first, however far the clock was set back meanwhile.
    bool IsReadBeforeMade(const GemShare& read, const GemShare* made) const;
    // The backend user and the links that this device knew of `login` were another backend's: no
    // account that this backend numbers so, and no player that a link hands over here, is the
    // login's. They are forgotten, so that what it held as far as this device knows moves once it
    // is given up, and its user is named for no device. True when any was known.
    bool ForgetWhatAnotherBackendKnewOf(const std::string& login);
    // `login` is a stand-in that this backend was never seen to know, or a login seen at its
    // sign-up only (see `GemShare::IsSeenAtSignUpOnly`), and this device read a linked player that
    // carries its number before it signed the login up, through a link that the login holds or
    // through the link in use, which hands that number over now: the two are not one account (see
    // `GemShare::MadeAt`), and the login's number and its links were given by another backend. So
    // too where another login of the install, no stand-in unknown here, carries its number.
    bool IsNumberedByAnotherBackend(const std::string& login) const;
    // `login` is a stand-in that may be another backend's (see `IsOfAnUnknownBackend`), and the
    // login kept aside as refused carries its number, seen at its sign-up only (see
    // `GemShare::IsSeenAtSignUpOnly`): one of the two was numbered by a backend put in the player's
    // backend's place, the refused one at the device's first start or the stand-in since, and which
    // one the device cannot tell. The refused login's verdict tells: held again, this backend knows
    // it, and the stand-in's number and links were another backend's; given up for its refusals,
    // they are this backend's, and its link may reach its gems here. Given up meanwhile, the
    // stand-in waits.
    bool IsNumberedLikeTheRefusedLogin(const std::string& login) const;
    // Of the login that stood in for the refused one, read just before it is given up (see
    // `SettleLoginToGiveUp`): marked as played by another device through the link of a switch,
    // which this device never learns of, its account is marked as reached only by the link, and
    // its gems stay there (see `MoveGivenUpLogins`). False when the marks could not be read or
    // written: the login must not be given up yet.
    Task<bool> LeaveStandInPlayedThroughSwitch(const std::string& login);
    // The login in doubt `held` holds: the linked players read through it and not left are there
    // still, and wait with the login in use, as a player read now does. True when any did.
    bool KeepPlayersReadThroughWithLoginInUse(const std::string& held);
    // Found lost, the login in doubt was lost with the backend, and so were the linked players that
    // this device last read through it, but one that the requests speak for: they are left (see
    // `LeaveShare`), waiting with it, and move with it (see `MoveGivenUpLogins`). Never for a
    // stand-in that may be another backend's (see `IsOfAnUnknownBackend`).
    void LeavePlayersReadThroughLoginFoundLost();

    // ---- Balance reads, checks and proofs
    // Takes the backend's balance as the player's and as the login's last.
    void AdoptBalance(int balance);
    // Adopts `balance`, the balance of `login` read once every change was sent. Of the install's
    // own login, below what the account holds as far as the device knows (its last balance and its
    // changes carried out since), it is another device's spend there, or a wrong answer, as a
    // backend that lies gives: kept as the last balance, a wrong one would bound what moves from
    // the account once the login is given up, and the gems that it left out would reach no device.
    // So the balance is read again: alike or lower, the newer is taken; higher, one of the two
    // answers is wrong, and the higher is taken only once a spend of all of it there, put back
    // (see `SendBalanceChecksOf`), is carried out. Until then, and when that spend is refused, the
    // lower stands: no answer alone raises what the device knows.
    //
    // Above what the account held as far as the device knows, where that bounds what moves of its
    // share (see `HeldBoundingMoveOf`), it is another device's earn there, or a wrong answer: the
    // device shows it, but what moves stays within what it knew until a spend of all of it there,
    // put back, is carried out. Refused or unanswered, the device keeps what it knew.
    Task<> AdoptBalanceReadAgainWhenLow(const std::string& login, int balance);
    // What the account of `login`, one of the install's own logins, held as far as the device
    // knows, where it bounds what moves of this device's share and of what it carried there for
    // the others (see `ShareWithinHeld`): a balance read above it would raise what moves. Nothing
    // where it bounds nothing (it holds them all, or no other device can have played there).
    std::optional<std::int64_t> HeldBoundingMoveOf(const std::string& login) const;
    // With `balance` of `login` just taken, above `bound`, what the account held as far as the
    // device knew where that bounds what moves: the account is kept at `bound` until a spend of
    // all of `balance` there, put back, is carried out (see `AdoptBalanceReadAgainWhenLow`).
    Task<> ProveBalanceAboveBound(const std::string& login, int balance, std::int64_t bound);
    // The spends of the login kept aside as refused that are not settled, where the link `acting`
    // hands over that login's own backend user: the balance read is then that login's account,
    // which those spends, made out of reach, have not reached yet. They wait for the login to hold
    // again, or go to the player that the link hands over once it is given up (see
    // `MoveGivenUpLogins`), and are charged there once. Until then the device shows the balance
    // without them, as it showed the login's gems when they were spent: shown whole, the player
    // could spend those gems again, and the account would refuse a spend once they arrive. Its
    // earns are not counted: the account may never receive them. 0 otherwise.
    std::int64_t SpendsOfRefusedLoginReadThroughLink(const std::string& acting) const;
    // The balance of `login`, the account that the requests speak for, read twice to give it up:
    // what it holds bounds what moves of this device's share, and what it holds beyond that share
    // moves as the other devices' part (see `StandInOthersPartOf`). A balance answered higher than
    // the account holds would move gems that it never had, and one answered lower would leave gems
    // that no device moves. So where the two differ, or where the higher would raise what moves
    // (see `HeldBoundingMoveOf`), the higher is proved by a spend of all of it there, put back (see
    // `ProveBalanceOf`), and taken once carried out. Refused, the account holds less: the lower is
    // taken, proved as well where it would raise what moves, and what the device knew where that
    // is refused too. Nothing when a read fails or a proof waits for an answer.
    Task<std::optional<int>> ReadBalanceToGiveUp(const std::string& login);
    // See `SettleLoginToGiveUp`; false when the balance is out of range.
    bool KeepBalanceOfLoginToGiveUp(const std::string& login, int balance);
    // The balance kept for `login`, the account that the requests speak for, reaches beyond this
    // device's share, and the rest would move as the other devices' part (see
    // `StandInOthersPartOf`). A backend that answers another user's balance, or any balance higher
    // than the account holds, would have that move gems the account never had: so the balance is
    // proved first by a spend of all of it there, which the backend carries out or refuses, and an
    // earn that puts it back once carried out, both kept in the list, so that a process ended in
    // between finishes them and never repeats them. Refused, the account holds less than it
    // answered, and the other devices' part is taken as none (see `DropBalanceCheckRefused`).
    // False while either waits for an answer.
    Task<bool> CheckBalanceOfLoginToGiveUp(const std::string& login);
    // The token that the requests carry for `login`, the account that they speak for, names a user
    // other than the one this device knows the login's account as. A backend keeps an account's
    // user for good: the token is another account's, a stranger's that a hostile backend handed
    // over, and a check of the balance there would prove that account's gems. Not known where the
    // device never learnt the login's user.
    bool IsTokenOfAnotherUser(const std::string& login) const;
    // The balance kept for `login` reaches beyond this device's share, as far as the part that the
    // other devices put there would move (see `StandInOthersPartOf`), and so needs that proof.
    bool IsBalanceToProve(const std::string& login) const;
    // Keeps such a check of `balance` in the list under ids of its own: the spend of all of it, and
    // the earn that puts it back once the spend is carried out (see `WaitsForItsSpend`).
    void KeepBalanceCheck(const std::string& login, std::int64_t balance);
    // A spend of such a check, refused: its earn goes too, and the balance kept for its login is
    // no more than this device's share of it (nothing when that is below 0), which its own moves
    // are kept within as before. A balance kept no higher than that share stands as it is.
    void DropBalanceCheckRefused(const CoinsTransaction& spend);
    // The balance kept for `login`, and what its share holds, become no more than this device's
    // share of it (nothing when that is below 0), which is returned.
    std::int64_t KeepBalanceWithinOwnShare(const std::string& login);
    // Only the earn of the check whose spend of id `spend` was refused goes.
    void DropEarnOfRefusedCheck(const std::string& spend);
    // How a check of a balance stands once sent (see `SendBalanceChecksOf`).
    enum class BalanceProof {
        // Carried out and put back, or no check waited: the account holds what it answered.
        Paid,
        // The spend was refused: the account holds less than it answered.
        Refused,
        // The spend or its earn waits for an answer, at a later start.
        Unanswered,
    };
    // With the requests speaking for `login`, which the list is not sent for (a login in doubt
    // that has just held again, see `ApiAuthorizationService::AskLoginInDoubt`): the checks of its
    // balance kept in the list (see `KeepBalanceCheck`) go to its account, each earn after its
    // spend, and each answer is written before the next goes, so that a process ended in between
    // sends at a later start only what is left and never repeats a change. Those answered leave the
    // list. Asked before the account is read at all, it finishes what a process ended in an
    // earlier run left of one, so that the account holds its gems again when it is read.
    Task<BalanceProof> SendBalanceChecksOf(const std::string& login);
    // Of a check's spend `id` answered done and then refused when sent again: asked by the id
    // alone, with a spend of nothing (see `AppliedHereSource`), the account answers as it did
    // under that id, done or refused, where it keeps ids; one that keeps none carries it out, or
    // refuses it for anything but the gems, which no account lacks for it. True when answered
    // done, or refused for anything but the gems: the first answer was the account's. False for
    // the refusal kept under the id, and for no answer: counted as paid, the check's put-back
    // would make gems that the account never paid.
    Task<bool> IsCheckAppliedUnderItsId(const std::string& id);
    // With the requests speaking for such a login: keeps a check of `balance`, the balance just
    // read there, and sends it (see `SendBalanceChecksOf`).
    Task<BalanceProof> ProveBalanceOf(const std::string& login, std::int64_t balance);
    // An earn that puts back a check's spend (see `CoinsOperation::PutsBack`) while that spend has
    // not been carried out yet.
    bool WaitsForItsSpend(const CoinsTransaction& transaction) const;
    // The spend of a balance check (see `KeepBalanceCheck`) was carried out: the account held all
    // of it, whatever was read before, so what it holds as far as the device knows is no less than
    // nothing after it. A process ended before the put-back is answered, and the login given up
    // then, moves the put-back along with what the account held.
    void TakeCheckSpendAsPaid(const std::string& login);

    // ---- The progress, the cloud copies' records, and the gems shown
    // A file of an older version kept no balances: the device's count then held the balance of
    // the login it played on, and the changes of the list on top. That balance is kept as the
    // login's, so that a login given up before its first read leaves what it held.
    void KeepOlderFilesBalance();
    // A progress whose gems are more than the ledger knows the account it shows to hold (a value
    // damaged, or changed by hand) would let the player spend gems that the account never had
    // until the backend's count comes: at the game's start, before the login of the run, the
    // device shows what the ledger knows. A ledger's file older than the progress (put back from a
    // backup) knows less, and does not count over it; nor does a ledger that keeps no balance of
    // that account. A progress older than the ledger's file (put back from a backup, with both
    // its copies) lacks the changes made since, a sale of the store among them, whose gems the
    // account holds: it shows what the ledger knows, more as well as less.
    void KeepShownGemsWithinTheLedger();
    // The same, logged in or not: the device shows at most what the ledger knows the account
    // that it shows to hold, with the earns that the progress keeps and the ledger lacks, and
    // those in doubt (see `TransactionsCollection::EarnsInDoubt`); so too from a file older than
    // a progress whose gems are another account's.
    void ShowNoMoreThanTheLedgerKnows();
    // At least what the ledger knows, within what a save can hold; `why` begins what is logged.
    void ShowNoLessThanTheLedgerKnows(std::string_view why);
    // What the ledger knows the account whose gems the device shows to hold, with the earns that
    // the progress keeps and the ledger lacks: none where the ledger's file is older than the
    // progress (unless `isOlderFileTaken`), or keeps no balance of that account.
    std::optional<std::int64_t> GemsKnownToTheLedger(bool isOlderFileTaken = false) const;
    // After a clear whose login keeps the other devices' part for its verdict (see
    // `KeepOthersPartOfLoginReachedByNoLink`), and until another login holds, what the device has
    // to show: what moves to the next login at once, with the changes made since. The part that
    // waits shows once it arrives; sent before it, a spend of it would be refused with its chest
    // kept. None where no such part waits.
    std::optional<std::int64_t> MovesAtOnceAfterAClear() const;
    // A change whose id the ledger has done with changes nothing of what the ledger knows: an earn
    // shows no more, a spend no less.
    void ShowChangeDoneWithOnce(const Source::EventCurrencyChanged& change);
    // The ledger takes the changes not yet answered that the progress keeps a copy of and that it
    // neither holds nor took out: all of them when its file and copy were lost or gone, and those
    // made after it was written when it is older than the progress, as one put back from a backup
    // is. True when it took any.
    bool TakeChangesKeptInProgress();
    // The changes that a gems file older than the progress keeps as not yet answered, and the
    // progress no longer lists, were answered since: the ledger has done with them, and counts a
    // spend among them as carried out, an earn as in doubt. The file's last balance is then
    // brought to the progress's gems (see `BringLastBalanceToTheProgress`), and the file counts as
    // many writes as the progress saw.
    void TakeOutChangesAnsweredSinceTheFile();
    // A gems file older than the progress may lack a change of the gems made and answered after
    // it was copied, of which it keeps no trace: its last balance of the account whose gems the
    // progress shows lacks it, while those gems hold it. Only where the progress's gems are of the
    // account that the file shows (see `PlayerProgressData::GemLedgerShown`). Once the file is
    // written as often as the progress saw, a start out of reach would show that older balance.
    // What the progress holds below what the file knows comes off the account's last balance and
    // this device's share, as a spend carried out; what it holds beyond is kept in doubt (see
    // `TransactionsCollection::EarnsInDoubt`), which only the cap allows, never in the balance:
    // the balance bounds what moves from the account, and kept higher than the account holds,
    // would move gems that it never had. True when the file changed.
    bool BringLastBalanceToTheProgress(const Source::PlayerProgressData& saved);
    // The gems of the earns that the progress keeps and the ledger has not heard of.
    std::int64_t EarnsNotHeardOf(const Source::PlayerProgressData& saved) const;
    // Takes out the changes of cloud copies' records made for another backend user than the one
    // that the requests speak for now: that user's account had them already, or the device that
    // made them settles them there.
    void DropCopiesChangesOfAnotherUser();
    // Gives the earn record of `change`, one that waits for its write, the backend user of the
    // account whose gems are shown, when known: a copy that holds the record may be taken after
    // the link hands over another user.
    void StampEarnRecord(const Source::EventCurrencyChanged& change) const;
    // While the install plays on another account because its login is kept aside as refused, the
    // count shown is that account's: the player is told once a run what the refused login holds
    // as far as the device knows, and that it is not lost.
    void TellGemsOfRefusedLogin();

    Gate _semaphore;
    Shared<ApiClientSdk::IApiCredential> _credential;
    // The backend user of the account in use, and that account, when last asked.
    std::int64_t _userIdInUse = 0;
    std::string _userIdInUseFor;
    // The account, and its user, whose named users were last read (see `ShareGivenUpUsers`).
    std::string _givenUpReadFor;
    std::int64_t _givenUpReadForUser = -1;
    // The users named there but that account's own (see `MarkGivenUpElsewhere`).
    List<std::int64_t> _givenUpReadNames;
    // The login, and its unlink, held back while a request of a provider account goes (see
    // `HoldBackUnlinkOfLoginInUse`).
    std::optional<std::pair<std::string, std::int64_t>> _unlinkHeldBack;
    // The users marked as reached only by the link in this run (see `MarkPlayerReachedOnlyByLink`).
    List<std::int64_t> _markedReachedOnlyByLink;
    Shared<UserCredentials> _userCredentials;
    Shared<ApiClientSdk::ICoinsApiClient> _coinsApiClient;
    bool _isEnabled = false;
    bool _isAuthorized = false;
    bool _isSocketError = false;
    // The key of the player that a provider link handed over; empty while the requests speak for
    // the install's own login.
    std::string _linkedAccount;
    // The linked player whom the install is leaving, until the requests speak for its own login
    // again: that player's balance is no longer shown, and no change is made from its gems.
    std::string _declinedAccount;
    // The linked player whose gems went along as the install leaves it (see
    // `TakeGemsOfPlayerLeftForGood`), until its link is forgotten.
    std::string _emptiedToLeave;
    // The linked player whose leave is to be marked once its unlink is answered done (see
    // `MarkLeaveOfLinkDone`).
    std::string _leaveToMark;
    // The changes that bring those gems to the own login, which go back to the player should the
    // install not leave it after all (see `FollowLinkedPlayer`).
    List<std::string> _takenAlong;
    // The linked player whose leave in this run has not yet had a move carried out (see
    // `BringGemsTakenAlong`); one carried out at a later start, after a kill, counts this device's
    // share as the later moves do, no less than nothing.
    std::string _firstMoveOf;
    // See `KeepOlderFilesBalance`; empty once it is kept.
    std::string _olderFileLogin;
    // How many writes the file had when this run read it, and the logins whose gems moved in this
    // run (see `ForgetLoginsGivenUpAfterTheFile`).
    std::int64_t _writesAtLoad = 0;
    List<std::string> _movedInRun;
    bool _isRefusedLoginTold = false;
    // The install's login, when it came back in this run after being kept aside as refused.
    std::string _loginHeldAgain;
    // The logins whose balance was read in this run just before they are given up (see
    // `KeepBalanceOfLoginToGiveUp`), and the second refusal among them that was found held (see
    // `ReadSecondRefusedHeldToGiveUp`).
    List<std::string> _readToGiveUp;
    std::string _secondRefusedReadHeld;
    // The login whose user this backend does not know, and is not learnt again (see
    // `ForgetUserOfLoginRefusedItself`).
    std::string _loginUnknownHere;
    // The login that the install signed up in this run (see `SeeStandInKnownHere`,
    // `IsReadBeforeMade`).
    std::string _signedUpInRun;
    // The accounts whose balance this device read in this run (see `IsReadBeforeMade`).
    List<std::string> _readInRun;
    // The earns asked in this run whether the account applied them, and the gems of those found
    // never applied that no refused spend took off a share yet (see `FindEarnsForgottenOn`).
    List<std::string> _askedForgottenInRun;
    List<LoginBalance> _earnsForgottenInRun;
    // The ids of the earns written to the file in this run to wait for the progress (see
    // `AwaitEarn`).
    List<std::string> _awaitedInRun;
    // The links that answered for a login of the install in this run without handing another
    // player over, and the logins that this install took such a link off since, by a sign-out, a
    // switch or a deletion (see `ForgetOwnLogin`).
    List<LoginLink> _linksAnsweredInRun;
    List<std::string> _unlinkedInRun;
    // The login that a clear leaves, once its share went along: a change made without a login
    // goes to the next one to hold, never to it (see `TakeOwnShareAlongFromClearedLogin`).
    std::string _clearedLogin;
    // The cleared login whose account another device left through a link (see
    // `ReadLeaveOfDeclinedLink`).
    std::string _clearedLeftByItsLink;
    // A request of a provider account was made in this run (see `ForgetAccountsPlayedHereOnly`).
    bool _isProviderAskedInRun = false;
    // The logins whose marks of accounts played here only the last such request took back, until
    // its answer tells whether it linked any (see `PutBackAccountsPlayedHereOnly`).
    List<std::string> _playedHereOnlyHeldBack;
    std::unique_ptr<CoinsTransactionStorage> _storage;
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiCoinsTransactionsService;
}
