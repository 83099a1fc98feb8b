#include "engine/base/random.h"
#include "engine/platform/preferences.h"
#include "host/storage/disk.h"

#include "online/account/api_authorization_service.h"
#include "online/api_service.h"
#include "online/api_user_attributes_service.h"
#include "online/attributes_store.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/online_test.h"
#include "online/settings/backend_api_settings.h"
#include "online/settings/user_credentials.h"
#include "state/wallet/currency_system.h"
#include "support/game_state.h"

#include <set>

namespace Testing {
namespace {

using BackendApi::ApiCoinsTransactionsService;
using BackendApi::ApiUserAttributesService;
using BackendApi::CoinsTransactionStorage;
using BackendApi::GemShare;
using BackendApi::UserCredentials;

constexpr const char* RefusedLogin = "first-own";
constexpr const char* StandInLogin = "stand-in";

// Nothing waits to be sent.
bool IsSettled() {
    return Get::Service<ApiCoinsTransactionsService>()->Storage()->Transactions().IsEmpty();
}

// A backend that keeps one balance for each of the two logins, told apart by their tokens, and one
// for the login that the install signs up. What goes wrong is counted down, one request at a time.
struct TwoAccounts {
    FakeBackend::Answer LogIn(const FakeBackend::Request& request) {
        const std::lock_guard lock(Mutex);
        const auto isAsked = [&](const char* login) {
            return request.Body.find(Format("Login={0}&", login)) != std::string::npos;
        };
        const bool isStandIn = isAsked(StandInLogin);
        if ((isStandIn && StandInRefused) || (isAsked(RefusedLogin) && RefusedStillRefused) ||
            (isAsked(SignUpLogin) && SignedUpRefused))
            return {400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        if (isAsked(SignUpLogin))
            return {200, Format(R"({{"access_token": "{0}", "EncodedUserId": 9,
                                    "AppVersion": "1.4.0", "IsTestUser": false}})",
                                SignUpToken)};
        if (isStandIn && IsStandInAnsweredAsAStranger)
            return {200, Format(R"({{"access_token": "{0}", "EncodedUserId": 7,
                                    "AppVersion": "1.4.0", "IsTestUser": false}})",
                                StrangerToken)};
        if (isStandIn && StandInLoginFailures > 0) {
            --StandInLoginFailures;
            return {500, "down"};
        }
        return {200, Format(R"({{"access_token": "tok-{0}", "EncodedUserId": {1},
                                "AppVersion": "1.4.0", "IsTestUser": false}})",
                            isStandIn ? StandInLogin : RefusedLogin, isStandIn ? 3 : 1)};
    }
    FakeBackend::Answer Coins(const FakeBackend::Request& request) {
        const std::lock_guard lock(Mutex);
        const std::string token = request.Headers.GetOr("Authorization", "");
        const bool isStandIn = token == Format("Bearer tok-{0}", StandInLogin);
        int& balance = isStandIn                                      ? StandIn
                       : token == Format("Bearer {0}", LinkedToken)   ? Linked
                       : token == Format("Bearer {0}", StrangerToken) ? Stranger
                       : token == Format("Bearer {0}", SignUpToken)   ? SignedUp
                                                                      : Refused;
        if (request.Method == "POST") {
            const int amount = static_cast<int>(Json::Parse(request.Body).At("Amount").AsInteger());
            if (balance + amount < 0)
                return {400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"};
            balance += amount;
        } else if (isStandIn && StandInReadFailures > 0) {
            --StandInReadFailures;
            return {500, "down"};
        } else if (isStandIn && StandInAnsweredAs) {
            return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", *StandInAnsweredAs)};
        }
        const int answered = balance + (isStandIn ? std::exchange(StandInHigherOnce, 0) : 0);
        return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", answered)};
    }

    // The token of the player that the platform account's link hands over, and its account.
    static constexpr const char* LinkedToken = "tok-linked";
    // The token of another user of the backend, user 7, and what its account holds.
    static constexpr const char* StrangerToken = "tok-stranger";

    std::mutex Mutex;
    int Refused = 0;
    int StandIn = 0;
    int Linked = 0;
    int SignedUp = 0;
    int Stranger = 0;
    int StandInLoginFailures = 0;
    int StandInReadFailures = 0;
    // The stand-in's next balance is answered this much higher than its account holds.
    int StandInHigherOnce = 0;
    // Every balance of the stand-in is answered so, as by a backend that answers another user's.
    std::optional<int> StandInAnsweredAs;
    // The stand-in's login is answered with the stranger's token, as by a hostile backend.
    bool IsStandInAnsweredAsAStranger = false;
    bool StandInRefused = false;
    // The refused login is refused once more, as the stand-in is.
    bool RefusedStillRefused = false;
    // The login signed up is refused, as by a backend that never knew it.
    bool SignedUpRefused = false;
};

// The login refused for a while holds again, and the login that stood in for it meanwhile is
// given up: its gems move to the refused one. This device put 56 gems on the stand-in account and
// last read 26 there; another device of the player has played on it since, and it holds 49. What
// moves is what the account holds, read through the stand-in's own login before it is dropped:
// 49, once. A first read or a first login of the stand-in that fails moves nothing yet: the
// stand-in stays in use until the next start, or the attempt is made again a minute later. Only a
// stand-in refused itself, which no device can read any more, moves what this device knew. Where
// another device put 120 gems there through a link, the account holds 176: all of it moves, those
// 120 as that device's, since no login of the player reaches the stand-in again. Only as read just
// before: a refused stand-in last read at 176 moves this device's 56 alone, since the other
// device may have spent its part there since. A read answered 100 higher once moves no more: the
// balance is read twice, and the higher is taken only once the account has paid it. Nor does a
// read answered 40 lower once move less: the account pays the higher one, which moves.
// A spend there that the backend said done of and never applied leaves this device's share at -28
// where the account holds the 2 that it read. Played on this device alone, the account never held
// less than nothing: nothing moves. Moved, the -28 took gems off the refused login's account that
// the player had bought there. Played by another device too, this device spent 30 of that device's
// gems there: its -28 move as a spend, and the 30 that the account holds beyond them as theirs.
// So too on an account played here only where this device carried 30 gems there for the others
// and spent them: they move as theirs, and the -30 as a spend.
struct StandInFault {
    const char* Name;
    int LoginFailures = 0;
    int ReadFailures = 0;
    bool IsRefused = false;
    // What this device last read on the stand-in's account.
    int LastRead = 26;
    // What the stand-in's account holds at the give-up.
    int StandIn = 49;
    int Moved = 49;
    // Of those, what another device of the player put there through a link: it moves as that
    // device's, and the stand-in's user is named for no device.
    int OthersMoved = 0;
    // The first balance of the stand-in read at the give-up is answered this much higher.
    int HigherOnce = 0;
    // This device's share of the stand-in, and whether another device can have played there.
    int Share = 56;
    bool IsPlayedHereOnly = false;
    // What this device carried to the stand-in for the other devices.
    int Carried = 0;
};

class SettlingTest : public OnlineTest {
protected:
    // A start that logs in, also where a refused login signs up anew once the attempt is made
    // again, and sends what waits.
    void StartAndSettle() {
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(
            RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; },
                     BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
        ASSERT_TRUE(RunUntil([] { return IsSettled(); }, 20));
        RunFor(10);
    }
};

class StandInLoginFixture : public SettlingTest {
protected:
    StandInLoginFixture() {
        Backend.On(TokenPath, [accounts = Accounts](const auto& r) { return accounts->LogIn(r); });
        Backend.On(CoinsPath, [accounts = Accounts](const auto& r) { return accounts->Coins(r); });
    }

    // The stand-in is the install's login, with the refused one kept aside; this device put
    // `share` gems there and carried `carried` there for the other devices, and no other device
    // played there if `isPlayedHereOnly`.
    void KeepStandInInUse(int lastRead, int share = 56, bool isPlayedHereOnly = false,
                          int carried = 0) {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = RefusedLogin, .Coins = 0});
        storage.Balances().Add({.Login = StandInLogin, .Coins = lastRead});
        storage.Shares().Add({.Login = StandInLogin,
                              .UserId = 3,
                              .Coins = share,
                              .Held = lastRead,
                              .OthersPart = carried,
                              .IsPlayedHereOnly = isPlayedHereOnly});
        storage.Shown() = StandInLogin;
        storage.Refused() = RefusedLogin;
        storage.Save();
        Outside<IPreferences>().SetString("LoginKey", StandInLogin);
        Outside<IProtectedStorage>().Write("PasswordKey", "stand-in-pw");
        Outside<IProtectedStorage>().WriteTogether(
            {{UserCredentials::RefusedLoginKey, RefusedLogin},
             {UserCredentials::RefusedPasswordKey, "first-pw"}});
    }

    // The refused login is the install's own, with no gems, on a device whose platform account
    // "player-7" handed over the player `linked`, user 9, whom this device put 300 gems on and
    // read just now.
    void KeepLinkedPlayerRead(CoinsTransactionStorage& storage, const std::string& linked) {
        storage.Balances().Add({.Login = RefusedLogin, .Coins = 0});
        storage.Shares().Add({.Login = RefusedLogin, .UserId = 1, .Coins = 0, .Held = 0});
        storage.Shares().Add({.Login = linked,
                              .UserId = 9,
                              .Coins = 300,
                              .Held = 300,
                              .ReadAt = UserCredentials::NowSeconds()});
        Outside<IPreferences>().SetString("LoginKey", RefusedLogin);
        Outside<IProtectedStorage>().Write("PasswordKey", "first-pw");
        Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
        OpenPlatformAccount();
    }
    // The platform's stand-in goes with each process.
    void OpenPlatformAccount() {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
    }
    // The amounts of the changes sent that move a login's gems, in order.
    List<std::int64_t> Moves() const {
        List<std::int64_t> moves;
        for (const auto& request : RequestsTo(CoinsPath, "POST")) {
            const Json change = Json::Parse(request.Body);
            if (change.At("Source").AsString() == ApiCoinsTransactionsService::DeviceGemsSource)
                moves.Add(change.At("Amount").AsInteger());
        }
        return moves;
    }
    // A start on the player's backend again: the own login holds, the login signed up is refused
    // there, and the link hands over the player of user 9.
    void StartWithTheOwnLoginBack() {
        Accounts->RefusedStillRefused = false;
        Accounts->SignedUpRefused = true;
        Backend.On("/id/api/v1/provideraccounts", 200,
                   Format(R"({{"access_token": "{0}", "EncodedUserId": 9, "AppVersion": "1.4.0",
                              "IsTestUser": false}})",
                          TwoAccounts::LinkedToken));
        StartAndSettle();
    }
    int RefusedAccount() const {
        const std::lock_guard lock(Accounts->Mutex);
        return Accounts->Refused;
    }

    const std::shared_ptr<TwoAccounts> Accounts = std::make_shared<TwoAccounts>();
};

