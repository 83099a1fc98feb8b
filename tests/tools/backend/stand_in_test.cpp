// The backend stand-in's answers, apart from the game.
#include "backend/stand_in_routes.h"
#include "backend/stand_in_server.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "host/storage/temporary_folder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <limits>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Testing {
namespace {

using namespace Engine;
using StandIn::Reply;
using StandIn::Request;

// Form fields that sign-up and login both send. In a form body "+" stands for a space, so the
// scope holds two words. Bodies with more fields put this last, after an "&".
constexpr const char* Client =
    "Scope=openid+harthold&ApplicationType=Quenmark&Platform=Android&Version=1.2.0";

// Runs the routes in process, with no socket, on a store in a temporary folder and a clock that a
// test moves by hand. What a test writes stays in the folder, so Reopen() can act as a restart.
class StandInTest : public testing::Test {
protected:
    Reply Send(const std::string& method, const std::string& path, std::string body = {},
               const std::string& token = {}, Map<std::string, std::string> query = {}) {
        // Answer() gets the request ready parsed, so HTTP parsing and its limits play no part
        // here; the StandInServer tests cover those over a real socket.
        return _routes->Answer({.Method = method,
                                .Path = path,
                                .Query = std::move(query),
                                .Token = token,
                                .Body = std::move(body)},
                               "http://127.0.0.1:1");
    }
    // A new player's login, password and token.
    Json SignUp() {
        // The body holds no login or password: the answer brings them. Two calls in one test
        // therefore give two separate accounts.
        const Reply reply = Send("POST", "/identity/connect/signup", Client);
        EXPECT_EQ(reply.Status, 200);
        return Json::Parse(reply.Body);
    }
    static int ErrorOf(const Reply& reply) {
        // Reads the code of the first entry in "Errors", so it suits only refusals that carry such
        // a list. The tests check the status first or expect a 400.
        return static_cast<int>(
            Json::Parse(reply.Body).At("Errors").Items()[0].At("Error").AsInteger());
    }
    void Reopen() {
        // The routes refer to the store, so they go first. The old store must also be gone before
        // the new one is made, because a folder held by one store refuses a second. Assigning over
        // the pointer alone would construct the new store while the old one still held the folder.
        _routes.reset();
        _store.reset();
        _store = std::make_unique<StandIn::Store>(_folder.Path());
        _routes =
            std::make_unique<StandIn::Routes>(*_store, StandIn::Options{}, [this] { return _now; });
    }
    std::string FileOf(const char* name) const { return Files::Combine(_folder.Path(), name); }
    // The start or the points of the fishing event's run of that week.
    Reply Event(const std::string& what, const std::string& token, const std::string& fields,
                const std::string& eventId = "EventFishing",
                const std::string& end = "2025-03-10T00:00:00") {
        // Only updateResult is on v2 of the API; any other `what` is appended to the v1 path.
        // `fields` is spliced in directly after EndTime, so it must start with a comma, as in
        // `,"Scores":5`.
        return Send(
            "POST",
            what == "updateResult" ? "/worker/api/v2/gameEvents/updateResult"
                                   : "/worker/api/v1/gameEvents/" + what,
            Format(R"({{"EventId":"{0}","StarTime":"2025-03-03T00:00:00","EndTime":"{1}"{2}}})",
                   eventId, end, fields),
            token);
    }
    static Json OwnRow(const Reply& reply) {
        EXPECT_EQ(reply.Status, 200) << reply.Body;
        const Json board = Json::Parse(reply.Body);
        // The answer names the asking player beside the rows, so the row is found by matching the
        // two ids. Its place in the ranking does not matter.
        for (const Json& row : board.At("Results").Items())
            if (row.At("PlayerId").AsInteger() == board.At("PlayerId").AsInteger()) return row;
        // Reached when no row belongs to the player; the caller then gets a default Json in place
        // of a row.
        return Json();
    }

