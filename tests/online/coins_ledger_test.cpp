#include "core/storage/utils.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/platform/preferences.h"
#include "host/storage/disk.h"
#include "online/account/api_authorization_service.h"
#include "online/account/api_provider_login_service.h"
#include "online/api_service.h"
#include "online/api_user_attributes_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/online_test.h"
#include "online/settings/backend_api_settings.h"
#include "online/settings/user_credentials.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/serialization_factory.h"
#include "support/game_state.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"

#include <condition_variable>
#include <filesystem>
#include <map>

namespace Testing {
namespace {

using BackendApi::ApiCoinsTransactionsService;
using BackendApi::ApiUserAttributesService;
using BackendApi::CoinsOperation;
using BackendApi::CoinsTransaction;
using BackendApi::CoinsTransactionStorage;
using BackendApi::TransactionStatus;
using GameState::Held;
using GameState::Hold;

// Passwords whose absence from the log is checked. Spaces keep them from turning up in a line by
// chance: "old-pw" did, in the test's folder "harthold-pw…" that a line named.
constexpr const char* OldPassword = "pw of old-user";
constexpr const char* ThirdPassword = "pw of old-3";

// Keeps the requests that it is told to hold waiting at the backend until it lets them go.
struct CoinsHold {
    using Request = FakeBackend::Request;

    void HoldWhere(std::function<bool(const Request&)> which) {
        const std::lock_guard lock(Mutex);
        Which = std::move(which);
    }
    void Release() {
        {
            const std::lock_guard lock(Mutex);
            Which = nullptr;
        }
        Released.notify_all();
    }
    void WaitIfHeld(const Request& request) {
        std::unique_lock lock(Mutex);
        Released.wait_for(lock, std::chrono::seconds(10),
                          [&] { return !Which || !Which(request); });
    }

    std::mutex Mutex;
    std::condition_variable Released;
    std::function<bool(const Request&)> Which;
};

class CoinsLedgerTest : public OnlineTest {
protected:
    CoinsLedgerTest() {
        Backend.On(CoinsPath, [coins = Coins, held = Parked](const auto& request) {
            held->WaitIfHeld(request);
            return coins->Serve(request);
        });
    }
    ~CoinsLedgerTest() override { Parked->Release(); }

    static ApiCoinsTransactionsService& Ledger() {
        return *Get::Service<ApiCoinsTransactionsService>();
    }
    static List<TransactionStatus> Statuses() {
        return Ledger().Storage()->Transactions().Select(
            [](const CoinsTransaction& transaction) { return transaction.Status; });
    }
    // The amounts of the changes sent that move a login's gems, in order.
    List<std::int64_t> Moves() const {
        return SentChanges()
            .Where([](const Json& change) {
                return change.At("Source").AsString() ==
                       ApiCoinsTransactionsService::DeviceGemsSource;
            })
            .Select([](const Json& change) { return change.At("Amount").AsInteger(); });
    }
    // The values written to this install's attribute that names the users given up, in order.
    List<std::string> NamedGivenUp() const {
        List<std::string> named;
        const std::string key =
            Get::Service<ApiUserAttributesService>()->GemsGivenUpUsersKeyOfInstall();
        for (const auto& request : RequestsTo(UserAttributesBatchPath, "POST")) {
            const Json body = Json::Parse(request.Body);
            for (const Json& attribute : body.At("Attributes").Items())
                if (attribute.At("AttributeName").AsString() == key)
                    named.Add(attribute.At("Value").AsString());
        }
        return named;
    }
    List<Json> SentChanges() const {
        List<Json> changes;
        for (const auto& request : Backend.RequestsTo(CoinsPath)) {
            if (request.Method == "POST") changes.Add(Json::Parse(request.Body));
        }
        return changes;
    }
    static void Change(float amount, Corvane::Domain::CoinsOperationType operation) {
        Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(CurrencyType::Hard, amount,
                                                                operation, "Shop;Pack;");
    }
    // Starts with the device on the platform account `platformAccount`, and steps until the
    // install has logged in, the retries after a refused login among the steps.
    void LaunchOn(const char* platformAccount) {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = platformAccount;
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(RunUntil(
            [&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 70));
    }
    // An earn reaches the ledger once the progress that holds it is on disk.
    static bool AreEarnsHandedOver() { return GameState::Progress().GemEarns.IsEmpty(); }
    // The file as text, unscrambled.
    std::string LedgerFile() const {
        const auto bytes = Files::Read(DataPath("coins_transactions.dat"));
        if (!bytes) return {};
        return SerializationFactory::Unscrambled(*bytes);
    }
    // What a process killed now would find at its next start: amount and status of each entry.
    List<std::pair<std::int64_t, std::string>> FileEntries() const {
        const std::string text = LedgerFile();
        if (text.empty()) return {};
        return Json::Parse(text).At("Collection").Items().Select([](const Json& transaction) {
            return std::pair(transaction.At("Payload").At("Coins").AsInteger(),
                             transaction.At("Status").AsString());
        });
    }
    int BalanceRequests() const { return RequestsTo(CoinsPath, "GET").Count(); }
    // A start on the platform account player-7 at which the backend refuses the logins `refused`
    // and signs `standIn` up, user `standInUser`, and player-7's link hands user 22 over to its
    // requests: this device reads that player there and earns it 60 gems. Later sign-ups make
    // keeper-9, whose account is its own, and the link then answers for the login in use.
    void EarnForAPlayerHandedOverToAStandIn(List<std::string> refused, const std::string& standIn,
                                            int standInUser) {
        Coins->Apart.Set(SignUpLogin, 0);
        Backend.On(TokenPath, [coins = Coins, refused, standIn,
                               standInUser](const FakeBackend::Request& request) {
            const std::string asked = LoginAskedIn(request);
            if (refused.Contains(asked))
                return FakeBackend::Answer{
                    400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
            // The stand-in's token names the user that its sign-up made.
            if (asked == standIn)
                return FakeBackend::Answer{200,
                                           Format(R"({{"access_token": "{0}", "EncodedUserId": {1},
                                     "AppVersion": "1.4.0", "IsTestUser": false}})",
                                                  coins->TokenOf(asked), standInUser)};
            return FakeBackend::Answer{200, TokenAnswer(coins->TokenOf(asked))};
        });
        const auto signUpAs = [&](const std::string& login, int user) {
            Backend.On(
                SignUpPath, 200,
                Format(R"({{"access_token": "{0}", "EncodedUserId": {1}, "AppVersion": "1.4.0",
                                   "IsTestUser": false, "Login": "{2}", "Password": "pw-{2}"}})",
                       SignUpToken, user, login));
        };
        signUpAs(standIn, standInUser);
        Backend.On("/id/api/v1/provideraccounts", 200,
                   R"({"access_token": "tok-other", "EncodedUserId": 22, "AppVersion": "1.4.0",
                       "IsTestUser": false})");
        const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
            BackendApi::ProviderAccountType::Google, "player-7");
        LaunchOn("player-7");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil(
            [&] {
                return Ledger().Storage()->Shares().Any(
                    [&](const auto& share) { return share.Login == linked && share.UserId == 22; });
            },
            20));
        Change(60, Corvane::Domain::CoinsOperationType::Earn);
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
        signUpAs(SignUpLogin, 9);
        Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    }
    // Steps until the ledger is empty, and gives each amount of gems that the player held on the
    // way, from the one held now; empty when the ledger did not empty.
    List<float> SettleAndSeeTheGems() {
        List<float> held{Held(CurrencyType::Hard)};
        const bool isSettled = RunUntil(
            [&] {
                if (Held(CurrencyType::Hard) != held.Last()) held.Add(Held(CurrencyType::Hard));
                return Ledger().Storage()->Transactions().IsEmpty();
            },
            10);
        return isSettled ? held : List<float>{};
    }

    const std::shared_ptr<CoinsHold> Parked = std::make_shared<CoinsHold>();
};

TEST_F(CoinsLedgerTest, WithoutABackendNothingIsRecorded) {
    Settings.BackendProductionApiMap = "";
    StartGame();
    Hold(CurrencyType::Hard, 40);
    Step();
    EXPECT_EQ(Ledger().Storage(), nullptr);
    EXPECT_FALSE(Files::Exists(DataPath("coins_transactions.dat")));
}

TEST_F(CoinsLedgerTest, TheLoginAdoptsTheBackendBalanceAndEachChangeIsReplayed) {
    Coins->Balance = 100;
    Launch();
    // Made before the client started: never recorded.
    Hold(CurrencyType::Hard, 7);
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 100; }, 10));
    EXPECT_TRUE(SentChanges().IsEmpty());
    EXPECT_TRUE(Ledger().Storage()->Transactions().IsEmpty());

    Change(-2.7f, Corvane::Domain::CoinsOperationType::Spend);
    Change(5.5f, Corvane::Domain::CoinsOperationType::Earn);
    Change(0, Corvane::Domain::CoinsOperationType::Earn);
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Soft, 30, Corvane::Domain::CoinsOperationType::Earn, "Shop;Pack;");
    ASSERT_TRUE(RunUntil([&] { return SentChanges().Count() == 3; }, 10));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));

    const List<Json> sent = SentChanges();
    EXPECT_EQ(sent.Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{-2, 5, 0}));
    EXPECT_EQ(sent.Select([](const Json& c) { return c.At("OperationType").AsInteger(); }),
              (List<std::int64_t>{2, 1, 1}));
    EXPECT_EQ(sent[0].At("CoinsType").AsInteger(), 1);
    EXPECT_EQ(sent[0].At("Source").AsString(), "Shop;Pack;");
    // The backend's balance replaces the local one, which had kept the fractions.
    EXPECT_EQ(Held(CurrencyType::Hard), 103);
    // The adopted balance is no change of its own.
    RunFor(2);
    EXPECT_EQ(SentChanges().Count(), 3);
}

TEST_F(CoinsLedgerTest, FailedChangesAreSentAgainAndRefusedOnesAreDropped) {
    Coins->Balance = 100;
    Coins->ChangeAnswers.Set(-10, {{500, "down"}});
    Coins->ChangeAnswers.Set(-60,
                             {{400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"}});
    // Another refusal is no rejection.
    Coins->ChangeAnswers.Set(4, {{400, R"({"Errors": [{"PropertyName": "Amount", "Error": 3}]})"}});
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 100; }, 10));

    Change(-10, Corvane::Domain::CoinsOperationType::Spend);
    Change(-60, Corvane::Domain::CoinsOperationType::Spend);
    Change(4, Corvane::Domain::CoinsOperationType::Earn);
    // All three are pending at once. The first pass sends them all and leaves two failed; the
    // next settles those, and only then is the backend's balance, without the refused spending,
    // taken. No balance that lacks a change is taken on the way.
    EXPECT_EQ(SettleAndSeeTheGems(), (List<float>{34, 94}));
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{-10, -60, 4, -10, 4}));
    EXPECT_EQ(Held(CurrencyType::Hard), 94);
    RunFor(2);
    EXPECT_EQ(SentChanges().Count(), 5);
    Logged.TakeErrors("Request error");
}

TEST_F(CoinsLedgerTest, AFailedBalanceRequestKeepsTheSettledChangesUntilTheNextPass) {
    Coins->Balance = 20;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 20; }, 10));
    Coins->BalanceStatus = 500;
    Change(3, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil(
        [] { return Statuses() == List<TransactionStatus>{TransactionStatus::Accepted}; }, 10));
    Step(10);
    EXPECT_GE(Logged.TakeErrors("Request error"), 1);
    EXPECT_GE(Logged.TakeErrors("ResponseCode = 500"), 1);
    // Settled entries stay in the file.
    EXPECT_NE(LedgerFile().find("\"Accepted\""), std::string::npos);

    Coins->BalanceStatus = 200;
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); },
                         ApiCoinsTransactionsService::UpdatePeriodSeconds + 5));
    EXPECT_EQ(SentChanges().Count(), 1);
    EXPECT_EQ(Held(CurrencyType::Hard), 23);
}

TEST_F(CoinsLedgerTest, AfterASocketErrorThePassSendsNoMoreAndTheRestGoOutLater) {
    Coins->Balance = 50;
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 50; }, 10));
    Outside<Application>().Reachability = NetworkReachability::NotReachable;
    Step();
    Logged.TakeErrors("");

    Change(3, Corvane::Domain::CoinsOperationType::Earn);
    Change(4, Corvane::Domain::CoinsOperationType::Earn);
    Step(5);
    // The second pass tries the first change again, meets the dead socket and holds the new one
    // back unsent: one failed request per pass.
    EXPECT_EQ(Logged.TakeErrors("\"Amount\":4"), 0);
    EXPECT_EQ(Logged.TakeErrors("Request error"), 2);
    EXPECT_EQ(Statuses(),
              (List<TransactionStatus>{TransactionStatus::Failed, TransactionStatus::Failed}));
    EXPECT_EQ(LedgerFile().find("\"Created\""), std::string::npos);
    EXPECT_TRUE(SentChanges().IsEmpty());

    Outside<Application>().Reachability = NetworkReachability::ViaLocalNetwork;
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); },
                         ApiCoinsTransactionsService::UpdatePeriodSeconds + 5));
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{3, 4}));
    EXPECT_EQ(Held(CurrencyType::Hard), 57);
}

// Where a change goes is in the file before it goes: a process killed while the backend applies
// it, or one whose answer was lost, still knows that it may have reached that account. A send of
// which nothing left the device (out of reach) leaves the change unmarked, as one that reached no
// account; one that reached the backend keeps its mark whatever the answer.
TEST_F(CoinsLedgerTest, WhereAChangeGoesIsInTheFileBeforeItIsSentUnlessNothingOfItLeft) {
    Coins->Balance = 50;
    Coins->ChangeAnswers.Set(5, {{500, "down"}});
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 50; }, 10));
    const auto marks = [this] {
        return Json::Parse(LedgerFile()).At("Collection").Items().Select([](const Json& entry) {
            const Json* mark = entry.Find("DeliveredTo");
            return !mark || mark->IsNull() ? std::string("none")
                                           : Format("{0} {1}", mark->At("Account").AsString(),
                                                    mark->At("UserId").AsInteger());
        });
    };

    Outside<Application>().Reachability = NetworkReachability::NotReachable;
    Change(3, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil(
        [] { return Statuses() == List<TransactionStatus>{TransactionStatus::Failed}; }, 10));
    EXPECT_EQ(marks(), List<std::string>{"none"});
    Logged.TakeErrors("Request error");

    // On its way, the first is marked in the file; the second, not yet sent, is not.
    Outside<Application>().Reachability = NetworkReachability::ViaLocalNetwork;
    Parked->HoldWhere([](const FakeBackend::Request& request) { return request.Method == "POST"; });
    Change(4, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([this] { return SentChanges().Count() == 1; }, 10));
    Step();
    EXPECT_EQ(marks(), (List<std::string>{"keeper-9 9", "none"}));
    Parked->Release();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(Held(CurrencyType::Hard), 57);

    // Answered with a failure, it may have been made all the same.
    Change(5, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil(
        [] { return Statuses() == List<TransactionStatus>{TransactionStatus::Failed}; }, 10));
    EXPECT_EQ(marks(), List<std::string>{"keeper-9 9"});
    Logged.TakeErrors("Request error");
}

// A change made while a pass waits for the backend is in the file at once, and the balance that
// the backend answers without it is not taken: the gems spent stay spent.
// A script's settle plays on for as long as a change of the gems is on its way, however long the
// backend takes with it, up to its bound, and ends soon after the balance that holds it is read.
TEST_F(CoinsLedgerTest, ASettleOfAScriptLastsWhileAChangeIsOnItsWay) {
    Coins->Balance = 100;
    LaunchAndLogIn();
    Play("settle 30");
    ASSERT_TRUE(Ledger().IsAtRest());
    ASSERT_EQ(Held(CurrencyType::Hard), 100);

    Parked->HoldWhere([](const FakeBackend::Request& request) { return request.Method == "POST"; });
    Change(20, Corvane::Domain::CoinsOperationType::Earn);
    DateTime before = DateTime::UtcNow();
    Play("settle 3");
    EXPECT_NEAR((DateTime::UtcNow() - before).TotalSeconds(), 3, 0.1);
    EXPECT_FALSE(Ledger().IsAtRest());

    Parked->Release();
    before = DateTime::UtcNow();
    Play("settle 30");
    EXPECT_LT((DateTime::UtcNow() - before).TotalSeconds(), 10);
    EXPECT_TRUE(Ledger().IsAtRest());
    EXPECT_TRUE(Ledger().Storage()->Transactions().IsEmpty());
    EXPECT_EQ(Held(CurrencyType::Hard), 120);
}

TEST_F(CoinsLedgerTest, AChangeDuringAPassIsKeptAndTheOlderBalanceIsNotTaken) {
    Coins->Balance = 100;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 100; }, 10));
    const int balanceRequests = BalanceRequests();
    Parked->HoldWhere([](const FakeBackend::Request& request) { return request.Method == "GET"; });

    Change(-10, Corvane::Domain::CoinsOperationType::Spend);
    ASSERT_TRUE(RunUntil([&] { return BalanceRequests() == balanceRequests + 1; }, 10));
    // The pass has sent the first change and waits for the balance.
    Change(-5, Corvane::Domain::CoinsOperationType::Spend);
    EXPECT_EQ(FileEntries(),
              (List<std::pair<std::int64_t, std::string>>{{-10, "Accepted"}, {-5, "Created"}}));

    Parked->Release();
    EXPECT_EQ(SettleAndSeeTheGems(), List<float>{85});
    EXPECT_EQ(Held(CurrencyType::Hard), 85);
    EXPECT_EQ(Coins->Balance, 85);
    EXPECT_EQ(SentChanges().Count(), 2);
}

// Each answer is written down as it comes, so a process killed in the middle of a pass does not
// send an accepted change again at its next start.
TEST_F(CoinsLedgerTest, EachSettledChangeIsInTheFileBeforeTheNextIsSent) {
    Coins->Balance = 80;
    Coins->ChangeAnswers.Set(-2,
                             {{400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"}});
    Backend.Hold(SignUpPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    Change(3, Corvane::Domain::CoinsOperationType::Earn);
    Change(-2, Corvane::Domain::CoinsOperationType::Spend);
    Change(4, Corvane::Domain::CoinsOperationType::Earn);
    Step();
    Parked->HoldWhere([](const FakeBackend::Request& request) {
        return request.Method == "POST" && Json::Parse(request.Body).At("Amount").AsInteger() == 4;
    });
    Backend.Release(SignUpPath);
    ASSERT_TRUE(RunUntil([&] { return SentChanges().Count() == 3; }, 10));
    Step();
    EXPECT_EQ(FileEntries(), (List<std::pair<std::int64_t, std::string>>{
                                 {3, "Accepted"}, {-2, "Rejected"}, {4, "Created"}}));

    Parked->Release();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 87; }, 10));
    Logged.TakeErrors("Request error");
}

TEST_F(CoinsLedgerTest, ChangesWaitInAReadableFileUntilTheLogin) {
    Backend.Hold(SignUpPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    Hold(CurrencyType::Hard, 12);
    ASSERT_TRUE(RunUntil(AreEarnsHandedOver, 5));
    Step();
    const std::string file = LedgerFile();
    EXPECT_NE(file.find("\n"), std::string::npos);
    const Json saved = Json::Parse(file);
    const Json& transaction = saved.At("Collection").Items()[0];
    EXPECT_EQ(transaction.At("Status").AsString(), "Created");
    EXPECT_EQ(transaction.At("Id").AsString().size(), 36u);
    EXPECT_EQ(transaction.At("Payload").At("Coins").AsInteger(), 12);
    EXPECT_EQ(transaction.At("Payload").At("OperationType").AsString(), "Earn");
    EXPECT_EQ(transaction.At("Payload").At("Source").AsString(), "Test");
    EXPECT_EQ(transaction.At("Payload").At("Login").AsString(), "");
    EXPECT_TRUE(SentChanges().IsEmpty());

    Coins->Balance = 30;
    Backend.Release(SignUpPath);
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 42; }, 10));
    EXPECT_EQ(SentChanges().Count(), 1);
}

// A change counts once, on the account that it was made under. One whose answer was lost before
// that login was refused may have been applied there already: it waits for that login to hold
// again, and is then sent to it with its id. One of a login given up is not sent under another:
// it moves with that login's gems.
TEST_F(CoinsLedgerTest, AChangeGoesOnlyToTheLoginThatItWasMadeUnder) {
    std::string waitingId;
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        const auto add = [&](std::optional<std::string> login, int coins) {
            storage.Transactions().Add(CoinsTransaction{{
                .Id = Random::NewGuid(),
                .Status = TransactionStatus::Failed,
                .Payload = {.Coins = coins, .Source = "Old", .Login = std::move(login)},
            }});
        };
        add("lost-user", 8);
        add(std::nullopt, 2);
        add("gone-user", 5);
        storage.Save();
        waitingId = storage.Transactions()[0].Id;
    }
    Outside<IProtectedStorage>().WriteTogether(
        {{"RefusedLoginKey", "lost-user"}, {"RefusedPasswordKey", "lost-pw"}});
    const auto refusesLostUser = std::make_shared<std::atomic<bool>>(true);
    RefuseLogin("lost-user", refusesLostUser);
    // The refused login's account holds 70; the one signed up to stand in, nothing yet.
    Coins->Balance = 70;
    Coins->Apart.Set(SignUpLogin, 0);
    Backend.Hold(SignUpPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    // The device's gems hold every change that it made.
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 85, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    Backend.Release(SignUpPath);
    ASSERT_TRUE(RunUntil([this] { return Coins->BalanceOf(SignUpLogin) == 7; }, 10));
    RunFor(2);
    const auto amounts = [&] {
        return SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); });
    };
    EXPECT_EQ(amounts(), (List<std::int64_t>{5, 2}));
    EXPECT_EQ(Held(CurrencyType::Hard), 7);
    EXPECT_EQ(FileEntries(), (List<std::pair<std::int64_t, std::string>>{{8, "Failed"}}));
    EXPECT_EQ(Logged.Count("gone-user is given up"), 1);
    EXPECT_EQ(Logged.TakeErrors("InvalidCredentials"), 1);

    // Back on the login that it was made under, it goes there, with the id it had; the account
    // that stood in meanwhile is given up, and its gems go with the player.
    *refusesLostUser = false;
    Quit();
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    // What moved goes first, before what was made since: all that the account signed up to stand
    // in holds, read just before, 7, which this device sent it.
    ASSERT_EQ(SentChanges().Count(), 4);
    EXPECT_EQ(SentChanges()[2].At("Amount").AsInteger(), 7);
    EXPECT_EQ(SentChanges()[2].At("Source").AsString(),
              ApiCoinsTransactionsService::DeviceGemsSource);
    EXPECT_EQ(SentChanges()[3].At("Amount").AsInteger(), 8);
    EXPECT_EQ(SentChanges()[3].At("TransactionId").AsString(), waitingId);
    EXPECT_EQ(Logged.Count("keeper-9 is given up"), 1);
}

// Once its login is refused, the device still shows that login's gems until the account that
// stands in has its balance read. A spend made meanwhile is made from the refused login's gems:
// it waits for that login, and is not sent to the new account, which never held them and would
// refuse it with the chest already given.
TEST_F(CoinsLedgerTest, AChangeMadeWhileALoginIsRefusedIsThatLogins) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-user", .Coins = 66});
        storage.Shown() = "old-user";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "old-user");
    Outside<IProtectedStorage>().Write("PasswordKey", "old-pw");
    const auto refusesOldUser = std::make_shared<std::atomic<bool>>(true);
    RefuseLogin("old-user", refusesOldUser);
    Coins->Apart.Set(SignUpLogin, 0);
    Backend.Hold(SignUpPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 66, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    ASSERT_TRUE(
        RunUntil([] { return BackendApi::UserCredentials::RefusedLogin().has_value(); }, 10));
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    Backend.Release(SignUpPath);
    // The new account holds nothing: its balance is what the device shows.
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 0; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    Change(5, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([this] { return Coins->BalanceOf(SignUpLogin) == 5; }, 10));
    RunFor(2);
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{5}));
    const List<CoinsTransaction>& waiting = Ledger().Storage()->Transactions();
    ASSERT_EQ(waiting.Count(), 1);
    EXPECT_EQ(waiting[0].Payload.Coins, -30);
    EXPECT_EQ(waiting[0].Payload.Login, "old-user");
    EXPECT_EQ(Logged.TakeErrors("Invalid login-password: old-user"), 1);
    EXPECT_EQ(Logged.TakeErrors("InvalidCredentials"), 1);

    // Back, the refused login takes its spend; the account that stood in is given up and its
    // gems go with the player.
    *refusesOldUser = false;
    Quit();
    Coins->Balance = 66;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{5, 5, -30}));
    EXPECT_EQ(Held(CurrencyType::Hard), 41);
}

// A linked player's gems, shown since the run before, are that player's until a balance is read
// again: a chest bought before the login at start goes to the linked player, not to the install's
// own account, which never held those gems.
TEST_F(CoinsLedgerTest, AChangeMadeFromALinkedPlayersGemsIsThatPlayers) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "own-user");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    Outside<IProtectedStorage>().Write("PasswordKey", "own-pw");
    Coins->Balance = 10;
    Backend.Hold(TokenPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 50, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    Backend.Release(TokenPath);
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 10; }, 10));
    RunFor(2);
    EXPECT_TRUE(SentChanges().IsEmpty());
    const List<CoinsTransaction>& waiting = Ledger().Storage()->Transactions();
    ASSERT_EQ(waiting.Count(), 1);
    EXPECT_EQ(waiting[0].Payload.Coins, -30);
    EXPECT_EQ(waiting[0].Payload.Login, linked);
}

// Each start of a linked install logs in as itself and links at once, which hands the requests
// over to the linked player. A change made for the install's own account, out of reach in a run
// before, goes to that account first: held back, it would wait for an account that the requests
// speak for only between the login and the link.
TEST_F(CoinsLedgerTest, AChangeForTheOwnAccountGoesBeforeTheLinkOfEachStart) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = 60,
                        .Source = "Shop",
                        .OperationType = Corvane::Domain::CoinsOperationType::Earn,
                        .Login = "keeper-9"},
        }});
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    Backend.On("/id/api/v1/provideraccounts", 200, TokenAnswer("tok-shared"));
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf("/id/api/v1/provideraccounts") == 1; }, 5));
    RunFor(3);
    const List<FakeBackend::Request> sent = RequestsTo(CoinsPath, "POST");
    ASSERT_EQ(sent.Count(), 1);
    EXPECT_EQ(sent[0].Headers.GetOr("Authorization", ""), "Bearer tok-login");
    EXPECT_EQ(Json::Parse(sent[0].Body).At("Amount").AsInteger(), 60);
}

// A provider link hands the requests over to another player, but the device shows the install's
// own gems until that player's balance is read. A spend made meanwhile was paid from the own
// gems: it is the own account's. Sent to the linked player, it would be refused there with its
// item kept, and the own gems would come back whole once the link is declined.
TEST_F(CoinsLedgerTest, ASpendBeforeTheLinkedBalanceIsReadIsTheOwnAccounts) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Shown() = "keeper-9";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    Backend.On("/id/api/v1/provideraccounts", 200, TokenAnswer("tok-shared"));
    Coins->Balance = 180;
    const auto isLinkedBalance = [](const FakeBackend::Request& request) {
        return request.Method == "GET" &&
               request.Headers.GetOr("Authorization", "") == "Bearer tok-shared";
    };
    Parked->HoldWhere(isLinkedBalance);
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([&] { return RequestsTo(CoinsPath, "GET").Any(isLinkedBalance); }, 10));
    ASSERT_EQ(Held(CurrencyType::Hard), 180);
    Change(-150, Corvane::Domain::CoinsOperationType::Spend);
    Parked->Release();
    RunFor(3);
    EXPECT_FALSE(RequestsTo(CoinsPath, "POST").Any([](const FakeBackend::Request& request) {
        return request.Headers.GetOr("Authorization", "") == "Bearer tok-shared";
    }));
    const List<CoinsTransaction>& waiting = Ledger().Storage()->Transactions();
    ASSERT_EQ(waiting.Count(), 1);
    EXPECT_EQ(waiting[0].Payload.Coins, -150);
    EXPECT_EQ(waiting[0].Payload.Login, "keeper-9");
}

// A linked device whose own login is refused still shows the linked player's gems, and the refusal
// forgets the install's links along with its login. A chest bought then is that player's: it goes
// to that player once the account that stands in has linked again, not to the new account, which
// holds nothing and would refuse it with the chest kept.
TEST_F(CoinsLedgerTest, ASpendFromALinkedPlayersGemsWhileTheOwnLoginIsRefusedIsThatPlayers) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "own-user");
    Outside<IProtectedStorage>().Write("PasswordKey", "own-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    Backend.On("/id/api/v1/provideraccounts", 200, TokenAnswer("tok-shared"));
    RefuseLogin("own-user", std::make_shared<std::atomic<bool>>(true));
    Backend.Hold(SignUpPath);
    Coins->Balance = 97;
    Launch();
    ASSERT_TRUE(
        RunUntil([] { return BackendApi::UserCredentials::RefusedLogin().has_value(); }, 10));
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 97, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    EXPECT_EQ(Ledger().Storage()->Transactions().Last().Payload.Login, linked);
    Backend.Release(SignUpPath);
    const auto spendsBy = [this](const std::string& token) {
        return RequestsTo(CoinsPath, "POST").CountIf([&](const FakeBackend::Request& request) {
            return request.Headers.GetOr("Authorization", "") == "Bearer " + token &&
                   Json::Parse(request.Body).At("Amount").AsInteger() == -30;
        });
    };
    ASSERT_TRUE(RunUntil([&] { return spendsBy("tok-shared") == 1; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    EXPECT_EQ(spendsBy("tok-new"), 0);
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 67; }, 10));
    Logged.TakeErrors("Invalid login-password: own-user");
    Logged.TakeErrors("InvalidCredentials");
}

// Gems earned out of reach from a linked player's gems wait for that player. Once the link is
// answered without handing anyone over, the provider account is the install's own account (its
// login, refused for a while, holds again): the gems go to it rather than wait for good.
TEST_F(CoinsLedgerTest, AChangeForALinkedPlayerGoesToTheOwnAccountOnceTheLinkIsItsOwn) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Created,
            .Payload = {.Coins = 30,
                        .Source = "Default;Cheat;",
                        .OperationType = Corvane::Domain::CoinsOperationType::Earn,
                        .Login = linked},
        }});
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    Coins->Balance = 106;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{30}));
    EXPECT_EQ(Coins->Balance, 136);
    EXPECT_EQ(Held(CurrencyType::Hard), 136);
    EXPECT_EQ(Ledger().Storage()->Shown(), "keeper-9");
}

// A backend that lost its accounts leaves two devices of one player each knowing only part of what
// the platform account's player held. This device, linked to that player, knows its own share of
// it: what it put there, and a spend of 30 made out of reach that never reached it, or that was
// sent there and never answered, which the lost account may or may not have carried out: either
// way the player had its chest. The provider account now hands over another user while the
// device's own login is refused: the share waits with that login, which is given up for good after
// a day of refusals. That alone does not tell a lost backend from one that refused every login for
// a while, so the share moves, once, only when that login is still refused at two later starts, six
// hours on, while the login in use holds; the other device moves its own. A device that spent more
// of the player's gems than it put there moves a spend.
struct LostShare {
    int Put = 0;
    int Moved = 0;
    bool IsSpendSent = false;
};

class LostShareTest : public CoinsLedgerTest, public testing::WithParamInterface<LostShare> {};

TEST_P(LostShareTest, ThisDevicesShareOfALinkedPlayerLostWithTheBackendMovesOnce) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = -30,
                        .Source = "Shop;Chest;",
                        .OperationType = Corvane::Domain::CoinsOperationType::Spend,
                        .Login = linked},
        }});
        // Sent before the device knew the user that the link handed over.
        if (GetParam().IsSpendSent)
            storage.Transactions().Last().DeliveredTo = BackendApi::Delivery{.Account = linked};
        storage.Balances().Add({.Login = "lost-own", .Coins = 0});
        storage.Shares().Add({.Login = "lost-own", .UserId = 5, .Coins = 0});
        // Last handed over while the own login was the one now lost.
        storage.Shares().Add(
            {.Login = linked, .UserId = 22, .Coins = GetParam().Put, .WaitsFor = "lost-own"});
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "lost-own");
    Outside<IProtectedStorage>().Write("PasswordKey", "lost-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    RefuseLogin("lost-own", std::make_shared<std::atomic<bool>>(true));
    // Another device named a user of its own here before.
    Backend.On(UserAttributesPath, 200,
               R"({"Attributes": [{"Key": "GemsGivenUpUsers", "Value": "3"}]})");
    // After the loss another folder linked the platform account first: its user is handed over.
    Backend.On("/id/api/v1/provideraccounts", 200,
               R"({"access_token": "tok-shared", "EncodedUserId": 44, "AppVersion": "1.4.0",
                   "IsTestUser": false})");
    Coins->Balance = 180;
    Launch();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 180; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(5);
    const auto sent = [this] {
        return SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); });
    };
    // Neither the spend nor the share goes to the player handed over now, while the loss may be
    // for a while.
    EXPECT_EQ(sent(), List<std::int64_t>{});
    EXPECT_EQ(Logged.Count("waits with the login lost-own"), 1);
    EXPECT_EQ(NamedGivenUp(), List<std::string>{});
    Quit();

    // Refused at its third later start, a day on: given up, and kept in doubt with the share.
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginSinceKey, "1000");
    StartGame();
    ASSERT_TRUE(RunUntil([this] { return !NamedGivenUp().IsEmpty(); }, 20));
    RunFor(5);
    EXPECT_EQ(sent(), List<std::int64_t>{});
    EXPECT_EQ(NamedGivenUp(), List<std::string>{"5"});
    Quit();
    // Still refused at two later starts over six hours: the backend lost it, and the player.
    for (int start = 0; start < BackendApi::UserCredentials::DoubtedLoginStarts; ++start) {
        Pass(TimeSpan::FromHours(4));
        StartGame();
        RunFor(5);
        if (start + 1 < BackendApi::UserCredentials::DoubtedLoginStarts) {
            EXPECT_EQ(sent(), List<std::int64_t>{});
            Quit();
        }
    }
    const std::int64_t moved = GetParam().Moved;
    ASSERT_TRUE(RunUntil([&] { return sent().Contains(moved); }, 20));
    RunFor(5);
    EXPECT_EQ(sent(), List<std::int64_t>{moved});
    EXPECT_EQ(SentChanges()[0].At("Source").AsString(),
              ApiCoinsTransactionsService::DeviceGemsSource);
    EXPECT_EQ(SentChanges()[0].At("OperationType").AsInteger(), moved > 0 ? 1 : 2);
    EXPECT_EQ(Coins->Balance, 180 + moved);
    // Moved whole, the login's user and the player lost with it are named on the account in use
    // for the other devices' shares of them, once for that account.
    ASSERT_TRUE(RunUntil([this] { return NamedGivenUp().Count() == 2; }, 10));
    EXPECT_EQ(NamedGivenUp().Last(), "5,22");
    EXPECT_EQ(Json::Parse(LedgerFile()).At("GivenUpUsers").Items().Count(), 2);
    EXPECT_FALSE(BackendApi::UserCredentials::LoginInDoubt());
    Quit();
    LaunchAndLogIn();
    RunFor(5);
    EXPECT_EQ(sent(), List<std::int64_t>{moved});
    EXPECT_EQ(NamedGivenUp().Count(), 2);
    Logged.TakeErrors("Invalid login-password: lost-own");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Shares, LostShareTest,
                         testing::Values(LostShare{.Put = 60, .Moved = 30},
                                         LostShare{.Put = 10, .Moved = -20},
                                         LostShare{.Put = 60, .Moved = 30, .IsSpendSent = true},
                                         LostShare{.Put = 10, .Moved = -20, .IsSpendSent = true}));

// This device put 60 gems on a linked player, and 7 more never reached it, when it left that player
// (a sign-out here unlinked it, say); the share waits with the install's login of the time, which a
// day of refusals gives up. The login in use holds at the later starts, and the login given up is
// asked once more at each of them. Holding, it tells that the backend kept its accounts: the
// player is still there with the 60, and only the 7 go to the account in use. Still refused at two
// of them six hours on, the backend lost it, and the player with it: the share moves whole, once.
// An ask that gets no answer decides nothing. Either verdict forgets the password, and the login
// is not asked again.
enum class LaterAsk { Holds, Refused, Stalls };

struct DoubtCase {
    const char* Name;
    LaterAsk Ask;
    List<std::int64_t> Moved;
    // Asks of the login given up, its refusal at the give-up start among them.
    int Asked = 0;
};

// The install's own login first-own, refused at two starts a day apart, is given up at the next
// start, which logs in as keeper-9; asked later, first-own answers as `Ask` says.
class FirstOwnRefusedTest : public CoinsLedgerTest {
protected:
    static bool IsFirstOwn(const FakeBackend::Request& request) {
        return request.Body.find("Login=first-own&") != std::string::npos;
    }