class StandInLoginTest : public StandInLoginFixture,
                         public testing::WithParamInterface<StandInFault> {};

TEST_P(StandInLoginTest, WhatMovesFromTheStandInIsWhatItsAccountHolds) {
    const StandInFault fault = GetParam();
    KeepStandInInUse(fault.LastRead, fault.Share, fault.IsPlayedHereOnly, fault.Carried);
    Accounts->StandIn = fault.StandIn;
    Accounts->StandInLoginFailures = fault.LoginFailures;
    Accounts->StandInReadFailures = fault.ReadFailures;
    Accounts->StandInRefused = fault.IsRefused;
    Accounts->StandInHigherOnce = fault.HigherOnce;
    Launch();
    if (fault.ReadFailures > 0) {
        // Not read, the stand-in stays in use, and nothing moves at this start.
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(RunUntil(
            [&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 10));
        RunFor(10);
        EXPECT_EQ(Moves(), List<std::int64_t>{});
        EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), StandInLogin);
        ASSERT_TRUE(UserCredentials::RefusedLogin().has_value());
        EXPECT_EQ(UserCredentials::RefusedLogin()->Login, RefusedLogin);
        EXPECT_EQ(UserCredentials::RefusedLogin()->Password, "first-pw");
        Logged.TakeErrors("Code = 500");
        Quit();
        LaunchAndLogIn();
    }
    ASSERT_TRUE(RunUntil(
        [&] {
            return (fault.Moved != 0 ||
                    Outside<IPreferences>().GetString("LoginKey") == RefusedLogin) &&
                   (fault.Moved == 0 || !Moves().IsEmpty()) && IsSettled();
        },
        BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(5);
    const List<std::int64_t> moves =
        fault.OthersMoved != 0
            ? List<std::int64_t>{fault.OthersMoved, fault.Moved - fault.OthersMoved}
        : fault.Moved != 0 ? List<std::int64_t>{fault.Moved}
                           : List<std::int64_t>{};
    EXPECT_EQ(Moves(), moves);
    EXPECT_EQ(RefusedAccount(), fault.Moved);
    if (fault.OthersMoved != 0 && fault.Carried == 0)
        EXPECT_TRUE(
            Get::Service<ApiCoinsTransactionsService>()->Storage()->GivenUpUsers().IsEmpty());
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), fault.Moved);
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), RefusedLogin);
    EXPECT_FALSE(UserCredentials::RefusedLogin().has_value());

    // Given up once, the stand-in moves nothing more.
    Quit();
    LaunchAndLogIn();
    RunFor(10);
    EXPECT_EQ(Moves(), moves);
    EXPECT_EQ(RefusedAccount(), fault.Moved);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), fault.Moved);
    Logged.TakeErrors("Code = 500");
    Logged.TakeErrors("InvalidCredentials");
    // The spend that proves a higher answer, refused where the account holds less.
    Logged.TakeErrors("\"Source\":\"BalanceCheck\"");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StandInLoginTest,
    testing::Values(
        StandInFault{.Name = "Read"}, StandInFault{.Name = "FirstReadFails", .ReadFailures = 1},
        StandInFault{.Name = "FirstLoginFails", .LoginFailures = 1},
        StandInFault{.Name = "Refused", .IsRefused = true, .Moved = 26},
        StandInFault{
            .Name = "AnotherDevicePutGemsThere", .StandIn = 176, .Moved = 176, .OthersMoved = 120},
        StandInFault{.Name = "AnotherDevicePutGemsThereReadHigherOnce",
                     .StandIn = 176,
                     .Moved = 176,
                     .OthersMoved = 120,
                     .HigherOnce = 100},
        StandInFault{.Name = "ReadLowerOnce", .HigherOnce = -40},
        StandInFault{.Name = "RefusedAfterAnotherDevicePutGemsThere",
                     .IsRefused = true,
                     .LastRead = 176,
                     .StandIn = 176,
                     .Moved = 56},
        StandInFault{.Name = "PlayedHereOnlyWithASpendNeverApplied",
                     .LastRead = 2,
                     .StandIn = 2,
                     .Moved = 0,
                     .Share = -28,
                     .IsPlayedHereOnly = true},
        StandInFault{.Name = "PlayedElsewhereTooWithTheOthersGemsSpent",
                     .LastRead = 2,
                     .StandIn = 2,
                     .Moved = 2,
                     .OthersMoved = 30,
                     .Share = -28},
        StandInFault{.Name = "PlayedHereOnlyWithTheCarriedGemsSpent",
                     .LastRead = 0,
                     .StandIn = 0,
                     .Moved = 0,
                     .OthersMoved = 30,
                     .Share = -30,
                     .IsPlayedHereOnly = true,
                     .Carried = 30}),
    [](const auto& info) { return std::string(info.param.Name); });

// A hostile backend answers every balance of the stand-in with another user's as the refused login
// holds again, so that the account seems to hold more than this device put there: the rest would
// be the other devices' part. What moves beyond this device's share is only what the account
// proves to hold, by a spend of the balance read that the backend carries out there, put back at
// once. Holding this device's 56 alone, answered as 146, or nothing, answered as 90, it moves 56 or
// nothing: moved as read, 90 gems came from nowhere. Holding 176, 120 of them the other device's,
// and answered as 90, it pays the 90 read, and they move as before, 34 of them as theirs. Holding
// 26, as this device last read it once another device had spent 30 of its 56 there, and answered
// as 60, it moves the 26: the answer raises nothing that the account cannot pay.
struct StrangersBalance {
    const char* Name;
    int StandIn = 0;
    int Share = 0;
    // What this device last read there; its share where not given.
    std::optional<int> LastRead;
    int AnsweredAs = 0;
    int Moved = 0;
    int OthersMoved = 0;
};

class StrangersBalanceTest : public StandInLoginFixture,
                             public testing::WithParamInterface<StrangersBalance> {};