    // The routes read this through a lambda on each call, so changing it takes effect at the next
    // request, also after Reopen(). It starts at noon on the first day of the run that Event()
    // names by default.
    DateTime _now = DateTime(2025, 3, 3, 12);
    // The order of these three members matters. The store needs the folder's path and the routes
    // need the store, and destruction runs the other way: routes, then store, then folder.
    Host::TemporaryFolder _folder;
    std::unique_ptr<StandIn::Store> _store = std::make_unique<StandIn::Store>(_folder.Path());
    std::unique_ptr<StandIn::Routes> _routes =
        std::make_unique<StandIn::Routes>(*_store, StandIn::Options{}, [this] { return _now; });
};

TEST(StandInSettings, TheReadySettingsPointTheGameAtTheStandInsDefaultAddress) {
    // Found from this source's own path: three folders up from tests/tools/backend is the root of
    // the tree. The test therefore needs the source tree in place when it runs.
    const auto text = Host::Disk().Read(
        Files::Combine(Files::FolderOf(__FILE__), "../../../tools/backend/local-settings.json"));
    ASSERT_TRUE(text);
    const DeploymentSettings settings = DeploymentSettings::Parse(*text);
    EXPECT_EQ(settings.BackendTokenScope, StandIn::Options{}.Scope);
    const Json map = Json::Parse(settings.BackendProductionApiMap);
    const std::string base = Format("http://127.0.0.1:{0}", StandIn::DefaultPort);
    EXPECT_EQ(map.At("Balancer").AsString(), base);
    EXPECT_EQ(map.At("Identity").AsString(), base + "/identity");
    EXPECT_EQ(map.At("Workers").Items()[0].At("Uri").AsString(), base + "/worker");
}

TEST_F(StandInTest, RefusalsCarryTheBackendsOwnCodes) {
    const Json player = SignUp();
    const std::string token = player.At("access_token").AsString();
    const std::string login = player.At("Login").AsString();
    // Links one provider account, so the DELETE row below asks for p-2 while the player has only
    // p-1.
    Send("POST", "/identity/api/v1/provideraccounts", R"({"ProviderId":"p-1","Type":1})", token);
    // An Error of 0 means that the row checks the status alone.
    struct Case {
        const char* Method;
        std::string Path;
        std::string Body;
        std::string Token;
        int Status;
        int Error;
    };
    // The rows run in order on one account, whose coins stay at zero because no change in the
    // table succeeds. That is why spending 5 (-5 with operation 2) gives 48 for a short balance,
    // while +5 with operation 2 gives 87, its sign not matching the operation.
    const Case cases[] = {
        {"POST", "/identity/connect/token",
         "Grant_Type=password&Login=" + login + "&Password=wrong&" + Client, "", 400, 20},
        {"POST", "/identity/connect/token",
         "Grant_Type=password&Login=" + login +
             "&Password=x&Scope=openid&ApplicationType=Quenmark&Platform=Android&Version=1",
         "", 400, 30},
        {"POST", "/identity/connect/token", std::string("Grant_Type=code&") + Client, "", 400, 37},
        {"GET", "/worker/api/v2/coins", "", "", 401, 0},
        {"GET", "/worker/api/v2/coins", "", "not-a-token", 401, 0},
        {"POST", "/worker/api/v2/coins", R"({"CoinsType":1,"Amount":5,"OperationType":2})", token,
         400, 87},
        {"POST", "/worker/api/v2/coins", R"({"CoinsType":1,"Amount":-5,"OperationType":2})", token,
         400, 48},
        {"POST", "/worker/api/v2/coins", R"({"CoinsType":0,"Amount":5,"OperationType":1})", token,
         400, 47},
        {"POST", "/worker/api/v1/gameEvents/check",
         R"({"EventId":"E","StarTime":"2025-03-10T00:00:00","EndTime":"2025-03-03T00:00:00"})",
         token, 400, 35},
        {"POST", "/worker/api/v2/gameEvents/updateResult",
         R"({"EventId":"EventFishing","StarTime":"2025-03-03T00:00:00","EndTime":"2025-03-10T00:00:00"})",
         token, 404, 0},
        // An event that the calendar does not name, or a run longer than any event.
        {"POST", "/worker/api/v1/gameEvents/start",
         R"({"EventId":"E","PlayerName":"Inn","StarTime":"2025-03-03T00:00:00","EndTime":"2025-03-10T00:00:00"})",
         token, 400, 49},
        {"POST", "/worker/api/v1/gameEvents/start",
         R"({"EventId":"EventFishing","PlayerName":"Inn","StarTime":"2025-03-03T00:00:00","EndTime":"2026-03-10T00:00:00"})",
         token, 400, 35},
        {"POST", "/worker/api/v1/hartholdprogress", R"({"PlayerProgress":null})", token, 400, 10},
        {"PUT", "/worker/api/v1/mailbox/7/read", "", token, 400, 51},
        {"DELETE", "/identity/api/v1/provideraccounts", R"({"ProviderId":"p-2","Type":1})", token,
         400, 32},
        {"GET", "/worker/api/v1/hartholdprogress", "", token, 404, 0},
        // The game's clients that it never calls are not served.
        {"GET", "/worker/api/v1/gameConfigs", "", token, 404, 0},
        {"POST", "/worker/api/v1/analytics", "{}", token, 404, 0},
        {"GET", "/worker/connect/token", "", token, 404, 0},
        {"GET", "/worker/api/v2/coins/", "", token, 404, 0},
    };
    for (const Case& c : cases) {
        const Reply reply = Send(c.Method, c.Path, c.Body, c.Token);
        EXPECT_EQ(reply.Status, c.Status) << c.Method << " " << c.Path << " " << reply.Body;
        // The code is read only from a 400, since another status need not carry an "Errors" list.
        // A wrong status has already been reported by the check before.
        if (c.Error && reply.Status == 400) EXPECT_EQ(ErrorOf(reply), c.Error) << c.Path;
    }
}

// A change sent again with its id, because its answer was lost, is answered as the first time and
// applied once, also across a restart; a change without an id is applied each time. No balance
// goes past what it can hold.
TEST_F(StandInTest, ACoinsChangeWithAnIdIsAppliedOnce) {
    const std::string token = SignUp().At("access_token").AsString();
    // The sign chooses the operation: 60 is sent as operation 1, -30 as operation 2. An empty id
    // becomes a bare null and not a quoted string, which makes it a change without an id.
    const auto change = [&](int amount, const std::string& id) {
        const std::string idText = id.empty() ? "null" : "\"" + id + "\"";
        return Send("POST", "/worker/api/v2/coins",
                    Format(R"({{"CoinsType":1,"Amount":{0},"OperationType":{1},)"
                           R"("TransactionId":{2}}})",
                           amount, amount < 0 ? 2 : 1, idText),
                    token);
    };
    const auto balance = [&] {
        return Json::Parse(Send("GET", "/worker/api/v2/coins", "", token).Body)
            .At("HardCoins")
            .AsInteger();
    };
    // The two calls are the same, so it does not matter which the compiler evaluates first. A
    // second application would show as 120 in the balance below.
    EXPECT_EQ(change(60, "a-1").Body, change(60, "a-1").Body);
    EXPECT_EQ(balance(), 60);
    change(-30, "a-2");
    Reopen();
    // 60 - 30 was already 30 before the restart. Applying a-2 again would give 0, so 30 shows that
    // the id was read back from the folder.
    EXPECT_EQ(Json::Parse(change(-30, "a-2").Body).At("HardCoins").AsInteger(), 30);
    EXPECT_EQ(balance(), 30);
    // A refusal is repeated too, even once the balance would allow the change.
    EXPECT_EQ(ErrorOf(change(-50, "a-3")), 48);
    // Brings the balance to 30 + 40 = 70, enough for the spend of 50 that was refused. The refusal
    // still stands under a-3, so the balance stays at 70 and does not drop to 20.
    change(40, "a-4");
    EXPECT_EQ(ErrorOf(change(-50, "a-3")), 48);
    EXPECT_EQ(balance(), 70);
    change(5, "");
    change(5, "");
    EXPECT_EQ(balance(), 80);

    // The balance is 80, so this amount fills it exactly to the largest int: the limit itself is
    // allowed.
    EXPECT_EQ(change(std::numeric_limits<int>::max() - 80, "a-5").Status, 200);
    EXPECT_EQ(balance(), std::numeric_limits<int>::max());
    // A further gain would overflow. It is refused as a whole with 87 and the balance is not cut
    // to fit or wrapped round.
    const Reply past = change(std::numeric_limits<int>::max(), "a-6");
    EXPECT_EQ(past.Status, 400);
    EXPECT_EQ(ErrorOf(past), 87);
    EXPECT_EQ(balance(), std::numeric_limits<int>::max());
}

// An id tells the account that applied it from any other: sent again with a change that no
// balance can take (a spend of a positive amount), it is answered as the first time there, and
// refused for its sign elsewhere, where nothing is applied either.
TEST_F(StandInTest, AChangeIdIsAnsweredAsAppliedOnlyByTheAccountThatAppliedIt) {
    const std::string first = SignUp().At("access_token").AsString();
    const std::string other = SignUp().At("access_token").AsString();
    // The id is fixed, and `kind` is given apart from the amount, so that a test can send a sign
    // that contradicts the operation.
    const auto send = [&](const std::string& token, int amount, int kind) {
        return Send("POST", "/worker/api/v2/coins",
                    Format(R"({{"CoinsType":1,"Amount":{0},"OperationType":{1},)"
                           R"("TransactionId":"b-1"}})",
                           amount, kind),
                    token);
    };
    const auto balance = [&](const std::string& token) {
        return Json::Parse(Send("GET", "/worker/api/v2/coins", "", token).Body)
            .At("HardCoins")
            .AsInteger();
    };
    const Reply applied = send(first, 60, 1);
    ASSERT_EQ(applied.Status, 200);
    // Amount 1 with operation 2 would be refused as a new change. Getting the first body back
    // shows that the id is looked up before the amount is judged.
    const Reply asked = send(first, 1, 2);
    EXPECT_EQ(asked.Status, 200);
    EXPECT_EQ(asked.Body, applied.Body);
    // The same request from the other account finds no such id there, so it is judged as new and
    // refused with 87. Were ids shared by all accounts, this would be answered 200 with the first
    // player's balance.
    const Reply elsewhere = send(other, 1, 2);
    EXPECT_EQ(elsewhere.Status, 400);
    EXPECT_EQ(ErrorOf(elsewhere), 87);
    EXPECT_EQ(balance(first), 60);
    EXPECT_EQ(balance(other), 0);
}

// Two devices of one player can put many changes between a send and its resend: the id of the
// first is still known after hundreds of others. An id is no longer than a GUID, and one longer is
// refused before anything is applied or kept.
TEST_F(StandInTest, EveryChangeIdIsKeptAndNoneLongerThanAGuid) {
    const std::string token = SignUp().At("access_token").AsString();
    const auto change = [&](int amount, const std::string& id) {
        return Send(
            "POST", "/worker/api/v2/coins",
            Format(R"({{"CoinsType":1,"Amount":{0},"OperationType":1,"TransactionId":"{1}"}})",
                   amount, id),
            token);
    };
    const auto balance = [&] {
        return Json::Parse(Send("GET", "/worker/api/v2/coins", "", token).Body)
            .At("HardCoins")
            .AsInteger();
    };
    // 36 characters, the longest id accepted. Its last group is all zeros, and the loop below
    // starts at 1, so none of the later ids repeats it.
    const std::string first = "00000000-0000-4000-8000-000000000000";
    EXPECT_EQ(change(100, first).Status, 200);
    // D12 pads the number to twelve digits, so these ids are 36 characters long too. Each adds 1:
    // 100 + 600 = 700.
    for (int i = 1; i <= 600; ++i)
        ASSERT_EQ(change(1, Format("00000000-0000-4000-8000-{0:D12}", i)).Status, 200);
    EXPECT_EQ(balance(), 700);
    // Sent again after 600 others, and once more after a restart. If the id had been dropped,
    // either resend would add 100 and the balance would no longer be 700.
    EXPECT_EQ(change(100, first).Status, 200);
    Reopen();
    EXPECT_EQ(change(100, first).Status, 200);
    EXPECT_EQ(balance(), 700);

    // 37 is the first length past the limit; 200,000 stands for a body meant to fill the store.
    for (const std::size_t length : {std::size_t(37), std::size_t(200'000)}) {
        const Reply refused = change(5, std::string(length, 'a'));
        EXPECT_EQ(refused.Status, 400) << length;
        EXPECT_EQ(ErrorOf(refused), 29) << length;
    }
    EXPECT_EQ(balance(), 700);
    std::size_t longest = 0;
    // Looks in the store itself, because the answers cannot show what was kept. The result must be
    // exactly 36: more would mean that a refused id was stored, less that the valid ones were not.
    for (const auto& user : _store->AccountBook.Users)
        for (const auto& kept : user.CoinsChanges) longest = std::max(longest, kept.Id.size());
    EXPECT_EQ(longest, 36u);
}

TEST_F(StandInTest, ACopyGivesWayOnlyToASenderThatHasSeenItOrForcesIt) {
    const std::string token = SignUp().At("access_token").AsString();
    const auto upload = [&](int last, int time, bool force, const std::string& with) {
        // PlayerProgress is JSON inside a JSON string, hence the escaped quotes. Coins repeats
        // `time`, so a copy that comes back tells which upload it was. `last` is the time of the
        // newest copy that the sender claims to have seen.
        return Send("POST", "/worker/api/v1/hartholdprogress",
                    Format(R"({{"PlayerProgress":"{{\"Coins\":{0}}}","LastUpdateTimestamp":{1},
                               "Timestamp":{2},"ForceUpdate":{3}}})",
                           time, last, time, force ? "true" : "false"),
                    with);
    };
    // With no copy stored yet there is nothing to conflict with, so a `last` of 0 is accepted. The
    // next upload claims 150, which is past the stored 100, and is accepted though it equals no
    // stored time.
    EXPECT_EQ(upload(0, 100, false, token).Status, 204);
    // The same install, after an exchange that failed on the way.
    EXPECT_EQ(upload(150, 200, false, token).Status, 204);

    // Another install of the player, which has not seen the copy, is answered with it.
    const auto linked = Send("POST", "/identity/api/v1/provideraccounts",
                             R"({"ProviderId":"p-1","Type":1})", token);
    // A second account links the same provider id. The answer then carries an access token, where
    // the first link had null, and uploads with that token meet the first player's copy.
    const std::string other = SignUp().At("access_token").AsString();
    const Reply handover = Send("POST", "/identity/api/v1/provideraccounts",
                                R"({"ProviderId":"p-1","Type":1})", other);
    const Json handed = Json::Parse(handover.Body);
    ASSERT_TRUE(handed.At("access_token").IsString()) << handover.Body;
    EXPECT_TRUE(Json::Parse(linked.Body).At("access_token").IsNull());
    const std::string moved = handed.At("access_token").AsString();
    // `last` is 0 and the stored copy is from 200, so the sender has not seen it. A conflict is a
    // 200 with the stored copy in the body; a 204 means that the upload was taken.
    const Reply conflict = upload(0, 300, false, moved);
    EXPECT_EQ(conflict.Status, 200);
    EXPECT_EQ(Json::Parse(conflict.Body).At("PlayerProgress").AsString(), R"({"Coins":200})");
    // The sender now names 200, the time of the copy it was just given, and the same upload
    // passes.
    EXPECT_EQ(upload(200, 300, false, moved).Status, 204);
    // The copy from 300 is unseen by this sender, yet force lets the upload through. It uses the
    // first token, which the handover has not ended.
    EXPECT_EQ(upload(0, 400, true, token).Status, 204);
}

// An older build would drop what it does not know of a newer save format: its upload is refused
// with the code that tells it to update, even when it forces, and the newer copy stays.
TEST_F(StandInTest, AnUploadInAnOlderSaveFormatNeverReplacesANewerCopy) {
    const std::string token = SignUp().At("access_token").AsString();
    // These uploads all force and claim to have seen nothing, so the time check cannot refuse them
    // and only SaveVersion decides.
    const auto upload = [&](int version, int time) {
        return Send("POST", "/worker/api/v1/hartholdprogress",
                    Format(R"({{"PlayerProgress":"{{\"SaveVersion\":{0},\"Time\":{1}}}",
                               "LastUpdateTimestamp":0,"Timestamp":{1},"ForceUpdate":true}})",
                           version, time),
                    token);
    };
    EXPECT_EQ(upload(1, 100).Status, 204);
    EXPECT_EQ(upload(2, 200).Status, 204);
    // Both versions are below the stored 2, and the time of 300 is later than the stored 200:
    // being newer in time does not help an older format.
    for (const int older : {1, 0}) {
        const Reply refused = upload(older, 300);
        EXPECT_EQ(refused.Status, 400) << older;
        EXPECT_EQ(ErrorOf(refused), 50) << older;
    }
    // An equal version may replace the copy, and so may a higher one. The copy left at the end is
    // therefore version 3 from time 500.
    EXPECT_EQ(upload(2, 400).Status, 204);
    EXPECT_EQ(upload(3, 500).Status, 204);
    const Reply kept = Send("GET", "/worker/api/v1/hartholdprogress", "", token);
    // The progress is a string inside the answer, so it is parsed twice. Comparing parsed values
    // keeps the check free of spacing.
    EXPECT_EQ(Json::Parse(Json::Parse(kept.Body).At("PlayerProgress").AsString()),
              Json::Parse(R"({"SaveVersion":3,"Time":500})"));
}

TEST_F(StandInTest, TheStateOutlivesARestartAndAnUnreadableFileIsSetAside) {
    const Json player = SignUp();
    const std::string token = player.At("access_token").AsString();
    Send("POST", "/worker/api/v2/coins", R"({"CoinsType":1,"Amount":60,"OperationType":1})", token);
    Reopen();
    EXPECT_EQ(Json::Parse(Send("GET", "/worker/api/v2/coins", "", token).Body)
                  .At("HardCoins")
                  .AsInteger(),
              60);
    const std::string password = player.At("Password").AsString();
    const auto accounts = Host::Disk().Read(Files::Combine(_folder.Path(), "accounts.json"));
    ASSERT_TRUE(accounts);
    // Neither the password nor the access token may stand in the files as plain text, though both
    // must still work after a restart.
    EXPECT_EQ(accounts->find(password), std::string::npos);
    EXPECT_EQ(Host::Disk().Read(Files::Combine(_folder.Path(), "tokens.json"))->find(token),
              std::string::npos);

    // The file is spoilt while the store is open, and only Reopen() reads it. The token's account
    // is then unknown, so the token gets 401 even though tokens.json was left alone.
    Host::Disk().Write(Files::Combine(_folder.Path(), "accounts.json"), "{not json");
    Reopen();
    EXPECT_EQ(Send("GET", "/worker/api/v2/coins", "", token).Status, 401);
    const auto names = Host::Disk().NamesIn(_folder.Path());
    // Only the start of the name is compared, because the unreadable file is kept under a name
    // with a varying end.
    EXPECT_TRUE(names.Any(
        [](const std::string& name) { return name.starts_with("accounts.json.unreadable-"); }));
}

TEST_F(StandInTest, ANewPlayerNeverTakesAnIdThatTheOtherFilesStillName) {
    const Json first = SignUp();
    const std::string token = first.At("access_token").AsString();
    // Stores progress under the first player's id, so that a file other than accounts.json still
    // names it when the accounts are lost.
    ASSERT_EQ(Send("POST", "/worker/api/v1/hartholdprogress",
                   R"({"PlayerProgress":"{\"Coins\":3391}","Timestamp":100})", token)
                  .Status,
              204);
    Host::Disk().Write(FileOf("accounts.json"), "{not json");
    Reopen();

    const Json second = SignUp();
    // Numbering afresh from the empty account list could hand out the first id again, and the
    // newcomer would then own the first player's progress. The new id must lie above those still
    // named elsewhere.
    EXPECT_GT(second.At("EncodedUserId").AsInteger(), first.At("EncodedUserId").AsInteger());
    // Neither the first player's inn nor their token pass to the newcomer.
    EXPECT_EQ(
        Send("GET", "/worker/api/v1/hartholdprogress", "", second.At("access_token").AsString())
            .Status,
        404);
    EXPECT_EQ(Send("GET", "/worker/api/v2/coins", "", token).Status, 401);
}

TEST_F(StandInTest, OneStandInAtATimeHoldsTheFolder) {
    // A mail left beside a serving stand-in would be written over by its next change.
    EXPECT_THROW(StandIn::Store{_folder.Path()}, FileError);
    // The folder is freed only when the store is destroyed, and the routes that refer to it go
    // before it. After that a second store opens and can add mail.
    _routes.reset();
    _store.reset();
    StandIn::Store mailer(_folder.Path());
    EXPECT_TRUE(mailer.AddMail("Hello", "", "", 0));
}

TEST_F(StandInTest, OnlyKnownEventsOpenBucketsAndAPlayerKeepsOneRunOfEach) {
    const std::string token = SignUp().At("access_token").AsString();
    // Twenty different names, all unknown to the calendar: if each opened a bucket, a client could
    // grow the boards without end.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Event("start", token, R"(,"PlayerName":"Inn")", Format("Event{0}", i)).Status,
                  400);
    EXPECT_EQ(_store->BoardBook.Buckets.Count(), 0);

