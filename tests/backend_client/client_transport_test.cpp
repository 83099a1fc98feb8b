/*
 * Drives the API client's two layers against a fake backend and checks result codes, headers, call
 * counts and log text. The first fixture sends built requests straight through the transport; the
 * second derives from it and goes through RequestService, which adds tokens, a retry and the
 * reading of bodies on top. Both share the backend, the reachability switch and the log recorder.
 * Answers must be registered, and held where a test needs a hang, before the request that meets
 * them. Results carry either a value or an error, and the codes 901 to 904 in the errors are the
 * client's own, not the host's.
 */
#include "backend_client/fake_backend.h"
#include "backend_client/http/api_http_client.h"
#include "backend_client/http/api_request_extensions.h"
#include "backend_client/requests/request_service.h"
#include "engine/base/clock.h"
#include "support/host_test.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Testing {
namespace {

using namespace ApiClientSdk;
using namespace ApiClientSdk::ApiRequestExtensions;
using Corvane::Domain::Identity::TokenViewModel;
using Interfaces::TokenResult;
namespace Logging = ClientServices::Logging;

struct Reachability : IInternetReachabilityProvider {
    bool HasInternet() const override { return Online; }
    // Atomic, so a flip by the test is read whole even if the client asks from another thread.
    std::atomic<bool> Online = true;
};

// Hands out one token, or a failure, and counts how often it was asked.
struct FixedTokens : Object, IAuthService {
    Task<TokenResult> SetCredentialsAsync(std::optional<std::string>, std::optional<std::string>,
                                          bool, bool, std::optional<std::string>,
                                          std::optional<std::string>) override {
        return Answer(Outcome);
    }
    Task<> SetTokenAsync(Shared<TokenViewModel>) override { return Nothing(); }
    Task<>
    SetHandedOverTokenAsync(Shared<TokenViewModel>,
                            Corvane::Domain::Identity::ChangeProviderAccountEditModel) override {
        return Nothing();
    }
    Task<> ForgetHandOverAsync(Corvane::Domain::Identity::ProviderAccountType,
                               std::string) override {
        return Nothing();
    }
    Task<>
    KeepHandOverThroughAsync(Corvane::Domain::Identity::ChangeProviderAccountEditModel) override {
        return Nothing();
    }
    Task<bool> IsRenewedThroughAsync(Corvane::Domain::Identity::ProviderAccountType,
                                     std::string) override {
        co_return false;
    }
    void SetHandOverEndedCallback(std::function<void()>) override {}
    void SetLoginUsers(std::function<std::int64_t(const std::string&)>,
                       std::function<void(const std::string&, std::int64_t)>) override {}
    // An ordinary function, not a coroutine, so the count rises at the call itself, whether or not
    // the task is ever awaited. SetCredentialsAsync gives the same outcome but is not counted.
    Task<TokenResult> GetTokenAsync(CancellationToken) override {
        ++Asked;
        return Answer(Outcome);
    }
    Task<> InvalidateTokenAsync() override { return Nothing(); }
    // Keeps the refused token so a test can check which one was reported and how often. It does
    // not change Outcome, so the next GetTokenAsync hands out the same token again.
    Task<> ForgetRefusedTokenAsync(std::string accessToken) override {
        Refused.Add(std::move(accessToken));
        return Nothing();
    }

    // Takes the outcome by value because the coroutine frame then owns its copy; a reference could
    // outlive what it points to.
    static Task<TokenResult> Answer(TokenResult outcome) { co_return outcome; }
    static Task<> Nothing() { co_return; }

    TokenResult Outcome = TokenResult::CreateSuccess(Make<TokenViewModel>("tok-1"));
    int Asked = 0;
    List<std::string> Refused;
};

class ClientTransportTest : public HostTest {
protected:
    // Runs after the members below are built, so the routes are added to a live backend. A derived
    // fixture's members come later still and already find the logger in place.
    ClientTransportTest() {
        Logging::SetLogger(Log);
        Backend.On("/ok", 200, "fine");
        Backend.On("/empty", 204, "");
        Backend.On("/missing", 404, "gone");
    }

    Shared<ApiRequestBuilder> Get(const std::string& path) {
        return CreateDefaultRequestBuilder(HttpMethod::Get, Backend.Url(path));
    }
    HttpResult Send(Shared<ApiRequestBuilder> builder, CancellationToken token = {}) {
        return Await(Transport->SendRequestAsync(std::move(builder), token));
    }
    // Starts a request and lets the frames run on.
    template <class T> std::shared_ptr<std::optional<T>> Start(Task<T> task) {
        // The returned optional stays empty until the task ends, so has_value() tells a pending
        // request from a finished one.
        return StartTask(this, std::move(task));
    }
    // The index counts the requests to that path from 0 in order of arrival, so the request must
    // have reached the backend before this is called. A missing header reads as "none".
    std::string AuthorizationAt(const std::string& path, int index = 0) {
        return Backend.RequestsTo(path)[index].Headers.GetOr("Authorization", "none");
    }