    void RefuseFirstOwnAtTheNextStart() {
        using BackendApi::UserCredentials;
        Outside<IPreferences>().SetString("LoginKey", "keeper-9");
        Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
        Outside<IProtectedStorage>().WriteTogether(
            {{UserCredentials::RefusedLoginKey, "first-own"},
             {UserCredentials::RefusedPasswordKey, "first-pw"},
             {UserCredentials::RefusedLoginStartsKey, "2"},
             {UserCredentials::RefusedLoginSinceKey, "1000"}});
        Backend.On(TokenPath, [ask = Ask, held = Parked](const FakeBackend::Request& request) {
            if (!IsFirstOwn(request)) return FakeBackend::Answer{200, TokenAnswer("tok-login")};
            if (*ask == LaterAsk::Holds) return FakeBackend::Answer{200, TokenAnswer("tok-first")};
            if (*ask == LaterAsk::Stalls) {
                held->WaitIfHeld(request);
                return FakeBackend::Answer{500, "down"};
            }
            return FakeBackend::Answer{
                400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        });
    }

    // This device put 60 gems on a linked player, user 22, and 7 more never reached it, when it
    // left that player while first-own was the install's login; first-own, user 5, holds none of
    // its gems, and keeper-9 is in use.
    void KeepPlayerLeftWithFirstOwn(bool isStandIn = false) {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "first-own", .Coins = 0});
        storage.Shares().Add(
            {.Login = "first-own", .UserId = 5, .Coins = 0, .IsStandIn = isStandIn});
        storage.Balances().Add({.Login = "keeper-9", .Coins = 0});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 0, .Held = 0});
        storage.Shares().Add({.Login = Linked,
                              .UserId = 22,
                              .Coins = 60,
                              .IsLeft = true,
                              .WaitsFor = "first-own",
                              .PendingEarned = 7});
        storage.Shown() = "keeper-9";
        storage.Refused() = "first-own";
        storage.Save();
    }
    int FirstOwnAsked() const { return Backend.RequestsTo(TokenPath).CountIf(IsFirstOwn); }
    static bool IsLeftThere() {
        return Ledger().Storage()->Shares().Any([](const auto& share) {
            return share.IsLeft && share.UserId == 22 && share.Coins == 60;
        });
    }

    // A start that logs in and sends what waits; a stalled ask ends at the transport's deadline.
    void StartAndSettle() {
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(RunUntil(
            [&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 70));
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
        RunFor(5);
    }
    // Three later starts, four hours apart: the login given up is asked again at each.
    void StartThriceFourHoursApart() {
        for (int later = 0; later < 3; ++later) {
            Quit();
            Pass(TimeSpan::FromHours(4));
            StartAndSettle();
        }
    }
    // The ledger's file with first-own, user 5, kept aside as refused and keeper-9 in use, both
    // holding none of the gems, and what `add` puts there.
    static void KeepFirstOwnRefusedWith(const std::function<void(CoinsTransactionStorage&)>& add) {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "first-own", .Coins = 0});
        storage.Shares().Add({.Login = "first-own", .UserId = 5});
        storage.Balances().Add({.Login = "keeper-9", .Coins = 0});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Held = 0});
        add(storage);
        storage.Shown() = "keeper-9";
        storage.Refused() = "first-own";
        storage.Save();
    }

    const std::shared_ptr<std::atomic<LaterAsk>> Ask =
        std::make_shared<std::atomic<LaterAsk>>(LaterAsk::Refused);
    const std::string Linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
};

class LoginInDoubtTest : public FirstOwnRefusedTest,
                         public testing::WithParamInterface<DoubtCase> {};

TEST_P(LoginInDoubtTest, ALeftPlayersShareMovesOnlyOnceTheLoginItWaitsWithIsFoundLost) {
    using BackendApi::UserCredentials;
    const DoubtCase doubt = GetParam();
    KeepPlayerLeftWithFirstOwn();
    RefuseFirstOwnAtTheNextStart();
    // Given up at this start, with the player left waiting: nothing moves.
    StartAndSettle();
    EXPECT_EQ(FirstOwnAsked(), 1);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    ASSERT_TRUE(UserCredentials::LoginInDoubt());
    EXPECT_EQ(UserCredentials::LoginInDoubt()->Login, "first-own");

    *Ask = doubt.Ask;
    if (doubt.Ask == LaterAsk::Stalls) Parked->HoldWhere(IsFirstOwn);
    StartThriceFourHoursApart();
    EXPECT_EQ(FirstOwnAsked(), doubt.Asked);
    EXPECT_EQ(Moves(), doubt.Moved);
    const std::int64_t moved = doubt.Moved.IsEmpty() ? 0 : doubt.Moved[0];
    EXPECT_EQ(Coins->Balance, moved);
    EXPECT_EQ(Held(CurrencyType::Hard), moved);
    const bool isDecided = doubt.Ask != LaterAsk::Stalls;
    EXPECT_EQ(UserCredentials::LoginInDoubt().has_value(), !isDecided);
    EXPECT_EQ(Outside<IProtectedStorage>().Read(UserCredentials::DoubtedPasswordKey).has_value(),
              !isDecided);
    EXPECT_FALSE(Outside<IProtectedStorage>().Read(UserCredentials::DoubtedLoginStartsKey));
    // Found holding, the player is still there, and waits with the login in use.
    EXPECT_EQ(IsLeftThere(), doubt.Ask != LaterAsk::Refused);
    EXPECT_EQ(Logged.Count("first-pw"), 0);
    Logged.TakeErrors("");
}

// So too for a user that waits for first-own's verdict: the account of a login given up while
// first-own was refused too, which a backend put in the player's backend's place may have made
// (its user 77 then another account's number here), or the player's backend lost. Given up for its
// refusals, first-own is kept in doubt for it, and the user is named only once first-own is found
// lost. Named at its give-up, the share of the player's own user 77 on another device moved while
// that account still held it, where the backend had only refused every login for a day.
TEST_P(LoginInDoubtTest, AUserGivenUpWhileTheLoginWasRefusedIsNamedOnlyOnceItIsFoundLost) {
    using BackendApi::UserCredentials;
    const DoubtCase doubt = GetParam();
    KeepFirstOwnRefusedWith([](CoinsTransactionStorage& storage) {
        storage.UsersToName().Add({.UserId = 77, .WaitsFor = "first-own"});
    });
    RefuseFirstOwnAtTheNextStart();
    const auto isNamed = [] { return Ledger().Storage()->GivenUpUsers().Contains(77); };
    StartAndSettle();
    EXPECT_FALSE(isNamed());
    ASSERT_TRUE(UserCredentials::LoginInDoubt());
    EXPECT_EQ(UserCredentials::LoginInDoubt()->Login, "first-own");

    *Ask = doubt.Ask;
    if (doubt.Ask == LaterAsk::Stalls) Parked->HoldWhere(IsFirstOwn);
    StartThriceFourHoursApart();
    EXPECT_EQ(FirstOwnAsked(), doubt.Asked);
    EXPECT_EQ(isNamed(), doubt.Ask == LaterAsk::Refused);
    const bool isDecided = doubt.Ask != LaterAsk::Stalls;
    EXPECT_EQ(Ledger().Storage()->UsersToName().IsEmpty(), isDecided);
    EXPECT_EQ(UserCredentials::LoginInDoubt().has_value(), !isDecided);
    Logged.TakeErrors("");
}

// So too for the number of a login given up: the other devices put 30 gems on first-own's account,
// user 5, which no link reaches any more, and they wait for first-own's verdict; gone-user, given
// up at the same start, carries the number 5 too. A backend never gives one user to two logins:
// gone-user was made on a backend put in the player's backend's place for a while, and user 5 is
// first-own's account here. Named at gone-user's give-up, another device moved its share of user 5
// while first-own held it, and this device moved that share again as the others' part. It is named
// only once first-own is found lost, when the 30 stay the other devices' to move.
TEST_P(LoginInDoubtTest, AUserNumberedLikeALoginInDoubtIsNamedOnlyOnceThatLoginIsFoundLost) {
    const DoubtCase doubt = GetParam();
    KeepFirstOwnRefusedWith([](CoinsTransactionStorage& storage) {
        storage.Shares().Add({.Login = "first-own",
                              .UserId = 5,
                              .Coins = 30,
                              .IsLeft = true,
                              .WaitsFor = "first-own",
                              .IsReachedByNoLink = true});
        storage.Balances().Add({.Login = "gone-user", .Coins = 20});
        storage.Shares().Add({.Login = "gone-user", .UserId = 5, .Coins = 20});
    });
    RefuseFirstOwnAtTheNextStart();
    const auto isNamed = [] { return Ledger().Storage()->GivenUpUsers().Contains(5); };
    StartAndSettle();
    EXPECT_EQ(Moves(), (List<std::int64_t>{20}));
    EXPECT_FALSE(isNamed());

    *Ask = doubt.Ask;
    if (doubt.Ask == LaterAsk::Stalls) Parked->HoldWhere(IsFirstOwn);
    StartThriceFourHoursApart();
    EXPECT_EQ(FirstOwnAsked(), doubt.Asked);
    EXPECT_EQ(isNamed(), doubt.Ask == LaterAsk::Refused);
    const List<std::int64_t> moved =
        doubt.Ask == LaterAsk::Holds ? List<std::int64_t>{20, 30} : List<std::int64_t>{20};
    EXPECT_EQ(Moves(), moved);
    Logged.TakeErrors("");
}

// The other devices put 30 gems on first-own's account, which no link reaches any more, and they
// wait for its verdict, bounded by the 30 that the account held as far as this device knew. Found
// holding, the account is read to cut the part by what it holds less: a first read answered 0, as
// a hostile backend or one that lost the account's state for a moment answers, is read again, and
// the higher of the two, proved by a spend of all of it put back, is what the account holds. Cut
// by that one read, the part moved none of the 30.
TEST_F(FirstOwnRefusedTest, APartWaitingForTheVerdictIsNotCutByOneLowRead) {
    Coins->AppliesEachIdOnce = true;
    Coins->Apart.Set("first", 30);
    KeepFirstOwnRefusedWith([](CoinsTransactionStorage& storage) {
        storage.Shares().Add({.Login = "first-own",
                              .UserId = 5,
                              .Coins = 30,
                              .IsLeft = true,
                              .WaitsFor = "first-own",
                              .Held = 30,
                              .IsReachedByNoLink = true});
    });
    RefuseFirstOwnAtTheNextStart();
    StartAndSettle();
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    ASSERT_TRUE(BackendApi::UserCredentials::LoginInDoubt());

    *Ask = LaterAsk::Holds;
    Coins->AnsweredOnceAs.Set("first", 0);
    StartThriceFourHoursApart();
    EXPECT_EQ(Moves(), List<std::int64_t>{30});
    EXPECT_EQ(Coins->Balance, 30);
    EXPECT_EQ(Coins->BalanceOf("first"), 30);
    EXPECT_FALSE(BackendApi::UserCredentials::LoginInDoubt());
    Logged.TakeErrors("");
}

// Asked again once after its refusal at the give-up start, first-own holds; or it is refused at two
// starts six hours on.
const DoubtCase FoundHolding{.Name = "Holds", .Ask = LaterAsk::Holds, .Moved = {7}, .Asked = 2};
const DoubtCase FoundLost{
    .Name = "RefusedPastTheBound", .Ask = LaterAsk::Refused, .Moved = {67}, .Asked = 3};

INSTANTIATE_TEST_SUITE_P(
    Shares, LoginInDoubtTest,
    testing::Values(FoundHolding, FoundLost,
                    DoubtCase{.Name = "Stalls", .Ask = LaterAsk::Stalls, .Asked = 4}),
    [](const auto& info) { return std::string(info.param.Name); });

// As above, but first-own stood in for a login refused before it, and this backend was never seen
// to know it: made on a backend put in the player's backend's place for a while, whose link handed
// over another player than user 22. Its refusals here tell nothing of the accounts that this
// backend keeps: the player left with it is still there, and is not lost with it, however often
// first-own is refused later; only the 7 that never reached it go to the account in use. Nor is
// first-own's user 5, that other backend's, named for any device. Taken for a login lost with this
// backend, it was kept in doubt, found lost, and the share moved whole while the player held it.
TEST_F(FirstOwnRefusedTest, AStandInOfAnotherBackendGivenUpForItsRefusalsLosesNoPlayerLeftWithIt) {
    using BackendApi::UserCredentials;
    KeepPlayerLeftWithFirstOwn(true);
    RefuseFirstOwnAtTheNextStart();
    StartAndSettle();
    EXPECT_FALSE(UserCredentials::LoginInDoubt());
    StartThriceFourHoursApart();
    EXPECT_EQ(FirstOwnAsked(), 1);
    EXPECT_EQ(Moves(), List<std::int64_t>{7});
    EXPECT_EQ(Coins->Balance, 7);
    EXPECT_EQ(Held(CurrencyType::Hard), 7);
    EXPECT_TRUE(IsLeftThere());
    EXPECT_EQ(Ledger().Storage()->GivenUpUsers(), List<std::int64_t>{});
    Logged.TakeErrors("");
}

// As in `LoginInDoubtTest`, for a linked player whose link the player declined on this device,
// keeping this device's progress over that player's: a login of the player still reached it, so its
// gems stayed there, and the device never asks that link again. This device's 60 on it and 7 made
// for it and never sent wait with first-own, the install's login when the link last handed the
// player over, and refused since: the share is left, and goes by first-own's verdict as any left
// player's, whether a start came between (the share left at its pass) or first-own is given up at
// the first start, before any pass (a file of an older version, or a game ended just after the
// decline). Kept as a player still handed over, it never moved, though the backend lost the
// player; left only at the pass after the give-up, it moved at once, while the backend kept it.
class DeclinedPlayerInDoubtTest : public FirstOwnRefusedTest,
                                  public testing::WithParamInterface<std::tuple<DoubtCase, bool>> {
};

TEST_P(DeclinedPlayerInDoubtTest, ItsShareMovesOnlyOnceTheLoginItWaitsWithIsFoundLost) {
    using BackendApi::UserCredentials;
    const auto [doubt, isStartBetween] = GetParam();
    const std::string neverSent = Random::NewGuid();
    KeepFirstOwnRefusedWith([&](CoinsTransactionStorage& storage) {
        storage.Shares().Add({.Login = Linked, .UserId = 22, .Coins = 60, .WaitsFor = "first-own"});
        storage.Transactions().Add(CoinsTransaction{{
            .Id = neverSent,
            .Status = TransactionStatus::Created,
            .Payload = {.Coins = 7,
                        .Source = "Shop;Pack;",
                        .OperationType = Corvane::Domain::CoinsOperationType::Earn,
                        .Login = Linked},
        }});
    });
    UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google, "player-7");
    RefuseFirstOwnAtTheNextStart();
    if (isStartBetween) {
        // Refused once more before it is given up, at the start after.
        Outside<IProtectedStorage>().Write(UserCredentials::RefusedLoginStartsKey, "1");
        StartAndSettle();
        Quit();
    }
    StartAndSettle();
    // What never reached the player may go at once, whatever the verdict, as a move or as the
    // earn itself under its own id (counted once, however often it was sent); its 60 wait.
    const auto moved = [&] {
        std::int64_t sum = 0;
        for (const std::int64_t move : Moves()) sum += move;
        const bool isEarnSent = SentChanges().Any(
            [&](const Json& change) { return change.At("TransactionId").AsString() == neverSent; });
        return sum + (isEarnSent ? 7 : 0);
    };
    EXPECT_LE(moved(), 7);
    ASSERT_TRUE(UserCredentials::LoginInDoubt());
    EXPECT_EQ(UserCredentials::LoginInDoubt()->Login, "first-own");

    *Ask = doubt.Ask;
    StartThriceFourHoursApart();
    EXPECT_EQ(FirstOwnAsked(), doubt.Asked + (isStartBetween ? 1 : 0));
    EXPECT_EQ(moved(), doubt.Moved[0]);
    EXPECT_EQ(Coins->Balance, doubt.Moved[0]);
    EXPECT_EQ(IsLeftThere(), doubt.Ask != LaterAsk::Refused);
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(Shares, DeclinedPlayerInDoubtTest,
                         testing::Combine(testing::Values(FoundHolding, FoundLost),
                                          testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "AStartLater" : "AtTheFirstStart");
                         });

// first-own, the install's own login, holds the link of the platform account player-7, through
// which another device of the player plays its account; this device put 37 gems there. While
// first-own was refused, the link handed its account over to old-3, which stood in for it, and the
// player declined the link here, keeping this device's save: the backend kept first-own's account.
// Then old-3 is refused too, given up at once as a second refusal with the 81 that this device put
// there, and keeper-9 is signed up; at the next start first-own is given up for its refusals.
// old-3 no longer shows that first-own's account is still there: it is kept in doubt, asked at the
// later starts, and first-own's 37 wait for its verdict. Holding, old-3 tells that the backend
// kept its accounts: the 37 stay with the link, and old-3's 81 move within what it holds. Refused
// past the bound, both move whole, once. Moved at the give-up, the 37 were counted twice wherever
// the link still reached them (a seed of the model test, 37 gems).
class HandOverOfDeclinedLinkTest : public FirstOwnRefusedTest {
protected:
    // The ledger's file, the settings and the backend as above, with old-3 in use, holding
    // `oldThreeGems`, and first-own refused at `refusedStarts` later starts so far.
    void KeepOldThreeInUseAfterTheHandOver(int oldThreeGems, const char* refusedStarts) {
        using BackendApi::UserCredentials;
        {
            CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
            storage.Balances().Add({.Login = "first-own", .Coins = 37});
            storage.Shares().Add({.Login = "first-own", .UserId = 5, .Coins = 37, .Held = 37});
            storage.Balances().Add({.Login = "old-3", .Coins = oldThreeGems});
            storage.Shares().Add(
                {.Login = "old-3", .UserId = 3, .Coins = oldThreeGems, .Held = oldThreeGems});
            storage.Links().Add(
                {.Login = "first-own", .Account = Linked, .OwnUserHandedOverTo = "old-3"});
            storage.Shown() = "old-3";
            storage.Refused() = "first-own";
            storage.Save();
        }
        UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google, "player-7");
        Outside<IPreferences>().SetString("LoginKey", "old-3");
        Outside<IProtectedStorage>().Write("PasswordKey", "old-pw3");
        Outside<IProtectedStorage>().WriteTogether(
            {{UserCredentials::RefusedLoginKey, "first-own"},
             {UserCredentials::RefusedPasswordKey, "first-pw"},
             {UserCredentials::RefusedLoginStartsKey, refusedStarts},
             {UserCredentials::RefusedLoginSinceKey, "1000"}});
        Coins->Apart.Set("first-own", 37);
        Coins->Apart.Set("old-3", oldThreeGems);
        Coins->Apart.Set(SignUpLogin, 0);
        // first-own stays refused; old-3 is refused until `IsOldThreeRefused` says otherwise. Each
        // token names its login's user.
        Backend.On(TokenPath, [coins = Coins, oldThree = IsOldThreeRefused,
                               firstOwn = IsFirstOwnRefused](const FakeBackend::Request& request) {
            const std::string asked = LoginAskedIn(request);
            if ((asked == "first-own" && *firstOwn) || (asked == "old-3" && *oldThree))
                return FakeBackend::Answer{
                    400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
            const int user = asked == "old-3" ? 3 : asked == "first-own" ? 5 : 9;
            return FakeBackend::Answer{200, Format(R"({{"access_token": "{0}", "EncodedUserId": {1},
                                                         "AppVersion": "1.4.0", "IsTestUser": false}})",
                                                   coins->TokenOf(asked), user)};
        });
    }
    std::int64_t MovedInAll() const {
        std::int64_t sum = 0;
        for (const std::int64_t move : Moves()) sum += move;
        return sum;
    }

    static bool IsFirstOwnLeft() {
        return Ledger().Storage()->Shares().Any([](const BackendApi::GemShare& share) {
            return share.Login == "first-own";
        }) || !Ledger().Storage()->Links().IsEmpty();
    }

    const std::shared_ptr<std::atomic<bool>> IsOldThreeRefused =
        std::make_shared<std::atomic<bool>>(true);
    const std::shared_ptr<std::atomic<bool>> IsFirstOwnRefused =
        std::make_shared<std::atomic<bool>>(true);
};

class HandOverVerdictTest : public HandOverOfDeclinedLinkTest,
                            public testing::WithParamInterface<LaterAsk> {};

TEST_P(HandOverVerdictTest, ItsLoginWaitsForTheVerdictOfTheLoginItsAccountWentTo) {
    using BackendApi::UserCredentials;
    const bool isHeld = GetParam() == LaterAsk::Holds;
    KeepOldThreeInUseAfterTheHandOver(81, "2");
    StartAndSettle();
    EXPECT_EQ(UserCredentials::LoginInDoubt().value_or(UserCredentials::DoubtedLogin{}).Login,
              "old-3");
    Quit();
    Pass(TimeSpan::FromHours(4));
    StartAndSettle();
    EXPECT_TRUE(Outside<IPreferences>().GetString("LoginKey") == SignUpLogin);
    EXPECT_FALSE(UserCredentials::RefusedLogin());
    // Given up now, first-own moves nothing until old-3 tells.
    EXPECT_EQ(MovedInAll(), 0);

    *IsOldThreeRefused = !isHeld;
    StartThriceFourHoursApart();
    EXPECT_EQ(Moves().Count(), isHeld ? 1 : 2);
    EXPECT_EQ(MovedInAll(), isHeld ? 81 : 118);
    EXPECT_EQ(Coins->BalanceOf(SignUpLogin), isHeld ? 81 : 118);
    EXPECT_EQ(Held(CurrencyType::Hard), isHeld ? 81 : 118);
    EXPECT_EQ(Coins->BalanceOf("first-own"), 37);
    EXPECT_FALSE(UserCredentials::LoginInDoubt());
    EXPECT_FALSE(IsFirstOwnLeft());
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(Link, HandOverVerdictTest,
                         testing::Values(LaterAsk::Holds, LaterAsk::Refused), [](const auto& info) {
                             return std::string(
                                 info.param == LaterAsk::Holds ? "Holds" : "RefusedPastTheBound");
                         });

// As above, but old-3 is never refused: the player clears the progress while it is in use, and it
// is never asked again. keeper-9, signed up next, holds where old-3 held, refused by nothing
// either, and first-own, given up for its refusals at a later start, keeps its 37 with the link;
// what this device put on old-3 goes to keeper-9, as for any login cleared. A
// backend wiped between the clear and keeper-9's sign-up would lose the 37; moved, they were
// counted twice wherever the backend kept them, as it does here.
class HandOverBeforeAClearTest : public HandOverOfDeclinedLinkTest,
                                 public testing::WithParamInterface<int> {};

TEST_P(HandOverBeforeAClearTest, ItsLoginKeepsItsGemsWithTheLinkOnceTheLoginItWentToIsCleared) {
    using BackendApi::UserCredentials;
    const int oldThreeGems = GetParam();
    *IsOldThreeRefused = false;
    KeepOldThreeInUseAfterTheHandOver(oldThreeGems, "1");
    StartAndSettle();
    ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
    Await(Get::Service<BackendApi::ApiService>()->DeleteUserAsync());
    RunFor(3);
    Quit();
    StartAndSettle();
    EXPECT_TRUE(UserCredentials::RefusedLogin());
    StartThriceFourHoursApart();
    EXPECT_FALSE(UserCredentials::RefusedLogin());
    EXPECT_EQ(Coins->BalanceOf(SignUpLogin), oldThreeGems);
    EXPECT_EQ(Held(CurrencyType::Hard), oldThreeGems);
    EXPECT_EQ(Coins->BalanceOf("first-own"), 37);
    EXPECT_FALSE(IsFirstOwnLeft());
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(Link, HandOverBeforeAClearTest, testing::Values(0, 81),
                         [](const auto& info) { return Format("ItsLoginCleared{0}", info.param); });

// As in `HandOverVerdictTest`, old-3 found holding, but the other device of the player signed out
// since it put 30 gems on first-own's account through player-7's link: its sign-out took the link
// off the account and marked it so, and first-own holds 67, which no link reaches any more. Given
// up for its refusals, first-own is kept in doubt in its turn, with its password; once the backend
// takes it again, its mark tells: this device's 37 move, and the other device's 30 go along, as
// theirs. Without the mark, the link still reaches the account, and its gems stay there for the
// device that plays it; refused still, first-own tells nothing, and they stay too. Kept for the
// link whatever its mark, the 67 were out of every device's reach (a seed of the model test, 67
// gems).
struct LeftByItsLinkCase {
    const char* Name;
    bool IsMarked;
    bool IsFirstOwnBack;
    std::int64_t Moved;
};

void PrintTo(const LeftByItsLinkCase& left, std::ostream* out) { *out << left.Name; }

class HandOverLeftByItsLinkTest : public HandOverOfDeclinedLinkTest,
                                  public testing::WithParamInterface<LeftByItsLinkCase> {};

TEST_P(HandOverLeftByItsLinkTest, ItsLoginTellsOnceItHoldsWhetherTheLinkStillReachesItsAccount) {
    using BackendApi::UserCredentials;
    const LeftByItsLinkCase& left = GetParam();
    KeepOldThreeInUseAfterTheHandOver(81, "2");
    Coins->Apart.Set("first-own", 67);
    Backend.On(UserAttributesPath, [left, firstOwn = "Bearer " + Coins->TokenOf("first-own"),
                                    key = ApiUserAttributesService::LeftByLinkKeyOf(Linked)](
                                       const FakeBackend::Request& request) {
        if (!left.IsMarked || request.Headers.GetOr("Authorization", "") != firstOwn)
            return FakeBackend::Answer{200, R"({"Attributes": []})"};
        return FakeBackend::Answer{
            200, Format(R"({{"Attributes": [{{"Key": "{0}", "Value": "1"}}, {{"Key": "{1}",
                         "Value": "1"}}]}})",
                        ApiUserAttributesService::LeftByLinkKey, key)};
    });
    StartAndSettle();
    Quit();
    Pass(TimeSpan::FromHours(4));
    StartAndSettle();
    EXPECT_EQ(MovedInAll(), 0);

    *IsOldThreeRefused = false;
    *IsFirstOwnRefused = !left.IsFirstOwnBack;
    StartThriceFourHoursApart();
    StartThriceFourHoursApart();
    EXPECT_EQ(MovedInAll(), left.Moved);
    EXPECT_EQ(Coins->BalanceOf(SignUpLogin), left.Moved);
    EXPECT_EQ(Held(CurrencyType::Hard), left.Moved);
    EXPECT_FALSE(UserCredentials::LoginInDoubt());
    EXPECT_FALSE(IsFirstOwnLeft());
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(
    Link, HandOverLeftByItsLinkTest,
    testing::Values(LeftByItsLinkCase{"LeftThroughItsLink", true, true, 81 + 37 + 30},
                    LeftByItsLinkCase{"StillReachedByItsLink", false, true, 81},
                    LeftByItsLinkCase{"LeftButStillRefused", true, false, 81}),
    [](const auto& info) { return std::string(info.param.Name); });

// As in `LoginInDoubtTest`, but old-3, a login given up before, is in doubt already when first-own
// is given up: this device's 20 gems on another player, user 33, wait for old-3's verdict. Each of
// the two logins tells of the players left with it: old-3 holds at the next start, and so its
// player is still there; first-own answers as `Ask` says, once asked, and only its verdict moves
// the player left with it, and names user 77, given up while first-own was refused. Given up
// without a doubt of its own, first-own moved that share whole and named the user at once, while
// the backend still kept the player with its 60.
class DoubtTakenTest : public FirstOwnRefusedTest, public testing::WithParamInterface<DoubtCase> {};

TEST_P(DoubtTakenTest, ALoginGivenUpWhileAnotherIsInDoubtWaitsForItsOwnVerdict) {
    using BackendApi::UserCredentials;
    const DoubtCase doubt = GetParam();
    KeepPlayerLeftWithFirstOwn();
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Shares().Add({.Login = ApiCoinsTransactionsService::LinkedAccountKey(
                                  BackendApi::ProviderAccountType::Google, "player-8"),
                              .UserId = 33,
                              .Coins = 20,
                              .IsLeft = true,
                              .WaitsFor = "old-3"});
        storage.UsersToName().Add({.UserId = 77, .WaitsFor = "first-own"});
        storage.Save();
    }
    Outside<IProtectedStorage>().WriteTogether(
        {{UserCredentials::DoubtedLoginKey, "old-3"},
         {UserCredentials::DoubtedPasswordKey, "old-pw3"},
         {UserCredentials::DoubtedLoginSinceKey, ToText(UserCredentials::NowSeconds())}});
    RefuseFirstOwnAtTheNextStart();
    StartAndSettle();
    EXPECT_EQ(Moves(), List<std::int64_t>{});

    *Ask = doubt.Ask;
    for (int later = 0; later < 4; ++later) {
        Quit();
        Pass(TimeSpan::FromHours(4));
        StartAndSettle();
    }
    EXPECT_EQ(Moves(), doubt.Moved);
    EXPECT_EQ(Coins->Balance, doubt.Moved.IsEmpty() ? 0 : doubt.Moved[0]);
    EXPECT_EQ(FirstOwnAsked(), doubt.Asked);
    EXPECT_EQ(IsLeftThere(), doubt.Ask == LaterAsk::Holds);
    EXPECT_TRUE(Ledger().Storage()->Shares().Any(
        [](const auto& share) { return share.UserId == 33 && share.Coins == 20; }));
    EXPECT_EQ(Ledger().Storage()->GivenUpUsers().Contains(77), doubt.Ask == LaterAsk::Refused);
    EXPECT_FALSE(UserCredentials::LoginInDoubt());
    EXPECT_EQ(Logged.Count("first-pw"), 0);
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(Shares, DoubtTakenTest, testing::Values(FoundHolding, FoundLost),
                         [](const auto& info) { return std::string(info.param.Name); });

// This device earned 60 gems on the install's own login first-own, user 5; first-own is then
// refused at start after start, while keeper-9 stands in, and given up for its refusals at a start
// without a platform account: its 60 move to keeper-9, where the player may spend some of them.
// Another device made player-7's link on first-own's account, which this device never saw
// answered. At a later start on player-7 that link hands user 5 over:
// - first-own's own account, which the backend had only refused for a day: it still holds the 60.
//   The move is taken back from keeper-9 at the start after, and what was spent of it there is
//   taken off first-own at once. Left so, the player held the 60 twice (a seed of the model test);
// - another account that a backend which lost first-own numbered so: those gems never were there,
//   and the move stands.
struct HandedOverAgain {
    const char* Name;
    // The account that the link hands over, by its token.
    const char* Token;
    int SpentOnKeeper;
    // What the device shows on the link's player, and what each account holds in the end.
    int LinkShows;
    int KeeperHolds;
    int FirstOwnHolds;
    // This device's share of the account handed over: the gems that went back there are its own
    // again, and move should the backend lose it.
    std::int64_t ShareThere;
    List<std::int64_t> Moved;
    // Before the start that the link hands the account over, the gems file and its copy are lost,
    // or put back as they were before the give-up.
    enum class GemsFile { Kept, Lost, PutBack } File = GemsFile::Kept;
    // keeper-9 refuses the take-back, as short of the gems.
    bool IsTakeBackRefused = false;
    // The backend weighs a change by its amount alone (see `CoinsBackend::TakesTheSignAsItComes`):
    // the account is asked by a change that it carries out on no balance all the same.
    bool IsSignTakenAsItComes = false;
};

class HandedOverAgainTest : public FirstOwnRefusedTest,
                            public testing::WithParamInterface<HandedOverAgain> {};

TEST_P(HandedOverAgainTest, AMoveOfALoginGivenUpIsTakenBackWhereALinkHandsItsAccountOver) {
    const HandedOverAgain handed = GetParam();
    Coins->TakesTheSignAsItComes = handed.IsSignTakenAsItComes;
    Coins->Apart.Set("first-own", 0);
    Coins->Apart.Set("numbered-5", 25);
    const auto userFiveAnswer = [](const std::string& token) {
        return Format(R"({{"access_token": "{0}", "EncodedUserId": 5, "AppVersion": "1.4.0",
                           "IsTestUser": false}})",
                      token);
    };
    Outside<IPreferences>().SetString("LoginKey", "first-own");
    Outside<IProtectedStorage>().Write("PasswordKey", "first-pw");
    Backend.On(TokenPath, [=](const FakeBackend::Request&) {
        return FakeBackend::Answer{200, userFiveAnswer("tok-first-own")};
    });
    LaunchAndLogIn();
    Change(60, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
    RunFor(3);
    ASSERT_EQ(Coins->BalanceOf("first-own"), 60);
    Quit();
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "keeper-9", .Coins = 0});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 0, .Held = 0});
        storage.Shown() = "keeper-9";
        storage.Refused() = "first-own";
        storage.Save();
    }
    const List<std::string> files{DataPath("coins_transactions.dat"),
                                  DataPath("coins_transactions.dat.copy")};
    const List<std::optional<std::string>> beforeTheGiveUp =
        files.Select([](const std::string& path) { return Files::Read(path); });
    RefuseFirstOwnAtTheNextStart();
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Moves(), List<std::int64_t>{60});
    EXPECT_EQ(Coins->Balance, 60);
    if (handed.SpentOnKeeper > 0) {
        Change(static_cast<float>(-handed.SpentOnKeeper),
               Corvane::Domain::CoinsOperationType::Spend);
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
    }

    Quit();
    using GemsFile = HandedOverAgain::GemsFile;
    for (int i = 0; i < files.Count(); ++i) {
        if (handed.File == GemsFile::Lost) Files::Delete(files[i]);
        if (handed.File == GemsFile::PutBack && beforeTheGiveUp[i])
            Files::Write(files[i], *beforeTheGiveUp[i]);
    }
    if (handed.IsTakeBackRefused)
        Coins->ChangeAnswers.GetOrAdd(-60).Add(
            {400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"});
    Backend.On("/id/api/v1/provideraccounts", 200, userFiveAnswer(handed.Token));
    LaunchOn("player-7");
    ASSERT_FALSE(HasFatalFailure());
    // The link's player is read; what goes to keeper-9 waits for its turn at the next start.
    RunFor(10);
    EXPECT_TRUE(RunUntil([&] { return Held(CurrencyType::Hard) == handed.LinkShows; }, 10));

    Quit();
    Outside<GameServicesStandIn>().Available = false;
    // What keeper-9 refuses to give back waits to come off the account handed over.
    if (handed.IsTakeBackRefused) {
        LaunchAndLogIn();
        RunFor(5);
    } else {
        StartAndSettle();
    }
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Coins->Balance, handed.KeeperHolds);
    EXPECT_EQ(Held(CurrencyType::Hard), handed.KeeperHolds);
    // It does once the link hands that account over again.
    if (handed.IsTakeBackRefused) {
        Quit();
        LaunchOn("player-7");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(3);
    }
    EXPECT_EQ(Coins->BalanceOf("first-own"), handed.FirstOwnHolds);
    EXPECT_EQ(Coins->BalanceOf("numbered-5"), 25);
    EXPECT_EQ(Moves(), handed.Moved);
    const auto* there = Ledger().Storage()->Shares().Find([](const auto& share) {
        return share.UserId == 5 &&
               share.Login == ApiCoinsTransactionsService::LinkedAccountKey(
                                  BackendApi::ProviderAccountType::Google, "player-7");
    });
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->Coins, handed.ShareThere);
    Logged.TakeErrors("Invalid login-password: first-own");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(
    Link, HandedOverAgainTest,
    testing::Values(
        HandedOverAgain{"TheAccountGivenUp", "tok-first-own", 0, 60, 0, 60, 60, {60, -60}},
        HandedOverAgain{"TheAccountGivenUpAfterASpendThere",
                        "tok-first-own",
                        20,
                        40,
                        0,
                        40,
                        40,
                        {60, -20, -40}},
        HandedOverAgain{"AnotherNumberedAlike", "tok-numbered-5", 0, 25, 60, 60, 0, {60}},
        HandedOverAgain{"TheAccountGivenUpWithTheGemsFileLostSince",
                        "tok-first-own",
                        0,
                        60,
                        0,
                        60,
                        60,
                        {60, -60},
                        HandedOverAgain::GemsFile::Lost},
        HandedOverAgain{"TheAccountGivenUpWithTheGemsFilePutBackFromBefore",
                        "tok-first-own",
                        0,
                        60,
                        0,
                        60,
                        60,
                        {60, -60},
                        HandedOverAgain::GemsFile::PutBack},
        HandedOverAgain{"TheAccountGivenUpWhoseTakeBackIsRefused",
                        "tok-first-own",
                        0,
                        60,
                        60,
                        0,
                        0,
                        {60, -60, -60},
                        HandedOverAgain::GemsFile::Kept,
                        true},
        HandedOverAgain{"TheAccountGivenUpOnABackendWeighingTheAmountAlone",
                        "tok-first-own",
                        0,
                        60,
                        0,
                        60,
                        60,
                        {60, -60},
                        HandedOverAgain::GemsFile::Kept,
                        false,
                        true},
        HandedOverAgain{"AnotherNumberedAlikeOnABackendWeighingTheAmountAlone",
                        "tok-numbered-5",
                        0,
                        25,
                        60,
                        60,
                        0,
                        {60},
                        HandedOverAgain::GemsFile::Kept,
                        false,
                        true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The gems file put back from a backup made before a login was given up (as a restore on the
// phone leaves the data folder, while the login files kept apart stay as they are) still holds the
// login and its gems: what it held moved once, and moves no more.
TEST_F(FirstOwnRefusedTest, AGemsFilePutBackFromBeforeAGiveUpMovesTheGemsOfThatLoginOnce) {
    Coins->Apart.Set("first-own", 60);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "first-own", .Coins = 60});
        storage.Shares().Add({.Login = "first-own", .UserId = 5, .Coins = 60, .Held = 60});
        storage.Balances().Add({.Login = "keeper-9", .Coins = 0});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 0, .Held = 0});
        storage.Shown() = "keeper-9";
        storage.Refused() = "first-own";
        storage.Save();
    }
    std::map<std::string, std::string> backup;
    for (const char* name : {"coins_transactions.dat", "coins_transactions.dat.copy"})
        if (const auto bytes = Files::Read(DataPath(name))) backup[DataPath(name)] = *bytes;
    ASSERT_FALSE(backup.empty());
    RefuseFirstOwnAtTheNextStart();
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Moves(), List<std::int64_t>{60});
    ASSERT_EQ(Coins->Balance, 60);

    Quit();
    for (const auto& [path, bytes] : backup) Files::Write(path, bytes);
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Moves(), List<std::int64_t>{60});
    EXPECT_EQ(Coins->Balance, 60);
    EXPECT_EQ(Held(CurrencyType::Hard), 60);
    Logged.TakeErrors("Invalid login-password: first-own");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("");
}

