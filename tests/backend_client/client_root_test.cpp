/*
 * Drives the client root of the backend SDK against FakeBackend, first for the choice of service
 * addresses, then for the life of a token. Progress stands for an ordinary call: the client finds
 * the identity service through the balancer's map, gets a token there if it holds none that
 * serves, and sends the request to the worker. The tests judge mostly from the backend's side, by
 * the number of requests to a path and by the token in their headers. An answer has to be set
 * before the request that should meet it.
 */
#include "backend_client/auth/api_credential_service.h"
#include "backend_client/clients/provider_account_client.h"
#include "backend_client/fake_backend.h"
#include "backend_client/http/api_request_extensions.h"
#include "support/host_test.h"

#include <atomic>

namespace Testing {
namespace {

using namespace ApiClientSdk;
using namespace ApiClientSdk::ApiRequestExtensions;
using Corvane::Domain::Balancer::ApiMapViewModel;
using Corvane::Domain::Global::ErrorCode;
using Corvane::Domain::Identity::ApplicationType;
using Corvane::Domain::Identity::ChangeProviderAccountEditModel;
using Corvane::Domain::Identity::Platform;
using Corvane::Domain::Identity::ProviderAccountType;
namespace Logging = ClientServices::Logging;

// The network state as the client sees it. The flag is atomic, so a test can change it while
// another thread reads it.
struct Connection : IInternetReachabilityProvider {
    bool HasInternet() const override { return IsOnline; }
    std::atomic<bool> IsOnline = true;
};

// The first part of each path is an address that the maps below hand out, /id for the identity
// service and /balancer for the balancer. A new address there needs the same change here.
constexpr const char* TokenPath = "/id/connect/token";
constexpr const char* MapPath = "/balancer/v1/apis";
constexpr const char* LinkPath = "/id/api/v1/provideraccounts";

class BackendClientTest : public HostTest {
protected:
    BackendClientTest() {
        Logging::SetLogger(Log);
        Settings.BackendTokenScope = "openid inn";
        // The built-in map names other identity and worker addresses than the balancer's answer,
        // so an address shows which of the two maps was used. The balancer's own address has to
        // come from the built-in map, the one known before any request.
        Settings.BackendProductionApiMap = MapText("/built-in-id", {{"/built-in-worker", 1}});
        Backend.On(MapPath, 200, MapText("/id", {{"/w", 1}}));
        // Each answer carries the next number, tok-1, tok-2 and so on, so the header of a later
        // request shows which token request it came from. The user is 3 each time.
        Backend.On(TokenPath, [this](const FakeBackend::Request&) {
            return FakeBackend::Answer{
                200,
                Format(R"({{"access_token": "tok-{0}", "EncodedUserId": 3, "AppVersion": "1.4.0",
                              "IsTestUser": false}})",
                       ++_tokensIssued)};
        });
        Backend.On("/w/v1/progress", 200, "{}");
    }

    // Takes paths and writes them as full addresses on the fake backend. Weights go into the map
    // unchanged, so a test can also write one such as -1.
    std::string MapText(const std::string& identity,
                        const List<std::pair<std::string, int>>& workers) const {
        std::string list;
        for (const auto& [path, weight] : workers)
            list += Format(R"({0}{{"Uri": "{1}", "Weight": {2}}})", list.empty() ? "" : ",",
                           Backend.Url(path), weight);
        return Format(R"({{"Balancer": "{0}", "Identity": "{1}", "Master": "{2}", "Workers": [{3}],
                        "ChatWebApi": "{4}", "ChatSocket": "wss://chat.example/api"}})",
                      Backend.Url("/balancer"), Backend.Url(identity), Backend.Url("/master"), list,
                      Backend.Url("/chat"));
    }

    Shared<IApiCredentialExtended> MakeRoot() {
        return ClientServices::Credentials::Create(ApplicationType::Quenmark, Platform::Android,
                                                   "1.4.0", Net, ApiEnvironment::Production)
            .As<IApiCredentialExtended>();
    }
    // A request to the worker that needs the token.
    Task<Result<EmptyResponse, HttpResponseError>> Progress(CancellationToken token = {}) {
        return Root->RequestService()->RequestAsync<EmptyResponse>(
            CreateDefaultRequestBuilder(HttpMethod::Get, Backend.Url("/w/v1/progress")), true,
            token);
    }
    // Stores the credentials only. The token is asked for by the first request that needs one, so
    // tok-1 comes with the first Progress after it.
    void Login() {
        Await(Root->AuthService()->SetCredentialsAsync("keeper", "pw", false, false, std::nullopt,
                                                       std::nullopt));
    }
    // The index counts the requests to the worker from 0 over the whole test, refused ones
    // included; "none" marks a request without the header.
    std::string TokenAt(int index) {
        return Backend.RequestsTo("/w/v1/progress")[index].Headers.GetOr("Authorization", "none");
    }

    FakeBackend Backend;
    const Shared<ClientLogRecorder> Log = Make<ClientLogRecorder>();
    const Shared<Connection> Net = Make<Connection>();
    Shared<IApiCredentialExtended> Root;