    FakeBackend Backend;
    // Net must stay declared before Transport, whose initialiser uses it; members are built in the
    // order of declaration and destroyed in reverse.
    const Shared<Reachability> Net = Make<Reachability>();
    const Shared<ClientLogRecorder> Log = Make<ClientLogRecorder>();
    const Shared<ApiHttpClient> Transport =
        ApiHttpClientExtensions::GetApiHttpClientFactory().CreateClient(true, Net);
};

TEST_F(ClientTransportTest, WithoutInternetNothingIsSentAndTheNextCallGoesThrough) {
    Net->Online = false;
    const HttpResult offline = Send(Get("/ok"));
    ASSERT_TRUE(offline.IsFailure());
    EXPECT_EQ(offline.Error().Code, 902);
    // No answer came, so there is no body to give; the reason is in the Error text instead.
    // Compare the 404 case in the next test, where Content is filled and Error is empty.
    EXPECT_EQ(offline.Error().Content, std::nullopt);
    EXPECT_THAT(*offline.Error().Error, testing::HasSubstr("HttpRequestException"));
    EXPECT_EQ(Backend.CountOf("/ok"), 0);

    // The same transport is used again, which shows that the offline failure did not keep its
    // place in the line of requests.
    Net->Online = true;
    const HttpResult online = Send(Get("/ok"));
    ASSERT_TRUE(online.IsSuccess());
    EXPECT_EQ(online.Value().Body, "fine");
}

TEST_F(ClientTransportTest, StatusesOutsideTwoHundredFailWithTheirBody) {
    EXPECT_TRUE(Send(Get("/empty")).IsSuccess());
    const HttpResult missing = Send(Get("/missing"));
    ASSERT_TRUE(missing.IsFailure());
    EXPECT_EQ(missing.Error().Code, 404);
    EXPECT_EQ(missing.Error().Content, "gone");
    EXPECT_EQ(missing.Error().Error, std::nullopt);

    // Nothing is expected to listen on this port, so the connection itself fails. That gives the
    // same 902 as having no internet.
    const HttpResult refused =
        Send(CreateDefaultRequestBuilder(HttpMethod::Get, "http://127.0.0.1:1/closed"));
    ASSERT_TRUE(refused.IsFailure());
    EXPECT_EQ(refused.Error().Code, 902);
}

TEST_F(ClientTransportTest, TheBuilderDecidesTheAuthorizationHeader) {
    Send(WithToken(Get("/ok"), "tok"));
    // The password is set after the token and wins: the header is Basic with the Base64 form of
    // "keeper:pw". A token of blanks only, as in the next call, adds no header.
    Send(WithPassword(WithToken(Get("/ok"), "tok"), "keeper", "pw"));
    Send(WithToken(Get("/ok"), "   "));
    EXPECT_EQ(AuthorizationAt("/ok", 0), "Bearer tok");
    EXPECT_EQ(AuthorizationAt("/ok", 1), "Basic a2VlcGVyOnB3");
    EXPECT_EQ(AuthorizationAt("/ok", 2), "none");
}

TEST_F(ClientTransportTest, OneRequestAtATimeAndACancelledOneLeavesTheLine) {
    Backend.Hold("/ok");
    const auto first = Start(Transport->SendRequestAsync(Get("/ok")));
    const CancellationToken token;
    const auto second = Start(Transport->SendRequestAsync(Get("/missing"), token));
    // Waits until the first request is really at the host; otherwise a count of 0 for the second
    // would prove nothing about queueing.
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf("/ok") == 1; }));
    RunFor(0.5f);
    EXPECT_EQ(Backend.CountOf("/missing"), 0);

    token.Cancel();
    // No frame runs between Cancel and this check, so the waiting request has to end within the
    // Cancel call and not on a later update.
    ASSERT_TRUE(second->has_value());
    EXPECT_EQ((*second)->Error().Code, 904);

    const auto third = Start(Transport->SendRequestAsync(Get("/empty")));
    RunFor(0.5f);
    EXPECT_EQ(Backend.CountOf("/empty"), 0);
    Backend.Release("/ok");
    // Releasing the first lets the third go next. The cancelled one between them must neither
    // block the line nor be sent late, hence the last count of 0.
    ASSERT_TRUE(RunUntil([&] { return third->has_value(); }));
    EXPECT_TRUE((*first)->IsSuccess());
    EXPECT_TRUE((*third)->IsSuccess());
    EXPECT_EQ(Backend.CountOf("/missing"), 0);
}