TEST_P(StrangersBalanceTest, AStrangersBalanceAnsweredForTheStandInMovesNoGemsItDoesNotHold) {
    const StrangersBalance row = GetParam();
    KeepStandInInUse(row.LastRead.value_or(row.Share), row.Share);
    Accounts->StandIn = row.StandIn;
    Accounts->StandInAnsweredAs = row.AnsweredAs;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil(
        [&] {
            return Outside<IPreferences>().GetString("LoginKey") == RefusedLogin && IsSettled();
        },
        BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(5);
    EXPECT_EQ(RefusedAccount(), row.Moved);
    // The larger goes first.
    const std::int64_t own = row.Moved - row.OthersMoved;
    const List<std::int64_t> moves =
        row.OthersMoved == 0 ? row.Moved != 0 ? List<std::int64_t>{row.Moved} : List<std::int64_t>{}
                             : List<std::int64_t>{std::max<std::int64_t>(own, row.OthersMoved),
                                                  std::min<std::int64_t>(own, row.OthersMoved)};
    EXPECT_EQ(Moves(), moves);
    // What proved the balance went back: the account holds what it held.
    {
        const std::lock_guard lock(Accounts->Mutex);
        EXPECT_EQ(Accounts->StandIn, row.StandIn);
    }
    EXPECT_FALSE(UserCredentials::RefusedLogin().has_value());

    // Given up once, the stand-in moves nothing more.
    Quit();
    LaunchAndLogIn();
    RunFor(10);
    EXPECT_EQ(RefusedAccount(), row.Moved);
    EXPECT_EQ(Moves(), moves);
    Logged.TakeErrors("\"Source\":\"BalanceCheck\"");
}

INSTANTIATE_TEST_SUITE_P(Faults, StrangersBalanceTest,
                         testing::Values(StrangersBalance{.Name = "HoldingThisDevicesShare",
                                                          .StandIn = 56,
                                                          .Share = 56,
                                                          .AnsweredAs = 146,
                                                          .Moved = 56},
                                         StrangersBalance{.Name = "HoldingNothing",
                                                          .AnsweredAs = 90},
                                         StrangersBalance{.Name = "HoldingMoreThanAnswered",
                                                          .StandIn = 176,
                                                          .Share = 56,
                                                          .AnsweredAs = 90,
                                                          .Moved = 90,
                                                          .OthersMoved = 34},
                                         StrangersBalance{.Name = "HoldingLessThanThisDevicesShare",
                                                          .StandIn = 26,
                                                          .Share = 56,
                                                          .LastRead = 26,
                                                          .AnsweredAs = 60,
                                                          .Moved = 26}),
                         [](const auto& info) { return std::string(info.param.Name); });

// As above, but the backend answers the stand-in's login with the token of a stranger, user 7,
// whose account truly holds `Stranger` gems: spent there and put back, they prove nothing of the
// stand-in's account. The device knows the stand-in as user 3, and a backend keeps an account's
// user for good: a token of another user speaks for another account, and nothing of what it holds
// moves. This device's 56, which the stand-in's own account holds, move as far as the device
// knows, and the stranger's account keeps what it held. Taken for the stand-in's, the stranger's
// gems beyond those 56 moved as the player's other devices' part.
class StrangersTokenTest : public StandInLoginFixture, public testing::WithParamInterface<int> {};

TEST_P(StrangersTokenTest, AStrangersTokenAnsweredForTheStandInMovesNoneOfTheStrangersGems) {
    KeepStandInInUse(56, 56);
    Accounts->StandIn = 56;
    Accounts->Stranger = GetParam();
    Accounts->IsStandInAnsweredAsAStranger = true;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil(
        [&] {
            return Outside<IPreferences>().GetString("LoginKey") == RefusedLogin && IsSettled();
        },
        BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(5);
    EXPECT_EQ(RefusedAccount(), 56);
    EXPECT_EQ(Moves(), List<std::int64_t>{56});
    {
        const std::lock_guard lock(Accounts->Mutex);
        EXPECT_EQ(Accounts->Stranger, GetParam());
        EXPECT_EQ(Accounts->StandIn, 56);
    }
    Quit();
    LaunchAndLogIn();
    RunFor(10);
    EXPECT_EQ(RefusedAccount(), 56);
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(Faults, StrangersTokenTest, testing::Values(90, 400),
                         [](const auto& info) { return Format("Holding{0}", info.param); });

// For a while the player's backend was not the one reached: another, which knew none of the
// install's logins, refused the own one, and the login that stood in for it was made there, as its
// user 5. That backend numbered its users from 1 as the player's own does, where 5 is the
// player's other device's account. Now the refused login holds again, and the stand-in is refused
// itself: it is no account of this backend, and its user 5 is not the 5 of this one.
// - This device had played the other device's account through a link before, and left it with
//   60 gems on it, which that account still holds: the stand-in's give-up moves nothing of them,
//   nor names the user 5 for any device. Taken for one account, that share moved, while the
//   account kept its 60.
// - The stand-in linked the platform account there and put 39 gems on its account. Here the link
//   hands over user 5, as the player's backend would hand the stand-in's own account over had it
//   refused the stand-in alone while keeping it, its link reaching it (the refusal and the user
//   tell nothing else here): the 39 stay with the link rather than be counted twice. Where this
//   device knows user 5 as the other device's account, read through the link, or as a login of
//   its own, that user is another backend's, and the 39 move to the account in use.
// So too where the player's backend still refuses the own login, and the stand-in is given up at
// once as a second refusal, for a login signed up now: whether its user 5 is this backend's, lost
// with it, or another backend's, only the refused login's verdict tells, and until then it is
// named for no device. Named at once, the player's user 5, that share moved once the device read
// the name. But where this device had read the other device's account as user 5 before it signed
// the stand-in up, the two are not one account: the stand-in's 39 move at once, and its user is
// named for no device. Taken for one account, they stayed "there", which never had them. So too
// where the user 5 that the link hands over is the refused login's own account (this device is
// the player's first): a backend gives no two logins one user. And where the link that the
// stand-in holds hands over another user, the other device's login, the stand-in refused too is
// kept in doubt for its claim on the link and given up at once, the claim with it: its user waits
// for the refused login's verdict all the same. Held back for the stand-in's own doubt, which
// nothing waited for any more, it was never named, and the other device's share of that account
// stayed there for nobody.
struct StandInElsewhere {
    const char* Name;
    // The stand-in linked the platform account where it was made.
    bool IsLinked = false;
    // The refused login is refused again at this start.
    bool IsRefusedToo = false;
    // What this device put on the stand-in's account there.
    int StandIn = 0;
    // This device's share of the other device's account, left with the refused login.
    int LeftShare = 0;
    // That account was last read before the stand-in was signed up.
    bool IsReadBeforeStandIn = false;
    // The refused login is the user 5 here: the player's first device, whose own login the link
    // hands over.
    bool IsRefusedLoginTheUser = false;
    // The stand-in's gems stay with its link, which hands over its user.
    bool IsKeptThroughLink = false;
    // The user that the link hands over: the stand-in's own, or the other device's login.
    int HandedOverUser = 5;
};

// The user attributes, where the ledger names the users given up.
class StandInNamingFixture : public StandInLoginFixture {
protected:
    StandInNamingFixture() {
        Backend.On(UserAttributesPath, [store = Attributes](const FakeBackend::Request& request) {
            if (request.Method != "GET") return FakeBackend::Answer{404, ""};
            return store->Read();
        });
        Backend.On(UserAttributesBatchPath,
                   [store = Attributes](const auto& request) { return store->Write(request); });
    }

    // The refused login holds `share` of this device's gems, and its kept balance is the same.
    static void GiveTheRefusedLogin(CoinsTransactionStorage& storage, GemShare share) {
        storage.Balances()
            .Find([](const auto& kept) { return kept.Login == RefusedLogin; })
            ->Coins = share.Coins;
        share.Login = RefusedLogin;
        storage.Shares().Add(share);
    }

    // The users that this install named on the accounts it played, as another device reads them.
    List<std::int64_t> NamedThere() const {
        const std::string key =
            Get::Service<ApiUserAttributesService>()->GemsGivenUpUsersKeyOfInstall();
        const Json read = Json::Parse(Attributes->Read().Body);
        for (const Json& attribute : read.At("Attributes").Items())
            if (attribute.At("Key").AsString() == key)
                return ApiUserAttributesService::ParseGemsGivenUpUsers(
                    attribute.At("Value").AsString());
        return {};
    }

    const std::shared_ptr<AttributesStore> Attributes =
        std::make_shared<AttributesStore>(List<std::pair<std::string, std::string>>{});
};

class StandInElsewhereTest : public StandInNamingFixture,
                             public testing::WithParamInterface<StandInElsewhere> {
protected:
    void KeepStandInOfTheOtherBackend(const StandInElsewhere& row) {
        KeepStandInInUse(row.StandIn);
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        GemShare& standIn = *storage.Shares().Find(
            [](const GemShare& share) { return share.Login == StandInLogin; });
        standIn.UserId = 5;
        standIn.Coins = row.StandIn;
        standIn.IsStandIn = true;
        if (row.IsReadBeforeStandIn) standIn.MadeAt = 2000;
        if (row.IsRefusedLoginTheUser)
            storage.Shares().Add({.Login = RefusedLogin, .UserId = 5, .Held = 0, .ReadAt = 1000});
        if (row.LeftShare != 0)
            storage.Shares().Add({.Login = Linked,
                                  .UserId = 5,
                                  .Coins = row.LeftShare,
                                  .IsLeft = true,
                                  .WaitsFor = RefusedLogin,
                                  .ReadAt = row.IsReadBeforeStandIn
                                                ? std::optional<std::int64_t>(1000)
                                                : std::nullopt});
        if (row.IsLinked) {
            storage.Links().Add({.Login = StandInLogin, .Account = Linked});
            Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
            auto& platform = Outside<GameServicesStandIn>();
            platform.Available = true;
            platform.Account = "player-7";
        }
        storage.Save();
    }
    // Every account's gems: the refused login's, the stand-in's, the other device's and the one
    // signed up.
    std::tuple<int, int, int, int> AccountsHold() const {
        const std::lock_guard lock(Accounts->Mutex);
        return {Accounts->Refused, Accounts->StandIn, Accounts->Linked, Accounts->SignedUp};
    }

    const std::string Linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
};

TEST_P(StandInElsewhereTest, TheUserOfAStandInThatThisBackendDoesNotKnowIsNoneOfItsUsers) {
    const StandInElsewhere row = GetParam();
    KeepStandInOfTheOtherBackend(row);
    Accounts->StandInRefused = true;
    Accounts->RefusedStillRefused = row.IsRefusedToo;
    // The stand-in's account is on the other backend, with what this device put there.
    Accounts->StandIn = row.StandIn;
    // The other device's account holds its own 20 and what this device left there.
    Accounts->Linked = 20 + row.LeftShare;
    Backend.On("/id/api/v1/provideraccounts", 200,
               Format(R"({{"access_token": "{0}", "EncodedUserId": {1}, "AppVersion": "1.4.0",
                          "IsTestUser": false}})",
                      TwoAccounts::LinkedToken, row.HandedOverUser));
    // The stand-in's gems go to the account in use: the refused login's, or the one signed up.
    const int moved = row.IsKeptThroughLink ? 0 : row.StandIn;
    const std::tuple<int, int, int, int> settled{row.IsRefusedToo ? 0 : moved, row.StandIn,
                                                 20 + row.LeftShare, row.IsRefusedToo ? moved : 0};
    const std::string inUse = row.IsRefusedToo ? SignUpLogin : RefusedLogin;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(Format("start {0}", start));
        // Refused both, the install signs up anew once the attempt is made again.
        StartAndSettle();
        EXPECT_EQ(Moves(), moved == 0 ? List<std::int64_t>{} : List<std::int64_t>{moved});
        EXPECT_EQ(AccountsHold(), settled);
        EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), inUse);
        EXPECT_EQ(UserCredentials::RefusedLogin().has_value(), row.IsRefusedToo);
        // Shown: the account in use, the other device's where the link hands it over.
        const ApiCoinsTransactionsService& ledger = *Get::Service<ApiCoinsTransactionsService>();
        EXPECT_EQ(GameState::Held(CurrencyType::Hard),
                  ledger.ActingAccount() == Linked ? std::get<2>(settled) : moved);
        const CoinsTransactionStorage& storage = *ledger.Storage();
        EXPECT_EQ(storage.GivenUpUsers(), List<std::int64_t>{});
        // Refused with the own login, its user waits for that login's verdict, unless it is known
        // to be another backend's.
        EXPECT_EQ(storage.UsersToName().Count(),
                  row.IsRefusedToo && !row.IsReadBeforeStandIn && !row.IsRefusedLoginTheUser ? 1
                                                                                             : 0);
        EXPECT_EQ(storage.Shares().Any([](const GemShare& share) { return share.IsLeft; }),
                  row.LeftShare != 0);
        Quit();
    }
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors(Format("Invalid login-password: {0}", StandInLogin));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StandInElsewhereTest,
    testing::Values(
        StandInElsewhere{.Name = "AnotherDevicesShareOfTheSameUser", .LeftShare = 60},
        StandInElsewhere{.Name = "ALinkHandsOverTheSameUser",
                         .IsLinked = true,
                         .StandIn = 39,
                         .IsKeptThroughLink = true},
        StandInElsewhere{.Name = "ALinkHandsOverTheOtherDevicesUserReadBefore",
                         .IsLinked = true,
                         .StandIn = 39,
                         .LeftShare = 60},
        StandInElsewhere{.Name = "RefusedWithTheOwnLoginAnotherDevicesShareOfTheSameUser",
                         .IsRefusedToo = true,
                         .StandIn = 39,
                         .LeftShare = 60},
        StandInElsewhere{.Name = "RefusedWithTheOwnLoginALinkHandsOverAUserReadBeforeIt",
                         .IsLinked = true,
                         .IsRefusedToo = true,
                         .StandIn = 39,
                         .LeftShare = 60,
                         .IsReadBeforeStandIn = true},
        StandInElsewhere{.Name = "RefusedWithTheOwnLoginALinkHandsOverTheRefusedLoginsUser",
                         .IsLinked = true,
                         .IsRefusedToo = true,
                         .StandIn = 39,
                         .IsRefusedLoginTheUser = true},
        StandInElsewhere{.Name = "RefusedWithTheOwnLoginALinkHandsOverAnotherUser",
                         .IsLinked = true,
                         .IsRefusedToo = true,
                         .HandedOverUser = 7}),
    [](const auto& info) { return std::string(info.param.Name); });