private:
    std::atomic<int> _tokensIssued = 0;
};

// Root stays empty here, so that a test can change the map's answer before it calls MakeRoot.
class ApiMapTest : public BackendClientTest {};

TEST_F(ApiMapTest, TheBalancersMapServesEveryRole) {
    Root = MakeRoot();
    const auto& map = Root->ApiMapProvider();
    EXPECT_EQ(Await(map->GetIdentityAsync()), Backend.Url("/id"));
    EXPECT_EQ(Await(map->GetWorkerAsync()), Backend.Url("/w"));
    EXPECT_EQ(Await(map->GetWorkerAsync()), Backend.Url("/w"));
    EXPECT_EQ(Await(map->GetMasterAsync()), Backend.Url("/master"));
    EXPECT_EQ(Await(map->GetChatWebApiAsync()), Backend.Url("/chat"));
    EXPECT_EQ(Await(map->GetChatSocketAsync()), "wss://chat.example/api");
    // Six reads, one request: the map is kept after the first.
    EXPECT_EQ(Backend.CountOf(MapPath), 1);
    EXPECT_EQ(Backend.RequestsTo(MapPath)[0].Method, "GET");
}

TEST_F(ApiMapTest, ASilentBalancerLeavesTheBuiltInMapAfterFiveSeconds) {
    Backend.Hold(MapPath);
    Root = MakeRoot();
    const auto worker = StartTask(this, Root->ApiMapProvider()->GetWorkerAsync());
    // With the balancer held, 4 seconds bring no worker, and within 2 more it has to be there,
    // which puts the change to the built-in map between 4 and 6 seconds.
    RunFor(4);
    EXPECT_FALSE(worker->has_value());
    ASSERT_TRUE(RunUntil([&] { return worker->has_value(); }, 2));
    EXPECT_EQ(**worker, Backend.Url("/built-in-worker"));
    EXPECT_EQ(Await(Root->ApiMapProvider()->GetIdentityAsync()), Backend.Url("/built-in-id"));
    ASSERT_EQ(Log->Count("error"), 2);
    EXPECT_THAT(Log->Of("error")[1],
                testing::StartsWith("RequestApiMapAsync: HttpResponseError: Code = 904"));
}

TEST_F(ApiMapTest, AMapWithoutAWorkerToChooseIsNotTaken) {
    // One negative weight is enough to refuse the whole map, though /v has a weight of 2: the
    // worker that comes out is the built-in one.
    Backend.On(MapPath, 200, MapText("/id", {{"/w", -1}, {"/v", 2}}));
    Root = MakeRoot();
    EXPECT_EQ(Await(Root->ApiMapProvider()->GetWorkerAsync()), Backend.Url("/built-in-worker"));
    EXPECT_EQ(Log->Count("error"), 1);
}