// As above, with a spend made after the backup and not yet sent, which only the save still keeps
// once the file is put back: a start that cannot reach the backend takes it from the save into the
// file, and ends before its first pass. The file then counts as many writes as it had once it held
// the move, and is older all the same: what it keeps of the login given up moved then, and moves
// no more, and the spend is charged once.
TEST_F(FirstOwnRefusedTest, AGemsFilePutBackFromBeforeAGiveUpAndWrittenSinceMovesItOnce) {
    Coins->Apart.Set("first-own", 60);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "first-own", .Coins = 60});
        storage.Shares().Add({.Login = "first-own", .UserId = 5, .Coins = 60, .Held = 60});
        storage.Balances().Add({.Login = "keeper-9", .Coins = 0});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 0, .Held = 0});
        storage.Shown() = "keeper-9";
        storage.Refused() = "first-own";
        storage.Save();
    }
    std::map<std::string, std::string> backup;
    for (const char* name : {"coins_transactions.dat", "coins_transactions.dat.copy"})
        if (const auto bytes = Files::Read(DataPath(name))) backup[DataPath(name)] = *bytes;
    ASSERT_FALSE(backup.empty());
    RefuseFirstOwnAtTheNextStart();
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Moves(), List<std::int64_t>{60});
    Backend.On(CoinsPath, 500, "down");
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    ASSERT_TRUE(RunUntil([] { return !GameState::Progress().GemChangesNotSent.IsEmpty(); }, 5));
    Utils::FinishPendingWrites();

    Quit();
    for (const auto& [path, bytes] : backup) Files::Write(path, bytes);
    Backend.On(TokenPath, 500, "down");
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    Quit();
    Backend.On(CoinsPath, [coins = Coins](const auto& request) { return coins->Serve(request); });
    Backend.On(TokenPath, 200, TokenAnswer("tok-login"));
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Moves(), List<std::int64_t>{60});
    EXPECT_EQ(Coins->Balance, 30);
    EXPECT_EQ(Held(CurrencyType::Hard), 30);
    Logged.TakeErrors("Invalid login-password: first-own");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("");
}

// A spend made on keeper-9 while the backend was down, copied with the gems file, then charged;
// the file put back from that copy keeps it as never answered, and the newer progress no longer
// lists it. Done with as answered, it leaves keeper-9's share as it counts it: what this device
// put there less the spend, which a backend that lost the account moves, and no more.
TEST_F(FirstOwnRefusedTest, ASpendChargedAfterTheGemsFileWasCopiedLeavesTheShareWithoutIt) {
    Coins->Apart.Set("first-own", 60);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "first-own", .Coins = 60});
        storage.Shares().Add({.Login = "first-own", .UserId = 5, .Coins = 60, .Held = 60});
        storage.Balances().Add({.Login = "keeper-9", .Coins = 0});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 0, .Held = 0});
        storage.Shown() = "keeper-9";
        storage.Refused() = "first-own";
        storage.Save();
    }
    RefuseFirstOwnAtTheNextStart();
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Moves(), List<std::int64_t>{60});
    Backend.On(CoinsPath, 500, "down");
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    ASSERT_TRUE(RunUntil([] { return !GameState::Progress().GemChangesNotSent.IsEmpty(); }, 5));
    Utils::FinishPendingWrites();
    std::map<std::string, std::string> backup;
    for (const char* name : {"coins_transactions.dat", "coins_transactions.dat.copy"})
        if (const auto bytes = Files::Read(DataPath(name))) backup[DataPath(name)] = *bytes;
    ASSERT_FALSE(backup.empty());
    Backend.On(CoinsPath, [coins = Coins](const auto& request) { return coins->Serve(request); });
    ASSERT_TRUE(RunUntil([] { return GameState::Progress().GemChangesNotSent.IsEmpty(); }, 20));
    Utils::FinishPendingWrites();
    ASSERT_EQ(Coins->Balance, 30);
    const auto shareOfKeeper = [] {
        const BackendApi::GemShare* share =
            Ledger().Storage()->Shares().Find([](const BackendApi::GemShare& kept) {
                return !kept.IsLeft && kept.Login == "keeper-9";
            });
        return share ? share->Coins : -1;
    };
    ASSERT_EQ(shareOfKeeper(), 30);

    Quit();
    for (const auto& [path, bytes] : backup) Files::Write(path, bytes);
    // Out of reach first: the device shows what the account holds, not the file's older count.
    Backend.On(TokenPath, 500, "down");
    Launch();
    RunFor(3);
    EXPECT_EQ(Held(CurrencyType::Hard), 30) << "out of reach of the backend";
    Quit();
    RefuseFirstOwnAtTheNextStart();
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Coins->Balance, 30);
    EXPECT_EQ(Held(CurrencyType::Hard), 30);
    EXPECT_EQ(shareOfKeeper(), 30);
    Logged.TakeErrors("Invalid login-password: first-own");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("");
}

// As above, the file put back from while the device showed first-own's gems, and a chest bought
// at that start before keeper-9 logs in: the spend is keeper-9's, and charged there. Taken for
// first-own's, whose gems moved already, it was forgotten with what the file kept of that login.
TEST_F(FirstOwnRefusedTest, ASpendWhileAGemsFilePutBackShowsALoginGivenUpSinceIsCharged) {
    Coins->Apart.Set("first-own", 60);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "first-own", .Coins = 60});
        storage.Shares().Add({.Login = "first-own", .UserId = 5, .Coins = 60, .Held = 60});
        storage.Balances().Add({.Login = "keeper-9", .Coins = 0});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 0, .Held = 0});
        storage.Shown() = "first-own";
        storage.Refused() = "first-own";
        storage.Save();
    }
    std::map<std::string, std::string> backup;
    for (const char* name : {"coins_transactions.dat", "coins_transactions.dat.copy"})
        if (const auto bytes = Files::Read(DataPath(name))) backup[DataPath(name)] = *bytes;
    ASSERT_FALSE(backup.empty());
    RefuseFirstOwnAtTheNextStart();
    StartAndSettle();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Moves(), List<std::int64_t>{60});
    ASSERT_EQ(Coins->Balance, 60);

    Quit();
    for (const auto& [path, bytes] : backup) Files::Write(path, bytes);
    const auto isReached = std::make_shared<std::atomic<bool>>(false);
    Backend.On(TokenPath, [isReached](const FakeBackend::Request&) {
        return *isReached ? FakeBackend::Answer{200, TokenAnswer("tok-login")}
                          : FakeBackend::Answer{500, "down"};
    });
    Launch();
    RunFor(2);
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    *isReached = true;
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(5);
    EXPECT_EQ(Moves(), List<std::int64_t>{60});
    EXPECT_EQ(Coins->Balance, 30);
    EXPECT_EQ(Held(CurrencyType::Hard), 30);
    Logged.TakeErrors("Invalid login-password: first-own");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("");
}

// The own login keeper-9 with 10 gems, and this device's shares of two linked players that it
// left, users 22 (60 gems) and 23 (15), waiting with that login.
void KeepSharesOfTwoPlayersLeft(CoinsTransactionStorage& storage, const std::string& linked) {
    storage.Balances().Add({.Login = "keeper-9", .Coins = 10});
    storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 10, .Held = 10});
    for (const auto& [user, coins] : {std::pair{22, 60}, std::pair{23, 15}})
        storage.Shares().Add({.Login = linked,
                              .UserId = user,
                              .Coins = coins,
                              .IsLeft = true,
                              .WaitsFor = "keeper-9"});
}

// This device put 60 gems on a linked player and left it when the platform account handed over
// another user; its share waits with the own login, which holds, so the player is still there as
// far as this device knows. Another device of the player has since given that player's account up
// with what it had put there, and named its user on the account in use: this device's share
// moves there whole, once, however often the name is read again. The share of a player not named
// stays; what is not a user is passed over.
TEST_F(CoinsLedgerTest, AShareOfAPlayerThatAnotherDeviceGaveUpMovesOnceOnReadingItsName) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepSharesOfTwoPlayersLeft(storage, linked);
        storage.Shown() = "keeper-9";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Backend.On(UserAttributesPath, 200, R"({"Attributes": [{"Key": "HasNoAds", "Value": "1"},
                {"Key": "GemsGivenUpUsers", "Value": "keeper-1,-22,22,"}]})");
    Coins->Balance = 10;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 10));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(Moves(), List<std::int64_t>{60});
    EXPECT_EQ(Coins->Balance, 70);
    EXPECT_EQ(Held(CurrencyType::Hard), 70);
    const List<std::int64_t> left =
        Json::Parse(LedgerFile())
            .At("Shares")
            .Items()
            .Where([](const Json& share) { return share.At("IsLeft").AsBool(); })
            .Select([](const Json& share) { return share.At("UserId").AsInteger(); });
    EXPECT_EQ(left, List<std::int64_t>{23});
    EXPECT_EQ(Logged.Count("is no user"), 2);
    Quit();
    LaunchAndLogIn();
    RunFor(5);
    EXPECT_EQ(Moves(), List<std::int64_t>{60});
    EXPECT_EQ(Coins->Balance, 70);
    // The read is for the share left, once a run: the second run read again, and moved nothing.
    EXPECT_EQ(RequestsTo(UserAttributesPath, "GET").Count(), 2 + 2);
}

// As above, but this device gave up a login of its own numbered 22 itself, and named that user:
// read back on the account in use, its own name moves none of its shares. A player that it left
// numbered alike is another account, as where a login signed up on an empty backend in the
// player's backend's place carries that backend's number (a seed of the model test moved such a
// share while the player kept it). The other device's name moves its share as before.
TEST_F(CoinsLedgerTest, AUserThisDeviceGaveUpItselfMovesNoneOfItsSharesWhenItsNameIsReadBack) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepSharesOfTwoPlayersLeft(storage, linked);
        storage.GivenUpUsers() = {22};
        storage.Shown() = "keeper-9";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Backend.On(UserAttributesPath, 200,
               R"({"Attributes": [{"Key": "GemsGivenUpUsers", "Value": "22,23"}]})");
    Coins->Balance = 10;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 10));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    RunFor(3);
    EXPECT_EQ(Moves(), List<std::int64_t>{15});
    EXPECT_EQ(Coins->Balance, 25);
    EXPECT_EQ(Held(CurrencyType::Hard), 25);
}

// As above, but before this device left that player it had sent it a spend of 30 and an earn of 12
// whose answers were lost, and a spend of 5 to another player left under the same key. Carried out
// or not, nobody can ask any more once the account is given up: carried out, they went with what
// the account held; not, the device made them all the same. Either way they move with the share,
// once, and are never sent again; the one sent to the other player stays that player's.
TEST_F(CoinsLedgerTest, AChangeNeverAnsweredByAPlayerGivenUpElsewhereMovesWithTheShare) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepSharesOfTwoPlayersLeft(storage, linked);
        for (const auto& [user, coins] : {std::pair{22, -30}, std::pair{22, 12}, std::pair{23, -5}})
            storage.Transactions().Add(CoinsTransaction{
                {.Id = Random::NewGuid(),
                 .Status = TransactionStatus::Failed,
                 .Payload = {.Coins = coins,
                             .Source = "Shop;",
                             .OperationType = coins < 0 ? Corvane::Domain::CoinsOperationType::Spend
                                                        : Corvane::Domain::CoinsOperationType::Earn,
                             .Login = linked}},
                BackendApi::Delivery{.Account = linked, .UserId = user}});
        storage.Shown() = "keeper-9";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Backend.On(UserAttributesPath, 200,
               R"({"Attributes": [{"Key": "GemsGivenUpUsers", "Value": "22"}]})");
    Coins->Balance = 10;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 10));
    RunFor(5);
    EXPECT_EQ(Moves(), List<std::int64_t>{42});
    EXPECT_EQ(Coins->Balance, 52);
    EXPECT_EQ(Held(CurrencyType::Hard), 52);
    EXPECT_EQ(Ledger().Storage()->Transactions().Select(
                  [](const CoinsTransaction& transaction) { return transaction.Payload.Coins; }),
              List<int>{-5});
    Quit();
    LaunchAndLogIn();
    RunFor(5);
    EXPECT_EQ(SentChanges().Count(), 1);
    EXPECT_EQ(Coins->Balance, 52);
}

// This device gave a user up, and named it on the account it played on then; the player's other
// device may never play there again, but may play on the account in use now: the name goes on
// this one too, under this install's key, and once.
TEST_F(CoinsLedgerTest, TheUsersGivenUpAreNamedOnEachAccountThatTheDevicePlaysOnOnce) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.GivenUpUsers() = {5};
        storage.NamedOn() = {"keeper-7#7"};
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Backend.On(UserAttributesPath, 200,
               R"({"Attributes": [{"Key": "GemsGivenUpUsers", "Value": "8,5"}]})");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !NamedGivenUp().IsEmpty(); }, 10));
    RunFor(2);
    EXPECT_EQ(NamedGivenUp(), List<std::string>{"5"});
    EXPECT_EQ(Ledger().Storage()->NamedOn(), (List<std::string>{"keeper-7#7", "keeper-9#9"}));
    Quit();
    LaunchAndLogIn();
    RunFor(5);
    EXPECT_EQ(NamedGivenUp().Count(), 1);
}

// A user named here and found held again since (a link handed its account over) is taken off this
// install's names on the next account played on: a device that read it would move its share of an
// account that still holds it. The users still given up stay named, and so do those named before.
TEST_F(CoinsLedgerTest, AUserFoundHeldAgainIsTakenOffTheNamesOnEachAccount) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.GivenUpUsers() = {9};
        storage.NamedNoMore() = {5};
        storage.Save();
    }
    Outside<IPreferences>().SetString(BackendApi::UserCredentials::InstallMarkKey, "m1");
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Backend.On(UserAttributesPath, 200,
               R"({"Attributes": [{"Key": "GemsGivenUpUsers.m1", "Value": "8,5"}]})");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !NamedGivenUp().IsEmpty(); }, 10));
    RunFor(2);
    EXPECT_EQ(NamedGivenUp(), List<std::string>{"8,9"});
    EXPECT_EQ(Ledger().Storage()->NamedNoMore(), List<std::int64_t>{5});
}

// The list is what the devices write, and nothing else: entries that are no user are passed over,
// each user is taken once, no more than the most are kept, and a text longer than any list of
// them is not read at all.
TEST(GemsGivenUpUsersTest, OnlyUsersAreReadAndNoMoreThanTheMost) {
    List<std::string> many;
    for (int i = 1; i <= 40; ++i) many.Add(ToText(i));
    List<std::int64_t> first;
    for (int i = 1; i <= ApiUserAttributesService::MostGemsGivenUpUsers; ++i) first.Add(i);
    const struct {
        std::string Text;
        List<std::int64_t> Users;
    } cases[] = {
        {"22", {22}},
        {" 5 , 22,5", {5, 22}},
        {"", {}},
        {",,", {}},
        {"keeper-1,-3,0,1e3,2.5,22,99999999999999999999999", {22}},
        {"9223372036854775807", {9223372036854775807}},
        {Join(many, ","), first},
        {std::string(100000, '7'), {}},
        {std::string(ApiUserAttributesService::MostGemsGivenUpUsersText + 1, ' ') + "22", {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(ApiUserAttributesService::ParseGemsGivenUpUsers(each.Text), each.Users)
            << each.Text.substr(0, 80);

    // Written, the newest are kept, and they read back as they were.
    List<std::int64_t> users;
    for (int i = 1; i <= 40; ++i) users.Add(1000000000000 + i);
    const std::string text = ApiUserAttributesService::FormatGemsGivenUpUsers(users);
    EXPECT_LE(text.size(), ApiUserAttributesService::MostGemsGivenUpUsersText);
    const List<std::int64_t> read = ApiUserAttributesService::ParseGemsGivenUpUsers(text);
    ASSERT_EQ(read.Count(), ApiUserAttributesService::MostGemsGivenUpUsers);
    EXPECT_EQ(read[0], users[40 - ApiUserAttributesService::MostGemsGivenUpUsers]);
    EXPECT_EQ(read.Last(), users.Last());
}

// The other device signed out of the platform account, which unlinked its player at the backend;
// this device had spent 30 of that player's gems while its own login was refused, and can no longer
// reach it: the link now makes the install's own account the platform account's. The spend is
// not charged to the own account, which never held those gems and may refuse it with the chest
// given: the gems are given back, and the player is told. Gems earned meanwhile go to the own
// account.
TEST_F(CoinsLedgerTest, ASpendForALinkedPlayerThatASignOutElsewhereUnlinkedIsGivenBack) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        const auto add = [&](int coins, Corvane::Domain::CoinsOperationType operation) {
            storage.Transactions().Add(CoinsTransaction{{
                .Id = Random::NewGuid(),
                .Status = TransactionStatus::Created,
                .Payload = {.Coins = coins,
                            .Source = "Shop;",
                            .OperationType = operation,
                            .Login = linked},
            }});
        };
        add(-30, Corvane::Domain::CoinsOperationType::Spend);
        add(12, Corvane::Domain::CoinsOperationType::Earn);
        storage.Balances().Add({.Login = "keeper-9", .Coins = 10});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 10});
        storage.Shares().Add({.Login = linked, .UserId = 22, .Coins = 60});
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    // The new inn begun in place of the missing save asks the login's cloud copy for it: this login
    // never sent one.
    Backend.On(ProgressPath, [](const FakeBackend::Request& request) {
        return request.Method == "GET" ? FakeBackend::Answer{404, ""}
                                       : FakeBackend::Answer{204, ""};
    });
    Coins->Balance = 10;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              List<std::int64_t>{12});
    EXPECT_EQ(Coins->Balance, 22);
    EXPECT_EQ(Held(CurrencyType::Hard), 22);
    EXPECT_EQ(Logged.Count("are given back: 30 gems"), 1);
    // The ledger and the login were left without a save, which is told too: one notice after the
    // other, whichever comes first, and neither in place of the other.
    std::string told = Play("until-window ConfirmWindow 10 \n tree");
    Play("tap ConfirmWindow/Yes \n wait 1");
    told += Play("until-window ConfirmWindow 10 \n tree");
    EXPECT_THAT(told, testing::HasSubstr("Your saved inn was not found"));
    EXPECT_THAT(told, testing::HasSubstr("Your gems were given back"));
    EXPECT_THAT(told, testing::HasSubstr("before the spend could reach it: 30."));
    // The player left still holds this device's share; it would move only if a loss of every
    // account took the own login with it.
    const List<Json> left =
        Json::Parse(LedgerFile()).At("Shares").Items().Where([](const Json& share) {
            return share.At("IsLeft").AsBool();
        });
    ASSERT_EQ(left.Count(), 1);
    EXPECT_EQ(left[0].At("Coins").AsInteger(), 60);
    EXPECT_EQ(left[0].At("WaitsFor").AsString(), "keeper-9");
    // The copy that the cloud did not have.
    Logged.TakeErrors("404");
}

// As above, but both changes had been sent to the player before the sign-out elsewhere, their
// answers lost, and the backend may have made them: neither is made again on the own account nor
// given back. They stay that player's, and once the link hands that player over again they are
// asked for there, by their ids, and settled.
TEST_F(CoinsLedgerTest, AChangeThatMayHaveReachedALinkedPlayerUnlinkedElsewhereStaysThatPlayers) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    List<std::string> ids;
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        const auto add = [&](int coins, Corvane::Domain::CoinsOperationType operation) {
            ids.Add(Random::NewGuid());
            storage.Transactions().Add(CoinsTransaction{{
                .Id = ids.Last(),
                .Status = TransactionStatus::Failed,
                .Payload = {.Coins = coins,
                            .Source = "Shop;",
                            .OperationType = operation,
                            .Login = linked},
            }});
        };
        add(-30, Corvane::Domain::CoinsOperationType::Spend);
        add(12, Corvane::Domain::CoinsOperationType::Earn);
        storage.Balances().Add({.Login = "keeper-9", .Coins = 40});
        storage.Shares().Add({.Login = "keeper-9", .UserId = 9, .Coins = 40});
        storage.Shares().Add({.Login = linked, .UserId = 22, .Coins = 60});
        storage.Shown() = linked;
        storage.Save();
    }
    // Each was marked before it went to that player, user 22.
    Json file = Json::Parse(LedgerFile());
    for (Json& entry : file.Find("Collection")->Items())
        entry.Set("DeliveredTo",
                  Json::Parse(Format(R"({{"Account": "{0}", "UserId": 22}})", linked)));
    Files::Write(DataPath("coins_transactions.dat"),
                 SerializationFactory::EncoderForWriting()->Encrypt(file.ToString()));
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    Coins->Balance = 40;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf("/id/api/v1/provideraccounts") == 1; }, 20));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Shown() == "keeper-9"; }, 20));
    RunFor(5);
    EXPECT_TRUE(SentChanges().IsEmpty());
    EXPECT_EQ(Coins->Balance, 40);
    EXPECT_EQ(Held(CurrencyType::Hard), 40);
    EXPECT_EQ(Logged.Count("given back"), 0);
    EXPECT_EQ(Ledger().Storage()->Transactions().Select([](const CoinsTransaction& transaction) {
        return transaction.Payload.Login.value_or("");
    }),
              (List<std::string>{linked, linked}));
    Quit();

    // The link hands that player over again. The platform's stand-in went with the process.
    Outside<GameServicesStandIn>().Available = true;
    Outside<GameServicesStandIn>().Account = "player-7";
    Backend.On("/id/api/v1/provideraccounts", 200,
               R"({"access_token": "tok-shared", "EncodedUserId": 22, "AppVersion": "1.4.0",
                   "IsTestUser": false})");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
    const List<FakeBackend::Request> sent = RequestsTo(CoinsPath, "POST");
    ASSERT_EQ(sent.Count(), 2);
    for (int i = 0; i < sent.Count(); ++i) {
        EXPECT_EQ(Json::Parse(sent[i].Body).At("TransactionId").AsString(), ids[i]);
        EXPECT_EQ(sent[i].Headers.GetOr("Authorization", ""), "Bearer tok-shared");
    }
    EXPECT_EQ(Coins->Balance, 22);
    EXPECT_EQ(Held(CurrencyType::Hard), 22);
    EXPECT_EQ(Logged.Count("given back"), 0);
}

// A change made before there was a login goes to the first that holds, and the file names that
// login before the change is sent: a process killed while the backend applies it finds it bound,
// so that a login refused at the next start keeps it waiting instead of the account that stands
// in receiving it a second time.
TEST_F(CoinsLedgerTest, AChangeMadeWithoutALoginIsBoundToItsLoginBeforeItIsSent) {
    Backend.Hold(SignUpPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    Change(60, Corvane::Domain::CoinsOperationType::Earn);
    Parked->HoldWhere([](const FakeBackend::Request& request) { return request.Method == "POST"; });
    Backend.Release(SignUpPath);
    ASSERT_TRUE(RunUntil(
        [] {
            const auto& transactions = Ledger().Storage()->Transactions();
            return !transactions.IsEmpty() && transactions[0].Payload.Login == "keeper-9";
        },
        10));
    RunFor(1);
    // What a process killed now would find.
    const Json sent = Json::Parse(LedgerFile()).At("Collection").Items()[0];
    EXPECT_EQ(sent.At("Payload").At("Login").ToString(), "\"keeper-9\"");
    EXPECT_EQ(sent.At("Status").AsString(), "Created");
    Parked->Release();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(SentChanges().Count(), 1);
    EXPECT_EQ(Held(CurrencyType::Hard), 60);
}

// Which of the gems file's two copies a start finds as of the write before the last.
enum class CopyPutBack { TheFile, TheCopy };

// The gems file and its copy are written together, the file first. One of them alone put back as
// of an earlier write (from a backup, or by a disk that lost its last write to it) must not take
// the ledger back with it: the last write held this device's 240 gems on own-1 and its 181 of a
// linked player left to wait for own-1, and a ledger that forgets a share waiting for a login
// never moves those gems (a seed of the model test lost 181 so). Whichever copy was written
// last is read; the file, put back, is written again from it at the next write.
class GemsFilePutBackTest : public CoinsLedgerTest,
                            public testing::WithParamInterface<CopyPutBack> {};

TEST_P(GemsFilePutBackTest, TheCopyWrittenLastIsRead) {
    const List<std::string> files{DataPath("coins_transactions.dat"),
                                  DataPath("coins_transactions.dat.copy")};
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Shares().Add({.Login = "own-1", .UserId = 1, .Coins = 60, .Held = 60});
        storage.Save();
    }
    const std::string& putBack = files[GetParam() == CopyPutBack::TheFile ? 0 : 1];
    const std::optional<std::string> earlier = Files::Read(putBack);
    ASSERT_TRUE(earlier);
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Shares()[0].Coins = 240;
        storage.Shares().Add(
            {.Login = "linked:1", .UserId = 1, .Coins = 181, .IsLeft = true, .WaitsFor = "own-1"});
        storage.Save();
    }
    Files::Write(putBack, *earlier);
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the put-back", start + 1));
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        EXPECT_EQ(storage.Writes(), 2 + start);
        ASSERT_FALSE(storage.Shares().IsEmpty());
        EXPECT_EQ(storage.Shares()[0].Coins, 240);
        ASSERT_EQ(storage.Shares().Count(), 2);
        EXPECT_EQ(storage.Shares()[1].Coins, 181);
        EXPECT_EQ(storage.Shares()[1].WaitsFor, "own-1");
        EXPECT_TRUE(storage.KeptAs().IsEmpty());
        // The next write, as any start makes, takes both copies on from there.
        storage.Save();
        EXPECT_EQ(Files::Read(files[0]), Files::Read(files[1]));
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, GemsFilePutBackTest,
                         testing::Values(CopyPutBack::TheFile, CopyPutBack::TheCopy),
                         [](const testing::TestParamInfo<CopyPutBack>& info) {
                             return info.param == CopyPutBack::TheFile ? std::string("TheFile")
                                                                       : std::string("TheCopy");
                         });

// Each change keeps one id for every time it is sent, so that a backend that applied it but whose
// answer was lost can tell the repeat. An entry of an older file without an id gets one when the
// file is read, and keeps it.
TEST_F(CoinsLedgerTest, AChangeCarriesTheSameIdEachTimeItIsSent) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Transactions().Add(CoinsTransaction{{
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = 6, .Source = "Old", .Login = "keeper-9"},
        }});
        storage.Save();
    }
    // As an older version wrote it: no id at all.
    std::string text = LedgerFile();
    ASSERT_NE(text.find("\"Id\": \"\""), std::string::npos);
    text.replace(text.find("\"Id\": \"\""), 8, "\"Id\": null");
    Files::Write(DataPath("coins_transactions.dat"),
                 SerializationFactory::EncoderForWriting()->Encrypt(text));

    Coins->Balance = 10;
    Coins->ChangeAnswers.Set(6, {{500, "down"}});
    Coins->ChangeAnswers.Set(4, {{500, "down"}, {500, "down"}});
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Backend.Hold(TokenPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    const std::string given = Ledger().Storage()->Transactions()[0].Id;
    EXPECT_EQ(given.size(), 36u);
    EXPECT_NE(LedgerFile().find(given), std::string::npos);
    Change(4, Corvane::Domain::CoinsOperationType::Earn);
    Backend.Release(TokenPath);
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); },
                         2 * ApiCoinsTransactionsService::UpdatePeriodSeconds + 10));

    const List<Json> sent = SentChanges();
    const auto idsOf = [&](std::int64_t amount) {
        return sent.Where([&](const Json& c) { return c.At("Amount").AsInteger() == amount; })
            .Select([](const Json& c) { return c.At("TransactionId").AsString(); });
    };
    ASSERT_EQ(idsOf(6).Count(), 2);
    ASSERT_EQ(idsOf(4).Count(), 3);
    EXPECT_EQ(idsOf(6), (List<std::string>{given, given}));
    EXPECT_EQ(idsOf(4).CountIf([&](const std::string& id) { return id == idsOf(4)[0]; }), 3);
    EXPECT_NE(idsOf(4)[0], given);
    EXPECT_EQ(Held(CurrencyType::Hard), 20);
    Logged.TakeErrors("Request error");
}

// A balance that the answer leaves out, one that cannot be, or one in an answer longer than a
// balance needs, is a failed read: the device keeps its gems, and takes the next good answer.
TEST_F(CoinsLedgerTest, ABalanceAnswerWithoutTheCountOrOutOfRangeIsNotTaken) {
    Coins->Balance = 500;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 500; }, 10));
    // The last is a balance with more bytes than a balance can need.
    for (const std::string& body :
         {std::string(R"({"GuildCoins": 0})"), std::string(R"({"HardCoins": -100})"),
          std::string(R"({"HardCoins": 2147483647, "GuildCoins": 0})"),
          R"({"HardCoins": 77, "Padding": ")" + std::string(100'000, ' ') + "\"}"}) {
        Backend.On(CoinsPath, 200, body);
        const int asked = BalanceRequests();
        Await(Ledger().OnEventCurrencyChangedAsync(std::nullopt, true));
        const std::string shown = body.substr(0, 50);
        EXPECT_EQ(BalanceRequests(), asked + 1) << shown;
        EXPECT_EQ(Held(CurrencyType::Hard), 500) << shown;
        EXPECT_GE(Logged.TakeErrors(""), 1) << shown;
    }
    Backend.On(CoinsPath, [coins = Coins](const auto& request) { return coins->Serve(request); });
    Coins->Balance = 480;
    Await(Ledger().OnEventCurrencyChangedAsync(std::nullopt, true));
    EXPECT_EQ(Held(CurrencyType::Hard), 480);
}

// A backend that accepts a change without saying the balance has still made it: the change is
// settled and never sent again, which a backend that keeps no ids would count twice.
TEST_F(CoinsLedgerTest, AChangeAcceptedWithoutTheBalanceIsSentOnce) {
    Coins->Balance = 100;
    Coins->ChangeAnswers.Set(60, {{200, R"({"HardCoins": null})"}});
    Coins->ChangeAnswers.Set(-30, {{200, R"({"GuildCoins": 0})"}});
    Coins->ChangeAnswers.Set(5, {{204, ""}});
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 100; }, 10));

    Change(60, Corvane::Domain::CoinsOperationType::Earn);
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    Change(5, Corvane::Domain::CoinsOperationType::Earn);
    EXPECT_FALSE(SettleAndSeeTheGems().IsEmpty());
    RunFor(ApiCoinsTransactionsService::UpdatePeriodSeconds + 5);
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{60, -30, 5}));
    EXPECT_EQ(Coins->Balance, 135);
    EXPECT_EQ(Held(CurrencyType::Hard), 135);
}

// An account new to the device takes the backend's count, whatever the device held: a save's gems
// are no account's, and a change that the backend refused for good does not come back as the
// device's.
TEST_F(CoinsLedgerTest, ANewAccountTakesNoGemsFromTheDeviceNorARefusedChange) {
    Backend.Hold(SignUpPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 100, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    Coins->ChangeAnswers.Set(50,
                             {{400, R"({"Errors": [{"PropertyName": "Amount", "Error": 87}]})"}});
    Change(50, Corvane::Domain::CoinsOperationType::Earn);
    Coins->Balance = 30;
    Backend.Release(SignUpPath);
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    RunFor(ApiCoinsTransactionsService::UpdatePeriodSeconds + 5);
    EXPECT_EQ(Held(CurrencyType::Hard), 30);
    EXPECT_EQ(Coins->Balance, 30);
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{50}));
    Logged.TakeErrors("");

    // A cloud copy that replaced the save brings its own count, which the backend's replaces at
    // once.
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 120, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    ServiceEventBus::Publish(
        EventProgressLoaded{.Progress = Get::Service<ProgressStorageService>()->ProgressData()});
    EXPECT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 30; }, 5));
    EXPECT_EQ(SentChanges().Count(), 1);
}

// A login that the install gave up for good leaves what it held as far as the device knows (its
// last balance and its changes that the backend has not refused, answered or not) to the account
// that the device plays on: once, in one change, which a restart neither loses nor sends again.
// The record of an earn that a cloud copy brings is another device's change: that device counts
// it in its share of the account once the backend has it, and the backend applies its id once.
// This device sends it under that id, but its share holds only its own changes: counted in both,
// a backend that lost its accounts would have both devices move it.
TEST_F(CoinsLedgerTest, AChangeOfACopysRecordIsSentButNotCountedInThisDevicesShare) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
    const std::string login = Ledger().ActingAccount();
    Change(5, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([&] { return SentChanges().Count() == 1 && Ledger().IsAtRest(); }, 10));
    const float held = Held(CurrencyType::Hard);
    ServiceEventBus::Publish(
        EventGemEarnWritten{.Change = {.Type = CurrencyType::Hard,
                                       .Value = held + 60,
                                       .PreviousValue = held,
                                       .Source = "GemEarn",
                                       .Operation = Corvane::Domain::CoinsOperationType::Earn,
                                       .TransactionId = "5a1d2c3e-0b4f-4e6a-9c7d-1e2f3a4b5c6d",
                                       .Account = login}});
    ASSERT_TRUE(RunUntil([&] { return SentChanges().Count() == 2 && Ledger().IsAtRest(); }, 10));
    EXPECT_EQ(SentChanges()[1].At("TransactionId").AsString(),
              "5a1d2c3e-0b4f-4e6a-9c7d-1e2f3a4b5c6d");
    const auto* share = Ledger().Storage()->Shares().Find(
        [&](const BackendApi::GemShare& each) { return each.Login == login; });
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->Coins, 5);
}

// An earn waiting for its write is recorded with the backend user that its account hands over
// then (user 9 here): a copy that holds the record may be taken once a link hands over another.
TEST_F(CoinsLedgerTest, AnEarnsRecordNamesTheUserOfItsAccount) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
    Change(10, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_EQ(GameState::Progress().GemEarns.Count(), 1);
    EXPECT_EQ(GameState::Progress().GemEarns[0].UserId, 9);
    ASSERT_TRUE(RunUntil(AreEarnsHandedOver, 10));
}

// An earn made again under an id that the ledger knows (a daily claim whose mark went with the
// save when a cloud copy replaced it) is that change: the ledger takes it at once and sends
// nothing. Its record must not reach the progress, whose next cloud copy would carry it to a
// device whose ledger never saw the id, and that device would pay it to its own account again.
// Made again out of reach once the ledger is done with it, its gems are not shown twice: a spend
// of them would be refused with its goods given. Where the gems shown lack it (a progress put back
// from before it), it is shown.
struct EarnAgain {
    const char* Name;
    bool IsStillToSend;
    // Made again out of reach, with the gems shown as the first left them or as a copy put back
    // from before it.
    bool IsOutOfReach;
    bool IsOnACopy;
};

class EarnMadeAgainTest : public CoinsLedgerTest, public testing::WithParamInterface<EarnAgain> {};

TEST_P(EarnMadeAgainTest, AnEarnMadeAgainUnderAnIdTheLedgerKnowsWritesNoRecord) {
    const bool isStillToSend = GetParam().IsStillToSend;
    const bool isOutOfReach = GetParam().IsOutOfReach;
    Coins->Balance = 20;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 20 && Ledger().IsAtRest(); }, 10));
    const std::string earn = "5a1d2c3e-0b4f-4e6a-9c7d-1e2f3a4b5c6d";
    const auto claim = [&] {
        Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Hard, 10, "DailyBonusService",
                                                       Corvane::Domain::CoinsOperationType::Earn,
                                                       earn);
    };
    if (isStillToSend)
        Parked->HoldWhere(
            [](const CoinsHold::Request& request) { return request.Method == "POST"; });
    claim();
    ASSERT_TRUE(RunUntil(
        [&] {
            return AreEarnsHandedOver() &&
                   (isStillToSend ? SentChanges().Count() == 1
                                  : Ledger().Storage()->Transactions().IsEmpty());
        },
        10));
    if (isOutOfReach) {
        ASSERT_TRUE(
            RunUntil([] { return Held(CurrencyType::Hard) == 30 && Ledger().IsAtRest(); }, 10));
        Outside<Application>().Reachability = NetworkReachability::NotReachable;
        Step();
    }
    if (GetParam().IsOnACopy)
        Get::Service<CurrencySystem>()->SetCurrencyUntracked(
            CurrencyType::Hard, 20, Corvane::Domain::CoinsOperationType::Spend, "Test",
            /*validated=*/true, /*ignoreFennowTrack=*/true);
    claim();
    EXPECT_TRUE(GameState::Progress().GemEarns.IsEmpty());
    if (isOutOfReach) {
        RunFor(3);
        EXPECT_EQ(Held(CurrencyType::Hard), 30);
        EXPECT_EQ(GameState::Progress().HardCurrency, 30);
        Logged.TakeErrors("");
        Outside<Application>().Reachability = NetworkReachability::ViaLocalNetwork;
    }
    Parked->Release();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    RunFor(3);
    EXPECT_EQ(SentChanges().Count(), 1);
    EXPECT_EQ(Coins->Balance, 30);
    EXPECT_EQ(Held(CurrencyType::Hard), 30);
    EXPECT_TRUE(GameState::Progress().GemEarns.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(CoinsLedgerTest, EarnMadeAgainTest,
                         testing::Values(EarnAgain{"WhileItIsStillToSend", true, false, false},
                                         EarnAgain{"AfterItWasDoneWith", false, false, false},
                                         EarnAgain{"OutOfReach", false, true, false},
                                         EarnAgain{"OutOfReachOnACopy", false, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A copy's earn record made for another backend user than the one that its account hands over
// now (user 9) was that user's: its account had it, or the device that made it settles it there.
// Sent here it would be paid twice. One made for this user is sent, as is one of an older save,
// which names no user.
struct CopysEarnUser {
    const char* Name;
    std::int64_t UserId;
    bool IsSent;
};

void PrintTo(const CopysEarnUser& earn, std::ostream* out) { *out << earn.Name; }

class CopysEarnUserTest : public CoinsLedgerTest,
                          public testing::WithParamInterface<CopysEarnUser> {};

TEST_P(CopysEarnUserTest, ACopysEarnReachesOnlyTheUserThatItWasMadeFor) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
    const std::string login = Ledger().ActingAccount();
    const std::string earn = "5a1d2c3e-0b4f-4e6a-9c7d-1e2f3a4b5c6d";
    const int before = Coins->Balance;
    // The copy's gems hold it already: only the ledger hears of it.
    GameState::Progress().GemEarns = {{.Id = earn,
                                       .Gems = 10,
                                       .Source = "GemEarn",
                                       .Account = login,
                                       .UserId = GetParam().UserId}};
    Get::Service<CurrencySystem>()->HandEarnsOverOnceWritten();
    ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
    RunFor(3);
    const List<std::string> sent = SentChanges().Select(
        [](const Json& change) { return change.At("TransactionId").AsString(); });
    EXPECT_EQ(sent.Contains(earn), GetParam().IsSent);
    EXPECT_EQ(Coins->Balance, before + (GetParam().IsSent ? 10 : 0));
    EXPECT_TRUE(Ledger().Storage()->Transactions().All(
        [](const CoinsTransaction& transaction) { return IsSettled(transaction.Status); }));
    EXPECT_TRUE(GameState::Progress().GemEarns.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(CoinsLedgerTest, CopysEarnUserTest,
                         testing::Values(CopysEarnUser{"MadeForThisUser", 9, true},
                                         CopysEarnUser{"OfAnOlderSave", 0, true},
                                         CopysEarnUser{"MadeForAnotherUser", 4, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CoinsLedgerTest, TheGemsOfALoginGivenUpMoveOnceToTheAccountInUse) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        const auto add = [&](TransactionStatus status, int coins) {
            storage.Transactions().Add(CoinsTransaction{{
                .Id = Random::NewGuid(),
                .Status = status,
                .Payload = {.Coins = coins, .Source = "Old", .Login = "gone-user"},
            }});
        };
        add(TransactionStatus::Accepted, 5);
        add(TransactionStatus::Failed, -3);
        add(TransactionStatus::Created, 7);
        add(TransactionStatus::Rejected, 100);
        storage.Balances().Add({.Login = "gone-user", .Coins = 40});
        storage.Save();
    }
    Coins->Balance = 10;
    Coins->ChangeAnswers.Set(49, {{500, "down"}});
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); },
                         ApiCoinsTransactionsService::UpdatePeriodSeconds + 10));
    const List<Json> sent = SentChanges();
    EXPECT_EQ(sent.Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{49, 49}));
    ASSERT_EQ(sent.Count(), 2);
    EXPECT_EQ(sent[0].At("Source").AsString(), ApiCoinsTransactionsService::DeviceGemsSource);
    EXPECT_EQ(sent[0].At("TransactionId").AsString(), sent[1].At("TransactionId").AsString());
    EXPECT_EQ(Held(CurrencyType::Hard), 59);
    EXPECT_EQ(Logged.Count("is given up"), 1);
    Logged.TakeErrors("Request error");
    // The file keeps the balance of the login in use alone.
    const Json balances = Json::Parse(LedgerFile()).At("Balances");
    ASSERT_EQ(balances.Items().Count(), 1);
    EXPECT_EQ(balances.Items()[0].At("Login").AsString(), "keeper-9");
    EXPECT_EQ(balances.Items()[0].At("Coins").AsInteger(), 59);

    Quit();
    LaunchAndLogIn();
    RunFor(5);
    EXPECT_EQ(SentChanges().Count(), 2);
    EXPECT_EQ(Held(CurrencyType::Hard), 59);
}