    ASSERT_EQ(Event("start", token, R"(,"PlayerName":"Inn")").Status, 200);
    // The same event and start, with the end moved from the 10th to the 11th. The player's earlier
    // run gives way, so one bucket remains and it has the new end.
    ASSERT_EQ(Event("start", token, R"(,"PlayerName":"Inn")", "EventFishing", "2025-03-11T00:00:00")
                  .Status,
              200);
    ASSERT_EQ(_store->BoardBook.Buckets.Count(), 1);
    EXPECT_EQ(_store->BoardBook.Buckets[0].EndTicks, DateTime(2025, 3, 11).Ticks());
}

TEST_F(StandInTest, TheBoardsAreWrittenOnlyWhenTheyChange) {
    const std::string token = SignUp().At("access_token").AsString();
    ASSERT_EQ(Event("start", token, R"(,"PlayerName":"Inn")").Status, 200);
    Host::Disk().Remove(FileOf("leaderboards.json"));
    // The same start again, within the hour: nothing has changed.
    ASSERT_EQ(Event("start", token, R"(,"PlayerName":"Inn")").Status, 200);
    EXPECT_FALSE(Host::Disk().Read(FileOf("leaderboards.json")));
    // A score is a real change, so the file must return. This also shows that its absence above
    // was not a failure to write at all.
    ASSERT_EQ(Event("updateResult", token, R"(,"Scores":5)").Status, 200);
    EXPECT_TRUE(Host::Disk().Read(FileOf("leaderboards.json")));
}