TEST_F(ApiMapTest, WorkersAreDrawnByWeight) {
    using Workers = List<ApiRootEndpoint>;
    // With nothing but zeros the last worker is taken: index 0 of one, index 2 of three.
    EXPECT_EQ(ApiMapProvider::GetWorkerIndex(Workers{{"a", 0}}), 0);
    EXPECT_EQ(ApiMapProvider::GetWorkerIndex(Workers{{"a", 0}, {"b", 0}, {"c", 0}}), 2);
    EXPECT_EQ(ApiMapProvider::GetWorkerIndex(Workers{{"a", 0}, {"b", 5}}), 1);
    // The index is 0 or 1, so its sum is the number of times the second worker came up. Its share
    // is 3 of 1 + 3, or 0.75; over 2000 draws the standard deviation is about 0.01, so a margin of
    // 0.04 leaves about four deviations for chance.
    int second = 0;
    for (int draw = 0; draw < 2000; ++draw)
        second += ApiMapProvider::GetWorkerIndex(Workers{{"a", 1}, {"b", 3}});
    EXPECT_NEAR(second / 2000.0, 0.75, 0.04);

    // Weights whose sum a number cannot hold still share the draws as they say.
    const List<std::pair<Workers, double>> shares{
        {Workers{{"a", INT32_MAX}, {"b", INT32_MAX}}, 0.5},
        {Workers{{"a", INT32_MAX}, {"b", INT32_MAX}, {"c", INT32_MAX}, {"d", INT32_MAX}}, 0.25},
        {Workers{{"a", 1}, {"b", INT32_MAX}, {"c", INT32_MAX}}, 0.5}};
    // Two weights of INT32_MAX already add up to 4294967294, twice what a 32-bit int holds. In the
    // third row the weight of 1 is too small to show, so the other two workers share the draws by
    // halves.
    for (const auto& [workers, share] : shares) {
        int chosen = 0;
        for (int draw = 0; draw < 2000; ++draw)
            chosen += ApiMapProvider::GetWorkerIndex(workers) == 1 ? 1 : 0;
        EXPECT_NEAR(chosen / 2000.0, share, 0.04) << workers.Count() << " workers";
    }
}

TEST_F(ApiMapTest, AnUnknownEnvironmentUsesTheLocalMap) {
    Settings.BackendLocalApiMap = R"({"Balancer": "https://localhost:7001"})";
    const ApiMapViewModel local = DefaultApiMapProvider::GetApiMap(static_cast<ApiEnvironment>(7));
    EXPECT_EQ(local.Balancer, "https://localhost:7001");
    // The local map names no workers, yet the result has one, of weight 1, so that there is a
    // worker to choose.
    ASSERT_EQ(local.Workers->Count(), 1);
    EXPECT_EQ((*local.Workers)[0].Weight, 1);
    EXPECT_EQ(DefaultApiMapProvider::GetApiMap(ApiEnvironment::Development).Balancer, std::nullopt);
    // A number stands where the address should be a string: a map of the wrong form throws, while
    // the unset one above came out empty.
    Settings.BackendDevelopmentApiMap = "{\"Balancer\": 7}";
    EXPECT_THROW(DefaultApiMapProvider::DevelopmentApiMap(), FormatError);
}

class AuthorisationTest : public BackendClientTest {
protected:
    AuthorisationTest() { Root = MakeRoot(); }
};

