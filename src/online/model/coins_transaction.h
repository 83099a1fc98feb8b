// The records of the coins ledger: each local change of the gems waits in a small file until the
// backend has accepted or refused it.
#pragma once

#include "backend_client/model/coins_operation_type.h"
#include "core/prelude.h"

namespace BackendApi {

using Corvane::Domain::CoinsOperationType;

// `Accepted` and `Rejected` are settled: such a transaction never changes and is never sent again.
// The file shows these by name.
ENGINE_ENUM(TransactionStatus, Created, Failed, Accepted, Rejected);

inline bool IsSettled(TransactionStatus status) {
    return status == TransactionStatus::Accepted || status == TransactionStatus::Rejected;
}

// A stored transaction over some payload.
template <class TPayload> struct ITransaction {
    // In the 36-character hyphenated form.
    std::string Id;
    TransactionStatus Status{};
    TPayload Payload;
};

// Where a change was sent: the account that the requests spoke for (a login, or the key of a
// linked player), and that account's backend user when the device knew it.
struct Delivery {
    void Describe(Fields& fields);
    bool operator==(const Delivery&) const = default;

    std::string Account;
    std::int64_t UserId = 0;
};

struct CoinsOperation {
    void Describe(Fields& fields);

    // The signed change of the gems; negative for spending.
    int Coins = 0;
    std::optional<std::string> Source;
    CoinsOperationType OperationType{};
    // The backend login under which the change was made; blank when there was none.
    std::optional<std::string> Login;
    // Brought by the record of a cloud copy: another device made it, and counts it in its own
    // share of the account once the backend has it. This device sends it under its id, which the
    // backend applies once, but never counts it as its own.
    bool IsMadeElsewhere = false;
    // Of a change made elsewhere: the backend user of the account that it was made for, 0 when
    // not known. Another user handed over by `Login` now is another player, who never had it.
    std::int64_t MadeForUser = 0;
    // Of a spend that takes what an account holds along, as the last way to it closes: once the
    // backend has carried it out there, the same gems are earned by this login of the install,
    // or, blank, by the login that holds next. A spend refused moves nothing.
    std::optional<std::string> MovesTo;
    // Of a spend that takes back the move of a login given up, whose account a link hands over
    // again (see `MovedOut`): once the backend has carried it out, the gems it takes are this
    // device's share of that account once more.
    std::optional<Delivery> ReturnsTo;
    // Of an earn that puts back what a spend took off to prove that an account holds the balance
    // that it answered (see `ApiCoinsTransactionsService::CheckBalanceOfLoginToGiveUp`): the id of
    // that spend. It goes once the backend has carried the spend out, and never if it refused it.
    std::string PutsBack;
};

struct CoinsTransaction : ITransaction<CoinsOperation> {
    void Describe(Fields& fields);

    // Written to the file before the change is first sent, and kept from then on: the change may
    // have reached that account, its answer lost or the process ended meanwhile, so it is settled
    // only there, by its id, and never made again on another account. Cleared only when nothing of
    // that first send left the device. Absent when the change never went, and in the files of
    // older versions, which kept no such mark: there whether it went is not known, and it is
    // settled as one that never went.
    std::optional<Delivery> DeliveredTo;
};

// The gems that a login held at the backend when the ledger last took its balance there; the
// changes of the list made under it since come on top. A login new to the device has none, as a
// new account holds none.
struct LoginBalance {
    void Describe(Fields& fields);

    std::string Login;
    int Coins = 0;
};

// What this device's own changes have put on an account: the sum of those that the backend
// accepted there. Two devices of one player each know only their own, and together theirs make
// what the account holds, so when the account is gone each can move its share without counting
// the other's. A linked player's share names the backend user that the provider account handed
// over when the changes went there: another one handed over later is another player.
struct GemShare {
    void Describe(Fields& fields);