// However a backend hangs, its caller hears within the deadline, and so does one waiting behind it.
// The deadline runs on the game's clock and on the stack's own: where the frames fall behind the
// wall clock, as on a loaded machine, the stack's may end the request first.
TEST_F(ClientTransportTest, AHangingBackendEndsEachRequestAtItsDeadline) {
    Backend.Hold("/ok");
    const double sentInGame = Clock::PreciseUnscaledTime();
    const auto sent = std::chrono::steady_clock::now();
    const auto hanging = Start(Transport->SendRequestAsync(Get("/ok")));
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf("/ok") == 1; }));
    // The second request joins while the first has about 10 of its 30 seconds left. The 15 allowed
    // below therefore reach to about 35 seconds, past the first one's deadline.
    RunFor(20);
    const auto queued = Start(Transport->SendRequestAsync(Get("/ok")));
    ASSERT_TRUE(RunUntil([&] { return hanging->has_value(); }, 15));
    EXPECT_EQ((*hanging)->Error().Code, 904);
    // Not before the deadline on both clocks; a millisecond allows for the sums of the frames.
    const double inGame = Clock::PreciseUnscaledTime() - sentInGame;
    const double onTheWall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    // Takes the larger of the two times because either clock may end the request; it is too early
    // only if both are short of 30.
    EXPECT_GT(std::max(inGame, onTheWall), 30 - 0.001)
        << "ended after " << inGame << " s of the game and " << onTheWall << " s of the wall";
    // Its turn came when the first gave up; its own deadline still holds.
    ASSERT_TRUE(RunUntil([&] { return queued->has_value(); }, 31));
    EXPECT_EQ((*queued)->Error().Code, 904);

    // After two timeouts the line must be free again, so a plain request still succeeds.
    Backend.Release("/ok");
    EXPECT_TRUE(Send(Get("/empty")).IsSuccess());
}

class RequestServiceTest : public ClientTransportTest {
protected:
    // T decides how the body is read, and needAuth whether a token is fetched and sent.
    template <class T>
    Result<T, HttpResponseError> Request(const std::string& path, bool needAuth) {
        return Await(Service->RequestAsync<T>(Get(path), needAuth));
    }

    const Shared<FixedTokens> Tokens = Make<FixedTokens>();
    // Gets Tokens and the base's Net but not Transport, so Tokens has to be declared first.
    const Shared<RequestService> Service = Make<RequestService>(Tokens, true, Net);
};

TEST_F(RequestServiceTest, ARefusedTokenIsTriedOnceMore) {
    Backend.On("/locked", 401, "who are you");
    // Traced: ask for a token, send, get 401, report "tok-1" as refused, ask again, send again,
    // get 401 and give up. That makes two requests and two askings but one report, since the
    // second refusal is final.
    const auto withToken = Request<EmptyResponse>("/locked", true);
    EXPECT_EQ(withToken.Error().Code, 401);
    EXPECT_EQ(Backend.CountOf("/locked"), 2);
    EXPECT_EQ(Tokens->Asked, 2);
    EXPECT_EQ(AuthorizationAt("/locked", 1), "Bearer tok-1");
    EXPECT_EQ(Tokens->Refused, List<std::string>{"tok-1"});

    const auto withoutToken = Request<EmptyResponse>("/locked", false);
    EXPECT_EQ(withoutToken.Error().Code, 401);
    EXPECT_EQ(Backend.CountOf("/locked"), 3);
    EXPECT_EQ(AuthorizationAt("/locked", 2), "none");
    // One error is logged per refused answer, the retried one included: two with the token and one
    // without.
    EXPECT_EQ(Log->Count("error"), 3);
}