TEST_F(AuthorisationTest, RequestsThatStartTogetherShareOneToken) {
    // Setting the credentials gives a result that is neither success nor failure, because no token
    // has been asked for yet.
    const auto nothingYet = Await(Root->AuthService()->SetCredentialsAsync(
        "keeper", "pw", false, false, std::nullopt, std::nullopt));
    EXPECT_FALSE(nothingYet.IsSuccess() || nothingYet.IsFailure());

    List<std::shared_ptr<std::optional<Result<EmptyResponse, HttpResponseError>>>> started;
    // All ten are started before the test waits for any of them. If they did not share the wait,
    // each could ask for a token of its own and the count would rise towards 10.
    for (int i = 0; i < 10; ++i) started.Add(StartTask(this, Progress()));
    ASSERT_TRUE(
        RunUntil([&] { return started.All([](const auto& r) { return r->has_value(); }); }));
    EXPECT_EQ(Backend.CountOf(TokenPath), 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(TokenAt(i), "Bearer tok-1");

    // The form is compared whole, so a change in the order or the names of its fields fails here.
    // The space in the scope "openid inn" goes out as a plus sign.
    EXPECT_EQ(Backend.RequestsTo(TokenPath)[0].Body,
              "Grant_Type=password&Login=keeper&Password=pw&Scope=openid+inn"
              "&ApplicationType=Quenmark&Platform=Android&Version=1.4.0&IsTestUser=False");
    for (const std::string& line : Log->Of("response"))
        EXPECT_THAT(line, testing::Not(testing::HasSubstr("tok-1")));
}

TEST_F(AuthorisationTest, ATokenServesForTwentyNineMinutes) {
    Login();
    Await(Progress());
    Pass(TimeSpan::FromMinutes(28));
    Await(Progress());
    EXPECT_EQ(Backend.CountOf(TokenPath), 1);
    // 28 + 1.5 is 29.5 minutes, just past the 29 that a token serves, so the third request brings
    // the second token.
    Pass(TimeSpan::FromMinutes(1.5));
    Await(Progress());
    EXPECT_EQ(Backend.CountOf(TokenPath), 2);
    EXPECT_EQ(TokenAt(2), "Bearer tok-2");
}

// The device's clock is set back two hours after the token came, so that by the device's clock the
// token has long to go when the backend lets it go after its hour. The backend's refusal brings a
// new token at once, which the requests after it keep using.
TEST_F(AuthorisationTest, ATokenTheBackendRefusesBeforeItRunsOutHereIsRenewedAtOnce) {
    Login();
    ASSERT_TRUE(Await(Progress()).IsSuccess());
    // By the device's clock the next request comes 61 - 120 = -59 minutes after the token, which
    // leaves the token 29 + 59 = 88 minutes to go; only the 401 can show that it is spent.
    SetUtcNow(DateTime::UtcNow() - TimeSpan::FromHours(2));
    Pass(TimeSpan::FromMinutes(61));
    Backend.On("/w/v1/progress", [](const FakeBackend::Request& request) {
        return request.Headers.GetOr("Authorization", "") == "Bearer tok-1"
                   ? FakeBackend::Answer{401, ""}
                   : FakeBackend::Answer{200, "{}"};
    });
    EXPECT_TRUE(Await(Progress()).IsSuccess());
    EXPECT_EQ(Backend.CountOf(TokenPath), 2);
    // Request 0 was the good one, request 1 the refused one with tok-1, and request 2 is the same
    // call sent again with tok-2, so the caller sees one success.
    EXPECT_EQ(TokenAt(2), "Bearer tok-2");
    EXPECT_TRUE(Await(Progress()).IsSuccess());
    EXPECT_EQ(TokenAt(3), "Bearer tok-2");
    EXPECT_EQ(Backend.CountOf(TokenPath), 2);
}

TEST_F(AuthorisationTest, ARefusedLoginIsKeptUntilTheNextLogin) {
    Backend.On(TokenPath, 400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})");
    Login();
    // The refusal itself is kept: three requests end with the 400 of one token request, and none
    // goes on to the worker without a token.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Await(Progress()).Error().Code, 400);
    EXPECT_EQ(Backend.CountOf(TokenPath), 1);
    EXPECT_EQ(Backend.CountOf("/w/v1/progress"), 0);

    // A login does not settle for the kept refusal but asks the backend again, hence the second
    // token request.
    const auto login = Await(Root->AuthorizeAsync("keeper", "pw2", false, "device", std::nullopt));
    ASSERT_TRUE(login.IsFailure());
    EXPECT_EQ(login.Error().ResponseCode, 400);
    EXPECT_EQ(login.Error().ErrorCodes, List<ErrorCode>{ErrorCode::InvalidCredentials});
    EXPECT_EQ(Backend.CountOf(TokenPath), 2);
    EXPECT_THAT(Backend.RequestsTo(TokenPath)[1].Body, testing::HasSubstr("&DeviceId=device&"));
}

