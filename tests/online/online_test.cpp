#include "online/online_test.h"

#include "online/account/api_authorization_service.h"

namespace Testing {

OnlineTest::OnlineTest() {
    Settings.BackendTokenScope = "openid inn";
    Settings.BackendProductionApiMap =
        Format(R"({{"Identity": "{0}", "Master": "{1}", "Workers": [{{"Uri": "{2}", "Weight": 1}}],
                   "ChatSocket": "wss://chat.example/api"}})",
               Backend.Url("/id"), Backend.Url("/master"), Backend.Url(WorkerPath));
    Backend.On(SignUpPath, 200,
               R"({"access_token": "tok-new", "EncodedUserId": 9, "AppVersion": "1.4.0",
                   "IsTestUser": false, "Login": "keeper-9", "Password": "secret-pw"})");
    Backend.On(TokenPath, 200, TokenAnswer("tok-login"));
    Backend.On(VersionsPath, 200, R"({"VersionState": 0, "Version": "2.0.0"})");
    // When the test clock starts.
    Backend.On(TimePath, 200, R"("2025-03-03T12:00:00Z")");
}

void OnlineTest::LaunchAndLogIn() {
    Launch();
    const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
    if (!RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 5))
        throw StateError("The install did not log in");
    Step();
}

std::string OnlineTest::TokenAnswer(const std::string& token, const std::string& appVersion) {
    return Format(R"({{"access_token": "{0}", "EncodedUserId": 9, "AppVersion": "{1}",
                       "IsTestUser": false}})",
                  token, appVersion);
}

} // namespace Testing