TEST_F(RequestServiceTest, EmptyAnswersSucceedWithoutARecord) {
    // A 204 with no body is a success holding the type's default: a null pointer here, 0 for int.
    const auto record = Request<Shared<TokenViewModel>>("/empty", true);
    ASSERT_TRUE(record.IsSuccess());
    EXPECT_FALSE(record.Value());
    EXPECT_EQ(Request<int>("/empty", false).Value(), 0);
    // The body is not read at all.
    EXPECT_TRUE(Request<EmptyResponse>("/ok", false).IsSuccess());

    // A body with the literal null is not the same as an empty body: where a record was asked for,
    // it fails with 903.
    Backend.On("/null", 200, "null");
    const auto nothing = Request<Shared<TokenViewModel>>("/null", false);
    ASSERT_TRUE(nothing.IsFailure());
    EXPECT_EQ(nothing.Error().Code, 903);
    ASSERT_EQ(Log->Count("error"), 1);
    EXPECT_THAT(Log->Of("error")[0],
                testing::HasSubstr("Request error:\nRequest: Request:\nUrl = GET: "));
    EXPECT_THAT(Log->Of("error")[0],
                testing::HasSubstr("NeedAuth = False\nError = HttpResponseError: Code = 903"));
}

TEST_F(RequestServiceTest, WithoutATokenNothingReachesTheHost) {
    // The token's failure is handed to the caller with its code and content unchanged, and is
    // logged once.
    Tokens->Outcome = TokenResult::CreateFailure({.Code = 400, .Content = "bad login"});
    const auto result = Request<Shared<TokenViewModel>>("/ok", true);
    ASSERT_TRUE(result.IsFailure());
    EXPECT_EQ(result.Error().Code, 400);
    EXPECT_EQ(result.Error().Content, "bad login");
    EXPECT_EQ(Backend.CountOf("/ok"), 0);
    EXPECT_EQ(Log->Count("error"), 1);
}

TEST_F(RequestServiceTest, AnswersAreLoggedWithoutSecrets) {
    Backend.On(
        "/token", 200,
        R"({"access_token": "tok-secret", "EncodedUserId": 5, "AppVersion": "2.0", "IsTestUser": false})");
    ASSERT_TRUE(Request<Shared<TokenViewModel>>("/token", true).IsSuccess());
    ASSERT_EQ(Log->Count("response"), 1);
    const std::string logged = Log->Of("response")[0];
    EXPECT_THAT(logged,
                testing::StartsWith("Response successful: " + Backend.Url("/token") + ": 200: {"));
    EXPECT_THAT(logged, testing::HasSubstr("\"EncodedUserId\": 5"));
    EXPECT_THAT(logged, testing::Not(testing::HasSubstr("tok-secret")));
    // The token was sent as a header, so the request's log entry is checked too. The count of 1 at
    // the end shows that this loop had an entry to look at.
    for (const std::string& request : Log->Of("request"))
        EXPECT_THAT(request, testing::Not(testing::HasSubstr("tok-1")));

    // Raised only after the first round was recorded; both counts staying at 1 show that the
    // second successful call logged nothing.
    Logging::SetLogLevel(ApiLogLevel::Error);
    ASSERT_TRUE(Request<Shared<TokenViewModel>>("/token", true).IsSuccess());
    EXPECT_EQ(Log->Count("response"), 1);
    EXPECT_EQ(Log->Count("request"), 1);
}

TEST_F(RequestServiceTest, NeitherACutTokenNorAWholeSaveReachesTheLog) {
    // The JSON breaks off inside the token's string, so reading fails with 901. The error text
    // must not quote the piece that could not be read.
    Backend.On("/token", 200, R"({"access_token": "tok-secret-and-more)");
    const auto cut = Request<Shared<TokenViewModel>>("/token", false);
    ASSERT_TRUE(cut.IsFailure());
    EXPECT_EQ(cut.Error().Code, 901);
    EXPECT_THAT(*cut.Error().Error, testing::Not(testing::HasSubstr("tok-secret")));

    // Doubled braces stand for single ones in Format, so the save is 19 + 14000 + 2 = 14021 bytes.
    // The log is to name that size in place of the content.
    const std::string save = Format(R"({{"PlayerProgress":"{0}"}})", std::string(14000, 'q'));
    // Sent to the path that answers 404 because a failure logs the request along with the error.
    const auto upload =
        Await(Service->RequestAsync<EmptyResponse>(WithJsonContent(Get("/missing"), save), false));
    ASSERT_TRUE(upload.IsFailure());
    const List<std::string> errors = Log->Of("error");
    ASSERT_EQ(errors.Count(), 2);
    EXPECT_THAT(errors[0], testing::Not(testing::HasSubstr("tok-secret")));
    // Four letters are enough to catch even a shortened excerpt of the save.
    EXPECT_THAT(errors[1], testing::Not(testing::HasSubstr("qqqq")));
    EXPECT_THAT(errors[1],
                testing::HasSubstr(Format("Content = (JSON of {0} bytes)", save.size())));
    EXPECT_THAT(errors[1], testing::HasSubstr("Code = 404"));
}

} // namespace
} // namespace Testing
