/*
 * Sets up a healthy backend for the online tests and plays its side of the gems. The identity
 * routes hand out a token for each login, and `CoinsBackend` turns the token of a later request
 * back into the account it speaks for. The route handlers and the test share one `CoinsBackend`,
 * whose mutex guards the balances while requests are served. Routes and balances have to be in
 * place before the launch.
 */
#include "online/online_test.h"

#include "online/account/api_authorization_service.h"
#include "state/progress/progress_validation_service.h"

namespace Testing {

// The handlers copy the `Coins` pointer, not `this`. A test therefore changes the object it points
// to: a new object put into `Coins` later would not reach the routes.
OnlineTest::OnlineTest() {
    Settings.BackendTokenScope = "openid inn";
    Settings.BackendProductionApiMap =
        Format(R"({{"Identity": "{0}", "Master": "{1}", "Workers": [{{"Uri": "{2}", "Weight": 1}}],
                   "ChatSocket": "wss://chat.example/api"}})",
               Backend.Url("/id"), Backend.Url("/master"), Backend.Url(WorkerPath));
    Backend.On(SignUpPath, 200,
               Format(R"({{"access_token": "{0}", "EncodedUserId": 9, "AppVersion": "1.4.0",
                           "IsTestUser": false, "Login": "{1}", "Password": "secret-pw"}})",
                      SignUpToken, SignUpLogin));
    Backend.On(TokenPath, [coins = Coins](const FakeBackend::Request& request) {
        return FakeBackend::Answer{200, TokenAnswer(coins->TokenOf(LoginAskedIn(request)))};
    });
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

// Throws where an ASSERT would only return from this helper and let the test go on without a
// login.
void OnlineTest::LaunchAndLogIn() {
    Launch();
    const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
    if (!RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; }, 5))
        throw StateError("The install did not log in");
    Step();
}

// With "a" kept apart, "a" gets "tok-a" and any other login "tok-login". A login called "login"
// cannot be kept apart, as its token would be the shared one.
std::string CoinsBackend::TokenOf(const std::string& login) const {
    return Apart.Contains(login) ? "tok-" + login : "tok-login";
}

// Only for a login kept apart; the others' gems are in `Balance`.
int CoinsBackend::BalanceOf(const std::string& login) {
    const std::lock_guard lock(Mutex);
    return Apart.At(login);
}

// "Bearer tok-a" gives "a" if that login is kept apart. "Bearer tok-login" gives "login", which is
// not, so the answer is "". The sign-up token is compared first because it has the same prefix and
// would otherwise be read as a login "new".
std::string CoinsBackend::AccountKeyOf(const LoopbackServer::Request& request) const {
    const std::string token = request.Headers.GetOr("Authorization", "");
    const std::string prefix = "Bearer tok-";
    const std::string login = token == "Bearer " + std::string(SignUpToken) ? SignUpLogin
                              : token.starts_with(prefix) ? token.substr(prefix.size())
                                                          : "";
    return Apart.Contains(login) ? login : "";
}

// Returns a reference into the map or to `Balance`, so that `Serve` changes the account in place.
// The caller holds `Mutex`; locking it again here would lock it twice on one thread.
int& CoinsBackend::AccountOf(const LoopbackServer::Request& request) {
    int* const apart = Apart.Find(AccountKeyOf(request));
    return apart ? *apart : Balance;
}

