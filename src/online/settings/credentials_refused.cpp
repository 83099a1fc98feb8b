// The login that the backend refused, and the one in doubt with those in line behind it.
#include "online/settings/user_credentials.h"

#include "engine/data/json.h"
#include "engine/platform/preferences.h"
#include "online/settings/credentials_rules.h"

#include <charconv>
#include <optional>

namespace BackendApi {

using namespace CredentialsDetail;

namespace {

// The time kept under `key`, in seconds since the epoch; empty when none is kept or it is no time.
std::optional<std::int64_t> ReadSeconds(const IProtectedStorage& storage, const char* key) {
    const std::string kept = storage.Read(key).value_or("");
    std::int64_t seconds = 0;
    const auto [end, fault] = std::from_chars(kept.data(), kept.data() + kept.size(), seconds);
    if (fault != std::errc() || end != kept.data() + kept.size()) return std::nullopt;
    return seconds;
}

// Counts one more start at which a kept login was refused, under `startsKey`; true once `most` of
// them are counted and `waitSeconds` have passed since the time under `sinceKey`, the count then
// left as it was. A login kept without its time, or a clock set back before it, counts the wait
// from now: it neither waits for ever nor is decided at once.
bool CountRefusal(const char* startsKey, const char* sinceKey, int most, std::int64_t waitSeconds) {
    IProtectedStorage& storage = Outside<IProtectedStorage>();
    int starts = 0;
    const std::string counted = storage.Read(startsKey).value_or("0");
    std::from_chars(counted.data(), counted.data() + counted.size(), starts);
    starts = std::clamp(starts, 0, most - 1) + 1;
    const std::int64_t now = UserCredentials::NowSeconds();
    std::optional<std::int64_t> since = ReadSeconds(storage, sinceKey);
    if (!since || *since > now) {
        since = now;
        storage.Write(sinceKey, ToText(now));
    }
    if (starts < most || now - *since < waitSeconds) {
        storage.Write(startsKey, ToText(starts));
        return false;
    }
    return true;
}

constexpr const char* HeldVerdict = "held";
constexpr const char* LostVerdict = "lost";

// The logins waiting in line for the doubt, each {"Login", "Password", "Since"}.
Json::Array LoginsInLine(const IProtectedStorage& storage) {
    return KeptList(storage, UserCredentials::LoginsInLineKey, [](const Json& entry) {
        return HasText(entry, "Login") && HasText(entry, "Password") && HasInteger(entry, "Since");
    });
}

void KeepVerdictOnLoginInDoubt(const char* verdict) {
    IProtectedStorage& storage = Outside<IProtectedStorage>();
    storage.Write(UserCredentials::DoubtedLoginVerdictKey, verdict);
    storage.Delete(UserCredentials::DoubtedPasswordKey);
}

} // namespace

std::optional<UserCredentials::LoginPair> UserCredentials::RefusedLogin() {
    const IProtectedStorage& storage = Outside<IProtectedStorage>();
    const std::string login = storage.Read(RefusedLoginKey).value_or("");
    if (IsBlank(login)) return std::nullopt;
    return LoginPair{login, storage.Read(RefusedPasswordKey).value_or("")};
}

std::optional<std::int64_t> UserCredentials::RefusedLoginSince() {
    if (!RefusedLogin()) return std::nullopt;
    return ReadSeconds(Outside<IProtectedStorage>(), RefusedLoginSinceKey);
}

std::int64_t UserCredentials::NowSeconds() {
    return (DateTime::UtcNow() - DateTime::UnixEpoch()).Ticks / TimeSpan::TicksPerSecond;
}

void UserCredentials::TakeBackRefusedLogin(const LoginPair& refused) {
    KeepNewAccount(refused.Login, refused.Password);
    ForgetRefusedLogin();
}

bool UserCredentials::CountRefusedLoginStart(bool keepsInDoubt) {
    if (!CountRefusal(RefusedLoginStartsKey, RefusedLoginSinceKey, RefusedLoginStarts,
                      RefusedLoginWaitSeconds))
        return false;
    // Kept in doubt before it is forgotten: a process ended in between leaves it kept twice, not
    // lost.
    const std::optional<LoginPair> refused = RefusedLogin();
    if (keepsInDoubt && refused) KeepLoginInDoubtOrInLine(*refused);
    ForgetRefusedLogin();
    return true;
}

bool UserCredentials::KeepLoginInDoubtOrInLine(const LoginPair& login) {
    if (IsBlank(login.Login) || IsBlank(login.Password)) return false;
    const std::optional<DoubtedLogin> doubted = LoginInDoubt();
    if (!doubted) {
        KeepLoginInDoubt(login);
        const std::optional<DoubtedLogin> kept = LoginInDoubt();
        return kept && kept->Login == login.Login;
    }
    if (doubted->Login == login.Login || IsLoginInLineForDoubt(login.Login)) return true;
    IProtectedStorage& storage = Outside<IProtectedStorage>();
    Json::Array line = LoginsInLine(storage);
    if (line.Count() >= MostLoginsInLine) return false;
    line.Add(Json::MakeObject(
        {{"Login", login.Login}, {"Password", login.Password}, {"Since", NowSeconds()}}));
    storage.Write(LoginsInLineKey, Json::MakeArray(std::move(line)).ToString());
    return IsLoginInLineForDoubt(login.Login);
}

bool UserCredentials::IsLoginInLineForDoubt(const std::string& login) {
    if (IsBlank(login)) return false;
    return LoginsInLine(Outside<IProtectedStorage>()).Any([&](const Json& entry) {
        return entry.At("Login").AsString() == login;
    });
}

void UserCredentials::ForgetRefusedLogin() {
    IProtectedStorage& storage = Outside<IProtectedStorage>();
    storage.Delete(RefusedLoginKey);
    storage.Delete(RefusedPasswordKey);
    storage.Delete(RefusedLoginStartsKey);
    storage.Delete(RefusedLoginSinceKey);
}

void UserCredentials::KeepLoginInDoubt(const LoginPair& login) {
    if (IsBlank(login.Login) || IsBlank(login.Password) || LoginInDoubt()) return;
    Outside<IProtectedStorage>().WriteTogether({{DoubtedLoginKey, login.Login},
                                                {DoubtedPasswordKey, login.Password},
                                                {DoubtedLoginSinceKey, ToText(NowSeconds())}});
}

std::optional<UserCredentials::DoubtedLogin> UserCredentials::LoginInDoubt() {
    const IProtectedStorage& storage = Outside<IProtectedStorage>();
    const std::string login = storage.Read(DoubtedLoginKey).value_or("");
    if (IsBlank(login)) return std::nullopt;
    const std::string verdict = storage.Read(DoubtedLoginVerdictKey).value_or("");
    return DoubtedLogin{.Login = login,
                        .Verdict = verdict == HeldVerdict   ? Doubt::Held
                                   : verdict == LostVerdict ? Doubt::Lost
                                                            : Doubt::Open,
                        .Since = ReadSeconds(storage, DoubtedLoginSinceKey)};
}

std::optional<UserCredentials::LoginPair> UserCredentials::LoginToAskAgain() {
    const std::optional<DoubtedLogin> doubted = LoginInDoubt();
    if (!doubted || doubted->Verdict != Doubt::Open) return std::nullopt;
    const std::string password = Outside<IProtectedStorage>().Read(DoubtedPasswordKey).value_or("");
    if (IsBlank(password)) return std::nullopt;
    return LoginPair{doubted->Login, password};
}

void UserCredentials::FindLoginInDoubtHeld() { KeepVerdictOnLoginInDoubt(HeldVerdict); }

bool UserCredentials::CountLoginInDoubtRefused() {
    if (!CountRefusal(DoubtedLoginStartsKey, DoubtedLoginSinceKey, DoubtedLoginStarts,
                      DoubtedLoginWaitSeconds))
        return false;
    KeepVerdictOnLoginInDoubt(LostVerdict);
    return true;
}

void UserCredentials::ForgetLoginInDoubt() {
    IProtectedStorage& storage = Outside<IProtectedStorage>();
    // The next in line takes the doubt's place in one write: a process ended in between leaves
    // the doubt or the line as they were, never the next one out of both.
    Json::Array line = LoginsInLine(storage);
    if (!line.IsEmpty()) {
        const Json next = line[0];
        line.RemoveAt(0);
        Log::Warning(Format("The login {0}, given up for its refusals while another was in doubt, "
                            "is asked again from the next start: what was left with it stays "
                            "until that login tells whether the backend lost it",
                            next.At("Login").AsString()));
        storage.WriteTogether({{DoubtedLoginKey, next.At("Login").AsString()},
                               {DoubtedPasswordKey, next.At("Password").AsString()},
                               {DoubtedLoginSinceKey, ToText(next.At("Since").AsInteger())},
                               {DoubtedLoginStartsKey, ""},
                               {DoubtedLoginVerdictKey, ""},
                               {LoginsInLineKey, Json::MakeArray(std::move(line)).ToString()}});
        return;
    }
    storage.Delete(DoubtedLoginKey);
    storage.Delete(DoubtedPasswordKey);
    storage.Delete(DoubtedLoginStartsKey);
    storage.Delete(DoubtedLoginSinceKey);
    storage.Delete(DoubtedLoginVerdictKey);
}

} // namespace BackendApi