// Another device of the player spent 30 of the gems that this device put on its login, and this
// device has read the balance since: the account holds 40, less than this device's share of 70.
// Once the login is given up, what moves is what the account held as far as the device knows, not
// the whole share, which would give the player back the gems that the other device spent; and the
// login is not named for the other device, whose spend the move holds already. Where the other
// device put 20 there instead, the account holds 90: this device's 70 move, and the login's user
// is named, so that the other device moves its 20 too.
struct HeldAtGivingUp {
    int Balance = 0;
    int Moved = 0;
    List<std::string> Named;
};

// The login old-user, whose account this device put 70 gems on, and whose password is lost later.
class OldUserTest : public CoinsLedgerTest {
protected:
    // On an account that applies each change id once, as the backend does.
    void EarnSeventyOnOldUser() {
        Coins->AppliesEachIdOnce = true;
        Outside<IPreferences>().SetString("LoginKey", "old-user");
        Outside<IProtectedStorage>().Write("PasswordKey", "old-pw");
        LaunchAndLogIn();
        Change(70, Corvane::Domain::CoinsOperationType::Earn);
        ASSERT_TRUE(RunUntil(AreEarnsHandedOver, 5));
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
        ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 70; }, 10));
        ASSERT_EQ(Coins->Balance, 70);
    }
    // The password is lost: the login is given up, and a new account takes its place.
    void GiveUpOldUser() {
        Backend.On(CoinsPath, [coins = Coins, held = Parked](const auto& request) {
            held->WaitIfHeld(request);
            return coins->Serve(request);
        });
        Outside<IProtectedStorage>().Delete("PasswordKey");
        Coins->Balance = 0;
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 10));
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    }
};

class HeldAtGivingUpTest : public OldUserTest,
                           public testing::WithParamInterface<HeldAtGivingUp> {};

TEST_P(HeldAtGivingUpTest, AMoveOfALoginGivenUpIsNoMoreThanItHeldAsFarAsTheDeviceKnows) {
    ASSERT_NO_FATAL_FAILURE(EarnSeventyOnOldUser());
    Quit();
    Coins->Balance = GetParam().Balance;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == GetParam().Balance; }, 10));
    Quit();

    ASSERT_NO_FATAL_FAILURE(GiveUpOldUser());
    const int moved = GetParam().Moved;
    EXPECT_EQ(Moves(), List<std::int64_t>{moved});
    EXPECT_EQ(Coins->Balance, moved);
    EXPECT_EQ(Held(CurrencyType::Hard), moved);
    RunFor(2);
    EXPECT_EQ(NamedGivenUp(), GetParam().Named);
    Logged.TakeErrors("old-user");
}

INSTANTIATE_TEST_SUITE_P(Balances, HeldAtGivingUpTest,
                         testing::Values(HeldAtGivingUp{.Balance = 40, .Moved = 40},
                                         HeldAtGivingUp{
                                             .Balance = 90, .Moved = 70, .Named = {"9"}}));

// The login holds 70 gems, and `Holds` once another device spent there, or not; an earn of 10 is
// sent, and the balance read after it is answered `First`, then `Second`, then as the account holds
// it. Then the password is lost, and the login is given up. One low answer cuts nothing where the
// account pays what the next one says: a spend of all of it there, put back, proves it. A higher
// answer that the account cannot pay raises nothing, and the move is kept within the lower one, as
// an answer lowered by another device's spend is.
struct LowAnswer {
    int Holds = 0;
    int First = 0;
    int Second = 0;
    int Moved = 0;
    // The account keeps no change ids, and weighs each change anew however often it comes.
    bool KeepsNoIds = false;
};

class LowAnswerTest : public OldUserTest, public testing::WithParamInterface<LowAnswer> {};

TEST_P(LowAnswerTest, ABalanceAnsweredLowOnceCutsNoMoveThatTheAccountCanPay) {
    ASSERT_NO_FATAL_FAILURE(EarnSeventyOnOldUser());
    Coins->Balance = GetParam().Holds;
    Coins->AppliesEachIdOnce = !GetParam().KeepsNoIds;
    auto reads = std::make_shared<int>(0);
    Backend.On(CoinsPath, [coins = Coins, reads, answers = GetParam()](const auto& request) {
        if (request.Method == "POST" && answers.KeepsNoIds) {
            const std::lock_guard lock(coins->Mutex);
            if (coins->Balance + Json::Parse(request.Body).At("Amount").AsInteger() < 0)
                return LoopbackServer::Answer{
                    400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"};
        }
        LoopbackServer::Answer answer = coins->Serve(request);
        const int read = request.Method == "GET" ? (*reads)++ : -1;
        if (read == 0 || read == 1)
            answer.Body = Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})",
                                 read == 0 ? answers.First : answers.Second);
        return answer;
    });
    Change(10, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([&] { return *reads >= 1; }, 10));
    RunFor(2);
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(Held(CurrencyType::Hard), GetParam().Moved);
    Quit();
    EXPECT_EQ(Coins->Balance, GetParam().Holds + 10);

    ASSERT_NO_FATAL_FAILURE(GiveUpOldUser());
    EXPECT_EQ(Moves(), List<std::int64_t>{GetParam().Moved});
    EXPECT_EQ(Held(CurrencyType::Hard), GetParam().Moved);
    Logged.TakeErrors("old-user");
}

// Answered 40 lower once; answered truly, 40 spent elsewhere, then 200 as a lie.
INSTANTIATE_TEST_SUITE_P(
    Balances, LowAnswerTest,
    testing::Values(LowAnswer{.Holds = 70, .First = 40, .Second = 80, .Moved = 80},
                    LowAnswer{.Holds = 30, .First = 40, .Second = 200, .Moved = 40}),
    [](const auto& info) {
        return std::string(info.param.Holds == 70 ? "LowOnce" : "SpentElsewhereThenTooHigh");
    });

// Open: answered 10, then 30, while the account holds 80, on a backend that keeps no ids. The spend
// of the 30 that proves the higher answer is sent a second time under its id, to catch a proxy
// that answered it done and never let it through; that account weighs it anew, holds 50 still,
// and pays it again, while one put-back follows: 30 of the player's gems are lost (on this line the
// account ends holding 50 where 80 are owed, and 50 move). A second send that no account can pay
// (as the asks by id are) would spare them, but would leave the put-back of a spend that such a
// proxy dropped on a backend that keeps no ids making its 30 anew, a mint; nor does any answer of
// such a backend tell a change paid twice from one that a proxy answered before it reached the
// account, as its balances answer alike in both.
INSTANTIATE_TEST_SUITE_P(
    DISABLED_Open, LowAnswerTest,
    testing::Values(LowAnswer{
        .Holds = 70, .First = 10, .Second = 30, .Moved = 80, .KeepsNoIds = true}),
    [](const auto&) { return std::string("LowTwiceWhereNoIdIsKept"); });

// The login holds 70 gems, and another device spends 40 of them there; an earn of 10 is read truly
// as 40, below what this device put there, and what moves of its share is kept within that. A
// second earn of 10 is then answered `Answered` at every read while the account holds `Holds`: 200
// as a lie, or 140, the truth once another device bought 90 there. The account pays no spend beyond
// what it holds. Once the password is lost, what moves is this device's 90 within what the account
// holds: a higher answer raises that only once the account has paid it.
struct HighAnswer {
    int Holds = 0;
    int Answered = 0;
    int Moved = 0;
};

class HighAnswerTest : public OldUserTest, public testing::WithParamInterface<HighAnswer> {};

TEST_P(HighAnswerTest, ABalanceAnsweredHigherRaisesNoMoveThatTheAccountCannotPay) {
    ASSERT_NO_FATAL_FAILURE(EarnSeventyOnOldUser());
    auto answered = std::make_shared<std::atomic<int>>(-1);
    Backend.On(CoinsPath, [coins = Coins, answered](const auto& request) {
        if (request.Method == "POST") {
            const std::lock_guard lock(coins->Mutex);
            if (coins->Balance + Json::Parse(request.Body).At("Amount").AsInteger() < 0)
                return LoopbackServer::Answer{
                    400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"};
        }
        LoopbackServer::Answer answer = coins->Serve(request);
        if (request.Method == "GET" && *answered >= 0)
            answer.Body = Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", answered->load());
        return answer;
    });
    {
        const std::lock_guard lock(Coins->Mutex);
        Coins->Balance = 30;
    }
    const int reads = BalanceRequests();
    Change(10, Corvane::Domain::CoinsOperationType::Earn);
    // Read low, it is read again.
    ASSERT_TRUE(RunUntil([&] { return BalanceRequests() >= reads + 2; }, 10));
    RunFor(2);
    ASSERT_EQ(Held(CurrencyType::Hard), 40);
    ASSERT_TRUE(Ledger().Storage()->Transactions().IsEmpty());
    {
        const std::lock_guard lock(Coins->Mutex);
        Coins->Balance += GetParam().Holds - 50;
    }
    *answered = GetParam().Answered;
    Change(10, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == GetParam().Answered; }, 10));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    RunFor(2);
    Quit();
    EXPECT_EQ(Coins->Balance, GetParam().Holds);

    ASSERT_NO_FATAL_FAILURE(GiveUpOldUser());
    EXPECT_EQ(Moves(), List<std::int64_t>{GetParam().Moved});
    EXPECT_EQ(Held(CurrencyType::Hard), GetParam().Moved);
    Logged.TakeErrors("old-user");
    Logged.TakeErrors("\"Source\":\"BalanceCheck\"");
}

INSTANTIATE_TEST_SUITE_P(Balances, HighAnswerTest,
                         testing::Values(HighAnswer{.Holds = 50, .Answered = 200, .Moved = 50},
                                         HighAnswer{.Holds = 140, .Answered = 140, .Moved = 90}),
                         [](const auto& info) {
                             return std::string(info.param.Holds == 50 ? "ALie"
                                                                       : "AnotherDevicesPurchase");
                         });

constexpr const char* NotEnoughCoins = R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})";
constexpr const char* WrongOperation =
    R"({"Errors": [{"PropertyName": "OperationType", "Error": 87}]})";

// The login holds 70 gems, and a change of `Amount` is sent; one answer is told as a proxy in front
// of a broken backend would tell it: that change's, or, where the balance read after it is answered
// 40 once and truly the next time, that of the spend that proves the higher read, carried out and
// answered refused, or answered done and never carried out; or, where the next read is answered
// 120, refused by the account, which keeps that refusal under its id, and answered done. Whatever
// the device cannot tell from the truth, it ends showing what the account holds, and once the
// password is lost it moves its own share within that, no gem of it made twice nor lost to a
// put-back. Sent again, that last check gets its kept refusal, as a backend that keeps no ids
// refuses an honest check paid once already: asked by the id alone with a spend of nothing, the
// one gives the kept refusal again and the other carries it out. Taken as paid, the 120 were put
// back on an account that never paid them; taken as refused, the 80 paid on a backend that keeps no
// ids were lost.
struct LiedChange {
    const char* Name;
    int Amount = 0;
    bool IsCheck = false;
    bool IsCarriedOut = false;
    int Status = 200;
    const char* Body = "";
    // What the account holds once the change settled, and what moves of it.
    int Holds = 0;
    int Moved = 0;
    // The second read after the change, where the first is answered 40: the account's balance
    // when 0.
    int SecondRead = 0;
    // Of a check's spend answered done: the account refused it (it holds less than the second
    // read) and keeps that refusal under its id, as the backend keeps every id's answer; or it
    // paid it and keeps no ids, so that the same spend sent again is refused for the gems.
    bool IsRefusedAndKept = false;
    bool KeepsNoIds = false;
};

class LiedChangeTest : public OldUserTest, public testing::WithParamInterface<LiedChange> {};

TEST_P(LiedChangeTest, AChangeAnsweredUntrulyMovesNoGemTheAccountLacks) {
    ASSERT_NO_FATAL_FAILURE(EarnSeventyOnOldUser());
    const LiedChange& lie = GetParam();
    auto lied = std::make_shared<std::atomic<bool>>(false);
    auto reads = std::make_shared<std::atomic<int>>(0);
    // The id of the check's spend that was lied about, once it was.
    auto lock = std::make_shared<std::mutex>();
    auto liedId = std::make_shared<std::string>();
    Backend.On(CoinsPath, [coins = Coins, lied, reads, lie, lock, liedId](const auto& request) {
        if (request.Method == "GET" && lie.IsCheck) {
            const int read = (*reads)++;
            if (read == 0 || (read == 1 && lie.SecondRead != 0)) {
                LoopbackServer::Answer answer = coins->Serve(request);
                answer.Body = Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})",
                                     read == 0 ? 40 : lie.SecondRead);
                return answer;
            }
        }
        if (request.Method == "POST") {
            const Json change = Json::Parse(request.Body);
            const std::int64_t amount = change.At("Amount").AsInteger();
            const std::string id = change.At("TransactionId").AsString();
            {
                const std::lock_guard held(*lock);
                if (lied->load() && id == *liedId &&
                    (lie.IsRefusedAndKept || (lie.KeepsNoIds && amount < 0)))
                    return LoopbackServer::Answer{400, NotEnoughCoins};
            }
            const bool isCheck =
                change.At("Source").AsString() == ApiCoinsTransactionsService::BalanceCheckSource;
            if (!lied->load() &&
                (lie.IsCheck ? isCheck && amount < 0 : !isCheck && amount == lie.Amount)) {
                {
                    const std::lock_guard held(*lock);
                    *liedId = id;
                }
                *lied = true;
                if (lie.IsCarriedOut) coins->Serve(request);
                return LoopbackServer::Answer{lie.Status, lie.Body};
            }
        }
        return coins->Serve(request);
    });
    Change(static_cast<float>(lie.Amount), lie.Amount < 0
                                               ? Corvane::Domain::CoinsOperationType::Spend
                                               : Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([&] { return lied->load(); }, 10));
    RunFor(2);
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    Await(Ledger().OnEventCurrencyChangedAsync(std::nullopt, true));
    RunFor(2);
    EXPECT_EQ(Coins->Balance, lie.Holds);
    EXPECT_EQ(Held(CurrencyType::Hard), lie.Holds);
    Quit();

    ASSERT_NO_FATAL_FAILURE(GiveUpOldUser());
    EXPECT_EQ(Moves(), List<std::int64_t>{lie.Moved});
    EXPECT_EQ(Held(CurrencyType::Hard), lie.Moved);
    Logged.TakeErrors("old-user");
    Logged.TakeErrors("\"Source\":\"BalanceCheck\"");
    Logged.TakeErrors("");
}

// A refused earn of the device's own is a loss that the device cannot tell from another device's
// purchase: its 10 stay with the account, outside this device's share.
INSTANTIATE_TEST_SUITE_P(
    Refused, LiedChangeTest,
    testing::Values(LiedChange{"SpendCarriedOutAnsweredNotEnough", -30, false, true, 400,
                               NotEnoughCoins, 40, 40},
                    LiedChange{"EarnCarriedOutAnsweredWrongOperation", 10, false, true, 400,
                               WrongOperation, 80, 70},
                    LiedChange{"CheckCarriedOutAnsweredNotEnough", 10, true, true, 400,
                               NotEnoughCoins, 80, 80},
                    LiedChange{"CheckAnsweredDoneNeverCarriedOut", 10, true, false, 200,
                               R"({"HardCoins": 0, "GuildCoins": 0})", 80, 80},
                    LiedChange{"CheckRefusedAnsweredDone", 10, true, false, 200,
                               R"({"HardCoins": 0, "GuildCoins": 0})", 80, 80, 120, true},
                    LiedChange{"CheckPaidWhereNoIdIsKept", 10, true, true, 200,
                               R"({"HardCoins": 0, "GuildCoins": 0})", 80, 80, 0, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });
// As `HighAnswerTest`'s other device's purchase (the account holds 140, of which 90 this device's),
// with the proof's put-back cut off by the end of the process after the account paid its spend, and
// the password lost before the next start: the paid spend proved the 140, and this device's 90
// move.
TEST_F(OldUserTest, AProvedHigherAnswerCutOffBeforeItsPutBackMovesTheOwnShare) {
    ASSERT_NO_FATAL_FAILURE(EarnSeventyOnOldUser());
    auto answered = std::make_shared<std::atomic<int>>(-1);
    auto putBacks = std::make_shared<std::atomic<int>>(0);
    Backend.On(CoinsPath, [coins = Coins, answered, putBacks](const auto& request) {
        if (request.Method == "POST") {
            const Json change = Json::Parse(request.Body);
            if (change.At("Source").AsString() == ApiCoinsTransactionsService::BalanceCheckSource &&
                change.At("Amount").AsInteger() > 0) {
                ++*putBacks;
                return LoopbackServer::Answer{500, "{}"};
            }
        }
        LoopbackServer::Answer answer = coins->Serve(request);
        if (request.Method == "GET" && *answered >= 0)
            answer.Body = Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", answered->load());
        return answer;
    });
    {
        const std::lock_guard lock(Coins->Mutex);
        Coins->Balance = 30;
    }
    const int reads = BalanceRequests();
    Change(10, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([&] { return BalanceRequests() >= reads + 2; }, 10));
    RunFor(2);
    ASSERT_EQ(Held(CurrencyType::Hard), 40);
    {
        const std::lock_guard lock(Coins->Mutex);
        Coins->Balance += 90;
    }
    *answered = 140;
    Change(10, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([&] { return *putBacks >= 1; }, 10));
    RunFor(1);
    Quit();
    ASSERT_EQ(Coins->Balance, 0);
    Logged.TakeErrors("Request error");

    Backend.On(CoinsPath, [coins = Coins](const auto& request) { return coins->Serve(request); });
    Outside<IProtectedStorage>().Delete("PasswordKey");
    Coins->Balance = 0;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 10));
    ASSERT_TRUE(RunUntil([this] { return Held(CurrencyType::Hard) == Coins->Balance; }, 10));
    RunFor(2);
    EXPECT_EQ(Moves(), List<std::int64_t>{90});
    EXPECT_EQ(Held(CurrencyType::Hard), 90);
    Logged.TakeErrors("old-user");
}

// The higher answer's check is cut off by the end of the process, and the password is lost before
// the next start. Its spend of the 80 gems was carried out and its put-back never reached the
// account: the account paid the 80, and they move whole. Or the spend's answer was lost: the
// device cannot tell whether the account paid them, and the move is kept within the lower answer,
// as where the higher was the lie; unless a start between, at which the password still held, sent
// it again and had it answered, and was cut off before its put-back too.
struct CheckCut {
    bool IsSpendAnswered = false;
    bool IsAnsweredAtNextStart = false;
    int Moved = 0;
};

class CutCheckTest : public OldUserTest, public testing::WithParamInterface<CheckCut> {};

TEST_P(CutCheckTest, ACheckCutOffBeforeItsPutBackMovesWhatTheAccountPaid) {
    ASSERT_NO_FATAL_FAILURE(EarnSeventyOnOldUser());
    Coins->AppliesEachIdOnce = true;
    auto reads = std::make_shared<int>(0);
    auto checks = std::make_shared<std::atomic<int>>(0);
    Backend.On(CoinsPath, [coins = Coins, reads, checks, cut = GetParam()](const auto& request) {
        const Json change = request.Method == "POST" ? Json::Parse(request.Body) : Json();
        const bool isCheck =
            request.Method == "POST" &&
            change.At("Source").AsString() == ApiCoinsTransactionsService::BalanceCheckSource;
        if (isCheck) ++*checks;
        // The put-back is lost on its way there, and so is the spend's answer once carried out.
        if (isCheck && (change.At("Amount").AsInteger() > 0 || !cut.IsSpendAnswered)) {
            if (change.At("Amount").AsInteger() < 0) coins->Serve(request);
            return LoopbackServer::Answer{500, "{}"};
        }
        LoopbackServer::Answer answer = coins->Serve(request);
        const int read = request.Method == "GET" ? (*reads)++ : -1;
        if (read == 0 || read == 1)
            answer.Body = Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", read == 0 ? 40 : 80);
        return answer;
    });
    Change(10, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([&] { return *checks >= (GetParam().IsSpendAnswered ? 2 : 1); }, 10));
    RunFor(1);
    Quit();
    ASSERT_EQ(Coins->Balance, 0);
    Logged.TakeErrors("Request error");
    if (GetParam().IsAnsweredAtNextStart) {
        Backend.On(CoinsPath, [coins = Coins, checks](const auto& request) {
            if (request.Method == "POST") {
                const Json change = Json::Parse(request.Body);
                if (change.At("Source").AsString() ==
                        ApiCoinsTransactionsService::BalanceCheckSource &&
                    change.At("Amount").AsInteger() > 0) {
                    ++*checks;
                    return LoopbackServer::Answer{500, "{}"};
                }
            }
            return coins->Serve(request);
        });
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([&] { return *checks >= 2; }, 10));
        RunFor(1);
        Quit();
        ASSERT_EQ(Coins->Balance, 0);
        Logged.TakeErrors("Request error");
    }

    Backend.On(CoinsPath, [coins = Coins](const auto& request) { return coins->Serve(request); });
    Outside<IProtectedStorage>().Delete("PasswordKey");
    Coins->Balance = 0;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 10));
    ASSERT_TRUE(RunUntil([this] { return Held(CurrencyType::Hard) == Coins->Balance; }, 10));
    RunFor(2);
    EXPECT_EQ(Moves(), List<std::int64_t>{GetParam().Moved});
    EXPECT_EQ(Coins->Balance, GetParam().Moved);
    EXPECT_EQ(Held(CurrencyType::Hard), GetParam().Moved);
    Logged.TakeErrors("old-user");
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutCheckTest,
    testing::Values(CheckCut{.IsSpendAnswered = true, .Moved = 80},
                    CheckCut{.IsSpendAnswered = false, .Moved = 40},
                    CheckCut{.IsSpendAnswered = false, .IsAnsweredAtNextStart = true, .Moved = 80}),
    [](const auto& info) {
        return std::string(info.param.IsAnsweredAtNextStart ? "SpendAnsweredAtNextStart"
                           : info.param.IsSpendAnswered     ? "PutBackUnsent"
                                                            : "SpendAnswerLost");
    });

// A backend that answers a balance above or below the truth from an account's first read on: the
// device shows it, as it shows every balance, but what it puts on that account is only what it sent
// there. The account was signed up on this device, and the device asked no platform account's link
// since, so no other device can have put gems there or spent them: once its login is given up, what
// moves is this device's 20, whatever the balance said. Once a link was asked, answered or not,
// another device may have played there through it, and a balance read lower may hold its spend:
// what moves is then kept within that balance.
struct BalanceLie {
    int Lie = 0;
    bool IsLinkAsked = false;
    int Moved = 0;
    // The gems file is put back as it was before the start that asked the link.
    bool IsFilePutBack = false;
};

class CoinsLedgerLieTest : public CoinsLedgerTest,
                           public testing::WithParamInterface<BalanceLie> {};

TEST_P(CoinsLedgerLieTest, ALoginSignedUpHereMovesWhatTheDeviceSentThereUntilALinkIsAsked) {
    const int lie = GetParam().Lie;
    Backend.On(CoinsPath, [coins = Coins, lie](const FakeBackend::Request& request) {
        LoopbackServer::Answer answer = coins->Serve(request);
        if (request.Method == "GET")
            answer.Body = Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})",
                                 std::max(0, coins->Balance + lie));
        return answer;
    });
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([&] { return Held(CurrencyType::Hard) == std::max(0, lie); }, 10));
    Change(20, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil(AreEarnsHandedOver, 5));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    ASSERT_EQ(Held(CurrencyType::Hard), 20 + lie);
    Quit();
    const List<std::string> files{DataPath("coins_transactions.dat"),
                                  DataPath("coins_transactions.dat.copy")};
    const List<std::optional<std::string>> beforeTheLink =
        files.Select([](const std::string& path) { return Files::Read(path); });
    if (GetParam().IsLinkAsked) {
        // A start signed in to a platform account, whose link the backend fails to answer.
        Backend.On("/id/api/v1/provideraccounts", 500, "down");
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
        LaunchAndLogIn();
        ASSERT_TRUE(
            RunUntil([this] { return Backend.CountOf("/id/api/v1/provideraccounts") == 1; }, 10));
        RunFor(2);
        Quit();
        Outside<GameServicesStandIn>().Available = false;
        Logged.TakeErrors("Request error");
        Logged.TakeErrors("ResponseCode = 500");
    }
    if (GetParam().IsFilePutBack)
        for (int i = 0; i < files.Count(); ++i)
            if (beforeTheLink[i]) Files::Write(files[i], *beforeTheLink[i]);

    // The backend tells the truth again; the password is lost, and a new account takes the
    // login's place.
    Backend.On(CoinsPath, [coins = Coins](const auto& request) { return coins->Serve(request); });
    Backend.On(SignUpPath, 200,
               R"({"access_token": "tok-new", "EncodedUserId": 10, "AppVersion": "1.4.0",
                   "IsTestUser": false, "Login": "keeper-10", "Password": "other-pw"})");
    Outside<IProtectedStorage>().Delete("PasswordKey");
    Coins->Balance = 0;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 10));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    const int moved = GetParam().Moved;
    EXPECT_EQ(Moves(), List<std::int64_t>{moved});
    EXPECT_EQ(Coins->Balance, moved);
    EXPECT_EQ(Held(CurrencyType::Hard), moved);
    Logged.TakeErrors("keeper-9");
}

// Told the truth, 100 above it and 15 below it; 15 below it with a link asked since the sign-up.
INSTANTIATE_TEST_SUITE_P(
    Answered, CoinsLedgerLieTest,
    testing::Values(BalanceLie{.Lie = 0, .Moved = 20}, BalanceLie{.Lie = 100, .Moved = 20},
                    BalanceLie{.Lie = -15, .Moved = 20},
                    BalanceLie{.Lie = -15, .IsLinkAsked = true, .Moved = 5},
                    BalanceLie{.Lie = -15, .IsLinkAsked = true, .Moved = 5, .IsFilePutBack = true}),
    [](const auto& info) {
        const BalanceLie& lie = info.param;
        return std::string(lie.Lie == 0  ? "True"
                           : lie.Lie > 0 ? "Higher"
                                         : "Lower") +
               (lie.IsLinkAsked ? "ThenALinkAsked" : "") +
               (lie.IsFilePutBack ? "WithTheGemsFilePutBackFromBefore" : "");
    });

// A gems file of an older version keeps no balances: the device's count held the balance of the
// login that it played on, and the changes of the file on top. A login given up before its first
// balance read still leaves that count, once, to the account that takes its place.
TEST_F(CoinsLedgerTest, AnOlderFilesLoginGivenUpBeforeItsFirstReadLeavesWhatTheDeviceHeld) {
    const std::string backend = Settings.BackendProductionApiMap;
    Settings.BackendProductionApiMap = "";
    StartGame();
    Hold(CurrencyType::Hard, 75);
    Quit();
    Settings.BackendProductionApiMap = backend;
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = 5, .Source = "Old", .Login = "old-user"},
        }});
        storage.Save();
    }
    Json older = Json::Parse(LedgerFile());
    older.Remove("Balances");
    for (Json& entry : older.Find("Collection")->Items()) entry.Remove("DeliveredTo");
    Files::Write(DataPath("coins_transactions.dat"),
                 SerializationFactory::EncoderForWriting()->Encrypt(older.ToString()));
    // Its password lost with the protected storage, the login is given up at once.
    Outside<IPreferences>().SetString("LoginKey", "old-user");
    Coins->Balance = 0;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    RunFor(2);
    const List<Json> sent = SentChanges();
    ASSERT_EQ(sent.Count(), 1);
    EXPECT_EQ(sent[0].At("Amount").AsInteger(), 75);
    EXPECT_EQ(sent[0].At("Source").AsString(), ApiCoinsTransactionsService::DeviceGemsSource);
    EXPECT_EQ(Coins->Balance, 75);
    EXPECT_EQ(Held(CurrencyType::Hard), 75);
    EXPECT_EQ(Logged.Count("old-user is given up"), 1);
}

// While the install plays on a new account because its login is kept aside as refused, the count
// shown is the new account's, and the player is told, once a run, what the refused login holds as
// far as the device knows and that it is not lost.
TEST_F(CoinsLedgerTest, WhileALoginIsRefusedThePlayerIsToldWhatItHolds) {
    // The new account that stands in has a token and gems of its own.
    const auto standIn = std::make_shared<std::atomic<int>>(0);
    Backend.On(SignUpPath, 200,
               R"({"access_token": "tok-new", "EncodedUserId": 10, "AppVersion": "1.4.0",
                   "IsTestUser": false, "Login": "stand-in-10", "Password": "other-pw"})");
    Backend.On(CoinsPath, [coins = Coins, standIn](const FakeBackend::Request& request) {
        if (request.Headers.GetOr("Authorization", "") != "Bearer tok-new")
            return coins->Serve(request);
        if (request.Method == "POST")
            *standIn += static_cast<int>(Json::Parse(request.Body).At("Amount").AsInteger());
        return FakeBackend::Answer{200, Format(R"({{"HardCoins": {0}}})", standIn->load())};
    });
    Coins->Balance = 50;
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 50; }, 10));
    // A login with no inn beside it: the player answers the question about the cloud's empty copy,
    // which takes the window from the notice that the save was not found; the notice comes back
    // once the question is answered, and is read. A start that never showed it would tell it again.
    List<std::string> read;
    for (int window = 0; window < 4; ++window) {
        Play(window == 0 ? "until-window ConfirmWindow 10" : "wait-for-window ConfirmWindow 2");
        if (!GameState::IsShown(PopupType::ConfirmWindow)) break;
        const auto* args = PopupManager::Instance()
                               ->GetPopupByType(PopupType::ConfirmWindow)
                               ->Args()
                               .TryAs<ConfirmWindowArgs>();
        read.Add(args ? args->Title : "");
        Play("tap ConfirmWindow/Yes \n wait 1");
    }
    EXPECT_EQ(Join(read, " / "), Lang::Get("CloudSaveUnusable.Title", ESheet::Interface) + " / " +
                                     Lang::Get("Save.MissingTitle", ESheet::Common));
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    Quit();

    {
        // A change that did not reach the backend before the process ended.
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = 8, .Source = "Old", .Login = "keeper-9"},
        }});
        storage.Save();
    }
    RefuseLogin("keeper-9", std::make_shared<std::atomic<bool>>(true));
    StartGame();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 0; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    const std::string told = Play("until-window ConfirmWindow 10 \n tree");
    EXPECT_THAT(told, testing::HasSubstr("Your gems are safe"));
    EXPECT_THAT(told, testing::HasSubstr("out of reach: 58."));
    EXPECT_EQ(Held(CurrencyType::Hard), 0);
    Play("tap ConfirmWindow/Yes \n wait 1");
    // Once a run.
    RunFor(ApiCoinsTransactionsService::UpdatePeriodSeconds + 5);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_EQ(Coins->Balance, 50);
    EXPECT_GE(Logged.TakeErrors("InvalidCredentials"), 1);
    EXPECT_GE(Logged.TakeErrors("Invalid login-password"), 1);
}

// A login given up, and a chest of 30 gems bought since from the account in use, not yet sent;
// that account refuses a spend beyond what it holds, as the backend does. The gems that the login
// held reach it before the spend made from them, which that account would otherwise refuse with
// the chest already given. A debt instead (of the 7 gems that the account last held, another
// device put 30 there: this device spent 23 more than it put there) goes after the spend, which
// was made from a balance that never held it: the account in use, holding 49, pays the chest, and
// refuses the debt that it then lacks, which the player keeps.
struct MoveBesideSpend {
    const char* Name = "";
    int GoneBalance = 0;
    // This device's share of the login given up; none is the whole balance.
    std::optional<int> GoneShare;
    int InUse = 0;
    List<std::int64_t> Sent;
    List<std::int64_t> Refused;
    int Held = 0;
};

class MoveBesideSpendTest : public CoinsLedgerTest,
                            public testing::WithParamInterface<MoveBesideSpend> {};

TEST_P(MoveBesideSpendTest, ASpendMadeBeforeALoginIsGivenUpIsPaidWhateverItsGemsMove) {
    const MoveBesideSpend& row = GetParam();
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "gone-user", .Coins = row.GoneBalance});
        if (row.GoneShare) storage.Shares().Add({.Login = "gone-user", .Coins = *row.GoneShare});
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Created,
            .Payload = {.Coins = -30,
                        .Source = "Chest",
                        .OperationType = Corvane::Domain::CoinsOperationType::Spend,
                        .Login = std::nullopt},
        }});
        storage.Save();
    }
    Coins->Balance = row.InUse;
    auto refused = std::make_shared<List<std::int64_t>>();
    Backend.On(CoinsPath, [coins = Coins, refused](const FakeBackend::Request& request) {
        if (request.Method == "POST") {
            const std::int64_t amount = Json::Parse(request.Body).At("Amount").AsInteger();
            const std::lock_guard lock(coins->Mutex);
            if (amount < 0 && coins->AccountOf(request) + amount < 0) {
                refused->Add(amount);
                return LoopbackServer::Answer{
                    400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"};
            }
        }
        return coins->Serve(request);
    });
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              row.Sent);
    EXPECT_EQ(*refused, row.Refused);
    ASSERT_TRUE(RunUntil([&] { return Held(CurrencyType::Hard) == row.Held; }, 10));
    EXPECT_EQ(Coins->Balance, row.Held);
    Logged.TakeErrors("Request error");
}