// The game credits its time away only up to its offline limit, and the stand-in ranks it alike.
TEST_F(StandInTest, APlayerAwayEarnsAtTheSentRateWithinTheSentLimit) {
    const Json player = SignUp();
    std::string token = player.At("access_token").AsString();
    // Tokens last an hour.
    const auto logIn = [&] {
        // Uses the login and password from sign-up and replaces the captured token, so the
        // requests after a clock change are not refused for an expired one.
        token = Json::Parse(Send("POST", "/identity/connect/token",
                                 "Grant_Type=password&Login=" + player.At("Login").AsString() +
                                     "&Password=" + player.At("Password").AsString() + "&" + Client)
                                .Body)
                    .At("access_token")
                    .AsString();
    };
    ASSERT_EQ(Event("start", token, R"(,"PlayerName":"Inn")").Status, 200);
    ASSERT_EQ(Event("updateResult", token,
                    R"(,"Scores":100,"OfflineScoresPerHour":10,"MaxOfflineDurationHours":8)")
                  .Status,
              200);
    // Three hours at 10 an hour on top of 100 gives 130. That is inside the limit of 8 hours, so
    // the row still shows the rate of 10.
    _now = _now + TimeSpan::FromHours(3);
    logIn();
    const Json soon = OwnRow(Event("start", token, R"(,"PlayerName":"Inn")"));
    EXPECT_EQ(soon.At("Scores").AsInteger(), 130);
    EXPECT_EQ(soon.At("OfflineScoresPerHour").AsInteger(), 10);

    // Twelve hours have now passed since the result, but only 8 count: 100 + 80 = 180. Without the
    // limit it would be 220, and counting 8 hours afresh from the last start would give 210.
    _now = _now + TimeSpan::FromHours(9);
    logIn();
    const Json late = OwnRow(Event("start", token, R"(,"PlayerName":"Inn")"));
    EXPECT_EQ(late.At("Scores").AsInteger(), 180);
    // Past the limit, so that the game's own reckoning adds nothing more.
    EXPECT_EQ(late.At("OfflineScoresPerHour").AsInteger(), 0);
}