TEST_F(AuthorisationTest, LoginAsksAFreshTokenEvenWithOneCached) {
    Login();
    Await(Progress());
    // tok-1 would still serve, yet the login brings tok-2. The last argument replaces "password"
    // as the grant type in the form.
    const auto login = Await(Root->AuthorizeAsync("keeper", "pw", false, std::nullopt, "custom"));
    ASSERT_TRUE(login.IsSuccess());
    EXPECT_EQ(login.Value()->AccessToken, "tok-2");
    EXPECT_THAT(Backend.RequestsTo(TokenPath)[1].Body, testing::StartsWith("Grant_Type=custom&"));
}

TEST_F(AuthorisationTest, ANewUserStartsWithTheTokenOfItsSignUp) {
    Backend.On("/id/connect/signup", 200,
               R"({"access_token": "tok-new", "EncodedUserId": 9, "AppVersion": "1.4.0",
                   "IsTestUser": false, "Login": "keeper-9", "Password": "secret-pw"})");
    const auto signUp = Await(Root->SignUpAsync(false, "device-1"));
    ASSERT_TRUE(signUp.IsSuccess());
    EXPECT_EQ(signUp.Value()->Login, "keeper-9");
    EXPECT_EQ(Backend.RequestsTo("/id/connect/signup")[0].Body,
              "Scope=openid+inn&ApplicationType=Quenmark&Platform=Android&Version=1.4.0"
              "&DeviceId=device-1&IsTestUser=False");

    // The token from the sign-up is used as it is; asking for one with the new login would show in
    // the count below.
    Await(Progress());
    EXPECT_EQ(TokenAt(0), "Bearer tok-new");
    EXPECT_EQ(Backend.CountOf(TokenPath), 0);
    const std::string logged = Log->Of("response")
                                   .Where([](const std::string& line) {
                                       return line.find("/connect/signup") != std::string::npos;
                                   })
                                   .First();
    // The login in the line proves that the answer was logged, so the checks for the password and
    // the token do not pass on an empty line.
    EXPECT_THAT(logged, testing::HasSubstr("keeper-9"));
    EXPECT_THAT(logged, testing::Not(testing::HasSubstr("secret-pw")));
    EXPECT_THAT(logged, testing::Not(testing::HasSubstr("tok-new")));
}

// A success answer without what a login needs is no login: taken, every request would go without
// a token, refused, for as long as a token serves.
TEST_F(AuthorisationTest, AnAnswerWithoutItsTokenIsNoLogin) {
    Backend.On(TokenPath, 200, R"({"error": "invalid_grant", "error_description": "no"})");
    const auto login =
        Await(Root->AuthorizeAsync("keeper", "pw", false, std::nullopt, std::nullopt));
    ASSERT_TRUE(login.IsFailure());
    EXPECT_EQ(login.Error().ResponseCode, CustomHttpErrorCodes::ParsingError);
    EXPECT_TRUE(Await(Progress()).IsFailure());
    EXPECT_EQ(Backend.CountOf("/w/v1/progress"), 0);

    // No token, an empty token, and nothing at all: each has to count as a failed parse, though
    // the status is 200.
    for (const char* answer :
         {R"({"Login": "keeper-9", "Password": "pw"})",
          R"({"access_token": "", "Login": "keeper-9", "Password": "pw"})", "{}"}) {
        Backend.On("/id/connect/signup", 200, answer);
        const auto signUp = Await(Root->SignUpAsync(false, "device-1"));
        ASSERT_TRUE(signUp.IsFailure()) << answer;
        EXPECT_EQ(signUp.Error().ResponseCode, CustomHttpErrorCodes::ParsingError) << answer;
    }
    EXPECT_EQ(Backend.CountOf("/w/v1/progress"), 0);
}

