#include "engine/platform/kits/stand_ins.h"
#include "engine/platform/preferences.h"
#include "online/account/api_authorization_service.h"
#include "online/account/api_provider_login_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/online_test.h"
#include "quests/model/quest_events.h"
#include "services/bridges/facebook_service.h"
#include "state/statistics/game_statistic_service.h"
#include "support/game_state.h"
#include "ui/windows/popup_queue_service.h"

namespace Testing {
namespace {

using BackendApi::ApiCoinsTransactionsService;
using BackendApi::ApiProviderLoginService;
using BackendApi::Events::EventProviderLoggedIn;
using BackendApi::Events::EventUserAuthorized;
using BackendApi::Events::EventUserLoggedInFacebook;
using Corvane::Domain::Identity::ProviderAccountType;

constexpr const char* LinkPath = "/id/api/v1/provideraccounts";
constexpr const char* ForceDeletePath = "/id/api/v1/provideraccounts/forceDelete";

class AccountProvidersTest : public OnlineTest {
protected:
    AccountProvidersTest() {
        Backend.On(LinkPath, 200, "{}");
        Backend.On(ForceDeletePath, 200, "{}");
    }
    Handle<ApiProviderLoginService> Providers() const {
        return Get::Service<ApiProviderLoginService>();
    }
    void Link(ProviderAccountType type, const std::string& id) {
        Await(Providers()->LoginToProviderAsync(type, id, "Keeper", std::nullopt, std::nullopt));
        Step();
    }
    List<std::string> Methods() const {
        return Backend.RequestsTo(LinkPath).Select(
            [](const FakeBackend::Request& request) { return request.Method; });
    }
};

TEST_F(AccountProvidersTest, ALinkIsMadeOnceAndReplacedWhenTheAccountChanges) {
    LaunchAndLogIn();
    const auto authorized = Record<EventUserAuthorized>();
    const auto facebook = Record<EventUserLoggedInFacebook>();
    Link(ProviderAccountType::Google, "g-1");
    ASSERT_EQ(Backend.CountOf(LinkPath), 1);
    EXPECT_THAT(Backend.RequestsTo(LinkPath)[0].Body,
                testing::HasSubstr(R"("ProviderId":"g-1","Type":1,"PlayerName":"Keeper")"));
    EXPECT_EQ(Outside<IPreferences>().GetString("GoogleAppleIdKey"), "g-1");
    EXPECT_TRUE(authorized->IsEmpty() && facebook->IsEmpty());

    Link(ProviderAccountType::Google, "g-1");
    EXPECT_EQ(Backend.CountOf(LinkPath), 1);

    // Only the unlink hands out a token: the client now speaks for that user.
    Backend.On(LinkPath, [n = 0](const FakeBackend::Request&) mutable {
        return FakeBackend::Answer{200, ++n == 1 ? TokenAnswer("tok-other") : "{}"};
    });
    Link(ProviderAccountType::Google, "g-2");
    EXPECT_EQ(
        Logged.Count("Login to provider when user already logged in: current = g-1 new = g-2"), 1);
    EXPECT_EQ(Methods(), (List<std::string>{"POST", "DELETE", "POST"}));
    EXPECT_EQ(Outside<IPreferences>().GetString("GoogleAppleIdKey"), "g-2");
    ASSERT_EQ(authorized->Count(), 1);
    EXPECT_FALSE(authorized->First().IsNewLogin);
    EXPECT_TRUE(authorized->First().IsUserChanged);
    EXPECT_EQ(Outside<IPreferences>().GetInt("IsBackendFullyEnabledKey"), 1);
    // The install keeps its own credentials for the next start.
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-9");
}

TEST_F(AccountProvidersTest, AnAnswerWithoutATokenSpeaksOfTheSocialLoginWhenThereIsOne) {
    LaunchAndLogIn();
    const auto facebook = Record<EventUserLoggedInFacebook>();
    Link(ProviderAccountType::Facebook, "fb-1");
    EXPECT_EQ(facebook->Count(), 1);
    Link(ProviderAccountType::Google, "g-1");
    EXPECT_EQ(facebook->Count(), 2);
}

TEST_F(AccountProvidersTest, RefusedOrPointlessChangesKeepTheStoredIds) {
    LaunchAndLogIn();
    Link(ProviderAccountType::Facebook, "fb-1");
    const auto authorized = Record<EventUserAuthorized>();

    Await(Providers()->LogoutFromProviderAsync(ProviderAccountType::AppleSignIn));
    EXPECT_EQ(Logged.Count("LogoutFromProvider: user is not logged in to AppleSignIn"), 1);
    Link(ProviderAccountType::Google, "");
    EXPECT_EQ(Logged.TakeErrors("LoginToProvider: providerId is empty"), 1);
    EXPECT_EQ(Backend.CountOf(LinkPath), 1);

    Backend.On(LinkPath, 400, R"({"Errors": [{"PropertyName": "ProviderId", "Error": 32}]})");
    Link(ProviderAccountType::Facebook, "fb-2");
    EXPECT_EQ(Logged.TakeErrors("Request error"), 1);
    EXPECT_EQ(Logged.TakeErrors("InvalidUserLoginPair"), 1);
    EXPECT_EQ(Logged.TakeErrors("Relogin failed on logout: Facebook; fb-1 -> fb-2"), 1);
    EXPECT_EQ(Outside<IPreferences>().GetString("FacebookIdKey"), "fb-1");
    EXPECT_TRUE(authorized->IsEmpty());

    Backend.On(LinkPath, 200, "{}");
    Await(Providers()->LogoutFromProviderAsync(ProviderAccountType::Facebook));
    EXPECT_TRUE(Outside<IPreferences>().GetString("FacebookIdKey").empty());
    EXPECT_EQ(Methods().Last(), "DELETE");
}

// A link whose answer never came back may have been made for the login in use: the ledger takes
// that login as holding it, so that giving the login up later leaves its gems with the link, which
// may reach them from any device. An answer of the backend itself, a refusal or a failure, made no
// link. The link's next answer for that login takes the mark off.
TEST_F(AccountProvidersTest, ALinkWhoseAnswerWasLostIsTakenAsHeldByTheLoginInUse) {
    LaunchAndLogIn();
    const auto ledger = Get::Service<ApiCoinsTransactionsService>();
    const auto claimOf = [&](const std::string& id) {
        const std::string linked =
            ApiCoinsTransactionsService::LinkedAccountKey(ProviderAccountType::Google, id);
        return ledger->Storage()->Links().Find([&](const BackendApi::LoginLink& link) {
            return link.Login == "keeper-9" && link.Account == linked;
        });
    };
    const struct {
        int Status;
        bool IsNoted;
    } answers[] = {{400, false}, {500, false}, {504, true}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.Status);
        const std::string id = Format("g-{0}", answer.Status);
        Backend.On(LinkPath, answer.Status, "{}");
        Link(ProviderAccountType::Google, id);
        Step();
        EXPECT_TRUE(Outside<IPreferences>().GetString("GoogleAppleIdKey").empty());
        const BackendApi::LoginLink* claim = claimOf(id);
        ASSERT_EQ(claim != nullptr, answer.IsNoted);
        if (claim) EXPECT_TRUE(claim->IsAnswerLost);
    }
    Logged.TakeErrors(LinkPath);
    Logged.TakeErrors("API Error");

