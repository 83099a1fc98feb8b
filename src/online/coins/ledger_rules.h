// The rules that the ledger's files share: what its file says of an account, a share, a link or a
// change. Internal to the ledger: only the files of this folder include it.
#pragma once

#include "online/coins/api_coins_transactions_service.h"
#include "online/settings/user_credentials.h"

namespace BackendApi::Detail {

constexpr int BadRequest = 400;
std::string CurrentLogin(const Shared<UserCredentials>& credentials);
std::string RefusedLoginName();
bool IsLinkedKey(const std::string& key);
// The player kept this device's progress over that provider account's: the install links it no
// more, so the link never answers here again.
bool IsDeclinedHere(const std::string& linkedKey);
// The player signed out of the platform's account, of the kind `type`, on this device and has not
// signed in since (see `UserCredentials::IsSignedOutOfPlatform`): no link of that kind is asked
// here until the player signs in again, which may be never. A sign-out cut short keeps the id of
// the link that it leaves, and the next start finishes it: until then that link is still asked.
bool IsSignedOutHere(ProviderAccountType type);
// This device's platform account of the linked key's kind is another one now: it asks that link no
// more, unless the player switches back. So too when that other one is the platform account whose
// link this device declined, which it keeps no id of: it asks no link of that kind at all. And so
// too after the player signed out of it, until the player signs in again.
bool IsSwitchedAwayHere(const std::string& linkedKey, const Shared<UserCredentials>& credentials);
// A spend or earn that proves a balance (see `ApiCoinsTransactionsService::KeepBalanceCheck`).
bool IsBalanceCheck(const CoinsTransaction& transaction);
// Not settled, and sent before to a backend user other than `userInUse`, the one that the requests
// speak for now (0 when not known): it may have been carried out there, and goes nowhere else.
bool IsDeliveredToAnother(const CoinsTransaction& transaction, std::int64_t userInUse);
// Not settled, and sent to the left player of `share` before it was left, its answer lost: it may
// have been carried out there, or not (see `TakeSentToLeftShare`).
bool IsSentToLeftPlayer(const CoinsTransaction& transaction, const GemShare& share);
// A player left with a login (see `ApiCoinsTransactionsService::LeaveShare`), not one kept with a
// link, whose account no login of the install reaches.
bool IsLeftWith(const GemShare& share, const std::string& login);
// A linked player's share, left or not, that waits with `login`, the install's login when this
// device last read that player.
bool IsReadThrough(const GemShare& share, const std::string& login);
// The changes of the list made under `account` that the backend has not refused, answered or not.
std::int64_t ChangesNotRefused(const CoinsTransactionStorage& storage, const std::string& account);
// Its last balance and its changes that the backend has not refused, answered or not: the
// device's gems held them.
std::int64_t HeldAsFarAsKnown(const CoinsTransactionStorage& storage, const std::string& login);
// What the account held as far as the device knows, as a bound of what moves from it: none where
// that is not known, or where no other device can have played there (see
// `GemShare::IsPlayedHereOnly`), so that a balance read lower than the truth bounds nothing.
std::optional<std::int64_t> HeldBound(const GemShare& share);
// This device's share of the account, kept within what the account held as far as the device knows:
// another device of the player that spent more of its gems than it put there left it holding less,
// and moving the whole share would give the player gems that the account no longer had.
std::int64_t ShareWithinHeld(const GemShare& share);
// The login kept aside as refused was found refused already when this device last read the
// account of `share`: the backend held that account after the refusal began, and the refusal tells
// nothing of whether it lost the account since.
bool IsRefusedBeforeRead(const CoinsTransactionStorage& storage, const GemShare& share);
// A share kept with a link and marked as reached only by the link (see `GemShare::IsKeptWithLink`),
// read since the login kept aside as refused began to be refused: a sign-out elsewhere may take its
// gems along, and a backend that lost its accounts since the read loses them, which only a login in
// use since then tells.
bool IsMarkedAndReadSinceRefused(const CoinsTransactionStorage& storage, const GemShare& share);
// This device last read the account of `share` after it gave up the login now in doubt, as the
// device's clock tells: the backend held that account past any loss that the doubted login's
// verdict can find. False where either time is unknown.
bool IsReadAfterDoubtBegan(const GemShare& share, const UserCredentials::DoubtedLogin& doubted);
GemShare* FindShare(CoinsTransactionStorage& storage, const std::string& login);
const LoginBalance* FindBalance(const CoinsTransactionStorage& storage, const std::string& login);
// The user number of the login whose share is `own` may be another backend's: only the backend
// that answered at its sign-up was seen to know it, which may have been one put in the player's
// backend's place for a run, numbering its users anew (see `GemShare::IsSeenAtSignUpOnly`). A
// player of this backend that carries the same number is then no proof of being that login's
// account.
bool MayCarryAnotherBackendsNumber(const GemShare& own);
// What is known of the backend's accounts since `link` handed its login's own account over, as
// the login that it went to tells: given up since as a second refusal, that login is asked again
// at later starts, and holding, the backend kept them; refused at those starts, it lost them.
// Open while it waits in line for the doubt, none where it is in no doubt.
std::optional<UserCredentials::Doubt> VerdictOnHandOver(const LoginLink& link);
// The ledger still keeps what `login` held of its own: its share, its balance or its changes, which
// its first give-up moves and forgets. A login given up again later, as one forgotten on purpose
// and found lost after (see `UserCredentials::LoginInDoubt`), keeps none of it any more.
bool KeepsOwnOf(CoinsTransactionStorage& storage, const std::string& login);
// The link of the linked key is never asked here again: the device uses another platform account
// of its kind, or the player declined that link here. A declined link whose player a login still
// reaches keeps its gems there (see `ApiCoinsTransactionsService::TakeGemsOfPlayerLeftForGood`),
// and no later hand-over leaves that player: this device's share of it would wait for nothing,
// and never move should the backend lose the player.
bool IsNoLongerAskedHere(const std::string& linkedKey, const Shared<UserCredentials>& credentials);
// A change that moves gems from an account given up or left to `login` (or, without one, to the
// login that holds next), within what a change can carry.
CoinsTransaction GemsMove(std::int64_t gems, std::optional<std::string> login);
// Puts moves of gems among the changes waiting to go. One that brings gems goes before the changes
// made since: a spend made from those gems would be refused by an account that has not had them
// yet. One below 0, a spend of gems that the player's other devices put on an account no longer
// reached, goes after the changes already waiting: they were made from balances that never held
// that debt, and an account short of both would otherwise refuse a spend whose item the player
// already has, rather than the debt.
void QueueMoves(List<CoinsTransaction>& waiting, const List<CoinsTransaction>& moves);
// Carried by this device for the player's other devices (see `GemShare::OthersPart`): their part
// of a stand-in given up, or of a linked player whose gems a leave took along.
bool IsCarriedForOthers(const CoinsOperation& payload);
// The backend refused a change for the gems that the account lacks.
bool IsShortOfGems(const ApiClientSdk::ApiError& error);
int ToGems(std::int64_t held);

} // namespace BackendApi::Detail
