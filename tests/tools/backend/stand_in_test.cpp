// The backend stand-in's answers, apart from the game.
#include "backend/stand_in_routes.h"
#include "backend/stand_in_server.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "host/storage/temporary_folder.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Engine;
using StandIn::Reply;
using StandIn::Request;

constexpr const char* Client =
    "Scope=openid+harthold&ApplicationType=Quenmark&Platform=Android&Version=1.2.0";

class StandInTest : public testing::Test {
protected:
    Reply Send(const std::string& method, const std::string& path, std::string body = {},
               const std::string& token = {}, Map<std::string, std::string> query = {}) {
        return _routes->Answer({.Method = method,
                                .Path = path,
                                .Query = std::move(query),
                                .Token = token,
                                .Body = std::move(body)},
                               "http://127.0.0.1:1");
    }
    // A new player's login, password and token.
    Json SignUp() {
        const Reply reply = Send("POST", "/identity/connect/signup", Client);
        EXPECT_EQ(reply.Status, 200);
        return Json::Parse(reply.Body);
    }
    static int ErrorOf(const Reply& reply) {
        return static_cast<int>(
            Json::Parse(reply.Body).At("Errors").Items()[0].At("Error").AsInteger());
    }
    void Reopen() {
        _routes.reset();
        _store = std::make_unique<StandIn::Store>(_folder.Path());
        _routes = std::make_unique<StandIn::Routes>(*_store, StandIn::Options{},
                                                    [] { return DateTime(2025, 3, 3, 12); });
    }

    Host::TemporaryFolder _folder;
    std::unique_ptr<StandIn::Store> _store = std::make_unique<StandIn::Store>(_folder.Path());
    std::unique_ptr<StandIn::Routes> _routes = std::make_unique<StandIn::Routes>(
        *_store, StandIn::Options{}, [] { return DateTime(2025, 3, 3, 12); });
};

TEST(StandInSettings, TheReadySettingsPointTheGameAtTheStandInsDefaultAddress) {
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
    Send("POST", "/identity/api/v1/provideraccounts", R"({"ProviderId":"p-1","Type":1})", token);
    struct Case {
        const char* Method;
        std::string Path;
        std::string Body;
        std::string Token;
        int Status;
        int Error;
    };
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
         R"({"EventId":"E","StarTime":"2025-03-03T00:00:00","EndTime":"2025-03-10T00:00:00"})",
         token, 404, 0},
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
        if (c.Error && reply.Status == 400) EXPECT_EQ(ErrorOf(reply), c.Error) << c.Path;
    }
}

TEST_F(StandInTest, ACopyGivesWayOnlyToASenderThatHasSeenItOrForcesIt) {
    const std::string token = SignUp().At("access_token").AsString();
    const auto upload = [&](int last, int time, bool force, const std::string& with) {
        return Send("POST", "/worker/api/v1/hartholdprogress",
                    Format(R"({{"PlayerProgress":"{{\"Coins\":{0}}}","LastUpdateTimestamp":{1},
                               "Timestamp":{2},"ForceUpdate":{3}}})",
                           time, last, time, force ? "true" : "false"),
                    with);
    };
    EXPECT_EQ(upload(0, 100, false, token).Status, 204);
    // The same install, after an exchange that failed on the way.
    EXPECT_EQ(upload(150, 200, false, token).Status, 204);

    // Another install of the player, which has not seen the copy, is answered with it.
    const auto linked = Send("POST", "/identity/api/v1/provideraccounts",
                             R"({"ProviderId":"p-1","Type":1})", token);
    const std::string other = SignUp().At("access_token").AsString();
    const Reply handover = Send("POST", "/identity/api/v1/provideraccounts",
                                R"({"ProviderId":"p-1","Type":1})", other);
    const Json handed = Json::Parse(handover.Body);
    ASSERT_TRUE(handed.At("access_token").IsString()) << handover.Body;
    EXPECT_TRUE(Json::Parse(linked.Body).At("access_token").IsNull());
    const std::string moved = handed.At("access_token").AsString();
    const Reply conflict = upload(0, 300, false, moved);
    EXPECT_EQ(conflict.Status, 200);
    EXPECT_EQ(Json::Parse(conflict.Body).At("PlayerProgress").AsString(), R"({"Coins":200})");
    EXPECT_EQ(upload(200, 300, false, moved).Status, 204);
    EXPECT_EQ(upload(0, 400, true, token).Status, 204);
}

// An older build would drop what it does not know of a newer save format: its upload is refused
// with the code that tells it to update, even when it forces, and the newer copy stays.
TEST_F(StandInTest, AnUploadInAnOlderSaveFormatNeverReplacesANewerCopy) {
    const std::string token = SignUp().At("access_token").AsString();
    const auto upload = [&](int version, int time) {
        return Send("POST", "/worker/api/v1/hartholdprogress",
                    Format(R"({{"PlayerProgress":"{{\"SaveVersion\":{0},\"Time\":{1}}}",
                               "LastUpdateTimestamp":0,"Timestamp":{1},"ForceUpdate":true}})",
                           version, time),
                    token);
    };
    EXPECT_EQ(upload(1, 100).Status, 204);
    EXPECT_EQ(upload(2, 200).Status, 204);
    for (const int older : {1, 0}) {
        const Reply refused = upload(older, 300);
        EXPECT_EQ(refused.Status, 400) << older;
        EXPECT_EQ(ErrorOf(refused), 50) << older;
    }
    EXPECT_EQ(upload(2, 400).Status, 204);
    EXPECT_EQ(upload(3, 500).Status, 204);
    const Reply kept = Send("GET", "/worker/api/v1/hartholdprogress", "", token);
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
    EXPECT_EQ(accounts->find(password), std::string::npos);
    EXPECT_EQ(Host::Disk().Read(Files::Combine(_folder.Path(), "tokens.json"))->find(token),
              std::string::npos);

    Host::Disk().Write(Files::Combine(_folder.Path(), "accounts.json"), "{not json");
    Reopen();
    EXPECT_EQ(Send("GET", "/worker/api/v2/coins", "", token).Status, 401);
    const auto names = Host::Disk().NamesIn(_folder.Path());
    EXPECT_TRUE(names.Any(
        [](const std::string& name) { return name.starts_with("accounts.json.unreadable-"); }));
}

} // namespace
} // namespace Testing