    // The install's login, or the key of a linked player.
    std::string Login;
    // The backend user of the account; 0 when not known.
    std::int64_t UserId = 0;
    std::int64_t Coins = 0;
    // No longer the account that `Login` stands for: the provider account hands over another
    // user. Such a share moves only if `WaitsFor` is given up for good: the install's login at
    // the time when the player was last handed over, which a backend that lost its accounts lost
    // with it (given up for its own refusals, once it is found lost: see
    // `UserCredentials::LoginInDoubt`). Until then the left player holds it. `Pending...` are the
    // changes made for that player that never reached it, spends apart, while they wait with a
    // login refused for a while.
    bool IsLeft = false;
    std::string WaitsFor;
    std::int64_t PendingEarned = 0;
    std::int64_t PendingSpent = 0;
    // The linked player is the account of `WaitsFor`, a login that this install gave up while it
    // held the provider account's link: no login of the install reaches it, only the link. Once
    // the link leaves it, the share moves, unless a sign-out took the account's gems along (see
    // `IsMarkedReachedOnlyByLink`).
    bool IsKeptWithLink = false;
    // Of a share kept with the link: this device marked that account as reached only by the link
    // (see `ApiUserAttributesService::MarkReachedOnlyByLink`), so a sign-out that unlinks it takes
    // its gems along to the signing-out device's own login. So too of a stand-in's own share,
    // marked so as it is given up because another device plays it through the link of a switch
    // (see `ApiCoinsTransactionsService::LeaveStandInPlayedThroughSwitch`): its gems stay there.
    bool IsMarkedReachedOnlyByLink = false;
    // Of a share kept with the link: the login kept aside as refused when the link answered for
    // another login of the install without handing this player over. The backend that answered
    // may be one put in the player's backend's place for a while, so the share stays kept (see
    // `ApiCoinsTransactionsService::TakeLinkedPlayerAsActing`); should that login be found lost,
    // the backend lost this player with it, and the share moves whole with that login. Empty once
    // the refusal is over otherwise, and in files of older versions.
    std::string HeldWhileRefused;
    // Another device of the player gave the account up with all that it had put there, and named
    // its user on the account itself while this device still played there (see
    // `ApiCoinsTransactionsService::NameOwnLoginOnItself`). No name elsewhere may ever reach this
    // device, so once it has left the account, this share moves at once, whole and once.
    bool IsGivenUpElsewhere = false;
    // What the account held as far as this device knows: its balance when this device last read
    // it, and this device's changes that the backend accepted since. Another device of the player
    // may have spent from the account more than it put there; the account then holds less than
    // this device's share, and a move of the share is kept within this (but see
    // `IsPlayedHereOnly`). Unknown until the account's balance is read (files of older versions
    // keep none). Of a part that waits for a login's verdict as the other devices' (see
    // `IsReachedByNoLink`): what the account held as far as this device knew when the part was set
    // apart, this device's share of it and the part together, but this device's changes never sent
    // there, so that this less `Coins` is what of the share was on the account; once that login
    // holds again, both are cut by what its account holds less than this, within the part reckoned
    // from the balance (see `ApiCoinsTransactionsService::BoundPartsWaitingForLoginHeld`). Unknown
    // in files of older versions, where the part moves as it was reckoned.
    std::optional<std::int64_t> Held;
    // Of a linked player: the gems that this device showed of it at its last read of the balance
    // (see `ApiCoinsTransactionsService::AdoptBalance`); its changes of the list since come on top,
    // as on a login's `LoginBalance`. It sets only what the device shows until the backend counts
    // the gems again, as after a save put back from before a change of them (see
    // `ApiCoinsTransactionsService::GemsKnownToTheLedger`); no gems move by it. Unknown until the
    // first read, and in files of older versions.
    std::optional<std::int64_t> LastBalance;
    // When this device last read the account's balance (`UserCredentials::NowSeconds`): the
    // backend held the account then. Unknown in files of older versions.
    std::optional<std::int64_t> ReadAt;
    // When the install signed the account up (`UserCredentials::NowSeconds`). A backend gives a
    // new account a user of its own, so an account that this device last read before then is
    // another one, whatever the number of its user: a backend put in the player's backend's place
    // for a while numbers its users anew. Unknown for an account that the install did not sign up,
    // and in files of older versions.
    std::optional<std::int64_t> MadeAt;
    // The count of the ledger file's writes when `ReadAt` and `MadeAt` were taken: which of a read
    // and a sign-up came first, however the device's clock was set between them. Unknown in files
    // of older versions, where the clock decides.
    std::optional<std::int64_t> ReadAtWrite;
    std::optional<std::int64_t> MadeAtWrite;
    // The install signed the account up while another of its logins was kept aside as refused: it
    // stood in for that login, on whichever backend answered then, which may have been one put in
    // the player's backend's place for a while. Such a backend numbers its users anew and keeps
    // links of its own, so until this device has seen the player's backend know the account (see
    // `ApiCoinsTransactionsService::SeeStandInKnownHere`), its user and its links may be another
    // backend's. False in files of older versions.
    bool IsStandIn = false;
    // Of a stand-in: while it was the install's login, the provider account's link handed another
    // account over to its requests, and this device read that player there. A backend put in the
    // player's backend's place for a while knows no link to an account that the install did not
    // make there, so the stand-in is an account of the backend that held the player then, though
    // it was never seen to hold at a later start (see
    // `ApiCoinsTransactionsService::IsOfAnUnknownBackend`). False in files of older versions.
    bool IsOnPlayersBackend = false;
    // The install signed the account up with none of its logins refused, as at its very first
    // start, and no later start has held it since: only the backend that answered at that start
    // has been seen to know it, which may have been one put in the player's backend's place for a
    // run. Until a later start holds it (see
    // `ApiCoinsTransactionsService::SeeStandInKnownHere`), its user may carry another backend's
    // number. False in files of older versions.
    bool IsSeenAtSignUpOnly = false;
    // Gems that this device carried to the account for the player's other devices, never part of
    // its own share: on a login of the install, or on the player that a link keeps for one given
    // up (see `IsKeptWithLink`). A leave of a linked player takes along what the player holds, and
    // only this device's share of it is this device's; the rest is what the others put there, and
    // each of them moves its own share once the backend has lost its accounts. Where the backend
    // kept them, a device whose share the leave emptied moves nothing, and these move with the
    // account when it is given up (see `ApiCoinsTransactionsService::MoveGivenUpLogins`). So too
    // for the other devices' part of a stand-in given up, carried here. None in files of older
    // versions.
    std::int64_t OthersPart = 0;
    // The other devices' part of the install's own login, forgotten on purpose: the link that
    // reached it was taken off it by this install in the run of the clear, after it answered for
    // it in that run (or at an earlier run, see `UnlinkedAtWrite`), and no other is left, so no
    // device reaches the account any more, and none reads its user named there. Left with that
    // login (`WaitsFor`), kept in doubt: holding at a later start, the backend kept the account
    // since, and the part moves, as theirs; lost, each of the other devices moves its own share
    // (see `ApiCoinsTransactionsService::TakeVerdictOnLoginInDoubt`). So too for what this device
    // carried there for them (its `OthersPart` says how much of `Coins` that is): a backend that
    // lost its accounts between the clear and the next start would leave them to move their own
    // shares as well. False in files of older versions.
    bool IsReachedByNoLink = false;
    // Of the other devices' part of a forgotten login: this device's own share of that login where
    // it spent more of their gems there than it put there, below 0; or, once that login holds
    // again, what moved of this device's share beyond what the account held (see
    // `ApiCoinsTransactionsService::BoundPartsWaitingForLoginHeld`). It waits with that part, and
    // moves as a spend at either verdict: after their gems where the backend kept the account,
    // whose new login holds nothing before them. None otherwise, and in files of older versions.
    std::int64_t OwnPart = 0;
    // Of the install's own login: the count of the file's writes when this install took a provider
    // account's link off the account (a sign-out, a switch or a deletion), after that link had
    // answered for the login in the same run; none once a link answers for the login again. Only a
    // request that speaks for the account can link it anew, and this device sees its own answered:
    // from then on no device reaches the account through a link, nor reads its user named there.
    // A clear at a later run counts it as one in its own run (see
    // `ApiCoinsTransactionsService::KeepOthersPartOfLoginReachedByNoLink`) once the balance was
    // read after it, when no other device could change the account any more. None in files of older
    // versions.
    std::optional<std::int64_t> UnlinkedAtWrite;
    // Of the install's own login whose link this install took off (see `UnlinkedAtWrite`): its
    // balance was read in the run of that unlink, before it. Only a device handed the account over
    // before the unlink can have changed it since the read, and a move reckoned from that read is
    // kept within what the account holds when it moves (see
    // `ApiCoinsTransactionsService::KeepOthersPartOfLoginGivenUpUnlinkedHere`). False in files of
    // older versions.
    bool IsReadInRunOfUnlink = false;
    // Of the install's own login: the id of the last change of this device that the backend
    // carried out on the account. An account keeps every id that it has seen, and answers it
    // again as it did the first time, so the id tells that account from any other (see
    // `MovedOut`). Empty before the first, and in files of older versions.
    std::string SeenId;
    // The install signed the account up, and the game has made no request of a provider account
    // since (see `ApiCoinsTransactionsService::HoldForUserChange`): another device of the player
    // reaches an account of the install only through a link that the account holds, so none but
    // this device has changed its gems. It holds this device's share and what this device carried
    // there, and a balance read lower than that was no spend of another device's but a wrong
    // answer: a move of the share is not kept within `Held`. False from the first such request on,
    // unless its answer handed another player over: the link was on that player's account then,
    // and the request linked none of the install's. False in files of older versions.
    bool IsPlayedHereOnly = false;
    // Of the install's own login given up as a second refusal and kept in doubt (see
    // `ApiCoinsTransactionsService::WaitsForVerdictOfSecondRefused`): a backend that lost its
    // accounts lost this one too, and this device's share of it moves whole; one that refused every
    // login for a while keeps it, and another device may have spent there since this device last
    // read it. So what it held as far as this device knows moves only at that login's verdict:
    // lost, whole; holding, within its balance read then (see
    // `ApiCoinsTransactionsService::ReadOwnShareMovedAtItsVerdict`). False in files of older
    // versions, and for a login kept neither in doubt nor in line for it, which moves at once.
    bool IsMovedAtItsVerdict = false;
    // Of a linked player left: this device's leave found the player holding less than this
    // device's share, and took along only what was there (see
    // `ApiCoinsTransactionsService::DropShareOfPlayerEmptied`). The rest went with another device
    // of the player, which spent it, or took it along to an account of its own and carries it
    // there for this one (see `OthersPart`): its `Held` is 0, so where the backend keeps its
    // accounts nothing of it moves, and the carrier moves it with its own account. Lost with the
    // login that it waits for, the backend lost the carrier's account too, which leaves the
    // carried gems to this device: the share moves whole, once. A user named elsewhere moves none
    // of it (see `ApiCoinsTransactionsService::MoveSharesOfUsersGivenUp`): the gems are no longer
    // on that user's account. False in files of older versions.
    bool IsTakenElsewhere = false;
    // Of a linked player that this device leaves: what a move of the leave, carried out, took
    // along to the login `CarriedTo` for the player's other devices (see `OthersPart`). The move
    // took those gems off this share too, which is below 0 by as much until the leave is done and
    // drops it. A leave cut short before that leaves the share so; lost with that login, the
    // carried part is left to the others, who move their own shares of the player whole, and this
    // share moves without it: moved as a spend, it would take those gems back a second time (a
    // seed of the model test, 153 gems). Where the login's account is kept, the carried part moves
    // as theirs, and the share moves whole. None in files of older versions.
    std::int64_t CarriedAway = 0;
    std::string CarriedTo;
    // Of a linked player left: this device left it while the player was signed out of its
    // platform account here (see `UserCredentials::IsSignedOutOfPlatform`): at the sign-out, or as
    // the start that finishes a sign-out cut short asked the link once more. Signing in again may
    // hand that player back with this device's share still on it, so while the player stays
    // signed out a name of its user read elsewhere moves none of it (only the verdict of the login
    // that it waits for does); once the player signs in again and the link has answered, it is a
    // player left as any other, kept from moving while the link hands it back (see
    // `ApiCoinsTransactionsService::TakeBackSharesLeftBySignOut`). False in files of older
    // versions.
    bool IsLeftBySignOut = false;
};

// A login of this install that holds the link of a provider account at the backend, as the link
// last answered without handing another player over: signing in to that provider account reaches
// the login's gems from any device, so they stay there when the install gives the login up.
struct LoginLink {
    void Describe(Fields& fields);