    Backend.On(LinkPath, 200, "{}");
    Link(ProviderAccountType::Google, "g-504");
    Step();
    const BackendApi::LoginLink* claim = claimOf("g-504");
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(claim->IsAnswerLost);
}

TEST_F(AccountProvidersTest, ThePlatformAccountIsLinkedAfterTheLoginAndUnlinkedOnSignOut) {
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    platform.DisplayName = "Keeper Seven";
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(LinkPath) == 1; }, 5));
    EXPECT_THAT(
        Backend.RequestsTo(LinkPath)[0].Body,
        testing::HasSubstr(R"("ProviderId":"player-7","Type":1,"PlayerName":"Keeper Seven")"));
    ASSERT_TRUE(RunUntil(
        [] { return Outside<IPreferences>().GetString("GoogleAppleIdKey") == "player-7"; }, 5));

    platform.SignOut();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(LinkPath) == 2; }, 5));
    EXPECT_EQ(Methods().Last(), "DELETE");
}

// A player who signed out of the platform's account stays signed out at later starts, and its
// link is not made again: also at a start whose login is refused, so that another is signed up in
// its place. Only a sign-in of the player's own links the account again, and later starts sign in
// of their own accord from then on.
TEST_F(AccountProvidersTest, APlayerWhoSignedOutStaysSignedOutUntilSigningInAgain) {
    const auto startSignedIn = [this] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
        Launch();
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        ASSERT_TRUE(RunUntil(
            [&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 120));
        RunFor(5);
    };
    startSignedIn();
    ASSERT_EQ(Methods(), (List<std::string>{"POST"}));
    Outside<GameServicesStandIn>().SignOut();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(LinkPath) == 2; }, 5));

    for (const bool isLoginRefused : {false, true}) {
        SCOPED_TRACE(isLoginRefused ? "the login refused" : "the login accepted");
        Quit();
        if (isLoginRefused) {
            // The backend knows the login no more, and the one signed up in its place holds.
            Backend.On(TokenPath, [](const FakeBackend::Request& request) {
                if (LoginAskedIn(request) == SignUpLogin)
                    return FakeBackend::Answer{
                        400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
                return FakeBackend::Answer{200,
                                           R"({"access_token": "tok-stand-in", "EncodedUserId": 10,
                             "AppVersion": "1.4.0", "IsTestUser": false})"};
            });
            Backend.On(SignUpPath, 200,
                       R"({"access_token": "tok-stand-in", "EncodedUserId": 10,
                           "AppVersion": "1.4.0", "IsTestUser": false, "Login": "keeper-10",
                           "Password": "new-pw"})");
        }
        startSignedIn();
        EXPECT_FALSE(Outside<GameServicesStandIn>().IsSignedIn());
        EXPECT_EQ(Methods(), (List<std::string>{"POST", "DELETE"}));
        EXPECT_TRUE(Outside<IPreferences>().GetString("GoogleAppleIdKey").empty());
    }
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-10");

    Outside<GameServicesStandIn>().SignIn();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(LinkPath) == 3; }, 5));
    EXPECT_EQ(Outside<IPreferences>().GetString("GoogleAppleIdKey"), "player-7");
    Quit();
    startSignedIn();
    EXPECT_TRUE(Outside<GameServicesStandIn>().IsSignedIn());
    EXPECT_EQ(Methods(), (List<std::string>{"POST", "DELETE", "POST", "POST"}));
    Logged.TakeErrors("Invalid login-password: keeper-9");
    Logged.TakeErrors("InvalidCredentials");
}