// An older stand-in, made on that other backend as its user 5, linked the platform account there
// and put 65 gems on its account; this device had read the other device's account through that
// link as user 5 before. The device uses another platform account now, so that link is never asked
// here again. Once the refused login holds again, the older stand-in is given up with the one in
// use: its link, made on the other backend, reaches none of its gems, and the 65 move with the 56
// of the one in use. Taken for a link that may reach them, they stayed "there", on no account.
using OlderStandInTest = StandInNamingFixture;

TEST_F(OlderStandInTest, AnOlderStandInNumberedLikeAPlayerReadBeforeItHoldsNoLinkHere) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    KeepStandInInUse(56);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "older-stand-in", .Coins = 65});
        storage.Shares().Add({.Login = "older-stand-in",
                              .UserId = 5,
                              .Coins = 65,
                              .Held = 65,
                              .MadeAt = 2000,
                              .IsStandIn = true});
        storage.Links().Add({.Login = "older-stand-in", .Account = linked});
        storage.Shares().Add({.Login = linked,
                              .UserId = 5,
                              .Coins = 60,
                              .IsLeft = true,
                              .WaitsFor = RefusedLogin,
                              .ReadAt = 1000});
        storage.Save();
    }
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-8");
    Accounts->StandIn = 56;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty() && IsSettled(); },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(10);
    List<std::int64_t> moves = Moves();
    moves.Sort([](std::int64_t a, std::int64_t b) { return a > b; });
    EXPECT_EQ(moves, (List<std::int64_t>{65, 56}));
    EXPECT_EQ(RefusedAccount(), 121);
    const CoinsTransactionStorage& storage =
        *Get::Service<ApiCoinsTransactionsService>()->Storage();
    // Its user 5 is the other device's account here: named for no device.
    EXPECT_FALSE(storage.GivenUpUsers().Contains(5));
    EXPECT_FALSE(storage.Links().Any(
        [](const BackendApi::LoginLink& link) { return link.Login == "older-stand-in"; }));
    Logged.TakeErrors("InvalidCredentials");
}

// A stand-in given up while the own login was refused too left its user 5 waiting for that login's
// verdict. Held again, the backend kept its accounts: the user is named for no device, as one of
// the player's accounts here may carry that number. Given up, the backend lost them, the stand-in
// among them: the user is named, so that the player's other devices move their shares of it.
struct RefusedLoginVerdict {
    const char* Name;
    // The refused login is kept without its password, so given up at this start.
    bool IsGivenUp = false;
};

class UserToNameTest : public StandInNamingFixture,
                       public testing::WithParamInterface<RefusedLoginVerdict> {};

TEST_P(UserToNameTest, AUserGivenUpWithTheRefusedLoginIsNamedOnlyIfThatLoginIsLost) {
    const RefusedLoginVerdict row = GetParam();
    KeepStandInInUse(26);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.UsersToName().Add({.UserId = 5, .WaitsFor = RefusedLogin});
        storage.Save();
    }
    if (row.IsGivenUp) Outside<IProtectedStorage>().Write(UserCredentials::RefusedPasswordKey, "");
    Accounts->StandIn = 26;
    LaunchAndLogIn();
    const auto isTold = [] {
        return Get::Service<ApiCoinsTransactionsService>()->Storage()->UsersToName().IsEmpty();
    };
    ASSERT_TRUE(RunUntil(isTold, BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(5);
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"),
              row.IsGivenUp ? StandInLogin : RefusedLogin);
    const auto isNamed = [] {
        return Get::Service<ApiCoinsTransactionsService>()->Storage()->GivenUpUsers().Contains(5);
    };
    EXPECT_EQ(isNamed(), row.IsGivenUp);
    // Taken once: the next start names nothing more, nor forgets the name.
    Quit();
    LaunchAndLogIn();
    RunFor(10);
    EXPECT_TRUE(isTold());
    EXPECT_EQ(isNamed(), row.IsGivenUp);
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Faults, UserToNameTest,
                         testing::Values(RefusedLoginVerdict{.Name = "HoldsAgain"},
                                         RefusedLoginVerdict{.Name = "IsGivenUp",
                                                             .IsGivenUp = true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The refused login, user 1, held 40 gems of this device's, and is given up for its refusals while
// the login that stood in for it holds: the 40 move there. Signed up with no login refused and
// refused at every start since, it was known only to the backend that answered at its sign-up,
// which may have been one put in the player's backend's place for a run: numbered there, its 1 is
// another account here, of which another device of the player left a share. Named, that device
// moved its share while the account still held it, and the player had those gems twice (a seed of
// the model test). Held at a later start than its sign-up, its number is this backend's: named, so
// that the other devices move their shares of an account that no device reaches again.
struct RefusedSinceSignUp {
    const char* Name;
    bool IsSeenAtSignUpOnly = false;
    bool IsNamed = false;
};

class RefusedSinceSignUpTest : public StandInNamingFixture,
                               public testing::WithParamInterface<RefusedSinceSignUp> {};

TEST_P(RefusedSinceSignUpTest, ALoginRefusedAtEveryStartSinceItsSignUpIsNamedForNoDevice) {
    const RefusedSinceSignUp row = GetParam();
    KeepStandInInUse(26);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        GiveTheRefusedLogin(
            storage,
            {.UserId = 1, .Coins = 40, .Held = 40, .IsSeenAtSignUpOnly = row.IsSeenAtSignUpOnly});
        storage.Save();
    }
    // Kept without its password, the refused login is given up at this start.
    Outside<IProtectedStorage>().Write(UserCredentials::RefusedPasswordKey, "");
    Accounts->StandIn = 26;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty() && IsSettled(); },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(10);
    EXPECT_EQ(Moves(), List<std::int64_t>{40});
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), StandInLogin);
    EXPECT_EQ(Get::Service<ApiCoinsTransactionsService>()->Storage()->GivenUpUsers().Contains(1),
              row.IsNamed);
    EXPECT_EQ(NamedThere().Contains(1), row.IsNamed);
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedSinceSignUpTest,
    testing::Values(RefusedSinceSignUp{.Name = "SeenAtItsSignUpOnly", .IsSeenAtSignUpOnly = true},
                    RefusedSinceSignUp{.Name = "HeldAtALaterStart", .IsNamed = true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The refused login was signed up with no login refused (its progress cleared here), after this
// device had read the player of the platform account's link as user 1. That start reached another
// backend, put in the player's backend's place for the run: it numbered the new account 1 as well,
// linked the platform account to it, and took the 120 gems that this device moved there. Refused
// at every start since, the login is given up for that while the link hands user 1 over to the
// stand-in: the player's account of this backend, not the refused login's. Its link and its
// number were the other backend's, and the 120 move to the account in use. Taken for the refused
// login's own account, they stayed "there", on an account that no backend holds any more (a seed
// of the model test). Read as user 1 only after that sign-up, the player may be the refused
// login's account, which the link reaches: its gems stay.
struct SignedUpAfterARead {
    const char* Name;
    bool IsReadBeforeSignUp = false;
};

class SignedUpAfterAReadTest : public StandInNamingFixture,
                               public testing::WithParamInterface<SignedUpAfterARead> {};

TEST_P(SignedUpAfterAReadTest, ALoginNumberedLikeAPlayerReadBeforeItsSignUpHoldsNoLinkHere) {
    const SignedUpAfterARead row = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    KeepStandInInUse(0);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        GiveTheRefusedLogin(
            storage,
            {.UserId = 1, .Coins = 120, .Held = 120, .MadeAt = 2000, .IsSeenAtSignUpOnly = true});
        storage.Links().Add({.Login = RefusedLogin, .Account = linked});
        storage.Shares().Add({.Login = linked,
                              .UserId = 1,
                              .IsLeft = true,
                              .WaitsFor = "cleared-before",
                              .ReadAt = row.IsReadBeforeSignUp ? 1000 : 3000});
        storage.Save();
    }
    Outside<IProtectedStorage>().Write(UserCredentials::RefusedPasswordKey, "");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    OpenPlatformAccount();
    Backend.On("/id/api/v1/provideraccounts", 200,
               Format(R"({{"access_token": "{0}", "EncodedUserId": 1, "AppVersion": "1.4.0",
                          "IsTestUser": false}})",
                      TwoAccounts::LinkedToken));
    Accounts->Linked = 37;
    const List<std::int64_t> moved =
        row.IsReadBeforeSignUp ? List<std::int64_t>{120} : List<std::int64_t>{};
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(Format("start {0}", start));
        StartAndSettle();
        EXPECT_EQ(Moves(), moved);
        EXPECT_EQ(Accounts->Linked + Accounts->StandIn, 37 + (row.IsReadBeforeSignUp ? 120 : 0));
        Quit();
    }
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Faults, SignedUpAfterAReadTest,
                         testing::Values(SignedUpAfterARead{.Name = "ReadBeforeItsSignUp",
                                                            .IsReadBeforeSignUp = true},
                                         SignedUpAfterARead{.Name = "ReadAfterItsSignUp"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The stand-in, user 3, holds 26 gems: this device put 56 there, and another device of the player
// spent 30 of them through a link, which no longer reaches it. Both logins are refused at this
// start, the stand-in as a second refusal, given up at once: its 56 move whole to the account
// signed up, since the backend may have lost it. Where this backend is known to number it (it held
// at a later start than its sign-up, or the link handed a player over to it), its user is named at
// once, on the account played in this run: lost or kept, no device reaches the stand-in again, and
// the other device's share of it, -30, must move too. That device may play none of this device's
// later accounts. Kept waiting for the own login's verdict, which tells nothing of an account
// signed up after that login's refusal began, the name went only on accounts that the other device
// never played, and the player kept the 30 (a seed of the model test). A stand-in never seen known
// here may be another backend's, whose number is another account's here: its user still waits.
struct SecondRefusedStandIn {
    const char* Name;
    bool IsStandIn = false;
    bool IsOnPlayersBackend = false;
    bool IsNamedAtOnce = false;
};

class SecondRefusedStandInTest : public StandInNamingFixture,
                                 public testing::WithParamInterface<SecondRefusedStandIn> {};

TEST_P(SecondRefusedStandInTest, AStandInGivenUpAsASecondRefusalIsNamedAtOnceWhereItIsKnownHere) {
    const SecondRefusedStandIn row = GetParam();
    KeepStandInInUse(56);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        GemShare& standIn = *storage.Shares().Find(
            [](const GemShare& share) { return share.Login == StandInLogin; });
        standIn.IsStandIn = row.IsStandIn;
        standIn.IsOnPlayersBackend = row.IsOnPlayersBackend;
        storage.Save();
    }
    Accounts->StandIn = 26;
    Accounts->StandInRefused = true;
    Accounts->RefusedStillRefused = true;
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Moves(), List<std::int64_t>{56});
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), SignUpLogin);
    EXPECT_EQ(NamedThere().Contains(3), row.IsNamedAtOnce);
    EXPECT_EQ(Get::Service<ApiCoinsTransactionsService>()->Storage()->UsersToName().Count(),
              row.IsNamedAtOnce ? 0 : 1);
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors(Format("Invalid login-password: {0}", StandInLogin));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SecondRefusedStandInTest,
    testing::Values(SecondRefusedStandIn{.Name = "KnownHere", .IsNamedAtOnce = true},
                    SecondRefusedStandIn{.Name = "HandedAPlayerOver",
                                         .IsStandIn = true,
                                         .IsOnPlayersBackend = true,
                                         .IsNamedAtOnce = true},
                    SecondRefusedStandIn{.Name = "NeverSeenKnownHere", .IsStandIn = true}),
    [](const auto& info) { return std::string(info.param.Name); });