TEST_F(AuthorisationTest, ACallerThatGivesUpWaitingForTheTokenLeavesNothingBehind) {
    Login();
    Backend.Hold(TokenPath);
    const auto first = StartTask(this, Progress());
    // The token request has to be on its way before the second caller starts, so that the second
    // one waits for it and sends none.
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(TokenPath) == 1; }));
    const CancellationToken token;
    const auto second = StartTask(this, Progress(token));
    Step();
    // Copies of a token share their state, so this reaches the copy that Progress was given. The
    // result is there at once, with no step in between.
    token.Cancel();
    ASSERT_TRUE(second->has_value());
    EXPECT_EQ((*second)->Error().Code, 904);

    Backend.Release(TokenPath);
    ASSERT_TRUE(RunUntil([&] { return first->has_value(); }));
    // The caller that gave up has not ended the shared request: the first one still gets its
    // token, and there was one request in all.
    EXPECT_TRUE((*first)->IsSuccess());
    EXPECT_TRUE(Await(Progress()).IsSuccess());
    EXPECT_EQ(Backend.CountOf(TokenPath), 1);
}

// A token request that was cancelled, or that found no connection, says nothing about the
// credentials: the next request asks again instead of failing for half an hour.
TEST_F(AuthorisationTest, ATokenRequestThatWasCancelledOrFoundNoConnectionIsNotKept) {
    Login();
    Backend.Hold(TokenPath);
    const CancellationToken token;
    const auto first = StartTask(this, Progress(token));
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(TokenPath) == 1; }));
    token.Cancel();
    ASSERT_TRUE(RunUntil([&] { return first->has_value(); }));
    EXPECT_EQ((*first)->Error().Code, 904);
    Backend.Release(TokenPath);
    EXPECT_TRUE(Await(Progress()).IsSuccess());
    EXPECT_EQ(Backend.CountOf(TokenPath), 2);

    // Drops the token, so that the next request needs a new one. Offline it ends with 902 before
    // anything reaches the backend, and the count stays at 2.
    Await(Root->AuthService()->InvalidateTokenAsync());
    Net->IsOnline = false;
    EXPECT_EQ(Await(Progress()).Error().Code, 902);
    EXPECT_EQ(Backend.CountOf(TokenPath), 2);
    Net->IsOnline = true;
    EXPECT_TRUE(Await(Progress()).IsSuccess());
    EXPECT_EQ(Backend.CountOf(TokenPath), 3);
}

// A login's own token names its user, always the same one: a token answer for the login that
// names another user, as a backend that mixed its users up gives, is not taken, and no request
// speaks for that user. A login not known yet is known from its first token on.
TEST_F(AuthorisationTest, ATokenThatNamesAnotherUserThanTheLoginsOwnIsNotTaken) {
    struct Case {
        // 0 means that no user is known for the login, the value that GetOr gives below for a
        // missing one.
        std::int64_t Known = 0;
        bool IsTaken = false;
    };
    // The backend's tokens name the user 3.
    for (const Case& row : {Case{3, true}, Case{5, false}, Case{0, true}}) {
        // Each row gets a root of its own, so that a token taken in one row cannot serve the next.
        Root = MakeRoot();
        Map<std::string, std::int64_t> users;
        if (row.Known != 0) users.Set("keeper", row.Known);
        Root->AuthService()->SetLoginUsers(
            [&](const std::string& login) { return users.GetOr(login, 0); },
            [&](const std::string& login, std::int64_t user) { users.Set(login, user); });
        Login();
        // The backend counts over all rows, so only the difference belongs to this one.
        const int progressBefore = Backend.CountOf("/w/v1/progress");
        EXPECT_EQ(Await(Progress()).IsSuccess(), row.IsTaken) << row.Known;
        EXPECT_EQ(Backend.CountOf("/w/v1/progress") - progressBefore, row.IsTaken ? 1 : 0);
        // The token's user is stored when none was known, 0 becoming 3, but a known one is not
        // overwritten: 5 stays 5.
        EXPECT_EQ(users.GetOr("keeper", 0), row.Known == 0 ? 3 : row.Known);
    }
    EXPECT_EQ(Log->Count("warning"), 1);
}