    std::string Login;
    // The ledger's key of the provider account (`ApiCoinsTransactionsService::LinkedAccountKey`).
    std::string Account;
    // The login was given up for its own refusals while it waited for the link's answer, as a
    // backend that lost its accounts loses a login: once this device uses another platform account
    // of that kind, the link is not asked here any more, and the login is lost with it.
    bool IsLoginLost = false;
    // The link answered for another login of the install while a login was kept aside as refused,
    // and this one kept its claim (see `ApiCoinsTransactionsService::TakeLinkedPlayerAsActing`):
    // once no login is kept aside, the device takes the backend as the player's, and a claim on a
    // link that it no longer asks is lost with the link, as `IsLoginLost` says. Files of older
    // versions have none.
    bool IsAnsweredElsewhere = false;
    // While the login was kept aside as refused, this link handed its own account over to this
    // login, which stood in for it: the backend kept that account then, with the link, and keeps
    // it as long as that login holds (see
    // `ApiCoinsTransactionsService::NoteOwnUserHandedOverWhileRefused`), or, once refused itself,
    // until it is asked again (see
    // `ApiCoinsTransactionsService::IsKeptByLinkDeclinedWhileRefused`). Files of older versions
    // have none.
    std::string OwnUserHandedOverTo;
    // The link answered for this login, and the mark of an earlier leave through a link on its
    // account (see `ApiUserAttributesService::MarkLeftByLink`) is not yet known to be taken back
    // (see `ApiCoinsTransactionsService::TakeBackLeaveOfLink`): a mark still standing there says
    // nothing of the link. Files of older versions have none.
    bool IsLeaveMarkToTakeBack = false;
    // The login that `OwnUserHandedOverTo` named was found holding since: the backend kept this
    // login's account. The login itself, given up for its refusals, is kept in doubt with its
    // password meanwhile, and its gems wait for its own verdict: holding, it reads whether another
    // device left the account through this link since, which then reaches it no more (see
    // `ApiCoinsTransactionsService::SetApartWhatTheLeftLinkHeld`). Files of older versions have
    // none.
    bool IsHandOverHeld = false;
    // The install unlinked the provider account while this login was kept aside as refused, after
    // the link had answered for the login in use then, which stood in for it: an unlink takes the
    // link off the account that the requests speak for only, a deletion off the backend that
    // answered, and that backend may have been one put in the player's backend's place, where the
    // player's backend still keeps the link on this login (and another device of the player may
    // play it through it). So the claim stays, answered elsewhere, until the refusal is over: found
    // refused itself where this login holds again, the login that stood in was another backend's,
    // and so were the answer and the unlink, and the claim is what it was before (see
    // `ApiCoinsTransactionsService::ForgetUserOfLoginRefusedItself`); holding again otherwise, the
    // unlink was the player's backend's, and the claim goes. A refusal over without the login
    // holding again (given up for its refusals) tells neither, and the claim stays. Files of older
    // versions have none.
    bool IsUnlinkedWhileRefused = false;
    // Of a claim `IsUnlinkedWhileRefused`: the login in use at the unlink, which stood in for this
    // one. Its share tells, once the refusal is over, whether the player's backend was ever seen
    // to know it: a clear may forget it before then, and no login is left to be asked (see
    // `ApiCoinsTransactionsService::MoveGivenUpLogins`). Empty in files of older versions.
    std::string UnlinkedThrough;
    // Of a claim `IsAnsweredElsewhere`: the login that the link answered for while a login was kept
    // aside as refused, where that login stood in and the player's backend was not seen to know it
    // then. Until it is seen there, the answer may have been another backend's, put in the player's
    // backend's place, and tells nothing of where the player's backend keeps the link: the claim
    // stays as if the link had not answered (see `ApiCoinsTransactionsService::MoveGivenUpLogins`).
    // Files of older versions have none.
    std::string AnsweredFor;
    // The link was asked for this login, the login in use then, and its answer never came back:
    // the backend may have made it, and then the link reaches the login's gems from any device
    // that signs in to that provider account, so they stay with it when the login is given up, as
    // for a link that answered. Taken as made until an answer of that link shows where it is: made
    // for this login, the mark goes; for another login, or handing another user over, the claim
    // goes as any other. Where the request never reached the backend, the gems left on the login
    // are lost to the player, which is the lesser harm than giving them twice. False in files of
    // older versions.
    bool IsAnswerLost = false;
};

// The backend user of an account given up while another login was kept aside as refused, which
// the ledger names for the player's other devices only once that login tells whether the backend
// lost its accounts (see `ApiCoinsTransactionsService::TakeVerdictOnUsersToName`).
struct UserToName {
    void Describe(Fields& fields);