// This device put 56 gems on the login that stands in for the refused one and last read 26 there:
// another device of the player spent 30 of them through the link, and plays on no account of this
// device's again, so it reads no user named for it. The player clears the progress while the
// refused login is still refused. The next start cannot tell a backend that lost its accounts
// since the clear from one that kept them, and moved all 56 to the login signed up then, 30 of
// them gems that the account no longer had (a seed of the model test, 120 gems). The forgotten
// login waits for its verdict instead: found holding once the refusals are over, what its account
// holds moves, 26; found lost, all 56, as for a second refusal.
struct ForgottenWhileRefused {
    const char* Name;
    bool IsLost = false;
    int Moved = 26;
};

class ForgottenWhileRefusedTest : public StandInNamingFixture,
                                  public testing::WithParamInterface<ForgottenWhileRefused> {};

TEST_P(ForgottenWhileRefusedTest, AShareSpentFromElsewhereWaitsForTheForgottenLoginsVerdict) {
    const ForgottenWhileRefused row = GetParam();
    KeepStandInInUse(26);
    Accounts->StandIn = 26;
    Accounts->RefusedStillRefused = true;
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Outside<IPreferences>().GetString("LoginKey"), StandInLogin);
    Await(Get::Service<BackendApi::ApiService>()->DeleteUserAsync());
    RunFor(5);
    Quit();

    // Still refused: a login is signed up, and nothing of the forgotten one moves yet.
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), SignUpLogin);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    Quit();

    // The refusals are over; the forgotten login is asked at the starts after.
    Accounts->RefusedStillRefused = false;
    Accounts->StandInRefused = row.IsLost;
    for (int start = 0; start < 4; ++start) {
        SetUtcNow(DateTime::UtcNow() + TimeSpan::FromHours(7));
        StartAndSettle();
        ASSERT_FALSE(HasFatalFailure());
        Quit();
    }
    EXPECT_EQ(Moves().Where([](std::int64_t gems) { return gems != 0; }),
              List<std::int64_t>{row.Moved});
    EXPECT_EQ(RefusedAccount(), row.Moved);
    EXPECT_FALSE(UserCredentials::LoginInDoubt().has_value());
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("Invalid login-password");
}

INSTANTIATE_TEST_SUITE_P(Faults, ForgottenWhileRefusedTest,
                         testing::Values(ForgottenWhileRefused{.Name = "FoundHolding"},
                                         ForgottenWhileRefused{
                                             .Name = "FoundLost", .IsLost = true, .Moved = 56}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Another device of the player played the stand-in's account through the platform account's link
// and spent there, then switched to a free platform account, whose new link the backend made on
// that account: this device never learns of that link. The account holds 7 of the 56 that this
// device put there. When the refused login holds again, the stand-in is given up while the other
// device still spends those 7 there: they stay, and the account is marked as reached only by the
// link, so that whichever device leaves it last takes them along. Moved to the refused login, they
// were held twice. Without the switch's mark, the other device left the account: the 7 move.
// The stand-in's account keeps attributes of its own, where its marks are read.
class StandInMarksFixture : public StandInLoginFixture {
protected:
    StandInMarksFixture() {
        Backend.On(UserAttributesPath, [this](const FakeBackend::Request& request) {
            if (request.Method != "GET") return FakeBackend::Answer{404, ""};
            return StoreOf(request).Read();
        });
        Backend.On(UserAttributesBatchPath, [this](const FakeBackend::Request& request) {
            return StoreOf(request).Write(request);
        });
    }
    // The stand-in's account keeps attributes of its own; the rest share one store.
    AttributesStore& StoreOf(const FakeBackend::Request& request) {
        const bool isStandIn =
            request.Headers.GetOr("Authorization", "") == Format("Bearer tok-{0}", StandInLogin);
        return isStandIn ? *StandInAttributes : *OtherAttributes;
    }
    bool IsStandInMarked(const char* key) {
        return StandInAttributes->Read().Body.find(Format(R"("Key": "{0}", "Value": "1")", key)) !=
               std::string::npos;
    }
    // Starts, settles and quits, then launches again as the player would: after each start the
    // install is back on its own login, the one refused before, and `expect` checks the rest.
    void StartTwiceOnTheOwnLogin(const std::function<void()>& expect) {
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(Format("start {0}", start));
            if (start == 0)
                StartAndSettle();
            else
                LaunchAndLogIn();
            RunFor(5);
            EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), RefusedLogin);
            expect();
            if (start == 0) Quit();
        }
    }

    std::shared_ptr<AttributesStore> StandInAttributes;
    const std::shared_ptr<AttributesStore> OtherAttributes =
        std::make_shared<AttributesStore>(List<std::pair<std::string, std::string>>{});
};

class StandInPlayedThroughSwitchTest : public StandInMarksFixture,
                                       public testing::WithParamInterface<bool> {};

TEST_P(StandInPlayedThroughSwitchTest, TheGemsOfAStandInPlayedThroughASwitchsLinkStayThere) {
    const bool isPlayed = GetParam();
    using BackendApi::ApiUserAttributesService;
    StandInAttributes = std::make_shared<AttributesStore>(
        isPlayed
            ? List<std::pair<std::string,
                             std::string>>{{ApiUserAttributesService::PlayedThroughSwitchKey, "1"}}
            : List<std::pair<std::string, std::string>>{});
    KeepStandInInUse(26);
    Accounts->StandIn = 7;
    const int moved = isPlayed ? 0 : 7;
    const List<std::int64_t> moves = isPlayed ? List<std::int64_t>{} : List<std::int64_t>{7};
    StartTwiceOnTheOwnLogin([&] {
        EXPECT_EQ(Moves(), moves);
        EXPECT_EQ(RefusedAccount(), moved);
        EXPECT_EQ(Accounts->StandIn, 7);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), moved);
        EXPECT_EQ(IsStandInMarked(ApiUserAttributesService::ReachedOnlyByLinkKey), isPlayed);
    });
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Faults, StandInPlayedThroughSwitchTest, testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "PlayedThere" : "LeftThere");
                         });

// The gems file put back from a backup made before the stand-in was signed up (as a restore on the
// phone leaves the data folder, while the logins kept apart stay as they are) keeps nothing of it:
// neither the 60 gems it bought nor its share. Given up once the refused login holds again, it
// moves what its account holds, read through its own login, and only once. Taken for a stand-in
// that held nothing, its 60 stayed on an account that no login of the player reaches any more.
// Where another device of the player plays it through a switch's link, its gems stay there, as
// with the file kept; so too where a platform account was asked while the stand-in was played
// here, whose link may reach it from the player's other devices: moved, they would count twice.
struct UnknownStandIn {
    const char* Name;
    bool IsPlayedThroughSwitch = false;
    bool IsReachableElsewhere = false;
    int Moved = 60;
};

class StandInUnknownToTheFileTest : public StandInMarksFixture,
                                    public testing::WithParamInterface<UnknownStandIn> {};