INSTANTIATE_TEST_SUITE_P(GivenUp, MoveBesideSpendTest,
                         testing::Values(MoveBesideSpend{.Name = "Brought",
                                                         .GoneBalance = 40,
                                                         .Sent = {40, -30},
                                                         .Held = 10},
                                         MoveBesideSpend{.Name = "Owed",
                                                         .GoneBalance = 7,
                                                         .GoneShare = -23,
                                                         .InUse = 49,
                                                         .Sent = {-30, -23},
                                                         .Refused = {-23},
                                                         .Held = 19}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A game ended while an earn of the season pass was handed to the ledger on the account that
// stood in for a refused login: the progress still holds the earn's record, and the ledger holds
// the earn for that account, not yet answered, or has had it answered there and taken the balance
// that holds it. At the next start the refused login holds again, and the account that stood in
// is given up: its gems, with the earn, move to the login in use. The record is handed to the
// ledger at the game's start, before that move (the login is slow) or after it. Whichever, the
// earn reaches the backend once, at this start and at the next; so too when more changes than
// the ledger keeps the ids of from earlier runs leave the list with it at once.
struct MovedEarn {
    const char* Name = "";
    bool IsAnswered = false;
    bool IsHandedOverFirst = false;
    // Changes on the account that stood in after the season pass's earn, an earn and a spend of 1
    // gem in turn, answered there before the game ended, their balance not yet taken.
    int AnsweredAfter = 0;
};

void PrintTo(const MovedEarn& earn, std::ostream* out) { *out << earn.Name; }

class MovedEarnTest : public CoinsLedgerTest, public testing::WithParamInterface<MovedEarn> {
protected:
    static constexpr const char* StandIn = "stand-in-10";

    // The account that stands in answers logins and gems of its own.
    void AnswerTheStandIn() {
        Backend.On(TokenPath, [](const FakeBackend::Request& request) {
            if (Contains(request.Body, Format("Login={0}&", StandIn)))
                return FakeBackend::Answer{200,
                                           R"({"access_token": "tok-stand-in", "EncodedUserId": 10,
                             "AppVersion": "1.4.0", "IsTestUser": false})"};
            return FakeBackend::Answer{200, TokenAnswer("tok-login")};
        });
        Backend.On(CoinsPath, [coins = Coins, standIn = StandInGems](const auto& request) {
            if (request.Headers.GetOr("Authorization", "") != "Bearer tok-stand-in")
                return coins->Serve(request);
            if (request.Method == "POST")
                *standIn += static_cast<int>(Json::Parse(request.Body).At("Amount").AsInteger());
            return FakeBackend::Answer{200, Format(R"({{"HardCoins": {0}}})", standIn->load())};
        });
    }
    // Plays on the account that stands in, and ends with the earn's record on disk: answered
    // there, or waiting in the ledger's file for it, and `answeredAfter` changes answered after it
    // (see `MovedEarn`). Gives the earn's id.
    std::string EarnOnTheStandIn(bool isAnswered, int answeredAfter) {
        Outside<IPreferences>().SetString("LoginKey", StandIn);
        Outside<IProtectedStorage>().Write("PasswordKey", "stand-in-pw");
        StartGame();
        EXPECT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
        std::string earn = Random::NewGuid();
        if (isAnswered) {
            Hold(CurrencyType::Hard, 40);
            EXPECT_TRUE(RunUntil([this] { return *StandInGems == 40; }, 10));
            EXPECT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
            earn = SentChanges().Last().At("TransactionId").AsString();
        } else {
            Get::Service<CurrencySystem>()->SetCurrencyUntracked(
                CurrencyType::Hard, 40, Corvane::Domain::CoinsOperationType::Default, "Test", true,
                true);
        }
        // The write that drops the record never came.
        GameState::Progress().GemEarns = {{.Id = earn, .Gems = 40, .Source = "AllHartholdPass;"}};
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        Utils::FinishPendingWrites();
        Quit();
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        if (!isAnswered)
            storage.Transactions().Add(CoinsTransaction{{
                .Id = earn,
                .Status = TransactionStatus::Created,
                .Payload = {.Coins = 40,
                            .Source = "AllHartholdPass;",
                            .OperationType = Corvane::Domain::CoinsOperationType::Earn,
                            .Login = StandIn},
            }});
        for (int i = 0; i < answeredAfter; ++i) {
            const bool isEarn = i % 2 == 0;
            storage.Transactions().Add(CoinsTransaction{{
                .Id = Random::NewGuid(),
                .Status = TransactionStatus::Accepted,
                .Payload = {.Coins = isEarn ? 1 : -1,
                            .Source = "Quest;",
                            .OperationType = isEarn ? Corvane::Domain::CoinsOperationType::Earn
                                                    : Corvane::Domain::CoinsOperationType::Spend,
                            .Login = StandIn},
            }});
        }
        storage.Save();
        return earn;
    }

    const std::shared_ptr<std::atomic<int>> StandInGems = std::make_shared<std::atomic<int>>(0);
};

TEST_P(MovedEarnTest, AnEarnThatMovedWithAGivenUpAccountIsNotHandedOverAgain) {
    AnswerTheStandIn();
    EarnOnTheStandIn(GetParam().IsAnswered, GetParam().AnsweredAfter);
    const int sentBefore = SentChanges().Count();

    // The login refused before holds again, and the one that stood in is given up.
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    // The login waits, or else the game's start waits for the version check that follows it.
    const char* held = GetParam().IsHandedOverFirst ? TokenPath : VersionsPath;
    Backend.Hold(held);
    Launch();
    if (GetParam().IsHandedOverFirst) {
        ASSERT_TRUE(RunUntil(AreEarnsHandedOver, 20));
        EXPECT_TRUE(Moves().IsEmpty());
    } else {
        ASSERT_TRUE(RunUntil([this] { return Logged.Count("is given up") == 1; }, 20));
        EXPECT_FALSE(AreEarnsHandedOver());
    }
    Backend.Release(held);
    ASSERT_TRUE(RunUntil(AreEarnsHandedOver, 20));
    ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 20));
    RunFor(5);
    EXPECT_EQ(Moves(), List<std::int64_t>{40});
    EXPECT_EQ(SentChanges().Count(), sentBefore + 1);
    // The account given up keeps its count, and is never taken again.
    EXPECT_EQ(*StandInGems, GetParam().IsAnswered ? 40 : 0);
    EXPECT_EQ(Coins->Balance, 40);
    EXPECT_EQ(Held(CurrencyType::Hard), 40);

    Quit();
    LaunchAndLogIn();
    RunFor(5);
    EXPECT_EQ(SentChanges().Count(), sentBefore + 1);
    EXPECT_EQ(Coins->Balance, 40);
    EXPECT_EQ(Held(CurrencyType::Hard), 40);
}

INSTANTIATE_TEST_SUITE_P(
    Start, MovedEarnTest,
    testing::Values(MovedEarn{"NotAnsweredHandedOverAfterTheMove", false, false},
                    MovedEarn{"NotAnsweredHandedOverBeforeTheMove", false, true},
                    MovedEarn{"AnsweredHandedOverAfterTheMove", true, false},
                    MovedEarn{"AnsweredHandedOverBeforeTheMove", true, true},
                    MovedEarn{"AnsweredWith300MoreHandedOverAfterTheMove", true, false, 300}),
    [](const auto& info) { return std::string(info.param.Name); });

// The gems of a cloud copy that replaces the save are the account's own, already in its balance:
// they never go up to it as the device's, neither when the balance asked before the copy came
// answers after it, nor when the balance asked for the copy fails and a later pass takes one.
// The account that stood in for a refused login was linked to the platform account. When the
// refused login holds again and the one that stood in is given up, a spend made from its gems out
// of reach goes to its account first, through its own login, which reads what it holds then. It
// waits for the link's answer:
// - the link still reaches it and hands it over: its gems stay there. Moved to the login that came
//   back, they would be held twice;
// - the link is answered without a hand-over (it reaches nobody any more, as after a wipe, and is
//   the returning login's now), or hands over another backend user (a backend that lost its
//   accounts gave the link to a new one): what it held moves once, as after any other login given
//   up.
enum class LinkAnswer { HandsItOver, HandsOverAnother, ReachesNobody };

class GivenUpLinkTest : public CoinsLedgerTest, public testing::WithParamInterface<LinkAnswer> {};

TEST_P(GivenUpLinkTest, ALoginGivenUpThatHoldsALinkKeepsItsGemsWhileTheLinkReachesIt) {
    const bool handsOver = GetParam() == LinkAnswer::HandsItOver;
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-user", .Coins = 66});
        storage.Shown() = "old-user";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "old-user");
    Outside<IProtectedStorage>().Write("PasswordKey", "old-pw");
    const auto refusesOldUser = std::make_shared<std::atomic<bool>>(true);
    RefuseLogin("old-user", refusesOldUser);
    const auto signIn = [] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
    };
    signIn();
    // Linked to nobody yet: the link is made on the account that stands in.
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    Launch();
    ASSERT_TRUE(RunUntil([this] { return Backend.CountOf("/id/api/v1/provideraccounts") == 1; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    Change(10, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil([this] { return Coins->Balance == 10; }, 10));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    Logged.TakeErrors("Invalid login-password: old-user");
    Logged.TakeErrors("InvalidCredentials");
    Quit();
    {
        // A spend of those gems made out of reach, not yet sent.
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = -5,
                        .Source = "Shop",
                        .OperationType = Corvane::Domain::CoinsOperationType::Spend,
                        .Login = "keeper-9"},
        }});
        storage.Save();
    }

    *refusesOldUser = false;
    // The login that comes back is another backend user than the one that stood in for it.
    Backend.On(TokenPath, [](const FakeBackend::Request& request) {
        if (Contains(request.Body, "Login=keeper-9&"))
            return FakeBackend::Answer{200, TokenAnswer("tok-stand-in")};
        return FakeBackend::Answer{
            200, R"({"access_token": "tok-own", "EncodedUserId": 12, "AppVersion": "1.4.0",
                     "IsTestUser": false})"};
    });
    Backend.On("/id/api/v1/provideraccounts", 200,
               GetParam() == LinkAnswer::HandsItOver ? TokenAnswer("tok-shared")
               : GetParam() == LinkAnswer::HandsOverAnother
                   ? R"({"access_token": "tok-other", "EncodedUserId": 44, "AppVersion": "1.4.0",
                        "IsTestUser": false})"
                   : "{}");
    signIn();
    LaunchAndLogIn();
    ASSERT_TRUE(
        RunUntil([this] { return Backend.CountOf("/id/api/v1/provideraccounts") == 2; }, 10));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
    RunFor(3);
    const List<Json> sent = SentChanges();
    const int moves = sent.CountIf([](const Json& change) {
        return change.At("Source").AsString() == ApiCoinsTransactionsService::DeviceGemsSource;
    });
    const List<FakeBackend::Request> spends =
        RequestsTo(CoinsPath, "POST").Where([](const FakeBackend::Request& request) {
            return Json::Parse(request.Body).At("Amount").AsInteger() == -5;
        });
    // Before the login that stood in is given up, the spend goes to its account through its own
    // login, and its balance is read there.
    ASSERT_EQ(spends.Count(), 1);
    EXPECT_EQ(spends[0].Headers.GetOr("Authorization", ""), "Bearer tok-stand-in");
    if (handsOver) {
        EXPECT_EQ(moves, 0);
        EXPECT_EQ(Logged.Count("holds the link"), 1);
    } else {
        // Its 10 less the spend.
        EXPECT_EQ(moves, 1);
        EXPECT_EQ(sent.Last().At("Amount").AsInteger(), 5);
    }
    // Either way, the one account that the stand-in backend keeps holds the earn less the spend
    // once: 10 - 5 in the link's account, with the same 5 moved on top of it when it moves.
    EXPECT_EQ(Coins->Balance, handsOver ? 5 : 10);
    EXPECT_EQ(Held(CurrencyType::Hard), Coins->Balance);
    // Kept with the link, the account is reached by no login any more, only by the link: it is
    // marked so, through the link, for the device whose sign-out would close that last way.
    const List<FakeBackend::Request> marks =
        RequestsTo(UserAttributesBatchPath, "POST").Where([](const FakeBackend::Request& request) {
            return Contains(request.Body, ApiUserAttributesService::ReachedOnlyByLinkKey);
        });
    ASSERT_EQ(marks.Count(), handsOver ? 1 : 0);
    if (!handsOver) return;
    EXPECT_EQ(marks[0].Headers.GetOr("Authorization", ""), "Bearer tok-shared");

    // Later a sign-out elsewhere unlinks that account, and the link is the login's in use now,
    // another user. The mark had that sign-out take the account's 5 along to that device's own
    // login (the one balance of this backend stands for every account): what this device put
    // there has left it, and moves no more.
    Quit();
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    signIn();
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil(
        [] {
            return !Ledger().Storage()->Shares().Any(
                [](const auto& share) { return share.IsKeptWithLink; });
        },
        20));
    for (int start = 0; start < 2; ++start) {
        RunFor(5);
        EXPECT_EQ(SentChanges().Count(), sent.Count());
        EXPECT_EQ(Coins->Balance, 5);
        Quit();
        signIn();
        LaunchAndLogIn();
    }
}

INSTANTIATE_TEST_SUITE_P(Link, GivenUpLinkTest,
                         testing::Values(LinkAnswer::HandsItOver, LinkAnswer::HandsOverAnother,
                                         LinkAnswer::ReachesNobody),
                         [](const auto& info) {
                             switch (info.param) {
                             case LinkAnswer::HandsItOver: return std::string("HandsItOver");
                             case LinkAnswer::HandsOverAnother:
                                 return std::string("HandsOverAnother");
                             case LinkAnswer::ReachesNobody: return std::string("ReachesNobody");
                             }
                             return std::string();
                         });

// The platform account's link handed this install its own login's account back (the same backend
// user) while that login was refused or in use: the gems put there through the link are that
// login's. Once the link hands over another player, they are neither lost with the login that
// stood in at the time nor moved while the login still holds them:
// - the login holds: they stay on it, and a spend made for the linked player that never reached
//   it waits for that login;
// - the login is given up for good at this start: they move with it, with what it held itself.
struct OwnUserLinked {
    const char* Name = "";
    bool IsGivenUp = false;
    List<std::int64_t> Moved;
};

void PrintTo(const OwnUserLinked& linked, std::ostream* out) { *out << linked.Name; }

class OwnUserLinkedTest : public CoinsLedgerTest,
                          public testing::WithParamInterface<OwnUserLinked> {};

TEST_P(OwnUserLinkedTest, GemsPutOnTheOwnLoginThroughTheLinkAreThatLogins) {
    const bool isGivenUp = GetParam().IsGivenUp;
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = -30,
                        .Source = "Shop;Chest;",
                        .OperationType = Corvane::Domain::CoinsOperationType::Spend,
                        .Login = linked},
        }});
        storage.Balances().Add({.Login = "own-user", .Coins = 67});
        storage.Shares().Add({.Login = "own-user", .UserId = 1, .Coins = 67});
        if (isGivenUp) {
            storage.Balances().Add({.Login = "stand-in", .Coins = 0});
            storage.Shares().Add({.Login = "stand-in", .UserId = 9, .Coins = 0});
        }
        // Handed over while a login stood in that this install has given up since, or while the
        // refused one stands in now.
        storage.Shares().Add({.Login = linked,
                              .UserId = 1,
                              .Coins = 145,
                              .WaitsFor = isGivenUp ? "stand-in" : "gone-stand-in"});
        storage.Shown() = linked;
        storage.Save();
    }
    if (isGivenUp) {
        // Refused at its third later start, a day on.
        Outside<IPreferences>().SetString("LoginKey", "stand-in");
        Outside<IProtectedStorage>().Write("PasswordKey", "stand-pw");
        Outside<IProtectedStorage>().WriteTogether(
            {{"RefusedLoginKey", "own-user"},
             {"RefusedPasswordKey", "own-pw"},
             {BackendApi::UserCredentials::RefusedLoginStartsKey, "2"},
             {BackendApi::UserCredentials::RefusedLoginSinceKey, "1000"}});
        RefuseLogin("own-user", std::make_shared<std::atomic<bool>>(true));
        // Signed out since: the link is made anew, on the login that stands in.
        Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    } else {
        Outside<IPreferences>().SetString("LoginKey", "own-user");
        Outside<IProtectedStorage>().Write("PasswordKey", "own-pw");
        Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
        // Another folder's login holds the link now.
        Backend.On("/id/api/v1/provideraccounts", 200,
                   R"({"access_token": "tok-other", "EncodedUserId": 44, "AppVersion": "1.4.0",
                       "IsTestUser": false})");
    }
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    Launch();
    ASSERT_TRUE(
        RunUntil([this] { return Backend.CountOf("/id/api/v1/provideraccounts") >= 1; }, 20));
    RunFor(10);
    EXPECT_EQ(Moves(), GetParam().Moved);
    const CoinsTransactionStorage& storage = *Ledger().Storage();
    if (isGivenUp) {
        // The spend went with the login's gems: 67 + 145 - 30.
        EXPECT_FALSE(storage.Transactions().Any(
            [](const CoinsTransaction& t) { return t.Payload.Coins == -30; }));
        EXPECT_FALSE(storage.Shares().Any([](const auto& share) { return share.UserId == 1; }));
    } else {
        const auto* own = storage.Shares().Find(
            [](const auto& share) { return !share.IsLeft && share.Login == "own-user"; });
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->Coins, 67 + 145);
        // The spend waits for its account, which the requests speak for again at the next start.
        EXPECT_TRUE(storage.Transactions().Any([](const CoinsTransaction& t) {
            return t.Payload.Coins == -30 && t.Payload.Login == "own-user" &&
                   !BackendApi::IsSettled(t.Status);
        }));
        EXPECT_EQ(Logged.Count("given back"), 0);
    }
    Logged.TakeErrors("Invalid login-password: own-user");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(
    Link, OwnUserLinkedTest,
    testing::Values(OwnUserLinked{.Name = "HoldsAgain", .IsGivenUp = false, .Moved = {}},
                    OwnUserLinked{.Name = "GivenUp", .IsGivenUp = true, .Moved = {67, 115}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The own login own-user, user 9, holds 167 gems and the platform account's link, and three chests
// were bought from them out of reach. At the next start it is refused, the login stand-in plays in
// its place, and the platform account's link hands over own-user's own user: its balance, 167,
// lacks the three spends, which wait for own-user. The device shows 77, as far as it knows what the
// account holds, and two chests more are bought through the link. Then own-user holds again, or is
// given up while the link still hands its user over: either way the three spends reach the account
// once, none is refused, and no gem moves.
class RefusedOwnUserLinkedTest : public CoinsLedgerTest,
                                 public testing::WithParamInterface<bool> {};

TEST_P(RefusedOwnUserLinkedTest, TheGemsShownLackTheRefusedLoginsSpendsNotYetCarriedOut) {
    const bool isGivenUp = GetParam();
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        for (int i = 0; i < 3; ++i)
            storage.Transactions().Add(CoinsTransaction{{
                .Id = Random::NewGuid(),
                .Status = TransactionStatus::Failed,
                .Payload = {.Coins = -30,
                            .Source = "Shop;Chest;",
                            .OperationType = Corvane::Domain::CoinsOperationType::Spend,
                            .Login = "own-user"},
            }});
        storage.Balances().Add({.Login = "own-user", .Coins = 167});
        storage.Shares().Add({.Login = "own-user", .UserId = 9, .Coins = 167, .Held = 167});
        storage.Links().Add({.Login = "own-user",
                             .Account = ApiCoinsTransactionsService::LinkedAccountKey(
                                 BackendApi::ProviderAccountType::Google, "player-7")});
        storage.Shown() = "own-user";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "stand-in");
    Outside<IProtectedStorage>().Write("PasswordKey", "stand-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    Outside<IProtectedStorage>().WriteTogether(
        {{"RefusedLoginKey", "own-user"}, {"RefusedPasswordKey", "own-pw"}});
    const auto refuses = std::make_shared<std::atomic<bool>>(true);
    Backend.On(TokenPath, [refuses](const FakeBackend::Request& request) {
        const std::string asked = LoginAskedIn(request);
        if (asked == "own-user" && *refuses)
            return FakeBackend::Answer{
                400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        return FakeBackend::Answer{
            200, Format(R"({{"access_token": "tok-{0}", "EncodedUserId": {1}, "AppVersion": "1.4.0",
                            "IsTestUser": false}})",
                        asked == "stand-in" ? "stand-in" : "login", asked == "stand-in" ? 10 : 9)};
    });
    Backend.On("/id/api/v1/provideraccounts", 200,
               R"({"access_token": "tok-login", "EncodedUserId": 9, "AppVersion": "1.4.0",
                   "IsTestUser": false})");
    Coins->Balance = 167;
    Coins->Apart.Set("stand-in", 0);
    const auto platformIn = [] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
    };
    platformIn();
    Launch();
    ASSERT_TRUE(RunUntil([this] { return Backend.CountOf("/id/api/v1/provideraccounts") >= 1; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(10);
    EXPECT_EQ(Held(CurrencyType::Hard), 77);
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    ASSERT_TRUE(RunUntil([this] { return Coins->Balance == 107; }, 10));
    RunFor(3);
    EXPECT_EQ(Held(CurrencyType::Hard), 17);
    Quit();

    if (isGivenUp) {
        // Refused at its third later start, a day on.
        Outside<IProtectedStorage>().WriteTogether(
            {{BackendApi::UserCredentials::RefusedLoginStartsKey, "2"},
             {BackendApi::UserCredentials::RefusedLoginSinceKey, "1000"}});
    } else {
        *refuses = false;
    }
    platformIn();
    Launch();
    ASSERT_TRUE(
        RunUntil([] { return Ledger().Storage() && Ledger().Storage()->Transactions().IsEmpty(); },
                 BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(5);
    EXPECT_EQ(
        SentChanges().CountIf([](const Json& c) { return c.At("Amount").AsInteger() == -30; }), 5);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    EXPECT_EQ(Coins->Balance, 17);
    EXPECT_EQ(Held(CurrencyType::Hard), 17);
    EXPECT_FALSE(BackendApi::UserCredentials::RefusedLogin().has_value());
    Logged.TakeErrors("Invalid login-password: own-user");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Link, RefusedOwnUserLinkedTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "GivenUp" : "HoldsAgain");
});

// A login given up while whether the backend lost its accounts is not known: the platform
// account then hands over another player than the one that this device put 186 gems on while
// that login was in use. That player is lost only if the backend lost its accounts:
// - refused while another login is kept aside as refused already, the login is given up at once:
//   the share waits with the one kept aside, which holds again at the next start;
// - the login kept aside holds again, and the one that stood in for it is given up: the backend
//   kept its accounts.
// Either way the player keeps its gems, and nothing moves.
class LoginGivenUpMeanwhileTest : public CoinsLedgerTest,
                                  public testing::WithParamInterface<bool> {};

TEST_P(LoginGivenUpMeanwhileTest, ALinkedPlayerThatWaitedWithItIsThereAsLongAsTheBackendKeptIt) {
    const bool isSecondRefused = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "second-own", .Coins = 0});
        storage.Shares().Add({.Login = "second-own", .UserId = 9, .Coins = 0});
        storage.Shares().Add(
            {.Login = linked, .UserId = 22, .Coins = 186, .WaitsFor = "second-own"});
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "second-own");
    Outside<IProtectedStorage>().Write("PasswordKey", "second-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    Outside<IProtectedStorage>().WriteTogether(
        {{"RefusedLoginKey", "first-own"}, {"RefusedPasswordKey", "first-pw"}});
    const auto refuses = std::make_shared<std::atomic<bool>>(isSecondRefused);
    Backend.On(TokenPath, [refuses](const FakeBackend::Request& request) {
        const bool isRefused = request.Body.find("Login=first-own&") != std::string::npos ||
                               request.Body.find("Login=second-own&") != std::string::npos;
        if (isRefused && *refuses)
            return FakeBackend::Answer{
                400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        return FakeBackend::Answer{200, TokenAnswer("tok-login")};
    });
    Backend.On("/id/api/v1/provideraccounts", 200,
               R"({"access_token": "tok-other", "EncodedUserId": 44, "AppVersion": "1.4.0",
                   "IsTestUser": false})");
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    const auto waitsWithTheFirst = [] {
        return Ledger().Storage()->Shares().Any([](const auto& share) {
            return share.IsLeft && share.Coins == 186 && share.WaitsFor == "first-own";
        });
    };
    Launch();
    ASSERT_TRUE(RunUntil([this] { return Backend.CountOf("/id/api/v1/provideraccounts") >= 1; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(10);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    EXPECT_TRUE(waitsWithTheFirst());
    if (!isSecondRefused) return;

    Quit();
    Logged.TakeErrors("Invalid login-password: second-own");
    Logged.TakeErrors("InvalidCredentials");
    *refuses = false;
    // The platform's stand-in went with the process.
    Outside<GameServicesStandIn>().Available = true;
    Outside<GameServicesStandIn>().Account = "player-7";
    LaunchAndLogIn();
    RunFor(15);
    EXPECT_EQ(Logged.Count("The login refused before holds again: first-own"), 1);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    EXPECT_TRUE(waitsWithTheFirst());
}

INSTANTIATE_TEST_SUITE_P(Link, LoginGivenUpMeanwhileTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "RefusedWhileAnotherIsKeptAside" : "StoodInForOneThatHolds");
});

// This device put 39 gems on a linked player, now left, while its login second-own was in use.
// The login first-own is kept aside as refused since 1000 s: the backend lost it then. Now
// second-own is refused too and given up at once, and first-own, refused at every later start, is
// given up for its refusals and found lost. Read at 2000 s, after first-own's refusal began, the
// player was still there after that loss, which tells nothing of it: another device may have taken
// its gems along. Second-own, kept in doubt for it, holds when it is asked again: the backend kept
// its accounts, and nothing moves. Read at 500 s, before it, the player may have been lost with
// first-own, and the 39 move once. Either way the accounts hold the same after a restart. Where the
// ledger's file counted its writes at the read and where it first saw first-own refused, that
// order holds whatever the device's clock said at either.
struct ReadSinceRefusedCase {
    std::string Name;
    std::int64_t ReadAt = 0;
    std::optional<std::int64_t> ReadAtWrite;
    std::optional<std::int64_t> RefusedAtWrite;
    bool IsReadAfterTheRefusal = false;
};

class ReadSinceRefusedTest : public CoinsLedgerTest,
                             public testing::WithParamInterface<ReadSinceRefusedCase> {};

TEST_P(ReadSinceRefusedTest, APlayerReadAfterARefusalBeganIsNotLostWithThatLogin) {
    const ReadSinceRefusedCase& row = GetParam();
    const bool isReadAfterTheRefusal = row.IsReadAfterTheRefusal;
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "second-own", .Coins = 0});
        storage.Shares().Add({.Login = "second-own", .UserId = 9, .Coins = 0});
        storage.Shares().Add({.Login = linked,
                              .UserId = 22,
                              .Coins = 39,
                              .IsLeft = true,
                              .WaitsFor = "second-own",
                              .ReadAt = row.ReadAt,
                              .ReadAtWrite = row.ReadAtWrite});
        storage.Shown() = "second-own";
        storage.Refused() = "first-own";
        storage.RefusedAtWrite() = row.RefusedAtWrite;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "second-own");
    Outside<IProtectedStorage>().Write("PasswordKey", "second-pw");
    Outside<IProtectedStorage>().WriteTogether(
        {{BackendApi::UserCredentials::RefusedLoginKey, "first-own"},
         {BackendApi::UserCredentials::RefusedPasswordKey, "first-pw"},
         {BackendApi::UserCredentials::RefusedLoginStartsKey, "1"},
         {BackendApi::UserCredentials::RefusedLoginSinceKey, "1000"}});
    // Second-own is refused at the first start alone.
    const auto isFirstStart = std::make_shared<std::atomic<bool>>(true);
    Backend.On(TokenPath, [isFirstStart](const FakeBackend::Request& request) {
        const std::string asked = LoginAskedIn(request);
        if (asked == "first-own" || (asked == "second-own" && *isFirstStart))
            return FakeBackend::Answer{
                400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        return FakeBackend::Answer{200, TokenAnswer("tok-login")};
    });
    const auto startAndSettle = [&] {
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(RunUntil(
            [&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 70));
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
        RunFor(5);
    };
    // Second-own is given up at the first start, first-own at the next, which is then asked again
    // until it is found lost.
    const auto isDecided = [] {
        return !BackendApi::UserCredentials::RefusedLogin() &&
               !BackendApi::UserCredentials::LoginInDoubt();
    };
    startAndSettle();
    *isFirstStart = false;
    for (int later = 0; later < 5 && !isDecided(); ++later) {
        Quit();
        Pass(TimeSpan::FromHours(4));
        startAndSettle();
    }
    ASSERT_TRUE(isDecided());
    const std::int64_t moved = isReadAfterTheRefusal ? 0 : 39;
    for (int restart = 0; restart < 2; ++restart) {
        if (restart > 0) {
            Quit();
            startAndSettle();
        }
        EXPECT_EQ(Moves(), isReadAfterTheRefusal ? List<std::int64_t>{} : List<std::int64_t>{39});
        EXPECT_EQ(Coins->Balance, moved);
        EXPECT_EQ(Held(CurrencyType::Hard), moved);
    }
    Logged.TakeErrors("Invalid login-password: second-own");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(
    Link, ReadSinceRefusedTest,
    testing::Values(ReadSinceRefusedCase{.Name = "ReadAfterTheRefusalBegan",
                                         .ReadAt = 2000,
                                         .IsReadAfterTheRefusal = true},
                    ReadSinceRefusedCase{.Name = "ReadBeforeTheRefusalBegan", .ReadAt = 500},
                    ReadSinceRefusedCase{.Name = "ReadAfterTheRefusalBeganOnAClockSetBack",
                                         .ReadAt = 500,
                                         .ReadAtWrite = 1,
                                         .RefusedAtWrite = 0,
                                         .IsReadAfterTheRefusal = true},
                    ReadSinceRefusedCase{.Name = "ReadBeforeTheRefusalBeganOnAClockSetAhead",
                                         .ReadAt = 2000,
                                         .ReadAtWrite = 0,
                                         .RefusedAtWrite = 1}),
    [](const auto& info) { return info.param.Name; });

// The linked player whose 90 gems this device put there is no longer handed over, and waits with
// the login of that time, which is refused from then on. At its third later start a day on, the
// login that stood in for it is refused too: whether the backend lost its accounts, or refuses
// every login for a while, that start does not tell, and is not counted. The refused login stays
// kept aside, and the stand-in goes as a second refusal. At the next start the login signed up
// since holds: the refused login is given up for its refusals, and kept in doubt, since the player
// waits with it. The share stays until it tells.
TEST_F(CoinsLedgerTest, APlayerLeftWithALoginGivenUpForItsRefusalsWaitsWhileAnotherIsRefused) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "first-own", .Coins = 0});
        storage.Balances().Add({.Login = "stand-in", .Coins = 0});
        storage.Shares().Add({.Login = "stand-in", .UserId = 9, .Coins = 0});
        storage.Shares().Add(
            {.Login = linked, .UserId = 1, .Coins = 90, .IsLeft = true, .WaitsFor = "first-own"});
        storage.Shown() = "stand-in";
        storage.Refused() = "first-own";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "stand-in");
    Outside<IProtectedStorage>().Write("PasswordKey", "stand-pw");
    Outside<IProtectedStorage>().WriteTogether(
        {{"RefusedLoginKey", "first-own"},
         {"RefusedPasswordKey", "first-pw"},
         {BackendApi::UserCredentials::RefusedLoginStartsKey, "2"},
         {BackendApi::UserCredentials::RefusedLoginSinceKey, "1000"}});
    const auto isFirstOwn = [](const FakeBackend::Request& request) {
        return request.Body.find("Login=first-own&") != std::string::npos;
    };
    Backend.On(TokenPath, [isFirstOwn](const FakeBackend::Request& request) {
        if (isFirstOwn(request) || request.Body.find("Login=stand-in&") != std::string::npos)
            return FakeBackend::Answer{
                400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        return FakeBackend::Answer{200, TokenAnswer("tok-login")};
    });
    for (int start = 0; start < 2; ++start) {
        if (start > 0) {
            Quit();
            Pass(TimeSpan::FromHours(7));
        }
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(RunUntil(
            [&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 70));
        ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 0; }, 20));
        RunFor(10);
        const std::optional<BackendApi::UserCredentials::LoginPair> refused =
            BackendApi::UserCredentials::RefusedLogin();
        EXPECT_EQ(refused ? refused->Login : "", start == 0 ? "first-own" : "");
        EXPECT_EQ(Moves(), List<std::int64_t>{});
    }
    EXPECT_EQ(Backend.RequestsTo(TokenPath).CountIf(isFirstOwn), 2);
    ASSERT_TRUE(BackendApi::UserCredentials::LoginInDoubt());
    EXPECT_EQ(BackendApi::UserCredentials::LoginInDoubt()->Login, "first-own");
    EXPECT_TRUE(Ledger().Storage()->Shares().Any(
        [](const auto& share) { return share.IsLeft && share.Coins == 90; }));
    Logged.TakeErrors("Invalid login-password: stand-in");
    Logged.TakeErrors("InvalidCredentials");
}

// The install's login is a stand-in, and this device's 40 gems on the account of a login that it
// gave up are kept with the link of `linked` (see `BackendApi::GemShare::IsKeptWithLink`), which
// `change` makes what a test needs. The device shows `shown`.
void KeepStandInBesideShareKeptWithLink(
    const std::string& linked, const std::string& shown,
    const std::function<void(BackendApi::GemShare&)>& change = {}) {
    CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
    storage.Balances().Add({.Login = "stand-in", .Coins = 0});
    storage.Shares().Add({.Login = "stand-in", .UserId = 9, .Coins = 0});
    storage.Shares().Add({.Login = linked,
                          .UserId = 22,
                          .Coins = 40,
                          .WaitsFor = "kept-own",
                          .IsKeptWithLink = true});
    if (change) change(storage.Shares().Last());
    storage.Shown() = shown;
    storage.Save();
    Outside<IPreferences>().SetString("LoginKey", "stand-in");
    Outside<IProtectedStorage>().Write("PasswordKey", "stand-pw");
}

// A login given up earlier stayed reached through the platform account's link, so this device's
// 40 gems there were kept with the link; the link has since left that account, which no login of
// the install reaches any more. Whether the backend lost its accounts does not matter to it: lost
// or only out of reach, what this device put there moves once, also while another login is kept
// aside as refused, or when the refused login holds again and the one that stood in is given up.
class KeptWithLeftLinkTest : public CoinsLedgerTest, public testing::WithParamInterface<bool> {};

TEST_P(KeptWithLeftLinkTest, TheShareOfALoginKeptWithALinkThatLeftItMovesWhateverElseIsRefused) {
    const bool isStillRefused = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    KeepStandInBesideShareKeptWithLink(linked, "stand-in",
                                       [](BackendApi::GemShare& kept) { kept.IsLeft = true; });
    Outside<IProtectedStorage>().WriteTogether(
        {{"RefusedLoginKey", "first-own"}, {"RefusedPasswordKey", "first-pw"}});
    RefuseLogin("first-own", std::make_shared<std::atomic<bool>>(isStillRefused));
    Launch();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(BackendApi::UserCredentials::RefusedLogin().has_value(), isStillRefused);
    EXPECT_FALSE(Ledger().Storage()->Shares().Any([](const auto& share) { return share.IsLeft; }));
    Quit();
    LaunchAndLogIn();
    RunFor(10);
    EXPECT_EQ(Moves(), List<std::int64_t>{40});
    EXPECT_EQ(Coins->Balance, 40);
    Logged.TakeErrors("Invalid login-password: first-own");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Link, KeptWithLeftLinkTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WhileAnotherIsRefused" : "WhenTheRefusedOneHoldsAgain");
});

// The same share of 40 gems, marked as reached only by the link, so that a sign-out elsewhere that
// unlinks the player takes them along; this device last read the player at 2000 s. The link has
// left the player, and another login is kept aside as refused. Refused since 1000 s, that login was
// refused already while the backend still held the player: it tells nothing of the player, which a
// sign-out emptied, and nothing moves. Refused since 3000 s, the backend may have lost its accounts
// after the read, with nobody to take the gems along, and the 40 move once.
class MarkedKeptWithLeftLinkTest : public CoinsLedgerTest,
                                   public testing::WithParamInterface<bool> {};

TEST_P(MarkedKeptWithLeftLinkTest, AMarkedShareMovesOnlyWhereTheRefusalCameAfterItsLastRead) {
    const bool isRefusedAfterRead = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    KeepStandInBesideShareKeptWithLink(linked, "stand-in", [](BackendApi::GemShare& kept) {
        kept.IsLeft = true;
        kept.IsMarkedReachedOnlyByLink = true;
        kept.ReadAt = 2000;
    });
    Outside<IProtectedStorage>().WriteTogether(
        {{"RefusedLoginKey", "first-own"},
         {"RefusedPasswordKey", "first-pw"},
         {"RefusedLoginSinceKey", isRefusedAfterRead ? "3000" : "1000"}});
    RefuseLogin("first-own", std::make_shared<std::atomic<bool>>(true));
    Launch();
    ASSERT_TRUE(RunUntil(
        [] {
            return Ledger().Storage() && !Ledger().Storage()->Shares().Any(
                                             [](const auto& share) { return share.IsLeft; });
        },
        BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    Quit();
    LaunchAndLogIn();
    RunFor(10);
    const std::int64_t moved = isRefusedAfterRead ? 40 : 0;
    EXPECT_EQ(Moves(), isRefusedAfterRead ? List<std::int64_t>{40} : List<std::int64_t>{});
    EXPECT_EQ(Coins->Balance, moved);
    Logged.TakeErrors("Invalid login-password: first-own");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Link, MarkedKeptWithLeftLinkTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "RefusedAfterTheLastRead" : "RefusedBeforeTheLastRead");
});

// The same share of 40 gems kept with the link, marked as reached only by the link and last read
// before first-own, kept aside as refused, began to be refused. At a start the link answers for
// the stand-in in use without handing the player over: the backend that answered may be one put in
// the player's backend's place for a while, and the player's backend still keeps the link on that
// account, so nothing moves. At the next start first-own holds again, and the link hands the player
// over as before: nothing ever moves. Or first-own is refused again and given up, lost with the
// backend, and the link answers for the stand-in again: the player was lost too, with nothing
// taken along, and the 40 move whole, once. Left at the first start, they moved while the account
// still held them (a seed of the model test, 5 gems); held until the refusal was over and then
// left, they were dropped as taken along.
class HeldWhileRefusedTest : public CoinsLedgerTest, public testing::WithParamInterface<bool> {
protected:
    HeldWhileRefusedTest() {
        KeepStandInBesideShareKeptWithLink(Linked, "stand-in", [](BackendApi::GemShare& kept) {
            kept.IsMarkedReachedOnlyByLink = true;
            kept.ReadAt = 500;
        });
        Outside<IProtectedStorage>().WriteTogether(
            {{BackendApi::UserCredentials::RefusedLoginKey, "first-own"},
             {BackendApi::UserCredentials::RefusedPasswordKey, "first-pw"},
             {BackendApi::UserCredentials::RefusedLoginStartsKey, "1"},
             {BackendApi::UserCredentials::RefusedLoginSinceKey, "1000"}});
        RefuseLogin("first-own", IsRefused);
    }
    const BackendApi::GemShare* Kept() const {
        return Ledger().Storage()->Shares().Find(
            [&](const auto& share) { return share.Login == Linked; });
    }
    // Starts 4 hours apart on the platform account `account`, first-own refused at the first and,
    // where it is lost, at every later one; `answer` gives the link's answer at each.
    void PlayStarts(int starts, const char* account,
                    const std::function<const char*(int)>& answer) {
        for (int start = 0; start < starts; ++start) {
            SCOPED_TRACE(Format("start {0}", start + 1));
            if (start > 0) {
                Quit();
                Pass(TimeSpan::FromHours(4));
            }
            *IsRefused = start == 0 || IsLost;
            Backend.On("/id/api/v1/provideraccounts", 200, answer(start));
            LaunchOn(account);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
            RunFor(10);
            if (start == 0) {
                EXPECT_EQ(Moves(), List<std::int64_t>{});
                ASSERT_NE(Kept(), nullptr);
                EXPECT_FALSE(Kept()->IsLeft);
            }
        }
    }
    void ExpectMovedOnlyIfLost() {
        EXPECT_EQ(Moves(), IsLost ? List<std::int64_t>{40} : List<std::int64_t>{});
        EXPECT_EQ(Coins->Balance, IsLost ? 40 : 0);
        if (IsLost) {
            EXPECT_EQ(Kept(), nullptr);
        } else {
            ASSERT_NE(Kept(), nullptr);
            EXPECT_TRUE(Kept()->IsKeptWithLink);
            EXPECT_EQ(Kept()->Coins, 40);
        }
        Logged.TakeErrors("Invalid login-password: first-own");
        Logged.TakeErrors("InvalidCredentials");
        Logged.TakeErrors("");
    }