// The platform account of the tests belongs to the user 8; the credentials are those of the
// install's own user, 3.
class HandOverTest : public AuthorisationTest {
protected:
    HandOverTest() {
        // DELETE takes a link away, and any other method makes one. The tokens are numbered
        // linked-1, linked-2, apart from the login's tok-1, so the header tells which way a token
        // came.
        Backend.On(LinkPath, [this](const FakeBackend::Request& request) {
            if (request.Method == "DELETE") return FakeBackend::Answer{200, "{}"};
            return FakeBackend::Answer{
                200, Format(R"({{"access_token": "linked-{0}", "EncodedUserId": 8}})", ++_handed)};
        });
        Login();
        Links = ClientServices::ProviderAccounts::Create(Root);
    }

    const ChangeProviderAccountEditModel Link{.ProviderId = "keeper@example",
                                              .Type = ProviderAccountType::Google,
                                              .PlayerName = "Keeper"};
    Shared<IProviderAccountApiClient> Links;

private:
    int _handed = 0;
};

// Renewed with the login alone, the token of a linked player would speak for the install's own
// user from then on, while the game still plays, and books the gems, for the linked one.
TEST_F(HandOverTest, ATokenThatALinkHandedOverIsRenewedThroughThatLink) {
    ASSERT_EQ(Await(Links->LoginToAccountAsync(Link)).Value(), "linked-1");
    Await(Progress());
    EXPECT_EQ(TokenAt(0), "Bearer linked-1");

    // 12 hours are far past the 29 minutes, so a new token is due. The renewal takes two steps:
    // the login brings tok-2, and the link, asked again with tok-2 and the same body, brings
    // linked-2.
    Pass(TimeSpan::FromHours(12));
    Await(Progress());
    EXPECT_EQ(TokenAt(1), "Bearer linked-2");
    ASSERT_EQ(Backend.CountOf(LinkPath), 2);
    const auto renewal = Backend.RequestsTo(LinkPath)[1];
    EXPECT_EQ(renewal.Headers.GetOr("Authorization", "none"), "Bearer tok-2");
    EXPECT_EQ(renewal.Method, "POST");
    EXPECT_EQ(renewal.Body, Backend.RequestsTo(LinkPath)[0].Body);
    Pass(TimeSpan::FromMinutes(20));
    Await(Progress());
    EXPECT_EQ(TokenAt(2), "Bearer linked-2");

    // A login speaks for the install's own user again, and its token is renewed as its own.
    ASSERT_TRUE(
        Await(Root->AuthorizeAsync("keeper", "pw", false, std::nullopt, std::nullopt)).IsSuccess());
    // The login above took tok-3, so the renewal after it is tok-4, and the link is not asked a
    // third time.
    Pass(TimeSpan::FromMinutes(30));
    Await(Progress());
    EXPECT_EQ(TokenAt(3), "Bearer tok-4");
    EXPECT_EQ(Backend.CountOf(LinkPath), 2);
}