TEST_P(StandInUnknownToTheFileTest, AStandInThatAGemsFilePutBackNeverKnewMovesWhatItsAccountHolds) {
    const UnknownStandIn fault = GetParam();
    StandInAttributes = std::make_shared<AttributesStore>(
        fault.IsPlayedThroughSwitch
            ? List<std::pair<std::string,
                             std::string>>{{ApiUserAttributesService::PlayedThroughSwitchKey, "1"}}
            : List<std::pair<std::string, std::string>>{});
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = RefusedLogin, .Coins = 0});
        storage.Shares().Add({.Login = RefusedLogin, .UserId = 1, .Coins = 0, .Held = 0});
        storage.Shown() = RefusedLogin;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", StandInLogin);
    Outside<IProtectedStorage>().Write("PasswordKey", "stand-in-pw");
    Outside<IProtectedStorage>().WriteTogether({{UserCredentials::RefusedLoginKey, RefusedLogin},
                                                {UserCredentials::RefusedPasswordKey, "first-pw"}});
    if (fault.IsReachableElsewhere) UserCredentials().RememberReachableElsewhere({StandInLogin});
    Accounts->StandIn = 60;
    const List<std::int64_t> moves =
        fault.Moved == 0 ? List<std::int64_t>{} : List<std::int64_t>{fault.Moved};
    StartTwiceOnTheOwnLogin([&] {
        EXPECT_EQ(Moves(), moves);
        EXPECT_EQ(RefusedAccount(), fault.Moved);
        EXPECT_EQ(Accounts->StandIn, 60);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), fault.Moved);
    });
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StandInUnknownToTheFileTest,
    testing::Values(
        UnknownStandIn{.Name = "LeftThere"},
        UnknownStandIn{.Name = "PlayedThroughSwitch", .IsPlayedThroughSwitch = true, .Moved = 0},
        UnknownStandIn{.Name = "PlatformAccountAsked", .IsReachableElsewhere = true, .Moved = 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The own login refused at a start whose platform account is asked before any login holds (as the
// quick sign-in with Apple asks it as the game starts): the stand-in signed up after that request
// is not played here only, and the list of accounts other devices may reach, kept apart, holds it
// as well. With the gems file put back from before the sign-up, that list alone tells that a link
// may reach its gems: once the own login holds again, the stand-in's 60 stay on its account, as in
// `StandInUnknownToTheFileTest`'s `PlatformAccountAsked`. Left off the list, they moved, and a
// device that reaches them through the link counted them too.
using StandInAfterAPlatformRequestTest = StandInMarksFixture;

TEST_F(StandInAfterAPlatformRequestTest, AStandInSignedUpAfterAPlatformRequestIsKeptReachable) {
    StandInAttributes =
        std::make_shared<AttributesStore>(List<std::pair<std::string, std::string>>{});
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = RefusedLogin, .Coins = 0});
        storage.Shares().Add({.Login = RefusedLogin, .UserId = 1, .Coins = 0, .Held = 0});
        storage.Shown() = RefusedLogin;
        storage.Save();
    }
    // The gems file and its copy as they stand before the sign-up.
    List<std::pair<std::string, std::string>> beforeTheSignUp;
    for (const char* suffix : {".dat", ".dat.copy"}) {
        const std::string path =
            DataPath(std::string(ApiCoinsTransactionsService::StorageName) + suffix);
        const std::optional<std::string> bytes = Host::Disk().Read(path);
        ASSERT_TRUE(bytes.has_value()) << path;
        beforeTheSignUp.Add({path, *bytes});
    }
    Outside<IPreferences>().SetString("LoginKey", RefusedLogin);
    Outside<IProtectedStorage>().Write("PasswordKey", "first-pw");
    Accounts->RefusedStillRefused = true;
    Backend.On("/id/api/v1/provideraccounts", 500, "down");
    Launch();
    // The own login refused; the stand-in is signed up at the next attempt.
    const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
    ASSERT_TRUE(RunUntil(
        [&] { return auth->GetAuthState() == BackendApi::AuthState::AuthorizationFailed; }, 10));
    Source::ServiceEventBus::Publish(BackendApi::Events::EventProviderLoggedIn{
        .ProviderAccountType = BackendApi::ProviderAccountType::AppleSignIn,
        .ProviderId = "apple-7"});
    ASSERT_TRUE(RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    ASSERT_TRUE(RunUntil([] { return IsSettled(); }, 20));
    RunFor(10);
    ASSERT_EQ(Outside<IPreferences>().GetString("LoginKey"), SignUpLogin);
    const GemShare* standIn = Get::Service<ApiCoinsTransactionsService>()->Storage()->Shares().Find(
        [](const GemShare& share) { return share.Login == SignUpLogin; });
    ASSERT_NE(standIn, nullptr);
    ASSERT_FALSE(standIn->IsPlayedHereOnly) << "signed up before the platform request";
    EXPECT_TRUE(UserCredentials().IsReachableElsewhere(SignUpLogin));
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Hard, 60, Corvane::Domain::CoinsOperationType::Earn, "Shop;Pack;");
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().GemEarns.IsEmpty(); }, 5));
    ASSERT_TRUE(RunUntil([] { return IsSettled(); }, 10));
    ASSERT_EQ(Accounts->SignedUp, 60);
    Quit([&] {
        for (const auto& [path, bytes] : beforeTheSignUp) Host::Disk().Write(path, bytes);
    });

    Accounts->RefusedStillRefused = false;
    StartTwiceOnTheOwnLogin([&] {
        EXPECT_EQ(Moves(), List<std::int64_t>{});
        EXPECT_EQ(RefusedAccount(), 0);
        EXPECT_EQ(Accounts->SignedUp, 60);
    });
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors(Format("Invalid login-password: {0}", RefusedLogin));
    Logged.TakeErrors("/id/api/v1/provideraccounts");
}

// For a run the player's backend was not the one reached: another, which knew none of the
// install's logins, refused the own one, and the install signed up a stand-in there, whose user
// that backend numbered 9. Here 9 is the player's other device's account, which this device played
// through the platform account's link before and put 300 gems on. That backend linked the
// platform account to the stand-in, which bought 60, and its balance was then answered 100 higher,
// as a lying backend would. Back on the player's backend, the own login holds again and the
// stand-in is refused: what moves is the 60 that this device put there. The device's clock may
// have been set back since it last read the player: the stand-in was signed up after that read all
// the same. Taken for that player, whose 300 went into the stand-in's share, the move was bounded
// by the lie alone: 160.
class StandInAfterAReadTest : public StandInLoginFixture,
                              public testing::WithParamInterface<int> {};

TEST_P(StandInAfterAReadTest, AStandInSignedUpAfterALinkedPlayersReadIsNotThatPlayer) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepLinkedPlayerRead(storage, linked);
        storage.Shown() = RefusedLogin;
        storage.Save();
    }
    Accounts->Linked = 300;
    Accounts->RefusedStillRefused = true;
    Backend.On(CoinsPath, [accounts = Accounts](const FakeBackend::Request& request) {
        FakeBackend::Answer answer = accounts->Coins(request);
        const std::lock_guard lock(accounts->Mutex);
        if (request.Method == "GET" && accounts->SignedUp > 0 &&
            request.Headers.GetOr("Authorization", "") == Format("Bearer {0}", SignUpToken))
            answer.Body =
                Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", accounts->SignedUp + 100);
        return answer;
    });
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    SetUtcNow(DateTime::UtcNow() - TimeSpan::FromHours(GetParam()));
    StartAndSettle();
    ASSERT_EQ(Outside<IPreferences>().GetString("LoginKey"), SignUpLogin);
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Hard, 60, Corvane::Domain::CoinsOperationType::Earn, "Shop;Pack;");
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().GemEarns.IsEmpty(); }, 5));
    ASSERT_TRUE(RunUntil([] { return IsSettled(); }, 10));
    ASSERT_TRUE(RunUntil([] { return GameState::Held(CurrencyType::Hard) == 160; }, 10));
    Quit();

    StartWithTheOwnLoginBack();
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), RefusedLogin);
    EXPECT_EQ(Moves(), List<std::int64_t>{60});
    EXPECT_EQ(RefusedAccount(), 60);
    EXPECT_EQ(Accounts->Linked, 300);
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors(Format("Invalid login-password: {0}", RefusedLogin));
    Logged.TakeErrors(Format("Invalid login-password: {0}", SignUpLogin));
}

// The device's clock as it was, and set back two days.
INSTANTIATE_TEST_SUITE_P(Faults, StandInAfterAReadTest, testing::Values(0, 48),
                         [](const auto& info) {
                             return std::string(info.param == 0 ? "ClockKept" : "ClockSetBack");
                         });

// The own login is refused, and the install signs up a stand-in, whose platform account's link then
// hands over the player of user 9, as it did before: the link is on that player's account, not on
// the stand-in's, so no other device reaches the stand-in, and all its gems are this device's.
// When the own login holds again, the stand-in is read to be given up, and a hostile backend
// answers a stranger's 90 at each read: nothing of them moves as the other devices' part. Taken
// off the stand-in as the link was asked, its mark of an account played here only let the lie
// move all 90 (a seed of the model test). Where the link's answer was lost instead, the request
// may have linked the stand-in, and another device may have put gems there through it: where the
// account holds the 90 it answers, they move, as that device's (where it holds none, the spend
// that proves the balance is refused, and nothing moves: see `StrangersBalanceTest`).
class StandInHandedAnotherPlayerTest : public StandInLoginFixture,
                                       public testing::WithParamInterface<bool> {};

TEST_P(StandInHandedAnotherPlayerTest, AStandInWhoseLinkHandsAnotherPlayerOverIsPlayedHereOnly) {
    const bool isLinkAnswerLost = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepLinkedPlayerRead(storage, linked);
        storage.Shown() = linked;
        storage.Save();
    }
    Accounts->Linked = 300;
    Accounts->RefusedStillRefused = true;
    const std::string handsOver =
        Format(R"({{"access_token": "{0}", "EncodedUserId": 9, "AppVersion": "1.4.0",
                   "IsTestUser": false}})",
               TwoAccounts::LinkedToken);
    if (isLinkAnswerLost)
        Backend.On("/id/api/v1/provideraccounts", 500, "down");
    else
        Backend.On("/id/api/v1/provideraccounts", 200, handsOver);
    StartAndSettle();
    ASSERT_EQ(Outside<IPreferences>().GetString("LoginKey"), SignUpLogin);
    Quit();

    Backend.On(CoinsPath, [accounts = Accounts](const FakeBackend::Request& request) {
        FakeBackend::Answer answer = accounts->Coins(request);
        if (request.Method == "GET" &&
            request.Headers.GetOr("Authorization", "") == Format("Bearer {0}", SignUpToken))
            answer.Body = R"({"HardCoins": 90, "GuildCoins": 0})";
        return answer;
    });
    Backend.On("/id/api/v1/provideraccounts", 200, handsOver);
    Accounts->RefusedStillRefused = false;
    if (isLinkAnswerLost) Accounts->SignedUp = 90;
    OpenPlatformAccount();
    StartAndSettle();
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), RefusedLogin);
    EXPECT_FALSE(UserCredentials::RefusedLogin().has_value());
    const int moved = isLinkAnswerLost ? 90 : 0;
    EXPECT_EQ(Moves().Where([](std::int64_t gems) { return gems != 0; }),
              moved == 0 ? List<std::int64_t>{} : List<std::int64_t>{moved});
    EXPECT_EQ(RefusedAccount(), moved);
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors(Format("Invalid login-password: {0}", RefusedLogin));
    Logged.TakeErrors("/id/api/v1/provideraccounts");
    Logged.TakeErrors("Code = 500");
}