    const bool IsLost = GetParam();
    const std::string Linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    const std::shared_ptr<std::atomic<bool>> IsRefused = std::make_shared<std::atomic<bool>>(true);
    // The link answers for the stand-in in use, or hands the player kept with it over.
    static constexpr const char* AnswersForTheStandIn = "{}";
    static constexpr const char* HandsThePlayerOver =
        R"({"access_token": "tok-shared", "EncodedUserId": 22, "AppVersion": "1.4.0",
            "IsTestUser": false})";
};

TEST_P(HeldWhileRefusedTest, APlayerKeptWithALinkThatAnsweredElsewhereMovesOnlyIfTheRefusedIsLost) {
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    PlayStarts(3, "player-7", [this](int start) {
        return start == 0 || IsLost ? AnswersForTheStandIn : HandsThePlayerOver;
    });
    ExpectMovedOnlyIfLost();
}

INSTANTIATE_TEST_SUITE_P(Link, HeldWhileRefusedTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "IsLost" : "HoldsAgain");
});

// The same share, but the device plays on the platform account player-8 now, so the link of
// player-7 is never asked here again, and never tells that it left the player. First-own tells
// instead: refused at start after start and given up, lost with the backend, the player was lost
// with it, and the 40 move whole, once (a seed of the model test: kept so for ever, they were lost
// with a wiped backend). Holding again, the backend kept the player, and the share stays with the
// link.
class KeptWithLinkSwitchedAwayTest : public HeldWhileRefusedTest {};

TEST_P(KeptWithLinkSwitchedAwayTest, AShareKeptWithALinkNoLongerAskedMovesOnlyIfTheRefusedIsLost) {
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-8");
    PlayStarts(4, "player-8", [](int) { return AnswersForTheStandIn; });
    ExpectMovedOnlyIfLost();
}

INSTANTIATE_TEST_SUITE_P(Link, KeptWithLinkSwitchedAwayTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "IsLost" : "HoldsAgain");
});

// The same account, reached through the link: this device put 40 gems on a login that it gave up
// while that login held the link, and the other device, handed the same player, spent 30 of them.
// This device reads the 10 left through the link, and cannot mark the account as reached only by
// the link, so a sign-out elsewhere leaves its gems there; once the link leaves the account, 10
// move, not the 40 of its share.
TEST_F(CoinsLedgerTest, AShareKeptWithALinkMovesNoMoreThanTheAccountHeldAtItsLastRead) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    KeepStandInBesideShareKeptWithLink(linked, linked);
    const auto signIn = [] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
    };
    signIn();
    Backend.On("/id/api/v1/provideraccounts", 200,
               R"({"access_token": "tok-shared", "EncodedUserId": 22, "AppVersion": "1.4.0",
                   "IsTestUser": false})");
    Backend.On(UserAttributesBatchPath, 500, "down");
    Coins->Balance = 10;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 10; }, 10));
    RunFor(2);
    Quit();

    // A sign-out elsewhere unlinked the account: the link is the login's in use now.
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    signIn();
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 20));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(Moves(), List<std::int64_t>{10});
    EXPECT_EQ(Coins->Balance, 20);
    Logged.TakeErrors("500");
}

// Why this device never asks the link again.
enum class NotAsked {
    // The player declined the player that it handed over, keeping the device's own save.
    Declined,
    // The device's platform account is another one now.
    SwitchedAway,
    // The device's platform account is another one, whose hand-over the player declined: the
    // device keeps no platform account's id of that kind.
    SwitchedToADeclinedOne,
};

// The login that linked the platform account, which the device no longer asks (see `NotAsked`).
// The backend lost the login (wiped), and it is given up for good: what this device put on it
// moves once, rather than wait for a link's answer that never comes.
class NotAskedLinkTest : public CoinsLedgerTest, public testing::WithParamInterface<NotAsked> {};

TEST_P(NotAskedLinkTest, ALoginGivenUpThatHoldsALinkNotAskedHereMovesItsShare) {
    const NotAsked why = GetParam();
    const bool isDeclined = why != NotAsked::SwitchedAway;
    const char* platformAccount = why == NotAsked::Declined ? "player-7" : "player-8";
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-user", .Coins = 37});
        storage.Shares().Add({.Login = "old-user", .UserId = 1, .Coins = 37});
        storage.Links().Add({.Login = "old-user", .Account = linked});
        storage.Shown() = "old-user";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "old-user");
    Outside<IProtectedStorage>().Write("PasswordKey", "old-pw");
    if (isDeclined)
        BackendApi::UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google,
                                                 platformAccount);
    // Switched, the other platform account is linked to the account that stands in.
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    const auto signIn = [platformAccount] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = platformAccount;
    };
    signIn();
    RefuseLogin("old-user", std::make_shared<std::atomic<bool>>(true));
    Launch();
    // The account that stands in plays, and the ledger knows the login as refused.
    ASSERT_TRUE(
        RunUntil([] { return Ledger().Storage() && Ledger().Storage()->Refused() == "old-user"; },
                 BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    RunFor(5);
    Quit();
    // Refused at its third later start, a day on.
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginSinceKey, "1000");
    signIn();
    StartGame();
    const auto sent = [this] {
        return SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); });
    };
    ASSERT_TRUE(RunUntil([&] { return !sent().IsEmpty(); }, 20));
    RunFor(5);
    EXPECT_EQ(sent(), List<std::int64_t>{37});
    EXPECT_EQ(SentChanges()[0].At("Source").AsString(),
              ApiCoinsTransactionsService::DeviceGemsSource);
    if (isDeclined) EXPECT_EQ(Backend.CountOf("/id/api/v1/provideraccounts"), 0);
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    EXPECT_EQ(Coins->Balance, 37);
    EXPECT_EQ(Held(CurrencyType::Hard), 37);
    EXPECT_TRUE(Ledger().Storage()->Links().All(
        [&](const BackendApi::LoginLink& link) { return link.Account != linked; }));
    Logged.TakeErrors("Invalid login-password: old-user");
    Logged.TakeErrors("InvalidCredentials");
}

std::string NotAskedName(const testing::TestParamInfo<NotAsked>& info) {
    static const char* const Names[] = {"Declined", "SwitchedAway", "SwitchedToADeclinedOne"};
    return Names[static_cast<int>(info.param)];
}

// A link switched away from is `GivenUpWithLinkSwitchedAwayTest`: the login's verdict decides.
INSTANTIATE_TEST_SUITE_P(Link, NotAskedLinkTest, testing::Values(NotAsked::Declined), NotAskedName);

// The login old-user, which holds the link of player-7 and 37 gems, is refused once the device
// uses another platform account (see `NotAsked`), and given up for its refusals a day on. Another
// device may still play its account through player-7's link, or a backend wiped before the first
// refusal lost both, and this device cannot tell which: it keeps the login in doubt, and its gems
// wait for the verdict. Found holding, the 37 stay there (moved, they would be held twice: 35100008
// of the model test, 127 gems); found lost, they move once to the login in use.
class GivenUpWithLinkSwitchedAwayTest
    : public CoinsLedgerTest,
      public testing::WithParamInterface<std::tuple<NotAsked, bool>> {};

TEST_P(GivenUpWithLinkSwitchedAwayTest, ItsGemsWaitForTheLoginsOwnVerdict) {
    using BackendApi::UserCredentials;
    const auto [why, isLost] = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-user", .Coins = 37});
        storage.Shares().Add({.Login = "old-user", .UserId = 1, .Coins = 37});
        storage.Links().Add({.Login = "old-user", .Account = linked});
        storage.Shown() = "old-user";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "old-user");
    Outside<IProtectedStorage>().Write("PasswordKey", OldPassword);
    if (why == NotAsked::SwitchedToADeclinedOne)
        UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google, "player-8");
    Coins->Apart.Set("old-user", 37);
    // The platform account in use is linked to the login that stands in.
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    const auto isRefused = std::make_shared<std::atomic<bool>>(true);
    RefuseLogin("old-user", isRefused);
    LaunchOn("player-8");
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Refused() == "old-user"; }, 10));
    RunFor(5);
    // Refused at its third later start, a day on, and given up; asked again at the later starts.
    Outside<IProtectedStorage>().Write(UserCredentials::RefusedLoginStartsKey, "2");
    Outside<IProtectedStorage>().Write(UserCredentials::RefusedLoginSinceKey, "1000");
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(Format("start {0} from the give-up", start + 1));
        Quit();
        if (start > 0) Pass(TimeSpan::FromHours(4));
        *isRefused = start == 0 || isLost;
        LaunchOn("player-8");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
        if (start == 0) {
            EXPECT_TRUE(Moves().IsEmpty());
            EXPECT_EQ(
                UserCredentials::LoginInDoubt().value_or(UserCredentials::DoubtedLogin{}).Login,
                "old-user");
        }
    }
    EXPECT_EQ(Moves(), isLost ? List<std::int64_t>{37} : List<std::int64_t>{});
    EXPECT_EQ(Coins->BalanceOf("old-user"), 37);
    EXPECT_EQ(Coins->Balance, isLost ? 37 : 0);
    EXPECT_EQ(Held(CurrencyType::Hard), isLost ? 37 : 0);
    EXPECT_FALSE(UserCredentials::LoginInDoubt());
    EXPECT_EQ(Logged.Count(OldPassword), 0);
    Logged.TakeErrors("Invalid login-password: old-user");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Link, GivenUpWithLinkSwitchedAwayTest,
                         testing::Combine(testing::Values(NotAsked::SwitchedAway,
                                                          NotAsked::SwitchedToADeclinedOne),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<NotAsked, bool>>& info) {
                             return NotAskedName({std::get<0>(info.param), info.index}) +
                                    (std::get<1>(info.param) ? "FoundLost" : "FoundHolding");
                         });

// The same login, but given up while the device still played on player-7, whose link had not
// answered since the first refusal (the backend's link service down), or only at it, handing the
// login's own account over: the link was the one in use then. The device uses player-8 from a
// later start on, before the login's verdict or after it. Found holding, the 37 stay with
// player-7's link, which another device may play (moved at the switch, they were held twice: 37
// minted); found lost, they move once to the login in use.
class GivenUpWithLinkInUseTest : public CoinsLedgerTest,
                                 public testing::WithParamInterface<std::tuple<bool, int, bool>> {};

TEST_P(GivenUpWithLinkInUseTest, ItsGemsWaitForTheLoginsOwnVerdictOnceItsLinkIsSwitchedAway) {
    using BackendApi::UserCredentials;
    const auto [isLost, switchedAt, isHandedOverFirst] = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-user", .Coins = 37});
        storage.Shares().Add({.Login = "old-user", .UserId = 1, .Coins = 37});
        storage.Links().Add({.Login = "old-user", .Account = linked});
        storage.Shown() = "old-user";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "old-user");
    Outside<IProtectedStorage>().Write("PasswordKey", OldPassword);
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    Coins->Apart.Set("old-user", 37);
    if (isHandedOverFirst)
        Backend.On("/id/api/v1/provideraccounts", 200,
                   R"({"access_token": "tok-old", "EncodedUserId": 1, "AppVersion": "1.4.0",
                       "IsTestUser": false})");
    else
        Backend.On("/id/api/v1/provideraccounts", 500, "down");
    const auto isRefused = std::make_shared<std::atomic<bool>>(true);
    RefuseLogin("old-user", isRefused);
    LaunchOn("player-7");
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Refused() == "old-user"; }, 10));
    RunFor(5);
    EXPECT_EQ(Ledger().ActingAccount() == linked, isHandedOverFirst);
    Backend.On("/id/api/v1/provideraccounts", 500, "down");
    // Refused at its third later start, a day on, and given up; asked again at the later starts,
    // on player-8 from the start `switchedAt` on (its link answers for the login that stands in).
    Outside<IProtectedStorage>().Write(UserCredentials::RefusedLoginStartsKey, "2");
    Outside<IProtectedStorage>().Write(UserCredentials::RefusedLoginSinceKey, "1000");
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(Format("start {0} from the give-up", start + 1));
        Quit();
        if (start > 0) Pass(TimeSpan::FromHours(4));
        *isRefused = start == 0 || isLost;
        const bool isSwitched = start >= switchedAt;
        if (isSwitched) Backend.On("/id/api/v1/provideraccounts", 200, "{}");
        if (isSwitched) Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-8");
        LaunchOn(isSwitched ? "player-8" : "player-7");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
        if (start == 0) {
            EXPECT_TRUE(Moves().IsEmpty());
            EXPECT_EQ(
                UserCredentials::LoginInDoubt().value_or(UserCredentials::DoubtedLogin{}).Login,
                "old-user");
        }
        if (!isLost) EXPECT_EQ(Moves(), List<std::int64_t>{});
    }
    EXPECT_EQ(Moves(), isLost ? List<std::int64_t>{37} : List<std::int64_t>{});
    EXPECT_EQ(Coins->BalanceOf("old-user"), 37);
    EXPECT_EQ(Coins->Balance, isLost ? 37 : 0);
    EXPECT_EQ(Held(CurrencyType::Hard), isLost ? 37 : 0);
    EXPECT_FALSE(UserCredentials::LoginInDoubt());
    EXPECT_EQ(Logged.Count(OldPassword), 0);
    Logged.TakeErrors("Invalid login-password: old-user");
    Logged.TakeErrors("InvalidCredentials");
    Logged.TakeErrors("500");
}

// Switched at the first start after the give-up, the verdict still open; or at the fourth, with
// the verdict in while the link of player-7 was still the one in use.
INSTANTIATE_TEST_SUITE_P(Link, GivenUpWithLinkInUseTest,
                         testing::Combine(testing::Bool(), testing::Values(1, 3), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, int, bool>>& info) {
                             return std::string(std::get<2>(info.param) ? "HandedOverFirst" : "") +
                                    (std::get<1>(info.param) == 1 ? "BeforeTheVerdict"
                                                                  : "AfterTheVerdict") +
                                    (std::get<0>(info.param) ? "FoundLost" : "FoundHolding");
                         });

// The ledger of a device that gave up the login cleared-own (user 1), which this device put 40
// gems on and has 5 more for that it never sent, and which holds the link of the platform account
// player-7: forgotten when its progress was cleared, or else dropped as a second login refused,
// whose credentials are not kept. The login in use now is own-2.
void KeepGivenUpLoginHoldingLink(bool isCleared = true) {
    CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
    storage.Balances().Add({.Login = "cleared-own", .Coins = 40});
    storage.Shares().Add({.Login = "cleared-own", .UserId = 1, .Coins = 40});
    storage.Links().Add({.Login = "cleared-own",
                         .Account = ApiCoinsTransactionsService::LinkedAccountKey(
                             BackendApi::ProviderAccountType::Google, "player-7")});
    if (isCleared) storage.Forgotten().Add("cleared-own");
    storage.Transactions().Add(CoinsTransaction{{
        .Id = Random::NewGuid(),
        .Status = TransactionStatus::Failed,
        .Payload = {.Coins = 5,
                    .Source = "Shop;Pack;",
                    .OperationType = Corvane::Domain::CoinsOperationType::Earn,
                    .Login = "cleared-own"},
    }});
    storage.Shown() = "cleared-own";
    storage.Save();
    Outside<IPreferences>().SetString("LoginKey", "own-2");
    Outside<IProtectedStorage>().Write("PasswordKey", "own-pw");
}

// The given-up login's link is of a platform account that this device no longer uses (see
// `NotAsked`; a cleared login's declined link is
// `AClearedLoginWhoseLinkWasDeclinedHereLeavesItsGemsThere`), so its answer never comes here.
// Nothing is refused, and the backend kept the account, which the link may still hand to the
// player's other devices: its 40 stay there, and the 5 that never reached it move to own-2 at
// once, rather than wait for ever (with the gems bought while out of reach, or those that a clear
// took along to it). A restart moves nothing more.
class GivenUpNotAskedLinkTest : public CoinsLedgerTest,
                                public testing::WithParamInterface<std::tuple<NotAsked, bool>> {};

TEST_P(GivenUpNotAskedLinkTest, ALoginHoldingALinkNotAskedHereMovesOnlyWhatNeverReachedIt) {
    const auto [why, isCleared] = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    KeepGivenUpLoginHoldingLink(isCleared);
    if (why == NotAsked::SwitchedToADeclinedOne)
        BackendApi::UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google,
                                                 "player-8");
    // The platform account in use is linked to own-2.
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    Coins->Balance = 0;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the give-up", start + 1));
        if (start > 0) Quit();
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-8";
        LaunchAndLogIn();
        EXPECT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
        EXPECT_EQ(Moves(), List<std::int64_t>{5});
        EXPECT_EQ(Coins->Balance, 5);
        EXPECT_EQ(Held(CurrencyType::Hard), 5);
        EXPECT_TRUE(Ledger().Storage()->Links().All(
            [&](const BackendApi::LoginLink& link) { return link.Account != linked; }));
        EXPECT_TRUE(Ledger().Storage()->Forgotten().IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Link, GivenUpNotAskedLinkTest,
                         testing::Combine(testing::Values(NotAsked::SwitchedAway,
                                                          NotAsked::SwitchedToADeclinedOne),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<NotAsked, bool>>& info) {
                             return NotAskedName({std::get<0>(info.param), info.index}) +
                                    (std::get<1>(info.param) ? "Cleared"
                                                             : "DroppedAsASecondRefusal");
                         });

// old-3, user 3, holds 180 gems and the link of the platform account player-7, while old-2 is kept
// aside as refused. Gives the ledger's key of that link.
std::string KeepOldThreeHoldingALink(CoinsTransactionStorage& storage) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    storage.Balances().Add({.Login = "old-3", .Coins = 180});
    storage.Shares().Add({.Login = "old-3", .UserId = 3, .Coins = 180, .Held = 180});
    storage.Links().Add({.Login = "old-3", .Account = linked});
    storage.Refused() = "old-2";
    return linked;
}

// A login dropped as a second refusal, and what waits for its verdict.
class SecondRefusedTest : public CoinsLedgerTest, public testing::WithParamInterface<bool> {
protected:
    // Five starts four hours apart, the device on the platform account `platformAccount`: at the
    // first, old-2 is refused again and old-3, the install's login, too, and kept in doubt where
    // `isDoubted`; old-2 holds again at the second, and old-3 answers at the later ones, refused
    // still when `IsLost`.
    void PlayFiveStarts(const char* platformAccount, bool isDoubted = true) {
        using BackendApi::UserCredentials;
        // Each change id is applied once, as the backend does: a check's spend goes twice.
        Coins->AppliesEachIdOnce = true;
        Outside<IPreferences>().SetString("LoginKey", "old-3");
        Outside<IProtectedStorage>().Write("PasswordKey", ThirdPassword);
        Outside<IProtectedStorage>().WriteTogether(
            {{UserCredentials::RefusedLoginKey, "old-2"},
             {UserCredentials::RefusedPasswordKey, "old-pw2"},
             {UserCredentials::RefusedLoginSinceKey, "1000"}});
        Outside<IPreferences>().SetString("GoogleAppleIdKey", platformAccount);
        const auto isOldTwoRefused = std::make_shared<std::atomic<bool>>(true);
        const auto isOldThreeRefused = std::make_shared<std::atomic<bool>>(true);
        Backend.On(TokenPath, [=, coins = Coins](const FakeBackend::Request& request) {
            const std::string asked = LoginAskedIn(request);
            if ((asked == "old-2" && *isOldTwoRefused) || (asked == "old-3" && *isOldThreeRefused))
                return FakeBackend::Answer{
                    400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
            // old-3's token names its user 3.
            if (asked == "old-3")
                return FakeBackend::Answer{200,
                                           Format(R"({{"access_token": "{0}", "EncodedUserId": 3,
                                     "AppVersion": "1.4.0", "IsTestUser": false}})",
                                                  coins->TokenOf(asked))};
            return FakeBackend::Answer{200, TokenAnswer(coins->TokenOf(asked))};
        });
        // The platform account in use is linked to the login in use, or hands `HandedOver` over.
        Backend.On("/id/api/v1/provideraccounts", 200, HandedOver);
        for (int start = 0; start < 5; ++start) {
            SCOPED_TRACE(Format("start {0}", start + 1));
            if (start > 0) {
                Quit();
                Pass(TimeSpan::FromHours(4));
            }
            *isOldTwoRefused = start == 0;
            *isOldThreeRefused = start == 0 || IsLost;
            LaunchOn(platformAccount);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(RunUntil(
                [&] {
                    return Ledger().Storage()->Transactions().All(
                        [&](const BackendApi::CoinsTransaction& waiting) {
                            return !ChangesWaitingFor.empty() &&
                                   waiting.Payload.Login == ChangesWaitingFor;
                        });
                },
                20));
            RunFor(5);
            if (start == 0)
                EXPECT_EQ(
                    UserCredentials::LoginInDoubt().value_or(UserCredentials::DoubtedLogin{}).Login,
                    isDoubted ? "old-3" : "");
        }
        EXPECT_FALSE(UserCredentials::LoginInDoubt());
        EXPECT_EQ(Logged.Count(ThirdPassword), 0);
        Logged.TakeErrors("");
    }

    // The link's answer to every start.
    std::string HandedOver = "{}";
    // The login whose changes may wait at a start, never sent, for its verdict: none by default.
    std::string ChangesWaitingFor;

    // old-3, the install's login, has put nothing on its own account, and `player` is this
    // device's share of player-7's player, user 22, which it last read through old-3 at 2000 s,
    // after old-2's refusal began. `oldThree` is old-3's own share, its login and gems set here.
    static void KeepPlayerReadThroughOldThree(BackendApi::GemShare player,
                                              BackendApi::GemShare oldThree = {.UserId = 3}) {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-3", .Coins = 0});
        oldThree.Login = "old-3";
        oldThree.Coins = 0;
        oldThree.Held = 0;
        storage.Shares().Add(oldThree);
        player.Login = ApiCoinsTransactionsService::LinkedAccountKey(
            BackendApi::ProviderAccountType::Google, "player-7");
        player.UserId = 22;
        player.Held = player.Coins;
        player.ReadAt = 2000;
        storage.Shares().Add(player);
        storage.Refused() = "old-2";
        storage.Shown() = player.Login;
        storage.Save();
    }

    // The same player, user 22, is now the account of old-1, a login given up before while it held
    // player-7's link: only the link reaches it, and this device marked it so, so that a sign-out
    // elsewhere that unlinks it takes its 150 gems along. The device last read it after old-2's
    // refusal began; then old-3, its own share `oldThree`, is refused too, kept in doubt where
    // `isDoubted`, and the link answers for the login in use. The share is done with at the end,
    // moved or dropped.
    void PlayMarkedPlayerLeftByItsLink(BackendApi::GemShare oldThree = {.UserId = 3},
                                       bool isDoubted = true) {
        KeepPlayerReadThroughOldThree({.Coins = 150,
                                       .WaitsFor = "old-1",
                                       .IsKeptWithLink = true,
                                       .IsMarkedReachedOnlyByLink = true},
                                      oldThree);
        PlayFiveStarts("player-7", isDoubted);
        EXPECT_FALSE(
            Ledger().Storage()->Shares().Any([](const auto& share) { return share.UserId == 22; }));
    }

    // old-3, a stand-in where `isStandIn`, holds 180 gems and the link of player-7, which this
    // device no longer uses (see
    // `ALoginDroppedAsASecondRefusalHoldingALinkNotAskedHereMovesIfLost`).
    void PlayLinkNotAskedHere(bool isStandIn) {
        std::string linked;
        {
            CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
            linked = KeepOldThreeHoldingALink(storage);
            storage.Shares().Last().IsStandIn = isStandIn;
            storage.Shown() = "old-3";
            storage.Save();
        }
        PlayFiveStarts("player-8");
        EXPECT_EQ(Moves(), IsLost ? List<std::int64_t>{180} : List<std::int64_t>{});
        EXPECT_EQ(Coins->Balance, IsLost ? 180 : 0);
        EXPECT_EQ(Held(CurrencyType::Hard), IsLost ? 180 : 0);
        EXPECT_TRUE(Ledger().Storage()->Links().All(
            [&](const BackendApi::LoginLink& link) { return link.Account != linked; }));
    }

    // Another device of the player plays old-3's account through the link of a switch, and
    // marked it so.
    void MarkOldThreePlayedThroughSwitch() {
        Backend.On(UserAttributesPath, [oldThree = "Bearer " + Coins->TokenOf("old-3")](
                                           const FakeBackend::Request& request) {
            if (request.Headers.GetOr("Authorization", "") != oldThree)
                return FakeBackend::Answer{200, R"({"Attributes": []})"};
            return FakeBackend::Answer{
                200, Format(R"({{"Attributes": [{{"Key": "{0}", "Value": "1"}}]}})",
                            ApiUserAttributesService::PlayedThroughSwitchKey)};
        });
    }

    // The share moved whole and once where old-3 was lost; nothing moved where it holds still.
    void ExpectMovedOnlyIfLost(std::int64_t coins) {
        EXPECT_EQ(Moves(), IsLost ? List<std::int64_t>{coins} : List<std::int64_t>{});
        EXPECT_EQ(Coins->Balance, IsLost ? coins : 0);
    }

    // This device's 186 gems on player-7's player, read through old-3 after old-2's refusal began,
    // move whole and once where old-3 is lost; where it holds, the player is still there, and waits
    // with old-2, the login in use by then.
    void PlayPlayerReadThroughOldThree() {
        KeepPlayerReadThroughOldThree({.Coins = 186, .WaitsFor = "old-3"});
        PlayFiveStarts("player-7");
        ExpectMovedOnlyIfLost(186);
        EXPECT_EQ(Ledger().Storage()->Shares().Any([](const auto& share) {
            return share.IsLeft && share.UserId == 22 && share.WaitsFor == "old-2";
        }),
                  !IsLost);
    }

    const bool IsLost = GetParam();
};

// old-3 holds 180 gems and the link of the platform account player-7, which this device no longer
// uses (it plays player-8 now), while old-2 is kept aside as refused. At the next start old-2 is
// refused again and old-3 too: a second refusal, given up at once. A wiped backend lost old-3 with
// its link; one that refused every login for a while still keeps it, and the link still hands it
// over. Which one it was is asked of old-3 itself at the later starts, once old-2 holds again:
// still refused at two of them six hours apart, the backend lost it, and its 180 move once;
// holding, they stay there for the link. Given up as "held through the link" at once, it kept its
// 180 there after a wipe: lost (a seed of the model test, 190 gems).
TEST_P(SecondRefusedTest, ALoginDroppedAsASecondRefusalHoldingALinkNotAskedHereMovesIfLost) {
    PlayLinkNotAskedHere(false);
}

// The same, old-3 a stand-in that no later start saw this backend know, signed up while old-2 was
// refused: made on a backend put in the player's backend's place, or on the player's backend and
// lost with a wipe since, or kept by one that refused every login for a while. Its verdict tells
// of its own account as a known login's does. Not asked, it kept its gems there for the link
// after a wipe (a seed of the model test, 130 gems).
TEST_P(SecondRefusedTest, AStandInDroppedAsASecondRefusalHoldingALinkNotAskedHereMovesIfLost) {
    PlayLinkNotAskedHere(true);
}

// As above, while old-1, given up before, is in doubt: old-3 waits in line for its turn, which
// comes as old-1 holds at the first start, and its verdict decides as above. Kept in no doubt for
// the slot taken, it was given up as held through the link of a platform account that this device
// no longer uses, and its 180 stayed with that link after a wipe (28100091 of the model test, 68
// gems).
TEST_P(SecondRefusedTest, AStandInDroppedAsASecondRefusalHoldingALinkNotAskedHereWaitsInLine) {
    BackendApi::UserCredentials::KeepLoginInDoubt({"old-1", "old-pw1"});
    PlayLinkNotAskedHere(true);
}

// As `ALoginDroppedAsASecondRefusalHoldingALinkNotAskedHereMovesIfLost`, but another device of the
// player, handed old-3's account over by player-7's link, put 20 gems there and signed out since,
// which took the link off the account and marked it so: found holding, old-3 holds 200 that no link
// reaches any more, and both parts move: the other devices' 20, as theirs, and this device's 180.
// Where this device may not have taken an earlier such mark back since the link last answered for
// old-3, the mark tells nothing of the link, and the gems stay there. Kept for the link, they were
// out of every device's reach (a seed of the model test, 38 gems). So too where 40 of this
// device's 180 are gems taken along to old-3 and never sent there: the account holds 160, and the
// others' part is 20 all the same. Counted as held there, those 40 hid the others' 20, which then
// stayed on an account that no device plays (24300027 of the model test, 24 gems).
class SecondRefusedLeftByItsLinkTest : public SecondRefusedTest {
protected:
    void PlayLeftByItsLink(bool isMarkToTakeBack, std::int64_t neverSent = 0, int held = 200) {
        {
            CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
            KeepOldThreeHoldingALink(storage);
            storage.Links().Last().IsLeaveMarkToTakeBack = isMarkToTakeBack;
            if (neverSent > 0) {
                ChangesWaitingFor = "old-3";
                storage.Balances().Last().Coins -= neverSent;
                storage.Shares().Last().Coins -= neverSent;
                storage.Shares().Last().Held = 180 - neverSent;
                storage.Transactions().Add(CoinsTransaction{{
                    .Id = Random::NewGuid(),
                    .Status = TransactionStatus::Created,
                    .Payload = {.Coins = static_cast<int>(neverSent),
                                .Source = ApiCoinsTransactionsService::DeviceGemsSource,
                                .Login = "old-3"},
                }});
            }
            storage.Shown() = "old-3";
            storage.Save();
        }
        Coins->Apart.Set("old-3", held - static_cast<int>(neverSent));
        Backend.On(UserAttributesPath, [](const FakeBackend::Request& request) {
            return request.Headers.GetOr("Authorization", "") == "Bearer tok-old-3"
                       ? FakeBackend::Answer{200, R"({"Attributes": [{"Key": "GemsLeftByLink",
                                                   "Value": "1"}]})"}
                       : FakeBackend::Answer{200, R"({"Attributes": []})"};
        });
        PlayFiveStarts("player-8");
    }
};

TEST_P(SecondRefusedLeftByItsLinkTest,
       WhatItsAccountHoldsMovesOnceAnotherDeviceLeftItThroughTheLink) {
    PlayLeftByItsLink(false);
    EXPECT_EQ(Moves(), (IsLost ? List<std::int64_t>{180} : List<std::int64_t>{20, 180}));
    EXPECT_EQ(Coins->Balance, IsLost ? 180 : 200);
    EXPECT_EQ(Held(CurrencyType::Hard), IsLost ? 180 : 200);
}

TEST_P(SecondRefusedLeftByItsLinkTest, GemsNeverSentThereHideNoneOfTheOthersPart) {
    PlayLeftByItsLink(false, 40);
    EXPECT_EQ(Moves(), (IsLost ? List<std::int64_t>{180} : List<std::int64_t>{20, 180}));
    EXPECT_EQ(Coins->Balance, IsLost ? 180 : 200);
}

TEST_P(SecondRefusedLeftByItsLinkTest, AMarkNotKnownToBeTakenBackSinceTheLinkAnsweredMovesNothing) {
    PlayLeftByItsLink(true);
    EXPECT_EQ(Moves(), IsLost ? List<std::int64_t>{180} : List<std::int64_t>{});
    EXPECT_EQ(Coins->Balance, IsLost ? 180 : 0);
}

// As above, but the backend answers old-3's balance as 290 while its account holds this device's
// 180 alone, as a hostile backend answering another user's balance would: the 110 above the share
// are not there to move. What the other devices left there moves only once the account has paid
// the balance read, spent there and put back; refused, nothing moves as theirs, and this device's
// 180 move as before. Moved as read, 110 gems came from nowhere.
TEST_P(SecondRefusedLeftByItsLinkTest, ABalanceAnsweredHigherThanItsAccountHoldsMovesNoOthersPart) {
    Coins->AnsweredAs.Set("old-3", 290);
    PlayLeftByItsLink(false, 0, 180);
    EXPECT_EQ(Moves(), List<std::int64_t>{180});
    EXPECT_EQ(Coins->Balance, 180);
    // The check spent nothing there.
    EXPECT_EQ(Coins->BalanceOf("old-3"), 180);
    Logged.TakeErrors("");
}

// As `WhatItsAccountHoldsMovesOnceAnotherDeviceLeftItThroughTheLink`, old-3 holding 290, 110 of
// them the other devices': the check's earn that puts the 290 back gets no answer at the start
// that finds old-3 held, as after a kill between the two. The verdict waits: the next start sends
// that earn first, under its own id, and only then reads and proves the balance again. Each
// change of a check is carried out once, the account holds its 290 again, and the 110 move once.
TEST_P(SecondRefusedLeftByItsLinkTest, ACheckLeftHalfDoneIsFinishedAtTheNextStartAndNeverRepeated) {
    Coins->ChangeAnswers.Set(290, {{500, "down"}});
    // The earn waits, for old-3, through the start that finds it held.
    ChangesWaitingFor = "old-3";
    PlayLeftByItsLink(false, 0, 290);
    EXPECT_EQ(Moves(), (IsLost ? List<std::int64_t>{180} : List<std::int64_t>{110, 180}));
    EXPECT_EQ(Coins->Balance, IsLost ? 180 : 290);
    EXPECT_EQ(Coins->BalanceOf("old-3"), 290);
    List<std::string> checks;
    for (const auto& request : RequestsTo(CoinsPath, "POST")) {
        const Json change = Json::Parse(request.Body);
        if (change.At("Source").AsString() == ApiCoinsTransactionsService::BalanceCheckSource &&
            request.Headers.GetOr("Authorization", "") == "Bearer tok-old-3")
            checks.Add(change.At("TransactionId").AsString());
    }
    const std::lock_guard lock(Coins->Mutex);
    const List<std::string> applied = Coins->Applied.GetOrAdd("old-3").Where(
        [&](const std::string& id) { return checks.Contains(id); });
    // Lost, nothing is proved; held, the first check's spend and earn, and the second's.
    EXPECT_EQ(applied.Count(), IsLost ? 0 : 4);
    for (const std::string& id : applied)
        EXPECT_EQ(applied.Where([&](const std::string& kept) { return kept == id; }).Count(), 1);
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(Link, SecondRefusedLeftByItsLinkTest, testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "Lost" : "Held");
                         });

// old-3 holds 76 gems as far as this device knows, 56 that it put there and 20 that it carried
// there for the player's other devices, when it is dropped as a second refusal; another device of
// the player has spent 30 there since, so it holds 46. Its own share waits for its verdict: lost
// with the backend, the 56 move whole, and its user is named for the others; holding, what it
// holds, 46, the carried part within it. So too where old-1, given up before, is in doubt, and
// old-3 waits in line for its turn. Moved at once, whole, the 56 went before the 20 moved at the
// verdict, 76 where the account held 46, and its user was named while the backend kept it.
class SecondRefusedOwnShareTest : public SecondRefusedTest {
protected:
    void PlayOwnShareAndCarried() {
        {
            CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
            storage.Balances().Add({.Login = "old-3", .Coins = 76});
            storage.Shares().Add(
                {.Login = "old-3", .UserId = 3, .Coins = 56, .Held = 76, .OthersPart = 20});
            storage.Refused() = "old-2";
            storage.Shown() = "old-3";
            storage.Save();
        }
        Coins->Apart.Set("old-3", 46);
        // Each login that the device plays on an account of its own.
        Coins->Apart.Set("old-2", 0);
        Coins->Apart.Set("keeper-9", 0);
        PlayFiveStarts("player-8");
        EXPECT_EQ(Coins->BalanceOf("old-2"), IsLost ? 56 : 46);
        EXPECT_EQ(Ledger().Storage()->GivenUpUsers().Contains(3), IsLost);
    }
};

TEST_P(SecondRefusedOwnShareTest, TheOwnShareOfALoginDroppedAsASecondRefusalMovesAtItsVerdict) {
    PlayOwnShareAndCarried();
}

TEST_P(SecondRefusedOwnShareTest, TheOwnShareOfASecondRefusalInLineMovesAtItsVerdict) {
    BackendApi::UserCredentials::KeepLoginInDoubt({"old-1", "old-pw1"});
    PlayOwnShareAndCarried();
}

// As above, old-3 holding the 76 gems that this device knows of, but the backend answers its
// balance as 166, as a hostile one answering another user's would. Found holding at its verdict,
// what moves beyond this device's share is only what the account proves to hold: it is asked to
// pay the balance read, which it refuses, and this device's 56 move alone, as they do lost. The
// 20 carried there stay with the lie (a loss, never a mint: the account may hold less than this
// device knows of, and only its share is bounded by what it knew). Moved as read, 166 gems moved
// where the account held 76.
TEST_P(SecondRefusedOwnShareTest, ABalanceAnsweredHigherThanTheAccountHoldsMovesNoOthersPart) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-3", .Coins = 76});
        storage.Shares().Add(
            {.Login = "old-3", .UserId = 3, .Coins = 56, .Held = 76, .OthersPart = 20});
        storage.Refused() = "old-2";
        storage.Shown() = "old-3";
        storage.Save();
    }
    Coins->Apart.Set("old-3", 76);
    Coins->AnsweredAs.Set("old-3", 166);
    Coins->Apart.Set("old-2", 0);
    Coins->Apart.Set("keeper-9", 0);
    PlayFiveStarts("player-8");
    EXPECT_EQ(Coins->BalanceOf("old-2"), 56);
    // The check spent nothing there.
    EXPECT_EQ(Coins->BalanceOf("old-3"), 76);
}