// A second device that the platform's account moved to another player stays with that player
// across restarts: the install logs in as itself, so the first sign-in of each run asks again.
TEST_F(AccountProvidersTest, APlayerThatTheLinkHandedOverIsAskedForAgainAtEachStart) {
    const auto signIn = [] {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
    };
    Backend.On(LinkPath, 200, TokenAnswer("tok-shared"));
    signIn();
    LaunchAndLogIn();
    const auto authorized = Record<EventUserAuthorized>();
    ASSERT_TRUE(RunUntil([&] { return authorized->Count() == 1; }, 5));
    EXPECT_TRUE(authorized->First().IsUserChanged);
    EXPECT_EQ(Outside<IPreferences>().GetString("GoogleAppleIdKey"), "player-7");

    Quit();
    signIn();
    LaunchAndLogIn();
    const auto again = Record<EventUserAuthorized>();
    ASSERT_TRUE(RunUntil([&] { return again->Count() == 1; }, 5));
    EXPECT_TRUE(again->First().IsUserChanged);
    EXPECT_EQ(Methods(), (List<std::string>{"POST", "POST"}));
    // Within the run, the link is known.
    Link(ProviderAccountType::Google, "player-7");
    EXPECT_EQ(Backend.CountOf(LinkPath), 2);

    // Where the link is the install's own, the answer has no token and changes nothing.
    Backend.On(LinkPath, 200, "{}");
    Quit();
    signIn();
    LaunchAndLogIn();
    const auto own = Record<EventUserAuthorized>();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(LinkPath) == 3; }, 5));
    RunFor(1);
    EXPECT_TRUE(own->IsEmpty());
}