INSTANTIATE_TEST_SUITE_P(Faults, StandInHandedAnotherPlayerTest, testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "LinkAnswerLost"
                                                           : "AnotherPlayerHandedOver");
                         });

// This device bought 60 gems for the player that the platform account's link hands over, user 9,
// which it had put 300 on; the backend carried the buy out, and its answer was lost. At the next
// start another backend stood in the player's backend's place: it refused the own login, and the
// install signed up a stand-in there, which that backend numbered 9 too, and linked the platform
// account to it. The buy is the player's, sent by its id once the link hands the player over
// again, which carries it out once: sent to the stand-in, those 60 gems were carried out there
// again, and moved with the stand-in once the own login held again. So too where the device had
// left that player before the stand-in came (its platform account switched away and back, say),
// its share waiting with the own login: the player was there before the stand-in was signed up,
// so it is another account than the stand-in's, whatever the number (a seed of the model test,
// 10 gems of a daily claim carried out twice).
class SentBeforeStandInTest : public StandInLoginFixture,
                              public testing::WithParamInterface<bool> {};

TEST_P(SentBeforeStandInTest, AChangeSentToALinkedPlayerNeverGoesToAStandInNumberedLikeIt) {
    const bool isLeftBefore = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    const std::string buy = Random::NewGuid();
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepLinkedPlayerRead(storage, linked);
        if (isLeftBefore) {
            GemShare& player = *storage.Shares().Find(
                [&](const GemShare& share) { return share.Login == linked; });
            player.IsLeft = true;
            player.WaitsFor = RefusedLogin;
        }
        BackendApi::CoinsTransaction sent{{
            .Id = buy,
            .Status = BackendApi::TransactionStatus::Failed,
            .Payload = {.Coins = 60,
                        .Source = "Shop;Pack;",
                        .OperationType = Corvane::Domain::CoinsOperationType::Earn,
                        .Login = linked},
        }};
        sent.DeliveredTo = BackendApi::Delivery{.Account = linked, .UserId = 9};
        storage.Transactions().Add(sent);
        storage.Shown() = isLeftBefore ? RefusedLogin : linked;
        storage.Save();
    }
    // The player's account holds the buy, which it carries out once by its id.
    Accounts->Linked = 360;
    auto applied = std::make_shared<std::set<std::string>>(std::set<std::string>{buy});
    Backend.On(CoinsPath, [accounts = Accounts, applied](const FakeBackend::Request& request) {
        const bool isPlayers = request.Headers.GetOr("Authorization", "") ==
                               Format("Bearer {0}", TwoAccounts::LinkedToken);
        if (isPlayers && request.Method == "POST" &&
            !applied->insert(Json::Parse(request.Body).At("TransactionId").AsString()).second) {
            const std::lock_guard lock(accounts->Mutex);
            return FakeBackend::Answer{
                200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", accounts->Linked)};
        }
        return accounts->Coins(request);
    });
    const auto accountsHold = [&] {
        const std::lock_guard lock(Accounts->Mutex);
        return std::tuple{Accounts->Refused, Accounts->Linked, Accounts->SignedUp};
    };
    const auto auth = [] { return Get::Service<BackendApi::ApiAuthorizationService>(); };
    const auto isAuthorized = [&] {
        return auth()->GetAuthState() == BackendApi::AuthState::Authorized;
    };

    // The other backend: the stand-in is signed up as its user 9, and the link is made for it.
    Accounts->RefusedStillRefused = true;
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    Launch();
    ASSERT_TRUE(RunUntil(isAuthorized, BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    ASSERT_EQ(Outside<IPreferences>().GetString("LoginKey"), SignUpLogin);
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf("/id/api/v1/provideraccounts") == 1; }, 20));
    RunFor(10);
    EXPECT_EQ(accountsHold(), std::tuple(0, 360, 0));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 0);
    EXPECT_EQ(Get::Service<ApiCoinsTransactionsService>()->Storage()->Transactions().Select(
                  [](const BackendApi::CoinsTransaction& kept) { return kept.Id; }),
              List<std::string>{buy});
    Quit();

    // The player's backend again: the own login holds, the stand-in is refused there, and the
    // link hands the player over.
    OpenPlatformAccount();
    StartWithTheOwnLoginBack();
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), RefusedLogin);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    EXPECT_EQ(accountsHold(), std::tuple(0, 360, 0));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 360);
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors(Format("Invalid login-password: {0}", RefusedLogin));
    Logged.TakeErrors(Format("Invalid login-password: {0}", SignUpLogin));
}

INSTANTIATE_TEST_SUITE_P(Faults, SentBeforeStandInTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "PlayerLeftBefore" : "PlayerReadJustNow");
});

// The device's first login was signed up as user 5 at its very first start. At the next start the
// backend knew none of the install's logins, and the install signed up a stand-in there, which that
// backend numbered 5 too; the platform account was linked to it, and 39 gems were put on its
// account. Then the player's backend refused every login for a while: the stand-in was dropped as
// a second refusal, one more signed up, and the link hands over a user 5. One of the two backends
// was put in the player's backend's place for a run, and the device cannot tell which:
// - the first start's: the stand-in is this backend's, and the link hands over its account, which
//   holds the 39. They stay there: the link reaches them. Taken for another backend's stand-in,
//   since the first login carries its number, they moved to the login signed up now as well, and
//   the player had them twice. The first login is given up for its refusals a day later;
// - the stand-in's: the link hands over the first login's account, which never had the 39, and
//   the first login holds again once the refusals end. Then they move.
// Until the first login tells, the stand-in keeps its gems where they are.
struct FirstStart {
    const char* Name;
    // The first start's backend was put in the player's backend's place.
    bool IsElsewhere = false;
};

// A backend that numbers the logins it signs up as it is told, each with an account of its own, and
// knows only those. It may refuse every login for a while, and refuses a spend beyond an account's
// gems, as the backend does.
struct NumberedLogins {
    struct Login {
        std::string Name;
        std::int64_t User = 0;
        int Gems = 0;
    };

    FakeBackend::Answer SignUp() {
        const std::lock_guard lock(Mutex);
        Known.Add(Next);
        return {200, Format(R"({{"access_token": "tok-{0}", "EncodedUserId": {1},
                                "AppVersion": "1.4.0", "IsTestUser": false, "Login": "{0}",
                                "Password": "pw"}})",
                            Next.Name, Next.User)};
    }
    FakeBackend::Answer LogIn(const std::string& asked) {
        const std::lock_guard lock(Mutex);
        const Login* known = Known.Find([&](const Login& login) { return login.Name == asked; });
        if (!known || RefusesAll)
            return {400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        return {200, Format(R"({{"access_token": "tok-{0}", "EncodedUserId": {1},
                                "AppVersion": "1.4.0", "IsTestUser": false}})",
                            known->Name, known->User)};
    }
    FakeBackend::Answer Coins(const FakeBackend::Request& request) {
        const std::lock_guard lock(Mutex);
        const std::string token = request.Headers.GetOr("Authorization", "");
        Login* login =
            Known.Find([&](const Login& kept) { return token == "Bearer tok-" + kept.Name; });
        if (!login) return {401, ""};
        if (request.Method == "POST") {
            const int amount = static_cast<int>(Json::Parse(request.Body).At("Amount").AsInteger());
            if (login->Gems + amount < 0)
                return {400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"};
            login->Gems += amount;
        } else if (FailsReads) {
            return {500, "down"};
        }
        return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", login->Gems)};
    }
    int GemsOf(const std::string& name) {
        const std::lock_guard lock(Mutex);
        const Login* login = Known.Find([&](const Login& kept) { return kept.Name == name; });
        return login ? login->Gems : 0;
    }

    std::mutex Mutex;
    List<Login> Known;
    // The login that the next sign-up makes.
    Login Next;
    bool RefusesAll = false;
    // Every balance asked is answered 500.
    bool FailsReads = false;
};

class NumberedLoginsFixture : public SettlingTest {
protected:
    NumberedLoginsFixture() {
        Backend.On(SignUpPath, [logins = Logins](const auto&) { return logins->SignUp(); });
        Backend.On(TokenPath, [logins = Logins](const FakeBackend::Request& request) {
            return logins->LogIn(LoginAskedIn(request));
        });
        Backend.On(CoinsPath,
                   [logins = Logins](const auto& request) { return logins->Coins(request); });
    }
    // The amounts of the changes sent that move a login's gems, in order.
    List<std::int64_t> Moves() const {
        return RequestsTo(CoinsPath, "POST")
            .Select([](const FakeBackend::Request& request) { return Json::Parse(request.Body); })
            .Where([](const Json& change) {
                return change.At("Source").AsString() ==
                       ApiCoinsTransactionsService::DeviceGemsSource;
            })
            .Select([](const Json& change) { return change.At("Amount").AsInteger(); });
    }
    // Signs `login` up at the first start, and earns it `gems`.
    void SignUpWithGems(const std::string& login, int gems) {
        Logins->Next = {.Name = login, .User = 5};
        LaunchAndLogIn();
        Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
            CurrencyType::Hard, static_cast<float>(gems), Corvane::Domain::CoinsOperationType::Earn,
            "Shop;Pack;");
        ASSERT_TRUE(RunUntil([] { return GameState::Progress().GemEarns.IsEmpty(); }, 5));
        ASSERT_TRUE(RunUntil([] { return IsSettled(); }, 10));
        ASSERT_EQ(Logins->GemsOf(login), gems);
        Quit();
    }

    const std::shared_ptr<NumberedLogins> Logins = std::make_shared<NumberedLogins>();
};