INSTANTIATE_TEST_SUITE_P(Link, SecondRefusedOwnShareTest, testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Lost" : "Held");
});

// old-3 holds 180 gems and the link of player-7, the platform account that this device plays on,
// while old-2 is kept aside as refused; another device of the player plays old-3's account through
// the link of a switch, which this device never learns of. At the next start both are refused,
// old-3 as a second refusal, kept in doubt, and player-7's link answers for the login signed up in
// its place, as a backend put in the player's backend's place for a run answers, which refuses
// old-3 too. old-3 keeps its claim on the link, answered elsewhere, also once old-2 holds again
// and the link answers for old-2, until its own verdict: still refused at two later starts six
// hours apart, the backend lost it, and its 180 move once; holding, the other device plays it
// still, and they stay. With the doubt forgotten as the link answered elsewhere, the 180 moved as
// soon as old-2 held, while the other device still played them (a seed of the model test, 120
// gems).
TEST_P(SecondRefusedTest,
       ALoginDroppedAsASecondRefusalWhoseLinkAnsweredElsewhereWaitsForItsVerdict) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepOldThreeHoldingALink(storage);
        storage.Shown() = "old-3";
        storage.Save();
    }
    Coins->Apart.Set("old-3", 180);
    MarkOldThreePlayedThroughSwitch();
    PlayFiveStarts("player-7");
    ExpectMovedOnlyIfLost(180);
}

// As above, with no switch elsewhere: this device last read old-3 at 180, and another device of the
// player has spent 30 of them there through the link since, signed out and made the link anew on
// a login of its own, user 22, which the link now hands over. Refused as a second refusal, its
// balance unread, old-3 moves at its own verdict: lost with the backend, its 180 move; holding, it
// holds 150, and those move, no more. Moved whole at once, the 30 spent there would be the
// player's again (a seed of the model test, 30 gems).
TEST_P(SecondRefusedTest, ALoginDroppedAsASecondRefusalMovesWithinWhatItHoldsAtItsVerdict) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepOldThreeHoldingALink(storage);
        storage.Shown() = "old-3";
        storage.Save();
    }
    Coins->Apart.Set("old-3", 150);
    HandedOver = R"({"access_token": "tok-shared", "EncodedUserId": 22, "AppVersion": "1.4.0",
                     "IsTestUser": false})";
    PlayFiveStarts("player-7");
    EXPECT_EQ(Moves(), List<std::int64_t>{IsLost ? 180 : 150});
}

// As above, but the other device plays old-3's account through the link of a switch now, and
// marked it so: holding at its verdict, old-3 still holds those gems for that device, and none
// move; lost, its 180 move once. Moved within the 150 that it held, they were held twice, there
// and on the account in use (a seed of the model test, 7 gems).
TEST_P(SecondRefusedTest, ALoginDroppedAsASecondRefusalPlayedThroughASwitchElsewhereKeepsItsGems) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepOldThreeHoldingALink(storage);
        storage.Shown() = "old-3";
        storage.Save();
    }
    Coins->Apart.Set("old-3", 150);
    HandedOver = R"({"access_token": "tok-shared", "EncodedUserId": 22, "AppVersion": "1.4.0",
                     "IsTestUser": false})";
    MarkOldThreePlayedThroughSwitch();
    PlayFiveStarts("player-7");
    ExpectMovedOnlyIfLost(180);
}

// This device put 186 gems on player-7's player, user 22, which it last read through old-3 after
// old-2's refusal began, when old-3 is refused too, a second refusal; the link then answers for the
// login in use, and the player is left. Whether the backend lost that player since the read, old-2
// cannot tell; old-3 can: still refused at two later starts six hours apart, the backend lost it,
// and the share moves whole, once; holding, the player is still there, and nothing moves. Sent to
// wait with the login in use, the share waited for ever after a wipe (a seed of the model test,
// 93 gems).
TEST_P(SecondRefusedTest, APlayerReadThroughALoginDroppedAsASecondRefusalMovesIfThatLoginIsLost) {
    PlayPlayerReadThroughOldThree();
}

// The same player, user 22, is now the account of old-1, a login given up before while it held
// player-7's link: only the link reaches it, and this device marked it so, so that a sign-out
// elsewhere that unlinks it takes its 150 gems along. The device last read it through old-3 after
// old-2's refusal began; then old-3 is refused too, and the link answers for the login in use. A
// sign-out elsewhere, or a wiped backend with nothing taken along: old-3 tells, lost, the 150 move
// once; holding, they were taken along, and nothing moves. Dropped at once as taken along, they
// were lost after a wipe (a seed of the model test, 150 gems).
TEST_P(SecondRefusedTest, AMarkedPlayerLeftByItsLinkAfterASecondRefusalMovesIfThatLoginIsLost) {
    PlayMarkedPlayerLeftByItsLink();
    ExpectMovedOnlyIfLost(150);
}

// The same, old-3 a stand-in that no later start saw this backend know, but one that the link
// handed user 22 over to, which marked it as the player's backend's: its verdict tells of that
// player as a known login's does. Dropped at once, the gems were lost after a wipe (two seeds of
// the model test, 90 and 51 gems). Without that mark, old-3 may be an account of a backend put in
// the player's backend's place, refused at every later start while the player's backend kept its
// accounts and a sign-out there took the gems along: it is not asked, and the share is dropped as
// taken along, lost or not.
TEST_P(SecondRefusedTest,
       AMarkedPlayerLeftAfterAStandInOfThePlayersBackendIsRefusedMovesIfItIsLost) {
    PlayMarkedPlayerLeftByItsLink({.UserId = 3, .IsStandIn = true, .IsOnPlayersBackend = true});
    ExpectMovedOnlyIfLost(150);
}

TEST_P(SecondRefusedTest, AMarkedPlayerLeftAfterAStandInOfAnUnknownBackendIsRefusedIsDropped) {
    PlayMarkedPlayerLeftByItsLink({.UserId = 3, .IsStandIn = true}, false);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    EXPECT_EQ(Coins->Balance, 0);
}

// The same, played: old-2, the install's login, is refused at a start, kept aside, and old-3 is
// signed up in its place, a stand-in; the platform account player-7 hands user 22 over to old-3's
// requests, and this device earns 60 gems for that player. So the backend that signed old-3 up
// knew player-7's link: it is the player's. At the next start both are refused, old-3 as a second
// refusal, never seen to hold at a later start; it is kept in doubt all the same, and the 60 move
// once it is found lost, and only then. Taken for a stand-in of another backend, it was asked
// nothing, and the share, sent to wait with the login in use, waited for ever after a wipe (seeds
// of the model test, 93 and 120 gems).
TEST_P(SecondRefusedTest,
       AStandInThatTheLinkHandedAPlayerOverToIsAskedOnceDroppedAsASecondRefusal) {
    Outside<IPreferences>().SetString("LoginKey", "old-2");
    Outside<IProtectedStorage>().Write("PasswordKey", "old-pw2");
    EarnForAPlayerHandedOverToAStandIn({"old-2"}, "old-3", 3);
    ASSERT_FALSE(HasFatalFailure());
    Quit();
    Pass(TimeSpan::FromHours(4));
    Logged.TakeErrors("");
    PlayFiveStarts("player-7");
    EXPECT_EQ(Moves(), IsLost ? List<std::int64_t>{60} : List<std::int64_t>{});
}

// As the player read through old-3 above, but old-3 is a stand-in that this backend was never
// seen to know, and the link never handed another player over to it: the share was only sent to
// wait with it. old-3 may then be an account of a backend put in the player's backend's place for
// a run, whose refusals tell nothing of the player's backend: it is kept in no doubt, and nothing
// moves, however often it is refused.
TEST_P(SecondRefusedTest, AStandInOfABackendNotKnownToBeThePlayersIsNotAskedForAPlayerSentToIt) {
    KeepPlayerReadThroughOldThree({.Coins = 186, .WaitsFor = "old-3"},
                                  {.UserId = 3, .IsStandIn = true});
    PlayFiveStarts("player-7", false);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    EXPECT_EQ(Coins->Balance, 0);
}

// old-3 holds 71 gems that this device carried there for the player's other devices (a leave took
// a linked player's gems along, and the others had put them there) while old-2 is kept aside as
// refused. At the next start both are refused, old-3 as a second refusal, given up at once. A
// backend that refused every login for a while still keeps old-3, and no device but this one
// moves those gems; a wiped one lost it, and each of the other devices moves its own share. old-3
// tells, asked at the later starts: holding, the 71 move once, as theirs; lost, nothing moves.
// Dropped at once, they stayed on old-3 where the backend kept it (a seed of the model test, 71
// gems).
TEST_P(SecondRefusedTest, WhatALoginDroppedAsASecondRefusalCarriedForOthersMovesIfItHolds) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-3", .Coins = 71});
        storage.Shares().Add({.Login = "old-3", .UserId = 3, .Held = 71, .OthersPart = 71});
        storage.Refused() = "old-2";
        storage.Shown() = "old-3";
        storage.Save();
    }
    PlayFiveStarts("player-8");
    EXPECT_EQ(Moves(), IsLost ? List<std::int64_t>{} : List<std::int64_t>{71});
    EXPECT_EQ(Coins->Balance, IsLost ? 0 : 71);
}

// As above, while old-1, given up before, is in doubt: old-3 waits in line for its turn, which
// comes as old-1 holds at the first start, and its verdict decides as above. Kept in no doubt for
// the slot taken, the 71 stayed where the backend kept old-3 (seeds of the model test, 71 and 94
// gems).
TEST_P(SecondRefusedTest, WhatALoginDroppedAsASecondRefusalCarriedForOthersWaitsInLineForItsTurn) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-3", .Coins = 71});
        storage.Shares().Add({.Login = "old-3", .UserId = 3, .Held = 71, .OthersPart = 71});
        storage.Refused() = "old-2";
        storage.Shown() = "old-3";
        storage.Save();
    }
    BackendApi::UserCredentials::KeepLoginInDoubt({"old-1", "old-pw1"});
    PlayFiveStarts("player-8");
    EXPECT_EQ(Moves(), IsLost ? List<std::int64_t>{} : List<std::int64_t>{71});
    EXPECT_EQ(Coins->Balance, IsLost ? 0 : 71);
}

// As above, but the link hands over old-3's own user: its login alone is refused, once or at every
// later start, while the backend keeps its account, which the link reaches. Its 180 stay there
// and are shown through the link; none moves, also where old-3 is a stand-in.
class SecondRefusedReachedByItsLinkTest : public SecondRefusedTest {
protected:
    void PlayOwnUserHandedOver(bool isStandIn) {
        {
            CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
            KeepOldThreeHoldingALink(storage);
            storage.Shares().Last().IsStandIn = isStandIn;
            storage.Shown() = "old-3";
            storage.Save();
        }
        Coins->Apart.Set("old-3", 180);
        Coins->Apart.Set("old-2", 0);
        Coins->Apart.Set("keeper-9", 0);
        HandedOver = R"({"access_token": "tok-old-3", "EncodedUserId": 3, "AppVersion": "1.4.0",
                         "IsTestUser": false})";
        PlayFiveStarts("player-7", /*isDoubted=*/false);
        EXPECT_EQ(Moves(), List<std::int64_t>{});
        EXPECT_EQ(Coins->BalanceOf("old-3"), 180);
        EXPECT_EQ(Held(CurrencyType::Hard), 180);
    }
};

TEST_P(SecondRefusedReachedByItsLinkTest, ALoginRefusedAloneThatItsLinkReachesMovesNothing) {
    PlayOwnUserHandedOver(false);
}

TEST_P(SecondRefusedReachedByItsLinkTest, AStandInRefusedAloneThatItsLinkReachesMovesNothing) {
    PlayOwnUserHandedOver(true);
}

INSTANTIATE_TEST_SUITE_P(Link, SecondRefusedReachedByItsLinkTest, testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "RefusedAtEveryStart" : "RefusedOnce");
                         });

// As `ALoginDroppedAsASecondRefusalMovesWithinWhatItHoldsAtItsVerdict`, while old-1, given up
// before, is in doubt: old-3 waits in line for its turn, which comes as old-1 holds at the first
// start, and moves at its own verdict as there: 180 if lost, the 150 that it holds if it holds.
TEST_P(SecondRefusedTest, ALoginDroppedAsASecondRefusalInLineMovesWithinWhatItHoldsAtItsVerdict) {
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        KeepOldThreeHoldingALink(storage);
        storage.Shown() = "old-3";
        storage.Save();
    }
    Coins->Apart.Set("old-3", 150);
    HandedOver = R"({"access_token": "tok-shared", "EncodedUserId": 22, "AppVersion": "1.4.0",
                     "IsTestUser": false})";
    BackendApi::UserCredentials::KeepLoginInDoubt({"old-1", "old-pw1"});
    PlayFiveStarts("player-7");
    EXPECT_EQ(Moves(), List<std::int64_t>{IsLost ? 180 : 150});
}

// As the player read through old-3 above, while old-1, given up before, is in doubt: old-3 waits
// in line for its turn, and its verdict decides as above. Kept in no doubt for the slot taken, the
// share was sent to wait with the login signed up in old-3's place, which a backend that lost its
// accounts had just made, and never moved (a seed of the model test, 120 gems).
TEST_P(SecondRefusedTest, APlayerReadThroughALoginDroppedAsASecondRefusalWaitsInLineForItsTurn) {
    BackendApi::UserCredentials::KeepLoginInDoubt({"old-1", "old-pw1"});
    PlayPlayerReadThroughOldThree();
}

INSTANTIATE_TEST_SUITE_P(Link, SecondRefusedTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "IsLost" : "HoldsStill");
                         });

// old-3, a stand-in that no later start saw this backend know, signed up while old-2 was refused,
// holds 180 gems and the link of player-7, and its backend numbered it 22: the number of
// player-7's player, which this device read through the link before old-3 was signed up. At the
// next start old-2 is refused again and old-3 too, and the link hands user 22 over: a backend never
// gives one user to two logins, so old-3's number and link were another backend's, and its 180 move
// rather than stay with that player, which never held them. Also where the device's clock was set
// back between the read and the sign-up, so that by the clock the read came after it (a seed of
// the model test: kept with the player, 60 gems were lost).
class StandInNumberedLikeAPlayerTest : public CoinsLedgerTest,
                                       public testing::WithParamInterface<bool> {};

TEST_P(StandInNumberedLikeAPlayerTest, AStandInSignedUpAfterAPlayersReadIsAnotherBackendsAccount) {
    const bool isClockSetBack = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Shares().Add({.Login = linked,
                              .UserId = 22,
                              .Coins = 60,
                              .IsLeft = true,
                              .WaitsFor = "old-2",
                              .Held = 60,
                              .ReadAt = 5000,
                              .ReadAtWrite = 1});
        storage.Balances().Add({.Login = "old-3", .Coins = 180});
        storage.Shares().Add({.Login = "old-3",
                              .UserId = 22,
                              .Coins = 180,
                              .Held = 180,
                              .ReadAt = isClockSetBack ? 2100 : 8100,
                              .MadeAt = isClockSetBack ? 2000 : 8000,
                              .ReadAtWrite = 3,
                              .MadeAtWrite = 2,
                              .IsStandIn = true});
        storage.Links().Add({.Login = "old-3", .Account = linked});
        storage.Refused() = "old-2";
        storage.Shown() = "old-3";
        storage.Save();
    }
    using BackendApi::UserCredentials;
    Outside<IPreferences>().SetString("LoginKey", "old-3");
    Outside<IProtectedStorage>().Write("PasswordKey", "old-pw3");
    Outside<IProtectedStorage>().WriteTogether({{UserCredentials::RefusedLoginKey, "old-2"},
                                                {UserCredentials::RefusedPasswordKey, "old-pw2"},
                                                {UserCredentials::RefusedLoginSinceKey, "1000"}});
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    Backend.On(TokenPath, [coins = Coins](const FakeBackend::Request& request) {
        const std::string asked = LoginAskedIn(request);
        if (asked == "old-2" || asked == "old-3")
            return FakeBackend::Answer{
                400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        return FakeBackend::Answer{200, TokenAnswer(coins->TokenOf(asked))};
    });
    Backend.On("/id/api/v1/provideraccounts", 200,
               R"({"access_token": "tok-shared", "EncodedUserId": 22, "AppVersion": "1.4.0",
                   "IsTestUser": false})");
    LaunchOn("player-7");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
    RunFor(10);
    EXPECT_EQ(Logged.Count("is unknown to this backend: the user 22"), 1);
    EXPECT_FALSE(Ledger().Storage()->Shares().Any([](const BackendApi::GemShare& share) {
        return share.IsKeptWithLink && share.WaitsFor == "old-3";
    }));
    EXPECT_EQ(Moves(), List<std::int64_t>{180});
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(Faults, StandInNumberedLikeAPlayerTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ClockSetBack" : "ClockKept");
                         });

// old-3, the install's login, is refused while old-2 is kept aside as refused, and new-4 is signed
// up in its place, a stand-in; player-7's link hands user 22 over to new-4's requests, and this
// device earns 60 gems for that player: new-4 is the player's backend's. A start later new-4 is
// refused in turn, while the link answers for the login in use: the player is left, waiting with
// new-4, which is dropped as a second refusal and kept in doubt, as any login that a player waits
// with (that start tells nothing of old-2, which stays kept aside). Once old-2 is given up for its
// refusals, new-4 is asked again: still refused at two later starts six hours apart, the backend
// lost it, and the 60 move once. Taken for a stand-in of another backend, the share stayed waiting
// with the login in use, which holds: lost (a seed of the model test, 60 gems).
TEST_F(CoinsLedgerTest, AStandInThatTheLinkHandedAPlayerOverToIsAskedOnceGivenUpForItsRefusals) {
    using BackendApi::UserCredentials;
    Outside<IPreferences>().SetString("LoginKey", "old-3");
    Outside<IProtectedStorage>().Write("PasswordKey", "old-pw3");
    Outside<IProtectedStorage>().WriteTogether({{UserCredentials::RefusedLoginKey, "old-2"},
                                                {UserCredentials::RefusedPasswordKey, "old-pw2"},
                                                {UserCredentials::RefusedLoginStartsKey, "1"},
                                                {UserCredentials::RefusedLoginSinceKey, "1000"}});
    EarnForAPlayerHandedOverToAStandIn({"old-2", "old-3", "new-4"}, "new-4", 4);
    ASSERT_FALSE(HasFatalFailure());
    for (const int hours : {4, 12, 12, 4, 4, 4}) {
        SCOPED_TRACE(Format("{0} h later", hours));
        Quit();
        Pass(TimeSpan::FromHours(hours));
        LaunchOn("player-7");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
    }
    EXPECT_EQ(Logged.Count("The login refused at 3 later starts is given up: old-2"), 1);
    EXPECT_EQ(Logged.Count("still refused at 2 later starts over 6 hours: the backend lost it: "
                           "new-4"),
              1);
    EXPECT_EQ(Moves(), List<std::int64_t>{60});
    const std::optional<UserCredentials::DoubtedLogin> doubted = UserCredentials::LoginInDoubt();
    EXPECT_NE(doubted ? doubted->Login : "", "new-4");
    Logged.TakeErrors("");
}

// What the link of the platform account player-7 says at the start after the one that follows.
enum class LinkLater {
    HandsTheOldLoginOverAgain,
    AnswersForTheLoginInUse,
    IsNoLongerAsked,
    // The player signs out of player-7 first, on the backend that made the link for new-4, and
    // signs in again at the next start, on the player's backend, which hands old-3 over.
    HandsTheOldLoginOverAfterASignOut,
};

// The backend was wiped once: old-2 is kept aside as refused, and this device played on old-3,
// which holds player-7's link and 180 gems. Then old-3 was refused too, a second refusal, and
// given up; the device plays new-4, and player-7's link answers for new-4 without a hand-over.
// That backend may be one put in the player's backend's place for a while, which knows none of
// the install's logins: old-3 keeps its claim on the link, and nothing moves, nor once the player
// signs out of player-7 there, which drops the link on that backend alone. Handed over again
// at a later start, old-3 was never lost, and nothing moves ever. Once old-2 has been given up, the
// device takes the backend as the player's: an answer for new-4 then, or a platform account that
// it no longer asks player-7's link for, says that the backend lost old-3 as well, and its 180
// move once.
class ClaimOnLinkTest : public CoinsLedgerTest, public testing::WithParamInterface<LinkLater> {};

TEST_P(ClaimOnLinkTest, ALoginRefusedWhileAnotherIsKeptAsideWaitsForTheLinkOfThePlayersBackend) {
    const LinkLater later = GetParam();
    std::string linked;
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        linked = KeepOldThreeHoldingALink(storage);
        storage.Balances().Add({.Login = "new-4", .Coins = 0});
        storage.Shares().Add({.Login = "new-4", .UserId = 9, .Coins = 0, .Held = 0});
        storage.Shown() = "new-4";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "new-4");
    Outside<IProtectedStorage>().Write("PasswordKey", "new-pw");
    Outside<IProtectedStorage>().WriteTogether(
        {{BackendApi::UserCredentials::RefusedLoginKey, "old-2"},
         {BackendApi::UserCredentials::RefusedPasswordKey, "old-pw"},
         {BackendApi::UserCredentials::RefusedLoginSinceKey, "1000"}});
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    RefuseLogin("old-2", std::make_shared<std::atomic<bool>>(true));
    const auto answersForTheLoginInUse = [this] {
        Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    };
    const auto startAndSettle = [&](const char* platformAccount) {
        const int asked = Backend.CountOf("/id/api/v1/provideraccounts");
        LaunchOn(platformAccount);
        ASSERT_FALSE(HasFatalFailure());
        // Signed out, the player stays so until signing in again.
        if (later == LinkLater::HandsTheOldLoginOverAfterASignOut &&
            !Outside<GameServicesStandIn>().IsSignedIn())
            Outside<GameServicesStandIn>().SignIn();
        ASSERT_TRUE(
            RunUntil([&] { return Backend.CountOf("/id/api/v1/provideraccounts") > asked; }, 20));
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
    };
    const auto claims = [&] {
        return Ledger().Storage()->Links().Where(
            [&](const BackendApi::LoginLink& link) { return link.Login == "old-3"; });
    };
    answersForTheLoginInUse();
    startAndSettle("player-7");
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    EXPECT_EQ(claims().Count(), 1);
    if (later == LinkLater::HandsTheOldLoginOverAfterASignOut) {
        const int asked = Backend.CountOf("/id/api/v1/provideraccounts");
        Outside<GameServicesStandIn>().SignOut();
        ASSERT_TRUE(
            RunUntil([&] { return Backend.CountOf("/id/api/v1/provideraccounts") > asked; }, 10));
        RunFor(5);
        EXPECT_EQ(Moves(), List<std::int64_t>{});
        EXPECT_EQ(claims().Count(), 1);
    }
    Quit();

    const char* platformAccount = "player-7";
    const bool isHandedOver = later == LinkLater::HandsTheOldLoginOverAgain ||
                              later == LinkLater::HandsTheOldLoginOverAfterASignOut;
    if (isHandedOver) {
        Backend.On("/id/api/v1/provideraccounts", 200,
                   R"({"access_token": "tok-linked", "EncodedUserId": 3, "AppVersion": "1.4.0",
                       "IsTestUser": false})");
    } else {
        // Refused at its third later start, a day on, old-2 is given up.
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
        if (later == LinkLater::IsNoLongerAsked) {
            platformAccount = "player-8";
            Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-8");
        }
    }
    const List<std::int64_t> moved = isHandedOver ? List<std::int64_t>{} : List<std::int64_t>{180};
    for (int restart = 0; restart < 2; ++restart) {
        if (restart > 0) Quit();
        startAndSettle(platformAccount);
        ASSERT_TRUE(RunUntil([&] { return Moves().Count() == moved.Count(); }, 10));
        RunFor(5);
        EXPECT_EQ(Moves(), moved);
        EXPECT_TRUE(claims().IsEmpty());
    }
    Logged.TakeErrors("InvalidCredentials");
}

std::string LinkLaterName(const testing::TestParamInfo<LinkLater>& info) {
    static const char* const Names[] = {"HandsTheOldLoginOverAgain", "AnswersForTheLoginInUse",
                                        "IsNoLongerAsked", "HandsTheOldLoginOverAfterASignOut"};
    return Names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Link, ClaimOnLinkTest,
                         testing::Values(LinkLater::HandsTheOldLoginOverAgain,
                                         LinkLater::AnswersForTheLoginInUse,
                                         LinkLater::IsNoLongerAsked,
                                         LinkLater::HandsTheOldLoginOverAfterASignOut),
                         LinkLaterName);

// old-2 is kept aside as refused, with a claim on the link of the platform account player-7,
// which answered for the login in use new-4 meanwhile; this device put 70 gems on old-2, and
// another device of the player spent 30 of them there, so the account held 40 at its last read.
// Refused at its third later start, old-2 is given up for its own refusals: lost itself, and
// this device moves its whole share, since the other device moves its own once its login is lost
// too. Moved at a later pass than the one that gave it up (its claim on the link answered first),
// it was taken for a login that a backend keeping its accounts still holds, and only the 40 moved:
// the other device's spend counted twice (a seed of the model test, 19 gems).
TEST_F(CoinsLedgerTest, ALoginGivenUpForItsRefusalsMovesItsWholeShareAtWhicheverPass) {
    using BackendApi::UserCredentials;
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-2", .Coins = 40});
        storage.Shares().Add({.Login = "old-2", .UserId = 2, .Coins = 70, .Held = 40});
        storage.Links().Add({.Login = "old-2", .Account = linked, .IsAnsweredElsewhere = true});
        storage.Balances().Add({.Login = "new-4", .Coins = 0});
        storage.Shares().Add({.Login = "new-4", .UserId = 9, .Coins = 0, .Held = 0});
        storage.Refused() = "old-2";
        storage.Shown() = "new-4";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "new-4");
    Outside<IProtectedStorage>().Write("PasswordKey", "new-pw");
    Outside<IProtectedStorage>().WriteTogether({{UserCredentials::RefusedLoginKey, "old-2"},
                                                {UserCredentials::RefusedPasswordKey, "old-pw"},
                                                {UserCredentials::RefusedLoginSinceKey, "1000"},
                                                {UserCredentials::RefusedLoginStartsKey, "2"}});
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    RefuseLogin("old-2", std::make_shared<std::atomic<bool>>(true));
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    for (int restart = 0; restart < 2; ++restart) {
        if (restart > 0) Quit();
        LaunchOn("player-7");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 20));
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
        EXPECT_EQ(Moves(), List<std::int64_t>{70});
        EXPECT_EQ(Coins->Balance, 70);
    }
    Logged.TakeErrors("InvalidCredentials");
}

// The progress was cleared, so the install forgot its login cleared-own, which holds the link of
// the platform account player-7 and which this device put 40 gems on; the device's platform
// account is player-8 now, whose link hands over cleared-own's very user. Its gems are reached
// there, and stay. Then the backend loses its accounts: the login in use is refused, and
// player-8's link hands over another user. The 40 move once, and a restart moves nothing more;
// waiting for player-7's link, which this device never asks again, would lose them.
TEST_F(CoinsLedgerTest, AForgottenLoginWhoseUserAnotherLinkHandsOverMovesWhenThatLinkLeavesIt) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "cleared-own", .Coins = 40});
        storage.Shares().Add({.Login = "cleared-own", .UserId = 22, .Coins = 40});
        storage.Links().Add({.Login = "cleared-own", .Account = linked});
        storage.Forgotten().Add("cleared-own");
        storage.Balances().Add({.Login = "own-2", .Coins = 0});
        storage.Shares().Add({.Login = "own-2", .UserId = 2, .Coins = 0});
        storage.Shown() = "own-2";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "own-2");
    Outside<IProtectedStorage>().Write("PasswordKey", "own-pw");
    const auto signIn = [] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-8";
    };
    const auto handsOver = [this](int user) {
        Backend.On("/id/api/v1/provideraccounts", 200,
                   Format(R"({{"access_token": "tok-linked", "EncodedUserId": {0},
                               "AppVersion": "1.4.0", "IsTestUser": false}})",
                          user));
    };
    const auto startAndSettle = [&] {
        const int asked = Backend.CountOf("/id/api/v1/provideraccounts");
        signIn();
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(RunUntil(
            [&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 70));
        ASSERT_TRUE(
            RunUntil([&] { return Backend.CountOf("/id/api/v1/provideraccounts") > asked; }, 20));
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
    };
    Coins->Balance = 40;
    handsOver(22);
    startAndSettle();
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    EXPECT_EQ(Coins->Balance, 40);
    EXPECT_EQ(Held(CurrencyType::Hard), 40);
    Quit();

    Coins->Balance = 0;
    RefuseLogin("own-2", std::make_shared<std::atomic<bool>>(true));
    handsOver(44);
    for (int restart = 0; restart < 2; ++restart) {
        if (restart > 0) Quit();
        startAndSettle();
        EXPECT_EQ(Moves(), List<std::int64_t>{40});
        EXPECT_EQ(Coins->Balance, 40);
        EXPECT_EQ(Held(CurrencyType::Hard), 40);
    }
    Logged.TakeErrors("Invalid login-password: own-2");
    Logged.TakeErrors("InvalidCredentials");
}

// The progress was cleared, so the install forgot its login cleared-own (user 1), which this
// device put 40 gems on and has 5 more for that it never sent. That login holds the link of the
// platform account player-7, whose hand-over the player declined on this device, keeping its own
// save: the link still hands the account over to the player's other devices, which may play there
// still, and nothing was refused, so the backend kept it. Its 40 stay there, and only the 5 that
// never reached it move to the login signed up since; moving the 40 too would count them twice. A
// restart moves nothing more.
TEST_F(CoinsLedgerTest, AClearedLoginWhoseLinkWasDeclinedHereLeavesItsGemsThere) {
    KeepGivenUpLoginHoldingLink();
    BackendApi::UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google, "player-7");
    Coins->Balance = 0;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        if (start > 0) Quit();
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
        EXPECT_EQ(Moves(), List<std::int64_t>{5});
        EXPECT_EQ(Coins->Balance, 5);
        EXPECT_EQ(Held(CurrencyType::Hard), 5);
        EXPECT_EQ(Backend.CountOf("/id/api/v1/provideraccounts"), 0);
        EXPECT_TRUE(Ledger().Storage()->Links().IsEmpty());
        EXPECT_TRUE(Ledger().Storage()->Forgotten().IsEmpty());
    }
}

// What becomes of the account of own-1, a login whose link this device declined, from the clear
// of this device's progress to its next start.
enum class AfterDeclinedClear {
    // The other device still plays it through the link, with its own 30 gems there.
    PlayedElsewhere,
    // The backend loses it with every account.
    Wiped,
    // The other device had left it before the clear, and moved its own share away.
    LeftElsewhereFirst,
    // The balance cannot be read at the clear.
    BalanceNotRead,
    // The spend that takes this device's gems off it fails at each try.
    SpendNotCarriedOut,
    // The other device had left it through the link before the clear, by a sign-out, its own 30
    // gems still there for own-1, and marked it so.
    LeftByItsLinkFirst,
};

// own-1, this device's login, holds 40 gems of this device's and `others` of the other device's,
// and the link of the platform account player-7; where `isLeftByItsLink`, its account carries the
// mark of a leave through a link.
class OwnLoginLinkedTest : public CoinsLedgerTest {
protected:
    void KeepOwnLoginLinked(int others, bool isLeftByItsLink) {
        {
            CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
            storage.Balances().Add({.Login = "own-1", .Coins = 40 + others});
            storage.Shares().Add({.Login = "own-1", .UserId = 1, .Coins = 40, .Held = 40 + others});
            storage.Links().Add({.Login = "own-1",
                                 .Account = ApiCoinsTransactionsService::LinkedAccountKey(
                                     BackendApi::ProviderAccountType::Google, "player-7")});
            storage.Shown() = "own-1";
            storage.Save();
        }
        Outside<IPreferences>().SetString("LoginKey", "own-1");
        Outside<IProtectedStorage>().Write("PasswordKey", "own-pw");
        Backend.On(TokenPath, 200,
                   R"({"access_token": "tok-own-1", "EncodedUserId": 1, "AppVersion": "1.4.0",
                       "IsTestUser": false})");
        Coins->Apart.Set("own-1", 40 + others);
        Coins->Apart.Set(SignUpLogin, 0);
        // The marks stay until own-1 writes them otherwise. The other device's leave marked the
        // link of player-7 that it left, and the key alone, as versions before read it.
        const auto marks = std::make_shared<std::map<std::string, std::string>>();
        if (isLeftByItsLink) {
            (*marks)[ApiUserAttributesService::LeftByLinkKey] = "1";
            (*marks)[Format("{0}.{1}", ApiUserAttributesService::LeftByLinkKey,
                            PlayerSevensLink())] = "1";
        }
        const auto isOwn = [](const FakeBackend::Request& request) {
            return request.Headers.GetOr("Authorization", "") == "Bearer tok-own-1";
        };
        Backend.On(UserAttributesBatchPath, [marks, isOwn](const FakeBackend::Request& request) {
            const Json body = Json::Parse(request.Body);
            for (const Json& attribute : body.At("Attributes").Items())
                if (isOwn(request) && attribute.At("AttributeName")
                                          .AsString()
                                          .starts_with(ApiUserAttributesService::LeftByLinkKey))
                    (*marks)[attribute.At("AttributeName").AsString()] =
                        attribute.At("Value").AsString();
            return FakeBackend::Answer{204, ""};
        });
        Backend.On(UserAttributesPath, [marks, isOwn](const FakeBackend::Request& request) {
            List<std::string> listed;
            if (isOwn(request))
                for (const auto& [key, value] : *marks)
                    listed.Add(Format(R"({{"Key": "{0}", "Value": "{1}"}})", key, value));
            return FakeBackend::Answer{200,
                                       Format(R"({{"Attributes": [{0}]}})", Join(listed, ", "))};
        });
    }

    static std::string PlayerSevensLink() {
        return ApiCoinsTransactionsService::LinkedAccountKey(
            BackendApi::ProviderAccountType::Google, "player-7");
    }

    // The player's platform account on this device; none when empty.
    static void SignIn(const std::string& account) {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = !account.empty();
        platform.Account = account;
    }

    // This device clears its progress while it plays `account`, without taking that platform
    // account's link off own-1; from then on every login is asked for its own token.
    void ClearOn(const std::string& account) {
        SignIn(account);
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
        Await(Get::Service<BackendApi::ApiService>()->DeleteUserAsync());
        RunFor(3);
        Quit();
        AnswerEachLoginsToken();
    }

    // A start after the clear, played until every change is settled.
    void StartAfterTheClear(const std::string& account) {
        SignIn(account);
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(3);
    }

    // From the second start after the clear, every login is asked for its own token, own-1's
    // still naming its user 1.
    void AnswerEachLoginsToken() {
        Backend.On(TokenPath, [coins = Coins](const FakeBackend::Request& request) {
            const std::string asked = LoginAskedIn(request);
            if (asked == "own-1")
                return FakeBackend::Answer{
                    200, R"({"access_token": "tok-own-1", "EncodedUserId": 1, "AppVersion": "1.4.0",
                             "IsTestUser": false})"};
            return FakeBackend::Answer{200, TokenAnswer(coins->TokenOf(asked))};
        });
    }
};

class DeclinedLinkClearTest : public OwnLoginLinkedTest,
                              public testing::WithParamInterface<AfterDeclinedClear> {};

// This device put 40 gems on its own login own-1, whose link of the platform account player-7 it
// declined, keeping its own save; the player's other device plays own-1 through that link. Cleared
// now, own-1 is forgotten while the backend keeps its account, which only the link still reaches:
// this device's 40 leave it at the clear and go to the login signed up next, and the other
// device's part stays there. Left there, they would be lost with a wipe before the next start, or
// with an account that the other device had left already. Where the balance cannot be read, or
// the spend is not carried out, they stay, as before: that account still holds them, and a spend
// that never went through moves nothing later. Where the other device left the account through the
// link before the clear, leaving its 30 there for own-1, and marked it so, no link reaches it any
// more: the 30 move once a later start finds own-1 held, as theirs. Left there for the link, they
// were reached by no device (a seed of the model test, 104 gems).
TEST_P(DeclinedLinkClearTest, AClearTakesThisDevicesGemsOffALoginWhoseLinkWasDeclined) {
    const AfterDeclinedClear after = GetParam();
    const int others = after == AfterDeclinedClear::LeftElsewhereFirst ? 0 : 30;
    const bool isLeftByItsLink = after == AfterDeclinedClear::LeftByItsLinkFirst;
    KeepOwnLoginLinked(others, isLeftByItsLink);
    BackendApi::UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google, "player-7");
    if (after == AfterDeclinedClear::SpendNotCarriedOut)
        Coins->ChangeAnswers.Set(-40, {{500, "down"}, {500, "down"}, {500, "down"}});
    SignIn("player-7");
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
    ASSERT_EQ(Held(CurrencyType::Hard), 40 + others);
    const bool isRead = after != AfterDeclinedClear::BalanceNotRead;
    const bool isCarriedOut = isRead && after != AfterDeclinedClear::SpendNotCarriedOut;
    if (!isRead) Coins->BalanceStatus = 503;
    Await(Get::Service<BackendApi::ApiService>()->DeleteUserAsync());
    RunFor(3);
    const int moved = isCarriedOut ? 40 : 0;
    EXPECT_EQ(Coins->BalanceOf("own-1"), 40 + others - moved);
    Quit();
    Coins->BalanceStatus = 200;
    if (after == AfterDeclinedClear::Wiped) Coins->Apart.Set("own-1", 0);
    AnswerEachLoginsToken();
    const List<std::int64_t> moves = isCarriedOut ? List<std::int64_t>{-40, 40}
                                     : isRead     ? List<std::int64_t>{-40, -40, -40}
                                                  : List<std::int64_t>{};
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        if (start > 0) Quit();
        SignIn("player-7");
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(3);
        // own-1 is asked at the first start that logs in again.
        const bool isOthersMoved = isLeftByItsLink && start > 0;
        EXPECT_EQ(Moves(), (isOthersMoved ? List<std::int64_t>{-40, 40, 30} : moves));
        EXPECT_EQ(Coins->BalanceOf(SignUpLogin), moved + (isOthersMoved ? 30 : 0));
        EXPECT_EQ(Held(CurrencyType::Hard), moved + (isOthersMoved ? 30 : 0));
        EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), SignUpLogin);
    }
    Logged.TakeErrors("500");
    Logged.TakeErrors("503");
    Logged.TakeErrors("API Error");
    Logged.TakeErrors("Request error");
}

