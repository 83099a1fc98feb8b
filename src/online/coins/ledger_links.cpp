// Provider links: the player that a link hands over, switches of provider accounts, links
// forgotten, declined or taken off a login, and the marks that other devices read of them.

#include "online/coins/api_coins_transactions_service.h"

#include "online/api_user_attributes_service.h"
#include "online/coins/ledger_rules.h"
#include "online/settings/user_credentials.h"
#include "state/wallet/currency_system.h"

namespace BackendApi {
using namespace Detail;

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
    // A link noted when an answer was lost is known to be there now.
    bool isAnswerFound = false;
    if (LoginLink* noted = _storage->Links().Find([&](const LoginLink& link) {
            return link.Login == acting && link.Account == linked && link.IsAnswerLost;
        })) {
        noted->IsAnswerLost = false;
        isAnswerFound = true;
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
    if (taken == 0 && !isShown && !isLinkNew && !isDropped && !isHeld && !isLinkedAgain &&
        !isAnswerFound)
        return;
    _storage->Save();
    if (taken > 0 || isShown)
        Log::Info(Format("The provider account {0} is the account in use; its {1} gem changes go "
                         "to it",
                         linked, taken));
    // A login given up that waited for the link moves now.
    if (_isAuthorized && (taken > 0 || isDropped))
        Run(this, OnEventCurrencyChangedAsync(std::nullopt, true));
}

void ApiCoinsTransactionsService::NoteLinkAnswerLost(ProviderAccountType type,
                                                     const std::string& providerId,
                                                     const std::string& login) {
    if (!_storage || IsBlank(login) || IsLinkedKey(login)) return;
    const std::string linked = LinkedAccountKey(type, providerId);
    if (_storage->Links().Any(
            [&](const LoginLink& link) { return link.Login == login && link.Account == linked; }))
        return;
    _storage->Links().Add({.Login = login, .Account = linked, .IsAnswerLost = true});
    Guarded([&] { _storage->Save(); });
    Log::Warning(Format("The link of {0} asked for the login {1} got no answer: the backend may "
                        "have made it, and the login is taken as holding it until the link "
                        "answers",
                        linked, login));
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
        link.AnsweredFor =
            isElsewhere && isRefusedAside && IsOfAnUnknownBackend(login) ? login : "";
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
    const auto isKept = [&](const LoginLink& link) {
        return (!IsBlank(refusedLogin) && link.Login != login && link.Login != refusedLogin) ||
               isRefusedClaimKept(link);
    };
    bool isMarked = false;
    for (LoginLink& link : _storage->Links()) {
        if (link.Account != linked || !isKept(link)) continue;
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
    if (isDropped || unlinked > 0 || isMarked) _storage->Save();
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
    // The same player under the new key has a share of its own from now on, as one read there
    // would: a change made for it whose answer never comes leaves with that share when the device
    // leaves the player, and moves with it should the backend lose the player.
    if (!FindShare(*_storage, _linkedAccount)) {
        const GemShare* followed = FindShare(*_storage, left);
        const std::int64_t user = followed ? followed->UserId : 0;
        GemShare& share = ShareToCountOn(_linkedAccount);
        if (share.UserId == 0) share.UserId = user;
    }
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

Task<> ApiCoinsTransactionsService::MarkLeaveOfLinkDone(const std::string& leaving) {
    if (IsBlank(leaving) || _leaveToMark != leaving) co_return;
    _leaveToMark.clear();
    co_await MarkPlayerLeftByItsLink(leaving);
}

Task<> ApiCoinsTransactionsService::MarkPlayerLeftByItsLink(const std::string& acting) {
    const Handle<ApiUserAttributesService> attributes = Get::Service<ApiUserAttributesService>();
    if (!attributes || acting != ActingAccount()) co_return;
    if (!co_await attributes->MarkLeftByLink(acting))
        Log::Warning(Format("The install leaves the linked player {0}, which a login still "
                            "reaches; the mark of that leave could not be written",
                            acting));
}

} // namespace BackendApi
