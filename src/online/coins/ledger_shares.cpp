// The shares of linked players: what each device put on an account, how a leave, a sign-out or a
// name read on an account moves them, and the users named as given up.

#include "online/coins/api_coins_transactions_service.h"

#include "engine/base/process.h"
#include "online/account/api_user_profile_service.h"
#include "online/api_user_attributes_service.h"
#include "online/coins/ledger_rules.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/user_credentials.h"
#include "state/progress/progress_validation_service.h"
#include "state/wallet/currency_system.h"
#include "ui/windows/popup_queue_service.h"

namespace BackendApi {
using namespace Detail;

namespace {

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

// The install does not leave the linked player after all; see `TakeGemsOfPlayerLeftForGood`.
bool KeepsLinkedPlayer(const std::string& linked, const std::string& why) {
    Log::Warning(Format("The install does not leave the linked player {0}, which no login reaches: "
                        "{1}. The link stays, and still reaches its gems",
                        linked, why));
    return false;
}

// Brought by a cloud copy's record: another device's earn, which that device counts in its own
// share, and which the backend knows by its id wherever it went. The moves of the other devices'
// part of a stand-in are marked as made elsewhere too, but they are this device's to carry.
bool IsCopysChange(const CoinsOperation& payload) {
    return payload.IsMadeElsewhere &&
           payload.Source != ApiCoinsTransactionsService::DeviceGemsSource;
}

} // namespace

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
        .Amount = -AskedAppliedGems,
        .Source = std::string(AppliedHereSource),
        .OperationType = CoinsOperationType::Spend,
        .TransactionId = moved.SeenId,
    });
    if (acting != ActingAccount() || own != CurrentLogin(_userCredentials) ||
        _userIdInUseFor != acting || _userIdInUse != user)
        co_return;
    // Refused for the gems; or for its sign, as an account that an older version of the game asked
    // so first keeps that answer under the id.
    using Corvane::Domain::Global::ErrorCode;
    const bool isRefusedHere =
        asked.IsFailure() && asked.Error().ResponseCode == BadRequest && asked.Error().ErrorCodes &&
        (asked.Error().ErrorCodes->Contains(ErrorCode::NotEnoughCoins) ||
         asked.Error().ErrorCodes->Contains(ErrorCode::WrongCoinsOperationType));
    if (!asked.IsSuccess() && !isRefusedHere) co_return;
    _storage->MovedOutOfGivenUp().RemoveAll(
        [&](const MovedOut& kept) { return kept.Id == moved.Id; });
    if (isRefusedHere) {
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

Task<bool> ApiCoinsTransactionsService::TakeGemsOfPlayerLeftForGood(const std::string& leaving,
                                                                    bool isLinkKept) {
    _emptiedToLeave.clear();
    _leaveToMark.clear();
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
        if (!isLinkKept) _leaveToMark = acting;
        if (!isLinkKept && !co_await TakeOwnShareOfPlayerGivenUpElsewhere(acting, own))
            co_return KeepsLinkedPlayer(
                acting, "a move of this device's share is on its way, or its balance was not read");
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
    bool isWholeShareAsked = false;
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
        // An account holds nothing once another device spent this device's gems there, but a
        // hostile backend, or one that lost the account's state for a moment, answers 0 as well.
        // So the whole share is asked for once: an account that holds less refuses the spend,
        // and nothing moves; one that holds it pays it. Only a 0 read after that refusal leaves
        // the share as taken elsewhere.
        if (*read == 0 && isWholeShareAsked) {
            isEmptied = true;
            break;
        }
        const std::int64_t before = shareLeft();
        const std::int64_t gems = *read == 0 ? before : std::min<std::int64_t>(before, *read);
        if (*read == 0) isWholeShareAsked = true;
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
    // time. A share that no read reached stays where the link still reaches it: the link must
    // stay, since without it nothing reaches the account any more.
    if (isEmptied) _emptiedToLeave = acting;
    co_return isEmptied || shareLeft() <= 0;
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

Task<> ApiCoinsTransactionsService::KeepRefusedSpendInShare(CoinsTransaction refused) {
    const CoinsOperation& payload = refused.Payload;
    const std::string login = payload.Login.value_or("");
    if (payload.Coins >= 0 || payload.Source == DeviceGemsSource || IsBalanceCheck(refused) ||
        payload.IsMadeElsewhere || payload.MovesTo || payload.ReturnsTo || IsBlank(login))
        co_return;
    const GemShare* share = FindShare(*_storage, login);
    if (!share) co_return;
    // Spends still waiting may have been applied there already, their answers lost: the share
    // covers this one only beyond them. Earns waiting may not be there yet, and count for nothing.
    std::int64_t covered = share->Coins;
    for (const CoinsTransaction& waiting : _storage->Transactions())
        if (waiting.Id != refused.Id && waiting.Payload.Login == login &&
            !IsSettled(waiting.Status) && !waiting.Payload.IsMadeElsewhere &&
            waiting.Payload.Coins < 0)
            covered += waiting.Payload.Coins;
    if (covered < -payload.Coins) co_return;
    std::int64_t kept = -payload.Coins;
    // Where other devices of the player reach the account (the linked player among them), one of
    // them may have spent this device's gems there, which it moves back as a spend of its own
    // share should the backend lose the account: the refusal alone tells nothing against this
    // share. Only this device's earns there that the account is found never to have applied do:
    // those gems are not on it, and cut the share as far as the spend goes.
    if (!share->IsPlayedHereOnly) {
        const std::int64_t forgotten = co_await FindEarnsForgottenOn(login);
        if (login != ActingAccount()) co_return;
        kept = std::min(kept, forgotten);
        if (kept <= 0) co_return;
        for (LoginBalance& unspent : _earnsForgottenInRun)
            if (unspent.Login == login) unspent.Coins -= static_cast<int>(kept);
    }
    GemShare* counted = FindShare(*_storage, login);
    if (!counted) co_return;
    // What the account held as far as this device knows stays: the spend changed nothing there.
    counted->Coins -= kept;
    Log::Warning(Format("The login {0} refused a spend of {1} gems that this device's share there, "
                        "{2} gems, covered: {3} gems counted there are not on the account, and "
                        "stay out of that share",
                        login, -payload.Coins, covered, kept));
}

Task<std::int64_t> ApiCoinsTransactionsService::FindEarnsForgottenOn(const std::string& login) {
    // Copied: the asks are awaited. Those of the list that the account answered done and that are
    // still there, unread since, and each asked once in a run: asked again, the refusal that the
    // first ask left under its id would count it twice.
    const List<CoinsTransaction> earns = _storage->Transactions().Where([&](const auto& earn) {
        return earn.Payload.Login == login && earn.Status == TransactionStatus::Accepted &&
               earn.Payload.Coins > 0 && !earn.Payload.IsMadeElsewhere &&
               !IsCarriedForOthers(earn.Payload) && !IsBalanceCheck(earn) &&
               !_askedForgottenInRun.Contains(earn.Id);
    });
    std::int64_t found = 0;
    for (const CoinsTransaction& earn : earns) {
        _askedForgottenInRun.Add(earn.Id);
        if (co_await IsEarnForgottenUnderItsId(earn.Id)) {
            found += earn.Payload.Coins;
            Log::Warning(Format("The login {0} answered the earn {1} of {2} gems done, and never "
                                "applied it",
                                login, earn.Id, earn.Payload.Coins));
        }
    }
    LoginBalance* unspent =
        _earnsForgottenInRun.Find([&](const LoginBalance& kept) { return kept.Login == login; });
    if (!unspent) {
        _earnsForgottenInRun.Add({.Login = login});
        unspent = &_earnsForgottenInRun.Last();
    }
    unspent->Coins += static_cast<int>(found);
    co_return unspent->Coins;
}

Task<bool> ApiCoinsTransactionsService::IsEarnForgottenUnderItsId(const std::string& id) {
    // A spend that no balance pays: an account that applied the id answers it as it did then.
    const auto asked = co_await _coinsApiClient->UpdateCoinsAsync({
        .CoinsType = ApiClientSdk::CoinsType::Hard,
        .Amount = -AskedAppliedGems,
        .Source = std::string(AppliedHereSource),
        .OperationType = CoinsOperationType::Spend,
        .TransactionId = id,
    });
    if (!asked.IsFailure() || !IsShortOfGems(asked.Error())) co_return false;
    // Refused for the gems: the account never saw the id, or it keeps no ids at all. Asked by the
    // id once more with a spend of nothing, the first gives the refusal that it now keeps under
    // the id, while the second carries it out.
    co_return !co_await IsCheckAppliedUnderItsId(id);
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
        // A move to another login, as a sign-out's of this device's own share (see
        // `TakeOwnShareOfPlayerGivenUpElsewhere`) or a leave's take-along of all that the player
        // held (see `TakeGemsOfPlayerLeftForGood`): carried out, its gems left the account, and
        // the earn that brings them to the login it went to, made only with the answer, never
        // comes; not carried out, they are still on the account. Either way this device's share
        // is still its own, and moves with it; taken out of the list below, the move is never sent
        // again. What a take-along moved beyond the share were the other devices' gems, which
        // only its answer has this device carry for them (see `GemShare::CarriedAway`): they stay
        // theirs to move, and subtracted here they would come off a share that never held them.
        if (transaction.Payload.MovesTo) continue;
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

} // namespace BackendApi