    std::int64_t UserId = 0;
    // The login kept aside when the account was given up.
    std::string WaitsFor;
};

// A switch of provider accounts begun from a linked player, or followed by it: the player that the
// new link hands over is marked as played through the link of a switch (see
// `ApiCoinsTransactionsService::MarkPlayerPlayedThroughSwitch`) before any change of this device
// goes there. Kept in the file from before the switch is asked, so that a process ended before the
// mark is on the account still marks it at the next start, and then until this device leaves that
// player and takes the mark back.
struct SwitchToMark {
    void Describe(Fields& fields);

    // The key of the linked player that the new link hands over (see
    // `ApiCoinsTransactionsService::LinkedAccountKey`).
    std::string Account;
    // The backend user of the player that the switch left; 0 when not known. The new link handing
    // another user over is another player, which is not marked.
    std::int64_t UserId = 0;
    // The switch was seen to make the new link for that same player.
    bool IsFollowed = false;
    // The mark is on the account: only while the link hands it over can it be taken back.
    bool IsWritten = false;
};

// The gems of a login given up that moved to the account that the device plays on, while the
// account of that login may still hold them: a backend that refuses a login for a day keeps it,
// and a link made elsewhere may hand it over later. Should a link hand this account over again,
// the move is taken back (see `ApiCoinsTransactionsService::TakeBackMovesOfUserHandedOver`).
struct MovedOut {
    void Describe(Fields& fields);