std::string AfterDeclinedClearName(const testing::TestParamInfo<AfterDeclinedClear>& info) {
    static const char* const Names[] = {"PlayedElsewhere",    "Wiped",
                                        "LeftElsewhereFirst", "BalanceNotRead",
                                        "SpendNotCarriedOut", "LeftByItsLinkFirst"};
    return Names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(
    After, DeclinedLinkClearTest,
    testing::Values(AfterDeclinedClear::PlayedElsewhere, AfterDeclinedClear::Wiped,
                    AfterDeclinedClear::LeftElsewhereFirst, AfterDeclinedClear::BalanceNotRead,
                    AfterDeclinedClear::SpendNotCarriedOut, AfterDeclinedClear::LeftByItsLinkFirst),
    AfterDeclinedClearName);

// What became of the link of the platform account player-7 on own-1's account before the clear.
enum class LinkBeforeClear {
    // It still reaches the account.
    Stays,
    // The other device signed out of player-7, leaving its 30 there for own-1, and marked it so.
    LeftByItsLinkFirst,
    // Left so, and then linked to own-1 again by this device, which played player-7 once more.
    LinkedAgainSinceItsLeave,
    // Left so, and then this device played another platform account, player-9, whose link
    // answered for own-1, and signed out of it.
    LeftByItsLinkThenAnotherAnswered,
    // This device signed out of player-7 at a start before, after the link answered for own-1
    // there, and read own-1's balance at a start after: the other device's 30 stay for own-1.
    UnlinkedHereBefore,
    // So, and then asked player-7's link again while it spoke for own-1, without an answer.
    UnlinkedHereThenAskedUnanswered,
};

// This device put 40 gems on its own login own-1, the other device 30, playing it through the
// link of the platform account player-7; this device plays player-8 now, whose link it declined.
// Cleared, own-1 is forgotten while the backend keeps its account. Where the link still reaches
// it, its gems stay there for the link, and nothing moves. Where the other device signed out of
// player-7 before the clear, the link reaches it no more: this device's 40 move at the next start,
// and the other device's 30 once a later start finds own-1 held. Kept there for a link that was
// gone, they were reached by no device (a seed of the model test, 49 gems). Linked to own-1 again
// since, the link reaches it once more, and the mark of the leave is taken back: moved, the gems
// would be held twice once the other device played player-7 again. Taken off by this device's own
// sign-out at an earlier start, the link reaches it no more either, and no link is made on own-1
// but by this device: the 30 move as after the other device's leave. Left there, they were
// reached by no device (a seed of the model test, 60 gems). Asked again since without an answer,
// the link may have been made on own-1 anew, where the other device plays the 30 once more: they
// stay. The answer of player-9's link for own-1 takes back the mark of its own leaves, not that
// of player-7's, which is gone all the same: taking it back, the device kept the 70 there for
// player-7 (21300016 of the model test, 319 gems).
class ClearedWithLinkSwitchedAwayTest : public OwnLoginLinkedTest,
                                        public testing::WithParamInterface<LinkBeforeClear> {};

TEST_P(ClearedWithLinkSwitchedAwayTest,
       AClearedLoginsGemsStayWithALinkNoLongerUsedUnlessItWasLeft) {
    const LinkBeforeClear before = GetParam();
    const bool isAskedUnanswered = before == LinkBeforeClear::UnlinkedHereThenAskedUnanswered;
    const bool isUnlinkedHere = before == LinkBeforeClear::UnlinkedHereBefore || isAskedUnanswered;
    const bool isAnotherAnswered = before == LinkBeforeClear::LeftByItsLinkThenAnotherAnswered;
    const bool isLeft =
        before == LinkBeforeClear::LeftByItsLinkFirst || isUnlinkedHere || isAnotherAnswered;
    KeepOwnLoginLinked(30, before == LinkBeforeClear::LeftByItsLinkFirst ||
                               before == LinkBeforeClear::LinkedAgainSinceItsLeave ||
                               isAnotherAnswered);
    if (before == LinkBeforeClear::LinkedAgainSinceItsLeave || isUnlinkedHere ||
        isAnotherAnswered) {
        Backend.On("/id/api/v1/provideraccounts", 200, "{}");
        SignIn(isAnotherAnswered ? "player-9" : "player-7");
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
        RunFor(3);
        if (isUnlinkedHere || isAnotherAnswered) {
            Await(Get::Service<BackendApi::ApiProviderLoginService>()->LogoutFromProviderAsync(
                BackendApi::ProviderAccountType::Google));
            RunFor(3);
            // The claim on player-7's link stays where player-9's answered.
            ASSERT_EQ(Ledger().Storage()->Links().Count(), isAnotherAnswered ? 1 : 0);
        }
        Quit();
    }
    if (isAskedUnanswered) {
        Backend.On("/id/api/v1/provideraccounts", 500, "down");
        SignIn("player-7");
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return Ledger().IsAtRest(); }, 10));
        RunFor(3);
        Quit();
    }
    BackendApi::UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google, "player-8");
    ClearOn("player-8");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        if (start > 0) Quit();
        StartAfterTheClear("player-8");
        // own-1 is asked at the first start that logs in again.
        const List<std::int64_t> moves = !isLeft ? List<std::int64_t>{}
                                         : start == 0 || isAskedUnanswered
                                             ? List<std::int64_t>{40}
                                             : List<std::int64_t>{40, 30};
        const std::int64_t moved = moves.Sum([](std::int64_t coins) { return coins; });
        EXPECT_EQ(Moves(), moves);
        EXPECT_EQ(Coins->BalanceOf(SignUpLogin), moved);
        EXPECT_EQ(Held(CurrencyType::Hard), moved);
    }
    if (isAskedUnanswered) {
        Logged.TakeErrors("500");
        Logged.TakeErrors("API Error");
        Logged.TakeErrors("Request error");
    }
}

std::string LinkBeforeClearName(const testing::TestParamInfo<LinkBeforeClear>& info) {
    static const char* const Names[] = {"Stays",
                                        "LeftByItsLinkFirst",
                                        "LinkedAgainSinceItsLeave",
                                        "LeftByItsLinkThenAnotherAnswered",
                                        "UnlinkedHereBefore",
                                        "UnlinkedHereThenAskedUnanswered"};
    return Names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Link, ClearedWithLinkSwitchedAwayTest,
                         testing::Values(LinkBeforeClear::Stays,
                                         LinkBeforeClear::LeftByItsLinkFirst,
                                         LinkBeforeClear::LinkedAgainSinceItsLeave,
                                         LinkBeforeClear::LeftByItsLinkThenAnotherAnswered,
                                         LinkBeforeClear::UnlinkedHereBefore,
                                         LinkBeforeClear::UnlinkedHereThenAskedUnanswered),
                         LinkBeforeClearName);

// As `LeftByItsLinkFirst` above, but what own-1's account holds beside this device's 40 is not
// what the backend answers for it: a hostile backend answers another user's balance, 160, while
// the account holds the other device's 30 alone, or it truly holds the other devices' 120. What
// moves at own-1's verdict as theirs is only what the account proves to hold: it is asked to pay
// the balance read, and puts it back at once. Refused, none of it moves (the truthful 30 with the
// rest: a loss, never a mint); paid, the 120 move as before. Moved as read, 120 gems moved where
// the account held 30, 90 of them from nowhere. Where the answer to the check's spend is lost at
// the start that finds own-1 held, the spend carried out, the verdict waits: the check stays in
// the ledger while own-1 is given up, and the next start sends the spend again under its id and
// then the earn, before it reads own-1 again. Taken out with own-1's move, the earn never went,
// and own-1 was read short of the 160 that the spend took.
struct ClearedLoginBalance {
    const char* Name;
    // What the account holds beside this device's 40, and what the backend answers for it.
    int Others = 0;
    std::optional<int> AnsweredAs;
    int OthersMoved = 0;
    bool IsCheckAnswerLost = false;
};

class ClearedLoginBalanceTest : public OwnLoginLinkedTest,
                                public testing::WithParamInterface<ClearedLoginBalance> {};

TEST_P(ClearedLoginBalanceTest, WhatMovesAsTheOthersAtTheVerdictIsWhatTheAccountPays) {
    const ClearedLoginBalance row = GetParam();
    // Each change id is applied once, as the backend does: a check's spend goes twice.
    Coins->AppliesEachIdOnce = true;
    KeepOwnLoginLinked(row.Others, true);
    if (row.AnsweredAs) Coins->AnsweredAs.Set("own-1", *row.AnsweredAs);
    if (row.IsCheckAnswerLost) {
        Coins->ChangeAnswers.Set(-(40 + row.Others), {{200, "cut"}});
    }
    BackendApi::UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google, "player-8");
    ClearOn("player-8");
    const List<std::int64_t> moves =
        row.OthersMoved > 0 ? List<std::int64_t>{40, row.OthersMoved} : List<std::int64_t>{40};
    for (int start = 0; start < (row.IsCheckAnswerLost ? 3 : 2); ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        if (start > 0) Quit();
        // The check's earn waits through the start that lost its spend's answer.
        if (row.IsCheckAnswerLost && start == 1) {
            SignIn("player-8");
            LaunchAndLogIn();
            RunFor(10);
            continue;
        }
        StartAfterTheClear("player-8");
    }
    EXPECT_EQ(Moves(), moves);
    EXPECT_EQ(Coins->BalanceOf(SignUpLogin), 40 + row.OthersMoved);
    // The check spent nothing there for good.
    EXPECT_EQ(Coins->BalanceOf("own-1"), 40 + row.Others);
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ClearedLoginBalanceTest,
    testing::Values(
        ClearedLoginBalance{.Name = "AnsweredAsAnotherUsers", .Others = 30, .AnsweredAs = 160},
        ClearedLoginBalance{.Name = "HoldingThatMuch", .Others = 120, .OthersMoved = 120},
        ClearedLoginBalance{.Name = "CheckAnswerLost",
                            .Others = 120,
                            .OthersMoved = 120,
                            .IsCheckAnswerLost = true}),
    [](const auto& info) { return std::string(info.param.Name); });

// How the login forgotten by a clear comes to its verdict.
struct ClearedWithTheLink {
    const char* Name;
    // The other device switched to another platform account and marked own-1 so.
    bool IsPlayedThroughSwitch;
    // old-9, given up before while a player this device left waited with it, is in doubt at the
    // clear, refused until then, and holds at the second start after it.
    bool IsAnotherInDoubt;
    // The first two starts after the clear play on no platform account: own-1 is asked at the
    // second, before the link answers for the login signed up since, at the third.
    bool IsAskedBeforeTheLinkAnswers;
    // The start after the clear from which own-1's 40 gems have moved; none when -1.
    int MovedFrom;
};

// This device put 40 gems on its own login own-1, which holds the link of the platform account
// player-7 that it plays; the progress is cleared without that link taken off own-1 (as out of
// reach). At a later start the link is made on the login signed up since and hands nothing over:
// it left own-1's account meanwhile. Where the other device switched to another platform account,
// whose new link hands own-1's account over, and marked it so, it still plays the 40 there: they
// stay (moved, they would be held twice, as in a seed of the model test, 84 gems), also where
// another login is in doubt at the clear, and where own-1 holds before the link answers. Where
// nothing marks it so, they move once own-1 is found held and the link has answered elsewhere.
class ClearedWithTheLinkStandingTest : public OwnLoginLinkedTest,
                                       public testing::WithParamInterface<ClearedWithTheLink> {};

TEST_P(ClearedWithTheLinkStandingTest, AClearedLoginsGemsStayWhereASwitchElsewhereStillPlaysThem) {
    const ClearedWithTheLink& row = GetParam();
    KeepOwnLoginLinked(0, false);
    Backend.On(UserAttributesPath, [isMarked = row.IsPlayedThroughSwitch](
                                       const FakeBackend::Request& request) {
        if (!isMarked || request.Headers.GetOr("Authorization", "") != "Bearer tok-own-1")
            return FakeBackend::Answer{200, R"({"Attributes": []})"};
        return FakeBackend::Answer{200,
                                   Format(R"({{"Attributes": [{{"Key": "{0}", "Value": "1"}}]}})",
                                          ApiUserAttributesService::PlayedThroughSwitchKey)};
    });
    // Each link answer is made for the login that asks: player-7 hands no player over.
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    if (row.IsAnotherInDoubt) {
        {
            CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
            storage.Shares().Add({.Login = ApiCoinsTransactionsService::LinkedAccountKey(
                                      BackendApi::ProviderAccountType::Google, "player-9"),
                                  .UserId = 9,
                                  .IsLeft = true,
                                  .WaitsFor = "old-9"});
            storage.Save();
        }
        BackendApi::UserCredentials::KeepLoginInDoubt({"old-9", "pw-9"});
        Backend.On(TokenPath, [](const FakeBackend::Request& request) {
            if (LoginAskedIn(request) == "old-9")
                return FakeBackend::Answer{
                    400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
            return FakeBackend::Answer{
                200, R"({"access_token": "tok-own-1", "EncodedUserId": 1, "AppVersion": "1.4.0",
                         "IsTestUser": false})"};
        });
    }
    ClearOn("player-7");
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(Format("start {0} after the clear", start + 1));
        if (start > 0) Quit();
        StartAfterTheClear(row.IsAskedBeforeTheLinkAnswers && start < 2 ? "" : "player-7");
        const bool isMoved = row.MovedFrom >= 0 && start >= row.MovedFrom;
        EXPECT_EQ(Moves(), isMoved ? List<std::int64_t>{40} : List<std::int64_t>{});
        EXPECT_EQ(Coins->BalanceOf(SignUpLogin), isMoved ? 40 : 0);
        EXPECT_EQ(Coins->BalanceOf("own-1"), 40);
    }
    Logged.TakeErrors("InvalidCredentials");
}

// own-1 is asked at the first start that logs in again, or once old-9 has held.
INSTANTIATE_TEST_SUITE_P(
    Link, ClearedWithTheLinkStandingTest,
    testing::Values(
        ClearedWithTheLink{"PlayedThroughASwitchElsewhere", true, false, false, -1},
        ClearedWithTheLink{"Unmarked", false, false, false, 1},
        ClearedWithTheLink{"PlayedThroughASwitchWhileAnotherIsInDoubt", true, true, false, -1},
        ClearedWithTheLink{"UnmarkedWhileAnotherIsInDoubt", false, true, false, 2},
        ClearedWithTheLink{"PlayedThroughASwitchAskedBeforeTheLinkAnswers", true, false, true, -1},
        ClearedWithTheLink{"UnmarkedAskedBeforeTheLinkAnswers", false, false, true, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

// A change made for the login own-1 before the progress was cleared, and never answered.
struct UnansweredBeforeTheClear {
    const char* Name;
    int Coins;
    bool IsSent;
    // The gems that move to the login signed up next.
    List<std::int64_t> Moves;
};

class ClearedLinkedLoginTest : public CoinsLedgerTest,
                               public testing::WithParamInterface<UnansweredBeforeTheClear> {};

// The progress was cleared, so the install forgot its login own-1 (user 1), which holds the link of
// the platform account player-7; this device declined that link, and the player's other device
// plays own-1 through it, so its account stays, and so do its gems. A change made for own-1 was
// still unanswered: one never sent moves to the login signed up next. An earn sent there, its
// answer lost (as a seed of the model test had it, after a buy carried out there), may be there
// already: it stays, and moved it would count twice. A spend sent there moves all the same: kept
// there, it could leave what it bought unpaid.
TEST_P(ClearedLinkedLoginTest, AClearedLoginReachedByALinkKeepsAnEarnSentThere) {
    const UnansweredBeforeTheClear& change = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "own-1", .Coins = 70});
        storage.Shares().Add({.Login = "own-1", .UserId = 1, .Coins = 40, .Held = 70});
        storage.Links().Add({.Login = "own-1", .Account = linked});
        storage.Forgotten().Add("own-1");
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = change.Coins,
                        .Source = "Shop;Pack;",
                        .OperationType = change.Coins > 0
                                             ? Corvane::Domain::CoinsOperationType::Earn
                                             : Corvane::Domain::CoinsOperationType::Spend,
                        .Login = "own-1"},
        }});
        if (change.IsSent)
            storage.Transactions().Last().DeliveredTo = {.Account = "own-1", .UserId = 1};
        storage.Shown() = "own-1";
        storage.Save();
    }
    BackendApi::UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google, "player-7");
    Coins->Apart.Set("own-1", 70 + (change.IsSent ? change.Coins : 0));
    // Earned there already, so that a spend that moves can be charged.
    Coins->Apart.Set(SignUpLogin, 50);
    Backend.On(TokenPath, [coins = Coins](const FakeBackend::Request& request) {
        return FakeBackend::Answer{200, TokenAnswer(coins->TokenOf(LoginAskedIn(request)))};
    });
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
    RunFor(3);
    EXPECT_EQ(Moves(), change.Moves);
    const int moved = static_cast<int>(change.Moves.IsEmpty() ? 0 : change.Moves.First());
    EXPECT_EQ(Coins->BalanceOf(SignUpLogin), 50 + moved);
    EXPECT_EQ(Coins->BalanceOf("own-1"), 70 + (change.IsSent ? change.Coins : 0));
}

INSTANTIATE_TEST_SUITE_P(Unanswered, ClearedLinkedLoginTest,
                         testing::Values(UnansweredBeforeTheClear{"EarnSent", 20, true, {}},
                                         UnansweredBeforeTheClear{"SpendSent", -10, true, {-10}},
                                         UnansweredBeforeTheClear{
                                             "EarnNeverSent", 20, false, {20}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// This device's own login (user 3) holds the platform account's link, so the link hands that very
// account to the player's other devices too. This device put 113 gems there and has 10 more not
// sent; it last read 83, after another device handed that account spent 30 of it. The backend lost
// its accounts: the own login is refused start after start and given up, before the link answers
// that it now hands over another user. Given up for its own refusals, the login was lost with the
// backend whenever the link answers: what moves is what this device put there, 123, and the other
// device moves its own share (the spend of 30) with its login lost. Moving the 93 last read would
// hold that spend as well, and count it twice.
TEST_F(CoinsLedgerTest, AnOwnLoginThatHeldTheLinkMovesWhatThisDevicePutThereWhenLost) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "own-3", .Coins = 83});
        storage.Shares().Add({.Login = "own-3", .UserId = 3, .Coins = 113, .Held = 83});
        storage.Links().Add({.Login = "own-3", .Account = linked});
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = 10,
                        .Source = "Shop;Pack;",
                        .OperationType = Corvane::Domain::CoinsOperationType::Earn,
                        .Login = "own-3"},
        }});
        storage.Shown() = "own-3";
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "own-3");
    Outside<IProtectedStorage>().Write("PasswordKey", "own-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    const auto signIn = [] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
    };
    // After the loss another folder linked the platform account first: its user is handed over.
    Backend.On("/id/api/v1/provideraccounts", 200,
               R"({"access_token": "tok-shared", "EncodedUserId": 44, "AppVersion": "1.4.0",
                   "IsTestUser": false})");
    signIn();
    RefuseLogin("own-3", std::make_shared<std::atomic<bool>>(true));
    Coins->Balance = 0;
    Launch();
    ASSERT_TRUE(
        RunUntil([] { return Ledger().Storage() && Ledger().Storage()->Refused() == "own-3"; },
                 BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    RunFor(5);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    Quit();
    // Refused at its third later start, a day on: given up for its own refusals.
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginSinceKey, "1000");
    signIn();
    StartGame();
    ASSERT_TRUE(RunUntil([this] { return !Moves().IsEmpty(); }, 20));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    RunFor(5);
    EXPECT_EQ(Moves(), List<std::int64_t>{123});
    EXPECT_EQ(Coins->Balance, 123);
    EXPECT_EQ(Held(CurrencyType::Hard), 123);
    // Moved once: a restart moves nothing more.
    Quit();
    signIn();
    StartGame();
    RunFor(10);
    EXPECT_EQ(Moves(), List<std::int64_t>{123});
    EXPECT_EQ(Coins->Balance, 123);
    EXPECT_EQ(Held(CurrencyType::Hard), 123);
    Logged.TakeErrors("Invalid login-password: own-3");
    Logged.TakeErrors("InvalidCredentials");
}

// This device gave its login given-4 (user 4) up while that login held the link of the platform
// account player-7, so its 5 gems stay there, kept with the link, and earned 12 out of reach from
// the gems it still showed, that player's. The player then switches to the platform account
// player-8, whose hand-over was declined on this device: no link of that kind is asked here any
// more, so the 12 would wait for ever. They go to the account in use, once, under the earn's own
// id, and the 5 stay with the link; so after a restart.
TEST_F(CoinsLedgerTest, AChangeForAPlayerKeptWithALinkSwitchedAwayFromGoesToTheAccountInUse) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    const std::string earn = Random::NewGuid();
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "own-1", .Coins = 0});
        storage.Shares().Add({.Login = "own-1", .UserId = 1, .Coins = 0});
        storage.Shares().Add({.Login = linked,
                              .UserId = 4,
                              .Coins = 5,
                              .WaitsFor = "given-4",
                              .IsKeptWithLink = true});
        storage.Transactions().Add(CoinsTransaction{{
            .Id = earn,
            .Status = TransactionStatus::Failed,
            .Payload = {.Coins = 12,
                        .Source = "Shop;Pack;",
                        .OperationType = Corvane::Domain::CoinsOperationType::Earn,
                        .Login = linked},
        }});
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "own-1");
    Outside<IProtectedStorage>().Write("PasswordKey", "own-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    BackendApi::UserCredentials::DeclineLink(BackendApi::ProviderAccountType::Google, "player-8");
    Coins->Balance = 0;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} with player-8", start + 1));
        if (start > 0) Quit();
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-8";
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
        EXPECT_TRUE(Moves().IsEmpty());
        EXPECT_EQ(SentChanges()
                      .Where([&](const Json& change) {
                          return change.At("TransactionId").AsString() == earn;
                      })
                      .Count(),
                  1);
        EXPECT_EQ(Coins->Balance, 12);
        EXPECT_EQ(Held(CurrencyType::Hard), 12);
        const BackendApi::GemShare* kept = Ledger().Storage()->Shares().Find(
            [&](const BackendApi::GemShare& share) { return share.Login == linked; });
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(kept->IsKeptWithLink);
        EXPECT_EQ(kept->Coins, 5);
    }
    // Nothing is unlinked: the link still reaches that player from its other devices.
    EXPECT_EQ(Backend.CountOf("/id/api/v1/provideraccounts"), 0);
}

// The platform account's link handed this device another player (user 3), which it put 60 gems on,
// besides the 37 of its own login. The device's platform account is another one now, linked to the
// account in use: the old link is never asked here again, so it never hands over another user to
// leave that player by. Leaving it at once, the device keeps the share with the login of the time,
// as when a link hands over another: with the backend's accounts lost, refused start after start
// and found lost, that login moves its 37 and the share together, once, at its verdict (given up,
// it holds that old link, which another device may still play, so it waits for the verdict too);
// holding, nothing moves.
class SwitchedAwayShareTest : public CoinsLedgerTest, public testing::WithParamInterface<bool> {};

TEST_P(SwitchedAwayShareTest, AShareOfAPlayerWhoseLinkIsNoLongerAskedMovesOnlyWithTheLoginLost) {
    const bool isLost = GetParam();
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "old-user", .Coins = 37});
        storage.Shares().Add({.Login = "old-user", .UserId = 1, .Coins = 37});
        storage.Links().Add({.Login = "old-user", .Account = linked});
        storage.Shares().Add({.Login = linked, .UserId = 3, .Coins = 60, .WaitsFor = "old-user"});
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "old-user");
    Outside<IProtectedStorage>().Write("PasswordKey", "old-pw");
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    const auto signIn = [] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-8";
    };
    const auto isSwitched = [] {
        const std::string now = ApiCoinsTransactionsService::LinkedAccountKey(
            BackendApi::ProviderAccountType::Google, "player-8");
        return Ledger().Storage() &&
               Ledger().Storage()->Links().Any(
                   [&](const BackendApi::LoginLink& link) { return link.Account == now; });
    };
    signIn();
    if (isLost) RefuseLogin("old-user", std::make_shared<std::atomic<bool>>(true));
    Coins->Balance = isLost ? 0 : 37;
    Launch();
    ASSERT_TRUE(RunUntil(isSwitched, BackendApi::BackendApiSettings::ReconnectTimeoutSec + 10));
    RunFor(5);
    EXPECT_EQ(Moves(), List<std::int64_t>{});
    Quit();
    if (isLost) {
        // Refused at its third later start, a day on: given up, and asked again at later starts,
        // since the player waits with it.
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
        Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginSinceKey,
                                           "1000");
    }
    for (int start = 0; start <= BackendApi::UserCredentials::DoubtedLoginStarts; ++start) {
        Pass(TimeSpan::FromHours(4));
        signIn();
        StartGame();
        RunFor(10);
        Quit();
    }
    signIn();
    StartGame();
    const List<std::int64_t> moved = isLost ? List<std::int64_t>{97} : List<std::int64_t>{};
    ASSERT_TRUE(RunUntil([&] { return Moves() == moved; }, 20));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    RunFor(5);
    EXPECT_EQ(Moves(), moved);
    EXPECT_EQ(Coins->Balance, 97 - (isLost ? 0 : 60));
    EXPECT_EQ(Held(CurrencyType::Hard), 97 - (isLost ? 0 : 60));
    // Moved, the share is done with.
    EXPECT_EQ(Ledger().Storage()->Shares().Any(
                  [](const BackendApi::GemShare& share) { return share.UserId == 3; }),
              !isLost);
    Logged.TakeErrors("Invalid login-password: old-user");
    Logged.TakeErrors("InvalidCredentials");
}

INSTANTIATE_TEST_SUITE_P(Link, SwitchedAwayShareTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Lost" : "Holds"; });

// The platform account's link handed over this device's own login (user 9), and a buy was made
// from its gems under the link's key, not yet sent (as on a backend put in the player's backend's
// place, whose balance was never read). The device's platform account is another one now, linked
// to that same login: the old link is never asked here again, so the buy goes to the login, once.
TEST_F(CoinsLedgerTest, AChangeForAPlayerSwitchedAwayFromThatIsTheOwnLoginGoesToIt) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "own-1", .Coins = 40});
        storage.Shares().Add({.Login = "own-1", .UserId = 9, .Coins = 40});
        storage.Links().Add({.Login = "own-1", .Account = linked});
        storage.Shares().Add({.Login = linked, .UserId = 9, .Coins = 5, .WaitsFor = "own-1"});
        storage.Transactions().Add(CoinsTransaction{{
            .Id = Random::NewGuid(),
            .Status = TransactionStatus::Created,
            .Payload = {.Coins = 12,
                        .Source = "Shop;Pack;",
                        .OperationType = Corvane::Domain::CoinsOperationType::Earn,
                        .Login = linked},
        }});
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "own-1");
    Outside<IProtectedStorage>().Write("PasswordKey", "own-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-8");
    const std::string token = R"({"access_token": "tok-login", "EncodedUserId": 9,
                                  "AppVersion": "1.4.0", "IsTestUser": false})";
    Backend.On(TokenPath, 200, token);
    Backend.On("/id/api/v1/provideraccounts", 200, token);
    Coins->Balance = 45;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(Format("start {0} with player-8", start + 1));
        if (start > 0) Quit();
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-8";
        LaunchAndLogIn();
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 20));
        RunFor(5);
        EXPECT_EQ(Moves(), List<std::int64_t>{});
        EXPECT_EQ(Coins->Balance, 57);
        EXPECT_EQ(Held(CurrencyType::Hard), 57);
        EXPECT_FALSE(Ledger().Storage()->Shares().Any(
            [&](const BackendApi::GemShare& share) { return share.Login == linked; }));
    }
}

// A backend that lost its accounts: this device's own login is refused, the new account it signs
// up holds the platform account's link now, and the linked player whose 150 gems the device shows
// is gone. Until the new account's balance is read, a spend is made from those gems: it is the
// lost player's, and moves with this device's share of it, rather than go to the new account,
// which never held those gems and would refuse it with the chest given.
TEST_F(CoinsLedgerTest, ASpendFromTheGemsOfALinkedPlayerLostWithTheBackendMovesWithItsShare) {
    const std::string linked = ApiCoinsTransactionsService::LinkedAccountKey(
        BackendApi::ProviderAccountType::Google, "player-7");
    {
        CoinsTransactionStorage storage(ApiCoinsTransactionsService::StorageName);
        storage.Balances().Add({.Login = "lost-own", .Coins = 0});
        storage.Shares().Add({.Login = "lost-own", .UserId = 5, .Coins = 0});
        storage.Shares().Add({.Login = linked, .UserId = 22, .Coins = 150, .WaitsFor = "lost-own"});
        storage.Shown() = linked;
        storage.Save();
    }
    Outside<IPreferences>().SetString("LoginKey", "lost-own");
    Outside<IProtectedStorage>().Write("PasswordKey", "lost-pw");
    Outside<IPreferences>().SetString("GoogleAppleIdKey", "player-7");
    const auto signIn = [] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
    };
    signIn();
    RefuseLogin("lost-own", std::make_shared<std::atomic<bool>>(true));
    // Nobody holds the link any more: it is made on the new account.
    Backend.On("/id/api/v1/provideraccounts", 200, "{}");
    Coins->BalanceStatus = 500;
    Launch();
    ASSERT_TRUE(RunUntil([this] { return Backend.CountOf("/id/api/v1/provideraccounts") == 1; },
                         BackendApi::BackendApiSettings::ReconnectTimeoutSec + 20));
    RunFor(2);
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 150, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    Change(-30, Corvane::Domain::CoinsOperationType::Spend);
    RunFor(5);
    const auto sent = [this] {
        return SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); });
    };
    EXPECT_EQ(sent(), List<std::int64_t>{});
    Quit();

    // Refused at its third later start, a day on: given up. Still refused at two later starts over
    // six hours, it was lost with the backend, and the share moves less the spend.
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginStartsKey, "2");
    Outside<IProtectedStorage>().Write(BackendApi::UserCredentials::RefusedLoginSinceKey, "1000");
    Coins->BalanceStatus = 200;
    for (int start = 0; start < BackendApi::UserCredentials::DoubtedLoginStarts; ++start) {
        signIn();
        StartGame();
        RunFor(5);
        EXPECT_EQ(sent(), List<std::int64_t>{});
        Quit();
        Pass(TimeSpan::FromHours(4));
    }
    signIn();
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return !sent().IsEmpty(); }, 20));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    RunFor(3);
    EXPECT_EQ(sent(), List<std::int64_t>{120});
    EXPECT_EQ(Coins->Balance, 120);
    EXPECT_EQ(Held(CurrencyType::Hard), 120);
    Logged.TakeErrors("");
}

// Signed out of the platform account while its link hands over another player, and answered
// without a token, the device logs in as itself again: from then on a change is its own account's
// and goes there. Made for the player it left, whose gems it would still show, a spend could
// never reach that player, and sent to the own account later it would be refused with its chest
// given.
TEST_F(CoinsLedgerTest, ASignOutFromALinkedPlayerLeavesItsGemsForTheOwnAccounts) {
    Backend.On("/id/api/v1/provideraccounts", [](const FakeBackend::Request& request) {
        return FakeBackend::Answer{
            200, request.Method == "POST"
                     ? R"({"access_token": "tok-shared", "EncodedUserId": 22, "AppVersion": "1.4.0",
                          "IsTestUser": false})"
                     : "{}"};
    });
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    LaunchAndLogIn();
    const auto isLinked = [] {
        return Ledger().ActingAccount().starts_with(
            ApiCoinsTransactionsService::LinkedAccountPrefix);
    };
    ASSERT_TRUE(RunUntil(isLinked, 10));
    platform.SignOut();
    ASSERT_TRUE(
        RunUntil([this] { return Backend.CountOf("/id/api/v1/provideraccounts") == 2; }, 10));
    EXPECT_TRUE(RunUntil([&] { return !isLinked(); }, 10));
    RunFor(2);
    Change(7, Corvane::Domain::CoinsOperationType::Earn);
    ASSERT_TRUE(RunUntil(AreEarnsHandedOver, 5));
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    const List<FakeBackend::Request> earns =
        RequestsTo(CoinsPath, "POST").Where([](const FakeBackend::Request& request) {
            return Json::Parse(request.Body).At("Amount").AsInteger() == 7;
        });
    ASSERT_EQ(earns.Count(), 1);
    EXPECT_EQ(earns[0].Headers.GetOr("Authorization", ""), "Bearer tok-login");
}

class CloudCopyGemsTest : public CoinsLedgerTest, public testing::WithParamInterface<bool> {};

TEST_P(CloudCopyGemsTest, ACloudCopysGemsNeverGoUpAsTheDevices) {
    const bool isReadFailing = GetParam();
    Backend.Hold(SignUpPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    // The device's gems, which are not the new account's.
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 100, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    Coins->Balance = 30;
    if (isReadFailing) Coins->BalanceStatus = 500;
    Parked->HoldWhere([](const FakeBackend::Request& request) { return request.Method == "GET"; });
    Backend.Release(SignUpPath);
    ASSERT_TRUE(RunUntil([&] { return BalanceRequests() == 1; }, 10));

    // The backend's copy replaces the save while the login's balance is on its way.
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 500, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    ServiceEventBus::Publish(
        EventProgressLoaded{.Progress = Get::Service<ProgressStorageService>()->ProgressData()});
    Parked->Release();
    RunFor(2);
    Coins->BalanceStatus = 200;
    Change(-10, Corvane::Domain::CoinsOperationType::Spend);
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage()->Transactions().IsEmpty(); }, 10));
    RunFor(2);
    EXPECT_EQ(SentChanges().Select([](const Json& c) { return c.At("Amount").AsInteger(); }),
              (List<std::int64_t>{-10}));
    EXPECT_EQ(Coins->Balance, 20);
    EXPECT_EQ(Held(CurrencyType::Hard), 20);
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(CoinsLedgerTest, CloudCopyGemsTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "ReadFails" : "ReadLate"; });

TEST_F(CoinsLedgerTest, AnUnreadableFileIsSetAsideAndTheLedgerStartsEmpty) {
    Files::Write(DataPath("coins_transactions.dat"), "not a ledger");
    Coins->Balance = 5;
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([] { return Held(CurrencyType::Hard) == 5; }, 10));
    EXPECT_GE(Logged.TakeErrors(""), 1);
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataPath(""))) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("coins_transactions.") && name.ends_with(".bak")) ++backups;
    }
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(Json::Parse(LedgerFile()).At("Collection").Items().Count(), 0);
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

// Gems bought while the backend could not be reached survive any one damaged file of the ledger,
// another of the game's files in its place among them: its second copy holds them, and they reach
// the backend at the next login.
TEST_F(CoinsLedgerTest, AChangeNotYetSentSurvivesADamagedFile) {
    Backend.Hold(SignUpPath);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    const std::string progressPath = DataPath("progress.bin");
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    Utils::FinishPendingWrites();
    const std::string progressBefore = *Files::Read(progressPath);
    Hold(CurrencyType::Hard, 60);
    ASSERT_TRUE(RunUntil(AreEarnsHandedOver, 5));
    Step();
    const std::string path = DataPath("coins_transactions.dat");
    const std::string sound = *Files::Read(path);
    const std::string id = Ledger().Storage()->Transactions()[0].Id;
    EndProcess();

    const std::string damages[] = {sound.substr(0, sound.size() / 2), "", "\x01 garbage",
                                   sound.substr(0, 40) + std::string(sound.size() - 40, '#'),
                                   progressBefore};
    for (const std::string& damaged : damages) {
        SCOPED_TRACE(damaged.substr(0, 12));
        Quit([&] {
            Host::Disk().Write(path, damaged);
            Host::Disk().Write(path + ".copy", sound);
        });
        Launch();
        ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
        ASSERT_EQ(Ledger().Storage()->Transactions().Count(), 1);
        EXPECT_EQ(Ledger().Storage()->Transactions()[0].Id, id);
        EXPECT_EQ(Files::Read(path), sound);
        EndProcess();
    }
    // Both copies damaged: the progress keeps a copy of what waits to be sent.
    Quit([&] {
        Host::Disk().Write(path, "");
        Host::Disk().Write(path + ".copy", "\x01 garbage");
    });
    Launch();
    ASSERT_TRUE(RunUntil([] { return Ledger().Storage() != nullptr; }, 5));
    ASSERT_EQ(Ledger().Storage()->Transactions().Count(), 1);
    EXPECT_EQ(Ledger().Storage()->Transactions()[0].Id, id);
    EXPECT_EQ(Logged.TakeErrors("file and its copy are damaged"), 1);
    Logged.TakeErrors("FormatError");
    EndProcess();
    // With a progress and its copy written before the change too, nothing is left to send, and the
    // player is told.
    Quit([&] {
        Host::Disk().Write(path, "");
        Host::Disk().Write(path + ".copy", "\x01 garbage");
        Host::Disk().Write(progressPath, progressBefore);
        Host::Disk().Write(progressPath + ".copy", progressBefore);
    });
    StartGame();
    Play("until-window ConfirmWindow \n expect-text gem changes not yet sent");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/unreadable_ledger.png", shots));
    EXPECT_GE(Logged.TakeErrors(""), 1);
    Backend.Release(SignUpPath);
}

} // namespace
} // namespace Testing