// A linked device's token runs out during a pause of half a day. The next one is the linked
// player's again, asked through the link with a token of the install's own login: a spend made
// then, from the linked player's gems that the device shows, goes to that player.
TEST_F(AccountProvidersTest, AfterALongPauseTheRequestsStillSpeakForTheLinkedPlayer) {
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    const auto handed = std::make_shared<std::atomic<int>>(0);
    Backend.On(LinkPath, [handed](const FakeBackend::Request&) {
        return FakeBackend::Answer{200, TokenAnswer(Format("tok-shared-{0}", ++*handed))};
    });
    Coins->Balance = 100;
    LaunchAndLogIn();
    const auto ledger = Get::Service<ApiCoinsTransactionsService>();
    ASSERT_TRUE(RunUntil([&] { return ledger->ActingAccount().starts_with("linked:"); }, 10));
    ASSERT_TRUE(RunUntil([&] { return ledger->IsAtRest(); }, 10));
    ASSERT_EQ(GameState::Held(CurrencyType::Hard), 100);

    Pass(TimeSpan::FromHours(12));
    Get::Service<CurrencySystem>()->ModifyCurrencyUntracked(
        CurrencyType::Hard, -30, Corvane::Domain::CoinsOperationType::Spend, "Shop;Chest;");
    ASSERT_TRUE(RunUntil([&] { return RequestsTo(CoinsPath, "POST").Count() == 1; }, 10));
    EXPECT_EQ(RequestsTo(CoinsPath, "POST")[0].Headers.GetOr("Authorization", ""),
              "Bearer tok-shared-2");
    ASSERT_EQ(Backend.CountOf(LinkPath), 2);
    EXPECT_EQ(Backend.RequestsTo(LinkPath)[1].Headers.GetOr("Authorization", ""),
              "Bearer tok-login");
    EXPECT_EQ(Backend.RequestsTo(LinkPath)[1].Body, Backend.RequestsTo(LinkPath)[0].Body);
    EXPECT_EQ(Coins->Balance, 70);
}

// During the pause the other device signed out, and the platform account is no longer the
// linked player's: the renewal's link answers without a token. Nothing goes to the install's own
// account in the linked player's name; the install logs in as itself and links again, as at a
// new start, and the gems ledger then speaks for the install's own login.
TEST_F(AccountProvidersTest, ALinkThatNoLongerHandsThePlayerOverIsAskedAgainAsAtAStart) {
    auto& platform = Outside<GameServicesStandIn>();
    platform.Available = true;
    platform.Account = "player-7";
    Backend.On(LinkPath, 200, TokenAnswer("tok-shared"));
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(LinkPath) == 1; }, 5));
    const auto ledger = Get::Service<ApiCoinsTransactionsService>();
    ASSERT_TRUE(RunUntil([&] { return ledger->ActingAccount().starts_with("linked:"); }, 5));
    const auto authorized = Record<EventUserAuthorized>();
    const int logins = Backend.CountOf(TokenPath);

    Backend.On(LinkPath, 200, "{}");
    Pass(TimeSpan::FromHours(1));
    ASSERT_TRUE(RunUntil([&] { return Backend.CountOf(LinkPath) == 3; }, 90));
    ASSERT_TRUE(RunUntil([&] { return ledger->ActingAccount() == "keeper-9"; }, 10));
    EXPECT_EQ(Backend.CountOf(TokenPath), logins + 2);
    ASSERT_FALSE(authorized->IsEmpty());
    EXPECT_TRUE(authorized->Last().IsUserChanged);
    EXPECT_EQ(authorized->Last().LinkedProvider, ProviderAccountType::None);
    EXPECT_EQ(Outside<IPreferences>().GetString("GoogleAppleIdKey"), "player-7");
    EXPECT_FALSE(RequestsTo(CoinsPath, "POST").Any([](const FakeBackend::Request& request) {
        return request.Headers.GetOr("Authorization", "") == "Bearer tok-shared";
    }));
    Logged.TakeErrors("The provider link no longer hands over the user of the requests");
}