class FirstStartTest : public NumberedLoginsFixture,
                       public testing::WithParamInterface<FirstStart> {
protected:
    // A start on the platform account, until its link has answered.
    void StartUntilLinked() {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(
            RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; },
                     BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
        ASSERT_TRUE(
            RunUntil([&] { return Backend.CountOf("/id/api/v1/provideraccounts") > 0; }, 20));
        RunFor(10);
    }
    void LinkHandsOver(const std::string& login) {
        Backend.On("/id/api/v1/provideraccounts", 200,
                   Format(R"({{"access_token": "tok-{0}", "EncodedUserId": 5,
                              "AppVersion": "1.4.0", "IsTestUser": false}})",
                          login));
    }
};

TEST_P(FirstStartTest, AStandInNumberedLikeTheFirstLoginKeepsItsGemsUntilThatLoginTells) {
    const FirstStart row = GetParam();
    Logins->Next = {.Name = "first-own", .User = 5};
    LaunchAndLogIn();
    RunFor(5);
    Quit();

    const List<NumberedLogins::Login> first = Logins->Known;
    Logins->Known.Clear();
    Logins->Next = {.Name = "stand-in", .User = 5};
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    StartUntilLinked();
    ASSERT_EQ(Outside<IPreferences>().GetString("LoginKey"), "stand-in");
    const auto ledger = [] { return Get::Service<ApiCoinsTransactionsService>()->Storage(); };
    ASSERT_TRUE(RunUntil([&] { return ledger()->Shown() == "stand-in"; }, 10));
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Hard, 39, Corvane::Domain::CoinsOperationType::Earn, "Shop;Pack;");
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().GemEarns.IsEmpty(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return ledger()->Transactions().IsEmpty(); }, 10));
    ASSERT_EQ(Logins->GemsOf("stand-in"), 39);
    Quit();

    // The player's backend, refusing every login.
    if (!row.IsElsewhere) Logins->Known = first;
    Logins->RefusesAll = true;
    Logins->Next = {.Name = "keeper-6", .User = 6};
    const std::string handedOver = row.IsElsewhere ? "stand-in" : "first-own";
    LinkHandsOver(handedOver);
    StartUntilLinked();
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-6");
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    EXPECT_EQ(Logins->GemsOf("keeper-6"), 0);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), Logins->GemsOf(handedOver));
    Quit();

    // The refusals end; the first login holds again, or is given up a day later, once refused at
    // three starts at which the login in use held.
    Logins->RefusesAll = false;
    SetUtcNow(DateTime::UtcNow() + TimeSpan::FromHours(25));
    StartUntilLinked();
    for (int more = 1;
         more < UserCredentials::RefusedLoginStarts && UserCredentials::RefusedLogin(); ++more) {
        Quit();
        StartUntilLinked();
    }
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"),
              row.IsElsewhere ? "keeper-6" : "first-own");
    EXPECT_FALSE(UserCredentials::RefusedLogin().has_value());
    EXPECT_EQ(Moves(), row.IsElsewhere ? List<std::int64_t>{} : List<std::int64_t>{39});
    EXPECT_EQ(Logins->GemsOf(handedOver), 39);
    EXPECT_EQ(Logins->GemsOf("keeper-6"), 0);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 39);
    // Either way the number 5 is an account here that the link reaches: named for no device.
    EXPECT_FALSE(ledger()->GivenUpUsers().Contains(5));
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("Invalid login-password");
}

INSTANTIATE_TEST_SUITE_P(Faults, FirstStartTest,
                         testing::Values(FirstStart{.Name = "OnAnotherBackend",
                                                    .IsElsewhere = true},
                                         FirstStart{.Name = "OnThePlayersBackend"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// What the backend reached does at a start: it refuses every login (a fault of the player's
// backend, or another one that knows none of the install's logins put in its place), it has lost
// every account (wiped), or it knows the logins it signed up.
enum class Reached { RefusesAll, Wiped, Knows };

// The install's first login holds 37 gems, and another device of the player may play on its
// account. From the next start on the backend refuses it: kept aside as refused, it is tried again
// at each later start, nine hours apart.
// - While the backend refuses every login, each stand-in signed up meanwhile is refused in turn at
//   the next start, and the first login's refusals tell nothing of it. Counted, they gave it up a
//   day later and moved its 37 to a stand-in, while the player's backend kept its account, where
//   the gems then were twice (a seed of the model test, 37 gems). The refusals ended, it holds.
// - A wiped backend knows the stand-in that it signed up, at the later starts: the first login is
//   given up after three of them and a day, and its 37 move once. So too when the backend refused
//   every login for a day before it came back wiped: those starts are not counted, the later ones
//   are.
struct RefusedStarts {
    const char* Name;
    List<Reached> Starts;
    // The login in use after the last start, and the moves of gems sent.
    const char* InUse;
    List<std::int64_t> Moved;
};

class RefusedStartsTest : public NumberedLoginsFixture,
                          public testing::WithParamInterface<RefusedStarts> {};

TEST_P(RefusedStartsTest, ALoginRefusedIsGivenUpOnlyForStartsAtWhichTheLoginInUseHeld) {
    const RefusedStarts row = GetParam();
    SignUpWithGems("first-own", 37);
    for (int i = 0; i < row.Starts.Count(); ++i) {
        SCOPED_TRACE(Format("start {0}", i + 1));
        Pass(TimeSpan::FromHours(9));
        if (row.Starts[i] == Reached::Wiped) Logins->Known.Clear();
        Logins->RefusesAll = row.Starts[i] == Reached::RefusesAll;
        Logins->Next = {.Name = Format("stand-in-{0}", i + 1), .User = 6 + i};
        StartAndSettle();
        ASSERT_FALSE(HasFatalFailure());
        if (i + 1 < row.Starts.Count()) Quit();
    }
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), row.InUse);
    EXPECT_EQ(Moves(), row.Moved);
    EXPECT_EQ(Logins->GemsOf(row.InUse), 37);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 37);
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("Invalid login-password");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedStartsTest,
    testing::Values(
        RefusedStarts{.Name = "RefusingEveryLoginForADay",
                      .Starts = {Reached::RefusesAll, Reached::RefusesAll, Reached::RefusesAll,
                                 Reached::RefusesAll, Reached::Knows},
                      .InUse = "first-own"},
        RefusedStarts{.Name = "Wiped",
                      .Starts = {Reached::Wiped, Reached::Knows, Reached::Knows, Reached::Knows},
                      .InUse = "stand-in-1",
                      .Moved = {37}},
        RefusedStarts{.Name = "RefusingEveryLoginForADayThenWiped",
                      .Starts = {Reached::RefusesAll, Reached::RefusesAll, Reached::RefusesAll,
                                 Reached::RefusesAll, Reached::Wiped, Reached::Knows,
                                 Reached::Knows, Reached::Knows},
                      .InUse = "stand-in-5",
                      .Moved = {37}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The install's first login was lost with a wiped backend, and the login that stood in for it there
// holds the player's 49 gems. It carries the first login's number, so only the first login tells
// whether it is this backend's. At the next start the backend refuses both: the stand-in is given
// up as a second refusal, its gems waiting for that verdict, and one more login is signed up, whose
// first balance does not come. The device still shows the stand-in's 49, and the player spends 30
// of them. That spend is the stand-in's: once the first login is found lost, 19 gems move, and the
// player holds 19. Sent to the login signed up, which never held those gems, the spend was refused
// there with its chest kept, and the 49 moved whole (a seed of the model test).
using SpendBeforeFirstBalanceTest = NumberedLoginsFixture;

TEST_F(SpendBeforeFirstBalanceTest, ASpendBeforeTheFirstBalanceOfTheLoginSignedUpGoesWithItsGems) {
    Logins->Next = {.Name = "first-own", .User = 5};
    LaunchAndLogIn();
    RunFor(5);
    Quit();

    Logins->Known.Clear();
    Logins->Next = {.Name = "stand-in", .User = 5};
    StartAndSettle();
    ASSERT_EQ(Outside<IPreferences>().GetString("LoginKey"), "stand-in");
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Hard, 49, Corvane::Domain::CoinsOperationType::Earn, "Shop;Pack;");
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().GemEarns.IsEmpty(); }, 5));
    ASSERT_TRUE(RunUntil([] { return IsSettled(); }, 10));
    ASSERT_EQ(Logins->GemsOf("stand-in"), 49);
    Quit();

    // The stand-in is lost too; the login signed up now cannot be read for a while.
    Logins->Known.Clear();
    Logins->Next = {.Name = "keeper-6", .User = 6};
    Logins->FailsReads = true;
    Launch();
    ASSERT_TRUE(RunUntil(
        [&] {
            return Outside<IPreferences>().GetString("LoginKey") == "keeper-6" &&
                   !RequestsTo(CoinsPath, "GET").IsEmpty();
        },
        BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    RunFor(2);
    ASSERT_EQ(GameState::Held(CurrencyType::Hard), 49);
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Hard, -30, Corvane::Domain::CoinsOperationType::Spend, "PetChest");
    RunFor(5);
    Quit();

    // The first login is refused at three later starts, a day on: found lost, it gives the
    // stand-in's gems their verdict. Until then the login signed up shows its own.
    Logins->FailsReads = false;
    SetUtcNow(DateTime::UtcNow() + TimeSpan::FromHours(25));
    for (int start = 1; start <= UserCredentials::RefusedLoginStarts; ++start) {
        SCOPED_TRACE(Format("start {0}", start));
        LaunchAndLogIn();
        RunFor(20);
        if (start == UserCredentials::RefusedLoginStarts) break;
        EXPECT_EQ(Logins->GemsOf("keeper-6"), 0);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), 0);
        Quit();
    }
    const bool isSentToSignedUp =
        RequestsTo(CoinsPath, "POST").Any([](const FakeBackend::Request& request) {
            return Json::Parse(request.Body).At("Amount").AsInteger() == -30;
        });
    EXPECT_FALSE(isSentToSignedUp);
    EXPECT_TRUE(IsSettled());
    EXPECT_FALSE(UserCredentials::RefusedLogin().has_value());
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-6");
    EXPECT_EQ(Logins->GemsOf("keeper-6"), 19);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 19);
    Logged.TakeErrors("Code = 500");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("Invalid login-password");
}

} // namespace
} // namespace Testing
