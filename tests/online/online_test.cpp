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
    Backend.On(CoinsPath, [coins = Coins](const auto& request) { return coins->Serve(request); });
    Backend.On(MailboxPath, 200, "[]");
    Backend.On(ABTestGroupsPath, 200, "42");
    // The cloud copy is current, and the user's attributes are kept.
    Backend.On(ProgressPath, 204, "");
    Backend.On(UserAttributesPath, 200, R"({"Attributes": []})");
    Backend.On(UserAttributesBatchPath, 204, "");
}

void OnlineTest::LaunchAndLogIn() {
    Launch();
    const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
    if (!RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 5))
        throw StateError("The install did not log in");
    Step();
}

LoopbackServer::Answer CoinsBackend::Serve(const LoopbackServer::Request& request) {
    const std::lock_guard lock(Mutex);
    if (request.Method == "POST") {
        const std::int64_t amount = Json::Parse(request.Body).At("Amount").AsInteger();
        Engine::List<Answer>& answers = ChangeAnswers.GetOrAdd(amount);
        if (!answers.IsEmpty()) {
            const Answer answer = answers[0];
            answers.RemoveAt(0);
            if (answer.Status / 100 != 2) return {answer.Status, answer.Body};
            // A success of its own words: the change is made, and the answer is as scripted.
            Balance += static_cast<int>(amount);
            return {answer.Status, answer.Body};
        }
        Balance += static_cast<int>(amount);
    } else if (BalanceStatus != 200) {
        return {BalanceStatus, "down"};
    }
    return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", Balance)};
}

List<FakeBackend::Request> OnlineTest::RequestsTo(const std::string& path,
                                                  const std::string& method) const {
    return Backend.RequestsTo(path).Where(
        [&](const FakeBackend::Request& request) { return request.Method == method; });
}

void OnlineTest::RefuseLogin(const std::string& login, std::shared_ptr<std::atomic<bool>> refuses) {
    Backend.On(TokenPath,
               [field = "Login=" + login + "&", refuses](const FakeBackend::Request& request) {
                   if (request.Body.find(field) != std::string::npos && *refuses)
                       return FakeBackend::Answer{
                           400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
                   return FakeBackend::Answer{200, TokenAnswer("tok-login")};
               });
}

std::string OnlineTest::TokenAnswer(const std::string& token, const std::string& appVersion) {
    return Format(R"({{"access_token": "{0}", "EncodedUserId": 9, "AppVersion": "{1}",
                       "IsTestUser": false}})",
                  token, appVersion);
}

} // namespace Testing