// A connection to the stand-in that sends what it is given and reads what comes back.
class RawConnection {
public:
    explicit RawConnection(int port) : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        IsOpen = connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Bounds each read to five seconds, so a server that neither answers nor closes makes a
        // test fail and not hang.
        const timeval wait{.tv_sec = 5, .tv_usec = 0};
        setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawConnection() { close(_socket); }

    // Without MSG_NOSIGNAL, writing to a connection that the server has closed would raise SIGPIPE
    // and end the whole test program.
    void Send(const std::string& text) { send(_socket, text.data(), text.size(), MSG_NOSIGNAL); }
    // Empty once the stand-in has closed the connection.
    std::string Receive() {
        char bytes[4096];
        // One read, of at most 4096 bytes, which may be only part of an answer. The tests look at
        // its start or at whether anything came.
        const ssize_t count = recv(_socket, bytes, sizeof bytes, 0);
        return count > 0 ? std::string(bytes, static_cast<std::size_t>(count)) : std::string();
    }

    bool IsOpen = false;

private:
    int _socket;
};

TEST(StandInServer, ConnectionsAreBoundedAndAnUnfinishedRequestIsCutOff) {
    Host::TemporaryFolder folder;
    StandIn::Server server(
        {.Folder = folder.Path(), .MostConnections = 4, .ReadTimeoutSeconds = 0.5});
    // Held by pointer because the destructor closes the socket: growing a vector of plain objects
    // would copy them and close descriptors still in use.
    std::vector<std::unique_ptr<RawConnection>> halfSent;
    for (int i = 0; i < 12; ++i) {
        halfSent.push_back(std::make_unique<RawConnection>(server.Port()));
        // The blank line that ends the headers is left out, so the request stays unfinished and
        // the read timeout has to end it.
        halfSent.back()->Send("GET /v1/apis HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    // Long enough for the server to take connections, yet below its 0.5 second timeout, so the
    // count is taken while the unfinished requests are still held. Twelve were opened and at most
    // 4 may be.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(server.ConnectionCount(), 4);

    // Each is closed without an answer once its time is up.
    for (const auto& connection : halfSent) EXPECT_EQ(connection->Receive(), "");
    // The client can see the close before the server has lowered its count, so the count is polled
    // for up to five seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.ConnectionCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server.ConnectionCount(), 0);

    // A complete request is answered once the stalled ones are gone, which shows that their places
    // were given back.
    RawConnection whole(server.Port());
    whole.Send("GET /v1/apis HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(whole.Receive().starts_with("HTTP/1.1 200"));
}

TEST(StandInServer, OnlyShortPathsAreCounted) {
    Host::TemporaryFolder folder;
    StandIn::Server server({.Folder = folder.Path()});
    RawConnection connection(server.Port());
    // The loop adds a number to this, so the fifty paths all differ. Counting each would keep
    // fifty strings of over 8000 characters.
    const std::string longPath = "/worker/" + std::string(8000, 'x');
    for (int i = 0; i < 50; ++i) {
        connection.Send(Format("GET {0}{1} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", longPath, i));
        // Reading an answer before the next send keeps the requests on this one connection apart,
        // and shows that a long path is still answered.
        ASSERT_FALSE(connection.Receive().empty());
    }
    connection.Send("GET /v1/apis HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_FALSE(connection.Receive().empty());
    // Fifty-one requests were answered, yet both counts are 1: the long paths are in neither.
    EXPECT_EQ(server.CountOf(""), 1);
    EXPECT_EQ(server.CountOf("/v1/apis"), 1);
}

} // namespace
} // namespace Testing