// Once the provider account is unlinked (elsewhere, so that the link now makes it the install's
// own, or it moved to another user), its link hands over another user or none: the renewal fails,
// and nothing goes out in the name of a user whom the game does not play, until a login or a
// link says whom the requests speak for.
TEST_F(HandOverTest, ARenewalThatNoLongerHandsOverThatUserSendsNothing) {
    for (const char* answer : {"{}", R"({"access_token": "linked-other", "EncodedUserId": 9})",
                               R"({"access_token": "", "EncodedUserId": 8})"}) {
        ASSERT_TRUE(Await(Links->LoginToAccountAsync(Link)).IsSuccess());
        // Changed only after the link was made, so it is the renewal that meets the new answer.
        Backend.On(LinkPath, 200, answer);
        const int sent = Backend.CountOf("/w/v1/progress");
        const int links = Backend.CountOf(LinkPath);
        Pass(TimeSpan::FromMinutes(30));
        // The second request finds the failure kept: the link is asked once for both, and each
        // ends with 401.
        for (int i = 0; i < 2; ++i) {
            const auto renewed = Await(Progress());
            ASSERT_TRUE(renewed.IsFailure()) << answer;
            EXPECT_EQ(renewed.Error().Code, 401) << answer;
        }
        EXPECT_EQ(Backend.CountOf("/w/v1/progress"), sent) << answer;
        EXPECT_EQ(Backend.CountOf(LinkPath), links + 1) << answer;

        ASSERT_TRUE(Await(Root->AuthorizeAsync("keeper", "pw", false, std::nullopt, std::nullopt))
                        .IsSuccess());
        EXPECT_TRUE(Await(Progress()).IsSuccess()) << answer;
        // The next round begins by linking again, which needs an answer with a token for the user
        // 8.
        Backend.On(LinkPath, 200, R"({"access_token": "linked-again", "EncodedUserId": 8})");
    }
}

// An unlink leaves no link to renew through: the token that the link brought serves its time, and
// the next one is the credentials' own.
TEST_F(HandOverTest, AfterAnUnlinkTheTokenIsRenewedWithTheLogin) {
    ASSERT_TRUE(Await(Links->LoginToAccountAsync(Link)).IsSuccess());
    // The link in use is of the type Google, so this unlink leaves it alone, and the renewal after
    // 30 minutes still goes through it to linked-2.
    ASSERT_TRUE(
        Await(Links->LogoutFromAccountAsync(ProviderAccountType::Facebook, "keeper@example"))
            .IsSuccess());
    Pass(TimeSpan::FromMinutes(30));
    Await(Progress());
    EXPECT_EQ(TokenAt(0), "Bearer linked-2");

    ASSERT_TRUE(Await(Links->LogoutFromAccountAsync(ProviderAccountType::Google, "keeper@example"))
                    .IsSuccess());
    Await(Progress());
    EXPECT_EQ(TokenAt(1), "Bearer linked-2");
    Pass(TimeSpan::FromMinutes(30));
    Await(Progress());
    // tok-1 was spent on making the link and tok-2 on the renewal through it, so tok-3 is the
    // first of the login's tokens to reach the worker.
    EXPECT_EQ(TokenAt(2), "Bearer tok-3");
    // One link, one renewal and two unlinks.
    EXPECT_EQ(Backend.CountOf(LinkPath), 4);
}

TEST_F(AuthorisationTest, DeletingAUserWithoutAppleSendsNoBody) {
    Login();
    Backend.On("/id/delete", 204, "");
    const auto deleted = Await(Root->DeleteUserAsync(std::nullopt));
    ASSERT_TRUE(deleted.IsSuccess());
    const auto request = Backend.RequestsTo("/id/delete")[0];
    EXPECT_EQ(request.Method, "POST");
    // With nothing from Apple to pass on, the body stays empty, and the token in the header is
    // what tells the backend whose request it is.
    EXPECT_EQ(request.Body, "");
    EXPECT_EQ(request.Headers.GetOr("Authorization", "none"), "Bearer tok-1");
}

} // namespace
} // namespace Testing