    // The backend user of the account given up.
    std::int64_t UserId = 0;
    // What moved of what this device's changes had put there.
    std::int64_t Coins = 0;
    // The account's `GemShare::SeenId`: asked again, only that account answers it as applied.
    std::string SeenId;
    // The id of the spend that takes the move back, made once at the give-up, so that a taking back
    // asked again is carried out once; and of the one that takes off the account handed over what
    // the login that the move went to no longer holds.
    std::string Id;
    std::string OffId;
    // This device's changes of the account that had not reached it when it was given up: the move
    // took them along, and a spend among them (below 0) never came off the account. Taking the
    // move back, that spend comes off the account handed over, under an id made at the give-up, so
    // that it is carried out once.
    std::int64_t Unsettled = 0;
    std::string UnsettledId;
};

// The root of the file. The balances are written in the same write as the changes, so that the
// two always agree.
template <class TTransaction> struct TransactionsCollection {
    void Describe(Fields& fields) {
        HARTHOLD_FIELDS(fields, Collection, Balances, Shown, Shares, Links, Refused, RefusedAtWrite,
                        GivenUpUsers, NamedNoMore, NamedOn, GoneIds, Writes, Forgotten, UsersToName,
                        AwaitedEarns);
        fields("SwitchToMark", ToMark);
        HARTHOLD_FIELDS(fields, MovedOut, IdsToShowOnMove, EarnsInDoubt);
    }

    List<TTransaction> Collection;
    List<LoginBalance> Balances;
    // The account whose balance was taken last, whose gems the device shows; absent before the
    // first.
    std::optional<std::string> Shown;
    List<GemShare> Shares;
    // One login for each provider account, as its link last answered; while a login is kept aside
    // as refused, the logins that held it before as well.
    List<LoginLink> Links;
    // The login kept aside as refused when the ledger last looked; empty when there was none.
    std::string Refused;
    // The count of the list's writes when the ledger first saw `Refused` refused: which of that
    // refusal and a read of an account came first (see `GemShare::ReadAtWrite`), however the
    // device's clock was set between them. Absent while none is refused, and in files of older
    // versions.
    std::optional<std::int64_t> RefusedAtWrite;
    // The backend users of accounts that this device gave up with all it had put there, the
    // newest last, which it names on each account that it plays on, where the player's other
    // devices read them.
    List<std::int64_t> GivenUpUsers;
    // The users that this device named and found held again since: taken off its names on each
    // account that it plays on, since another device that read them would move its share of an
    // account that still holds it.
    List<std::int64_t> NamedNoMore;
    // The accounts, each with its backend user, on which all of them are named.
    List<std::string> NamedOn;
    // The ids of the changes that have left the list, the newest last: settled and in a balance
    // taken, or moved with the gems of an account given up or of a left player. A record that
    // brings one of them again is not taken: the gems reached an account once, or were refused,
    // and an account that never saw the id would apply it anew. Files of older versions have none.
    List<std::string> GoneIds;
    // How many times the list has been written, this time among them: a file put back from a
    // backup has fewer than the progress saw. Files of older versions have none.
    std::int64_t Writes = 0;
    // The logins that the install forgot on purpose, until they are given up: kept in the
    // preferences too, and either place tells, so that one damaged file does not move the gems of
    // the players left under such a login as if the backend had lost them. Files of older versions
    // have none.
    List<std::string> Forgotten;
    // The users that wait for a refused login's verdict before they are named (see `UserToName`).
    // Files of older versions have none.
    List<UserToName> UsersToName;
    // The ids of earns past the records that a start trusts in the progress, the newest last,
    // written here before the progress that holds their records: a start hands over such a
    // record only while its id is here. Files of older versions have none.
    List<std::string> AwaitedEarns;
    // The player to mark as played through the link of a switch (see `SwitchToMark`); absent when
    // none waits, and in files of older versions.
    std::optional<SwitchToMark> ToMark;
    // The moves of logins given up that a link may still undo (see `MovedOut`), the newest last.
    // Files of older versions have none.
    List<BackendApi::MovedOut> MovedOut;
    // The ids made from a claim's name (see `Random::GuidFrom`) of the changes done when an account
    // was given up, to be shown to the account its gems moved to, each as a change that no account
    // carries out: that account answers them so from then on, and a claim made again from a data
    // folder put back, which takes the same ids, is not paid there again. Files of older versions
    // have none.
    List<std::string> IdsToShowOnMove;
    // For each account, the earns that a start took out of a file older than the progress as
    // answered since (see `ApiCoinsTransactionsService::TakeOutChangesAnsweredSinceTheFile`): the
    // device cannot tell whether the backend carried them out or refused them, so the gems shown
    // may hold them, and no more, until that account's balance is read. Files of older versions
    // have none.
    List<LoginBalance> EarnsInDoubt;
};

} // namespace BackendApi