TEST_F(AccountProvidersTest, AQuickAppleLoginLinksTheAccountAndACancelledOneIsNotRetried) {
    auto& apple = Outside<AppleSignInStandIn>();
    apple.Supported = true;
    apple.Credential = AppleCredential{.UserId = "apple-1", .IdentityToken = "id-token"};
    LaunchAndLogIn();
    ASSERT_TRUE(RunUntil(
        [] { return Outside<IPreferences>().GetString("AppleSignInIdKey") == "apple-1"; }, 5));
    EXPECT_EQ(apple.CallsOf("QuickLogin").Count(), 1);
    EXPECT_EQ(Outside<IProtectedStorage>().Read("AppleRefreshToken"), "aWQtdG9rZW4=");
    EXPECT_EQ(Logged.Count("aWQtdG9rZW4="), 0);

    // A stored account is only checked; a revoked one is unlinked.
    Quit();
    Outside<AppleSignInStandIn>().Supported = true;
    Outside<AppleSignInStandIn>().State = AppleCredentialState::Revoked;
    LaunchAndLogIn();
    ASSERT_TRUE(
        RunUntil([] { return Outside<IPreferences>().GetString("AppleSignInIdKey").empty(); }, 5));
    EXPECT_EQ(Outside<AppleSignInStandIn>().CallsOf("QuickLogin").Count(), 0);
    EXPECT_EQ(Methods().Last(), "DELETE");

    Quit();
    Outside<AppleSignInStandIn>().Supported = true;
    Launch();
    Step(3);
    EXPECT_EQ(Logged.TakeErrors("Quick login failed. ErrorCode: Canceled"), 1);
    EXPECT_EQ(Outside<IPreferences>().GetInt("IsAppleSignInRejectedByUserKey"), 1);
    Quit();
    Outside<AppleSignInStandIn>().Supported = true;
    Launch();
    Step(3);
    EXPECT_EQ(Outside<AppleSignInStandIn>().CallsOf("QuickLogin").Count(), 0);
}

TEST_F(AccountProvidersTest, TheSecondQuestBookAsksForTheSocialLoginOncePerClaim) {
    LaunchAndLogIn();
    const auto queue = Get::Service<PopupQueueService>();
    auto& statistic = *Get::Service<Data::GameStatisticService>()->GetGeneralStatistic();
    for (const int passed : {3, 2}) {
        statistic.QuestBookCountPassed = passed;
        queue->ClearQueue();
        PopupManager::Instance()->HidePopupByType(PopupType::ConfirmWindow);
        ViewEventBus::Publish(EventRequestClaimQuestBookReward{.QuestBookId = "none"});
        Step();
        const bool asked = queue->IsPopupInQueue(PopupType::ConfirmWindow) ||
                           PopupManager::Instance()->IsPopupShowed(PopupType::ConfirmWindow);
        EXPECT_EQ(asked, passed == 2) << passed;
    }
    Play("until-window ConfirmWindow \n expect-text Log in to keep your progress");
}

TEST_F(AccountProvidersTest, ClearingTheProgressDeletesTheLinksForGood) {
    LaunchAndLogIn();
    Link(ProviderAccountType::Google, "g-1");
    Await(Providers()->DeleteAccountAsync(ProviderAccountType::Google));
    Await(Providers()->DeleteAccountAsync(ProviderAccountType::Facebook));
    ASSERT_EQ(Backend.CountOf(ForceDeletePath), 1);
    EXPECT_EQ(Backend.RequestsTo(ForceDeletePath)[0].Method, "DELETE");
    EXPECT_THAT(Backend.RequestsTo(ForceDeletePath)[0].Body,
                testing::HasSubstr(R"("ProviderId":"g-1","Type":1,"PlayerName":null)"));
    EXPECT_TRUE(Outside<IPreferences>().GetString("GoogleAppleIdKey").empty());
}

TEST_F(AccountProvidersTest, TheSocialLoginIsLinkedAndUnlinkedWithIt) {
    auto& social = Outside<SocialNetworkStandIn>();
    social.Available = true;
    social.NextUserId = "fb-9";
    social.NextResult = {};
    LaunchAndLogIn();
    Get::Service<FacebookService>()->LoginToFacebook();
    ASSERT_TRUE(
        RunUntil([] { return Outside<IPreferences>().GetString("FacebookIdKey") == "fb-9"; }, 5));
    Get::Service<FacebookService>()->LogoutFromFacebook();
    ASSERT_TRUE(
        RunUntil([] { return Outside<IPreferences>().GetString("FacebookIdKey").empty(); }, 5));
    EXPECT_EQ(Methods(), (List<std::string>{"POST", "DELETE"}));
}

} // namespace
} // namespace Testing