// The lock is held from the first look at the balance to the answer, so two changes cannot both be
// weighed against the same balance.
LoopbackServer::Answer CoinsBackend::Serve(const LoopbackServer::Request& request) {
    const std::lock_guard lock(Mutex);
    int& balance = AccountOf(request);
    if (request.Method == "POST") {
        const Json change = Json::Parse(request.Body);
        const std::int64_t amount = change.At("Amount").AsInteger();
        const Json* const idField = change.Find("TransactionId");
        // A change with no id, or one that is not a string, gets "". Such ids are never recorded,
        // so each of these changes is carried out anew.
        const std::string id = idField && idField->IsString() ? idField->AsString() : "";
        // Kept by account: an id applied on one account is still new on another.
        Engine::List<std::string>& applied = Applied.GetOrAdd(AccountKeyOf(request));
        // A spend of a positive amount fits no balance, nor one of more than any balance holds:
        // refused, unless the account applied its id before, which it answers as it did then.
        const bool isSpend = change.At("OperationType").AsInteger() == 2;
        const bool isWrongSign = isSpend && amount > 0 && !TakesTheSignAsItComes;
        const bool isBeyondAnyBalance =
            amount < 0 &&
            -amount > static_cast<std::int64_t>(Source::ProgressValidationService::MaxHardCurrency);
        if (isWrongSign || isBeyondAnyBalance) {
            // Looked up even when `AppliesEachIdOnce` is off. The balance answered is the present
            // one.
            if (!id.empty() && applied.Contains(id))
                return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", balance)};
            if (isBeyondAnyBalance)
                return {400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"};
            return {400, R"({"Errors": [{"PropertyName": "OperationType", "Error": 87}]})"};
        }
        // An earn of 60 sent twice with one id raises the balance by 60 in all. The repeat returns
        // before the scripted answers and uses none of them up.
        if (AppliesEachIdOnce && !id.empty() && applied.Contains(id))
            return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", balance)};
        // Answered higher than it holds, the account still pays no more than it holds.
        if (AnsweredAs.Contains(AccountKeyOf(request)) && balance + amount < 0)
            return {400, R"({"Errors": [{"PropertyName": "Amount", "Error": 48}]})"};
        // Scripts go by amount alone, whatever the account or id. With two answers scripted for
        // -10, the third change of -10 is carried out as usual.
        Engine::List<Answer>& answers = ChangeAnswers.GetOrAdd(amount);
        if (!answers.IsEmpty()) {
            // Copied, as `RemoveAt` takes the element out of the list.
            const Answer answer = answers[0];
            answers.RemoveAt(0);
            // Any 2xx counts as a success. Otherwise neither the balance nor the id is kept, so
            // the same id can be sent again and is weighed afresh.
            if (answer.Status / 100 != 2) return {answer.Status, answer.Body};
            // A success of its own words: the change is made, and the answer is as scripted.
            balance += static_cast<int>(amount);
            if (!id.empty()) applied.Add(id);
            return {answer.Status, answer.Body};
        }
        balance += static_cast<int>(amount);
        if (!id.empty()) applied.Add(id);
    } else if (BalanceStatus != 200) {
        // Only requests other than POST fail this way; changes are still accepted while the
        // balance cannot be read.
        return {BalanceStatus, "down"};
    }
    // An accepted change without a scripted answer comes here too, so it can use up the single
    // answer just as a read does.
    if (const int* const once = AnsweredOnceAs.Find(AccountKeyOf(request))) {
        const int answered = *once;
        AnsweredOnceAs.Remove(AccountKeyOf(request));
        return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", answered)};
    }
    // Only the number sent differs; `balance` stays as the account holds it.
    const int* const lie = AnsweredAs.Find(AccountKeyOf(request));
    return {200, Format(R"({{"HardCoins": {0}, "GuildCoins": 0}})", lie ? *lie : balance)};
}

List<FakeBackend::Request> OnlineTest::RequestsTo(const std::string& path,
                                                  const std::string& method) const {
    return Backend.RequestsTo(path).Where(
        [&](const FakeBackend::Request& request) { return request.Method == method; });
}

// Takes the place of the constructor's token route. The flag is read at each request, so a test
// can lift the refusal while the game runs.
void OnlineTest::RefuseLogin(const std::string& login, std::shared_ptr<std::atomic<bool>> refuses) {
    Backend.On(TokenPath, [login, refuses, coins = Coins](const FakeBackend::Request& request) {
        const std::string asked = LoginAskedIn(request);
        if (asked == login && *refuses)
            return FakeBackend::Answer{
                400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        return FakeBackend::Answer{200, TokenAnswer(coins->TokenOf(asked))};
    });
}

std::string OnlineTest::LoginAskedIn(const FakeBackend::Request& request) {
    const std::size_t from = request.Body.find("Login=");
    if (from == std::string::npos) return "";
    const std::size_t at = from + std::string_view("Login=").size();
    // "Login=keeper-9&Password=x" gives "keeper-9". When no '&' follows, `find` returns npos and
    // the huge length makes `substr` stop at the end of the body. The value is not URL-decoded.
    return request.Body.substr(at, request.Body.find('&', at) - at);
}

std::string OnlineTest::TokenAnswer(const std::string& token, const std::string& appVersion) {
    return Format(R"({{"access_token": "{0}", "EncodedUserId": 9, "AppVersion": "{1}",
                       "IsTestUser": false}})",
                  token, appVersion);
}

} // namespace Testing
