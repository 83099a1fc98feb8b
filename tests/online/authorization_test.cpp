#include "engine/base/process.h"
#include "engine/platform/preferences.h"
#include "online/account/api_authorization_service.h"
#include "online/api_service.h"
#include "online/online_test.h"

namespace Testing {
namespace {

using BackendApi::ApiAuthorizationService;
using BackendApi::ApiService;
using BackendApi::AuthState;
using BackendApi::Events::EventUserAuthorizationFailed;
using BackendApi::Events::EventUserAuthorized;

class AuthorizationTest : public OnlineTest {
protected:
    std::shared_ptr<List<EventUserAuthorized>> LaunchRecording() {
        Launch();
        return Record<EventUserAuthorized>();
    }
    Handle<ApiAuthorizationService> Auth() const { return Get::Service<ApiAuthorizationService>(); }
};

TEST_F(AuthorizationTest, TheFirstRunSignsUpAndLaterRunsLogInWithWhatItKept) {
    auto authorized = LaunchRecording();
    bool wasOnMainThread = false;
    ServiceEventBus::Subscribe(Action<EventUserAuthorized>{
        this, [&](const EventUserAuthorized&) { wasOnMainThread = Process::IsMainThread(); }});
    ASSERT_TRUE(RunUntil([&] { return !authorized->IsEmpty(); }, 5));
    EXPECT_EQ(Backend.CountOf(SignUpPath), 1);
    EXPECT_EQ(Backend.CountOf(TokenPath), 0);
    EXPECT_TRUE(authorized->First().IsNewLogin && authorized->First().IsUserChanged);
    EXPECT_TRUE(wasOnMainThread);
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-9");
    EXPECT_FALSE(Outside<IPreferences>().HasKey("PasswordKey"));
    EXPECT_EQ(Outside<IProtectedStorage>().Read("PasswordKey"), "secret-pw");
    EXPECT_EQ(Logged.Count("secret-pw"), 0);

    Backend.On(TokenPath, 200, TokenAnswer("tok-login", "1.5.0"));
    Quit();
    authorized = LaunchRecording();
    ASSERT_TRUE(RunUntil([&] { return !authorized->IsEmpty(); }, 5));
    EXPECT_EQ(Backend.CountOf(SignUpPath), 1);
    ASSERT_EQ(Backend.CountOf(TokenPath), 1);
    EXPECT_THAT(Backend.RequestsTo(TokenPath)[0].Body,
                testing::HasSubstr("Login=keeper-9&Password=secret-pw&"));
    EXPECT_FALSE(authorized->First().IsNewLogin || authorized->First().IsUserChanged);
    EXPECT_EQ(Get::Service<ApiService>()->Version(), "1.5.0_1.6.7");

    // Once logged in, a further attempt does nothing.
    Await(Auth()->AuthorizeAsync(0));
    Step();
    EXPECT_EQ(Backend.CountOf(TokenPath), 1);
    EXPECT_EQ(authorized->Count(), 1);
}

TEST_F(AuthorizationTest, AnAccountTheBackendNoLongerKnowsIsReplacedByANewOne) {
    Outside<IPreferences>().SetString("LoginKey", "lost-user");
    Backend.On(TokenPath, 400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})");
    const auto authorized = LaunchRecording();
    const auto failed = Record<EventUserAuthorizationFailed>();
    ASSERT_TRUE(RunUntil([&] { return !failed->IsEmpty(); }, 5));
    Step();
    EXPECT_EQ(Logged.TakeErrors("InvalidCredentials"), 1);
    EXPECT_EQ(Logged.TakeErrors("Invalid login-password: lost-user"), 1);
    EXPECT_FALSE(Outside<IPreferences>().HasKey("LoginKey"));
    EXPECT_EQ(Auth()->GetAuthState(), AuthState::AuthorizationFailed);

    RunFor(55);
    EXPECT_EQ(Backend.CountOf(SignUpPath), 0);
    ASSERT_TRUE(RunUntil([&] { return !authorized->IsEmpty(); }, 10));
    EXPECT_EQ(Backend.CountOf(SignUpPath), 1);
    EXPECT_TRUE(authorized->First().IsNewLogin);
}

TEST_F(AuthorizationTest, OtherRefusalsKeepTheLoginAndTryAgainAMinuteLater) {
    struct Case {
        int status;
        std::string body;
        std::string logged;
    };
    const List<Case> cases{
        {400, R"({"Errors": [{"PropertyName": "Login", "Error": 3}]})", "Error: API Error"},
        {500, "down", "ResponseCode = 500"},
    };
    for (const Case& c : cases) {
        Outside<IPreferences>().SetString("LoginKey", "keeper");
        Backend.On(TokenPath, c.status, c.body);
        const auto failed = (Launch(), Record<EventUserAuthorizationFailed>());
        ASSERT_TRUE(RunUntil([&] { return !failed->IsEmpty(); }, 5));
        EXPECT_EQ(Logged.TakeErrors(c.logged), 1) << c.status;
        EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper");

        Backend.On(TokenPath, 200, TokenAnswer("tok"));
        const int tried = Backend.CountOf(TokenPath);
        ASSERT_TRUE(RunUntil([&] { return Auth()->GetAuthState() == AuthState::Authorized; }, 65));
        EXPECT_EQ(Backend.CountOf(TokenPath), tried + 1);
        EXPECT_EQ(Backend.CountOf(SignUpPath), 0);
        Quit();
    }
}

TEST_F(AuthorizationTest, ADeletedAccountLeavesOnlyTheRefusedQuickLoginBehind) {
    Backend.On("/id/delete", 200, "");
    LaunchAndLogIn();
    Outside<IPreferences>().SetString("EncryptionKey", "k");
    std::optional<bool> deleted;
    Await(Auth()->DeleteAccount({this, [&](bool isDeleted) { deleted = isDeleted; }}));
    EXPECT_EQ(deleted, true);
    EXPECT_EQ(Logged.Count("User was successfully deleted."), 1);
    EXPECT_EQ(Backend.CountOf("/id/delete"), 1);
    for (const char* key : {"LoginKey", "EncryptionKey", "last_lang"})
        EXPECT_FALSE(Outside<IPreferences>().HasKey(key)) << key;
    EXPECT_EQ(Outside<IPreferences>().GetInt("IsAppleSignInRejectedByUserKey"), 1);
    EXPECT_FALSE(Outside<IProtectedStorage>().Read("PasswordKey"));
}

TEST_F(AuthorizationTest, ARefusedDeletionKeepsTheAccount) {
    Backend.On("/id/delete", 500, "down");
    LaunchAndLogIn();
    std::optional<bool> deleted;
    Await(Auth()->DeleteAccount({this, [&](bool isDeleted) { deleted = isDeleted; }}));
    EXPECT_EQ(deleted, false);
    EXPECT_EQ(Logged.TakeErrors("ResponseCode = 500"), 1);
    EXPECT_EQ(Logged.TakeErrors("Request error"), 1);
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-9");
    EXPECT_EQ(Outside<IProtectedStorage>().Read("PasswordKey"), "secret-pw");
}

TEST_F(AuthorizationTest, TheSettingsShowTheBackendUser) {
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return Auth()->GetAuthState() == AuthState::Authorized; }, 5));
    Play("tap SettingsButton \n until-window SettingsWindowWithBackend \n expect-text keeper-9 \n "
         "expect-text 1.4.0_1.6.7");
}

} // namespace
} // namespace Testing
