#include "online/settings/user_credentials.h"

#include "backend_client/constants/client_constants.h"
#include "backend_client/results/result.h"
#include "core/storage/corvane_constants.h"
#include "engine/base/random.h"
#include "engine/data/json.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/serialization_factory.h"

#include <charconv>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace BackendApi {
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

// The entries of the list kept under `key` that `isWhole` takes, oldest first; a damaged list
// holds none.
Json::Array KeptList(const IProtectedStorage& storage, const char* key,
                     const std::function<bool(const Json&)>& isWhole) {
    const std::string kept = storage.Read(key).value_or("");
    if (IsBlank(kept)) return {};
    Json::Array entries;
    try {
        const Json parsed = Json::Parse(kept);
        if (!parsed.IsArray()) return {};
        for (const Json& entry : parsed.Items())
            if (isWhole(entry)) entries.Add(entry);
    } catch (const FormatError&) {
        return {};
    }
    return entries;
}

bool HasText(const Json& entry, const char* name) {
    const Json* member = entry.Find(name);
    return member && member->IsString() && !IsBlank(member->AsString());
}

bool HasInteger(const Json& entry, const char* name) {
    const Json* member = entry.Find(name);
    return member && member->IsInteger();
}

// The users of the logins, each {"Login", "User"}.
Json::Array LoginUsers(const IProtectedStorage& storage) {
    return KeptList(storage, UserCredentials::LoginUsersKey, [](const Json& entry) {
        return HasText(entry, "Login") && HasInteger(entry, "User");
    });
}

// `users` with `login`'s user set to `user`, the latest `most` of them.
Json::Array WithUser(Json::Array users, const std::string& login, std::int64_t user, int most) {
    users.RemoveAll([&](const Json& entry) { return entry.At("Login").AsString() == login; });
    users.Add(Json::MakeObject({{"Login", login}, {"User", user}}));
    while (users.Count() > most) users.RemoveAt(0);
    return users;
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

class SecretWriter final : public IPlayerPrefsWriter<std::string> {
public:
    void Write(const std::string& key, const std::string& value) override {
        Outside<IProtectedStorage>().Write(key, value);
    }
    std::string Read(const std::string& key) override {
        IPreferences& preferences = Outside<IPreferences>();
        if (!preferences.HasKey(key)) return Outside<IProtectedStorage>().Read(key).value_or("");
        const std::string plain = preferences.GetString(key);
        Outside<IProtectedStorage>().Write(key, plain);
        preferences.DeleteKey(key);
        return plain;
    }
    void Clear(const std::string& key) override {
        Outside<IProtectedStorage>().Delete(key);
        Outside<IPreferences>().DeleteKey(key);
    }
};

// A list of logins kept in one preference, one a line, written at once.
bool HasLine(const StringPlayerPrefWrapper& lines, const std::string& login) {
    return !IsBlank(login) && Split(lines.Value(), '\n').Contains(login);
}

void AddLine(StringPlayerPrefWrapper& lines, const std::string& login) {
    if (IsBlank(login) || HasLine(lines, login)) return;
    const std::string kept = lines.Value();
    lines.SetValue(kept.empty() ? login : kept + "\n" + login);
    Outside<IPreferences>().Save();
}

void RemoveLine(StringPlayerPrefWrapper& lines, const std::string& login) {
    if (!HasLine(lines, login)) return;
    List<std::string> kept = Split(lines.Value(), '\n');
    kept.RemoveAll([&](const std::string& line) { return line == login; });
    lines.SetValue(Join(kept, "\n"));
    Outside<IPreferences>().Save();
}

// The login of a line of `GivenUpAtWritesKey`, "writes login", and its count of writes.
std::pair<std::string, std::int64_t> WritesOfLine(const std::string& line) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return {line, 0};
    return {line.substr(space + 1), ParseLong(line.substr(0, space)).value_or(0)};
}

List<std::string> LinesOf(const std::string& text) {
    List<std::string> lines = Split(text, '\n');
    lines.RemoveAll([](const std::string& line) { return IsBlank(line); });
    return lines;
}

using JoinedLines = std::function<List<std::string>(List<std::string>, const List<std::string>&)>;

// A list kept apart whose two copies were both sound and unlike, as where one was put back from a
// backup made before its last change: read alone, the first would lose what only the second holds,
// unseen, and the next change would write it over both. `join` makes one list of the lines of
// both, and both copies take it. Gives whether they differed.
bool JoinOtherCopy(StringPlayerPrefWrapper& lines, const JoinedLines& join) {
    const std::optional<std::string> other = Outside<IPreferences>().OtherCopyOf(lines.Key());
    if (!other) return false;
    Log::Warning(Format("The two copies of {0} differ; the lines of both are kept", lines.Key()));
    lines.SetValue(Join(join(LinesOf(lines.Value()), LinesOf(*other)), "\n"));
    return true;
}

List<std::string> EveryLine(List<std::string> lines, const List<std::string>& other) {
    for (const std::string& line : other)
        if (!lines.Contains(line)) lines.Add(line);
    return lines;
}

// Of two counts for one login, the larger: the later give-up's.
List<std::string> LargerWrites(List<std::string> lines, const List<std::string>& other) {
    for (const std::string& line : other) {
        const auto [login, writes] = WritesOfLine(line);
        std::string* same = nullptr;
        for (std::string& kept : lines)
            if (WritesOfLine(kept).first == login) same = &kept;
        if (!same)
            lines.Add(line);
        else if (WritesOfLine(*same).second < writes)
            *same = line;
    }
    return lines;
}

} // namespace

SecretPlayerPrefWrapper::SecretPlayerPrefWrapper(std::string key)
    : PlayerPrefWrapperBase(std::move(key), Make<SecretWriter>()) {}

UserCredentials::UserCredentials() : SdkVersion(ApiClientSdk::Constants::Versions::SdkVersion) {
    // Before the login is taken from the password's below: the settings' own tells whose the
    // protected storage is. Where the storage names another mark and another login than the
    // settings, while the inn's save opens with the saves' key that lies beside the settings'
    // mark and login, the storage is another install's, brought whole with its key: taken, its
    // login would be played silently, this install's own given up and its gems moved to an
    // account of another install. It is set aside as an unreadable one is, and told of.
    if (SettleInstallMark()) {
        if (AreSavesOfTheSettings()) {
            Outside<IProtectedStorage>().SetAside();
            // Read with the storage before it went.
            Password.Clear();
            AppleRefreshToken.Clear();
        } else
            SealSettingsMark();
    }
    bool isJoined = JoinOtherCopy(GivenUpLogins, EveryLine);
    isJoined |= JoinOtherCopy(GivenUpAtWrites, LargerWrites);
    isJoined |= JoinOtherCopy(ReachableElsewhere, EveryLine);
    // A login leaves the forgotten ones once it is given up: one that a copy alone holds and that
    // is given up is forgotten no more.
    isJoined |= JoinOtherCopy(
        ForgottenLogins, [this](List<std::string> lines, const List<std::string>& other) {
            const List<std::string> both =
                lines.Where([&](const std::string& line) { return other.Contains(line); });
            List<std::string> joined = EveryLine(std::move(lines), other);
            joined.RemoveAll(
                [&](const std::string& line) { return !both.Contains(line) && IsGivenUp(line); });
            return joined;
        });
    if (isJoined) Outside<IPreferences>().Save();
    if (IsBlank(Password.Value())) return;
    // The password belongs to the login written with it. A login of the preferences' own that
    // differs (a damaged file, or one put back from before this account was made) would be sent
    // with a password not its own, refused, and the account given up for a new one.
    const std::string login = Outside<IProtectedStorage>().Read(PasswordLoginKey).value_or("");
    if (IsBlank(login) || login == Login.Value()) return;
    Log::Warning(IsBlank(Login.Value())
                     ? "The backend login was lost from the preferences; taken from the password's"
                     : "The preferences name another backend login than the password's; the "
                       "password's is taken");
    Login.SetValue(login);
    Outside<IPreferences>().Save();
}

const char* UserCredentials::KeptApart(const char* key) {
    Outside<IPreferences>().KeepApart(key);
    return key;
}

bool UserCredentials::IsGivenUp(const std::string& login) const {
    return HasLine(GivenUpLogins, login);
}

void UserCredentials::RememberGivenUp(const std::string& login) { AddLine(GivenUpLogins, login); }

bool UserCredentials::IsReachableElsewhere(const std::string& login) const {
    return HasLine(ReachableElsewhere, login);
}

void UserCredentials::RememberReachableElsewhere(const List<std::string>& logins) {
    List<std::string> kept = Split(ReachableElsewhere.Value(), '\n');
    kept.RemoveAll([](const std::string& line) { return IsBlank(line); });
    const int before = kept.Count();
    for (const std::string& login : logins)
        if (!IsBlank(login) && !kept.Contains(login)) kept.Add(login);
    if (kept.Count() == before) return;
    ReachableElsewhere.SetValue(Join(kept, "\n"));
    Outside<IPreferences>().Save();
}

void UserCredentials::ForgetReachableElsewhere(const List<std::string>& logins) {
    for (const std::string& login : logins) RemoveLine(ReachableElsewhere, login);
}

std::optional<std::int64_t> UserCredentials::LedgerWritesAtGiveUp(const std::string& login) const {
    for (const std::string& line : Split(GivenUpAtWrites.Value(), '\n')) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos || line.substr(space + 1) != login) continue;
        return ParseLong(line.substr(0, space));
    }
    return std::nullopt;
}

void UserCredentials::RememberLedgerWritesAtGiveUp(const std::string& login, std::int64_t writes) {
    if (IsBlank(login) || LedgerWritesAtGiveUp(login) == writes) return;
    List<std::string> kept = Split(GivenUpAtWrites.Value(), '\n');
    kept.RemoveAll(
        [&](const std::string& line) { return line.empty() || line.ends_with(" " + login); });
    kept.Add(Format("{0} {1}", writes, login));
    GivenUpAtWrites.SetValue(Join(kept, "\n"));
    Outside<IPreferences>().Save();
}

bool UserCredentials::IsForgotten(const std::string& login) const {
    return HasLine(ForgottenLogins, login);
}

void UserCredentials::RememberForgotten(const std::string& login) {
    AddLine(ForgottenLogins, login);
}

void UserCredentials::DropForgotten(const std::string& login) {
    RemoveLine(ForgottenLogins, login);
}

void UserCredentials::KeepNewAccount(const std::string& login, const std::string& password) {
    KeepNewAccountSecrets(login, password);
    Password.SetValue(password);
    Login.SetValue(login);
    Outside<IPreferences>().Save();
    // Sealed beside the first login, so that the storage names its install from then on.
    InstallMark();
}

void UserCredentials::KeepNewAccountSecrets(const std::string& login, const std::string& password) {
    const std::lock_guard lock(_loginUsersMutex);
    IProtectedStorage& storage = Outside<IProtectedStorage>();
    std::vector<std::pair<std::string, std::string>> secrets = {{PasswordKey, password},
                                                                {PasswordLoginKey, login}};
    if (_userWaitingForPassword && _userWaitingForPassword->first == login)
        secrets.emplace_back(
            LoginUsersKey,
            Json::MakeArray(WithUser(LoginUsers(storage), login, _userWaitingForPassword->second,
                                     MostLoginUsers))
                .ToString());
    _userWaitingForPassword.reset();
    storage.WriteTogether(secrets);
}

void UserCredentials::SetLoginAside() {
    const std::string login = Login.Value();
    // Without its password, as when the protected storage was lost, it can never hold again: it
    // is not kept, and so given up for good at once.
    const bool isPasswordLost = !IsBlank(login) && IsBlank(Password.Value());
    if (!IsBlank(login) && !isPasswordLost && !RefusedLogin())
        Outside<IProtectedStorage>().WriteTogether(
            {{RefusedLoginKey, login},
             {RefusedPasswordKey, Password.Value()},
             {RefusedLoginSinceKey, ToText(UserCredentials::NowSeconds())}});
    // The backend never refused it, and keeps its account as for a login forgotten on purpose:
    // the gems ledger gives it up so. Remembered before the new account's secrets make the
    // protected storage readable again, after which nothing else would tell.
    if (isPasswordLost) RememberForgotten(login);
    Clear();
    // At once: a login that is gone from the ledger's use must not come back with a lost write.
    Outside<IPreferences>().Save();
}

bool UserCredentials::SettleInstallMark() {
    IPreferences& preferences = Outside<IPreferences>();
    IProtectedStorage& storage = Outside<IProtectedStorage>();
    preferences.KeepApart(InstallMarkKey);
    const std::string sealed = storage.Read(InstallMarkKey).value_or("");
    const std::string first = preferences.GetString(InstallMarkKey, "");
    const std::optional<std::string> second = preferences.OtherCopyOf(InstallMarkKey);
    if (IsBlank(sealed) || (first == sealed && !second)) return false;
    // The copies kept apart agree with each other and not with the sealed mark, while the
    // settings' login is not the protected storage's either: either may be another install's.
    const std::string login = preferences.GetString(LoginKey, "");
    const bool isLoginSealed =
        IsBlank(login) || storage.Read(PasswordLoginKey).value_or("") == login;
    if (!IsBlank(first) && first != sealed && second != sealed && !isLoginSealed) return true;
    Log::Warning(IsBlank(first) ? "The install's mark was lost from the settings; the protected "
                                  "storage's is taken"
                                : "The settings hold another mark of the install than the "
                                  "protected storage; the protected storage's is taken");
    preferences.SetString(InstallMarkKey, sealed);
    preferences.Save();
    return false;
}

void UserCredentials::SealSettingsMark() {
    Log::Warning("The protected storage names another mark of the install than the settings, and "
                 "another login; the settings' mark is kept");
    const std::string mark = Outside<IPreferences>().GetString(InstallMarkKey, "");
    Guarded([&] { Outside<IProtectedStorage>().Write(InstallMarkKey, mark); });
}

bool UserCredentials::AreSavesOfTheSettings() {
    const auto save = Source::ProgressStorageService::File();
    return std::ranges::any_of(
        std::array{save.FilePath(), save.CopyPath()}, [](const std::string& path) {
            std::optional<std::string> bytes;
            Guarded([&] { bytes = Files::Read(path, Files::MostKeptFileBytes); });
            return bytes && Data::Serialization::SerializationFactory::Encoder()->Opens(*bytes);
        });
}

std::string UserCredentials::InstallMark() {
    if (SettleInstallMark()) SealSettingsMark();
    // Not among the wrappers that `Clear` empties.
    StringPlayerPrefWrapper pref{KeptApart(InstallMarkKey)};
    std::string mark = pref.Value();
    if (IsBlank(mark)) {
        mark = Replace(Random::NewGuid(), "-", "");
        pref.SetValue(mark);
        Outside<IPreferences>().Save();
    }
    IProtectedStorage& storage = Outside<IProtectedStorage>();
    // An older install's mark, or one made anew with its protected storage, is sealed there too,
    // once that holds a login: a storage that holds no more than the mark, lost, would be told of
    // as a lost login.
    if (IsBlank(storage.Read(InstallMarkKey).value_or("")) &&
        !IsBlank(storage.Read(PasswordKey).value_or("")))
        Guarded([&] { storage.Write(InstallMarkKey, mark); });
    return mark;
}

std::int64_t UserCredentials::UserOfLogin(const std::string& login) {
    const std::lock_guard lock(_loginUsersMutex);
    if (_userWaitingForPassword && _userWaitingForPassword->first == login)
        return _userWaitingForPassword->second;
    for (const Json& entry : LoginUsers(Outside<IProtectedStorage>()))
        if (entry.At("Login").AsString() == login) return entry.At("User").AsInteger();
    return 0;
}

void UserCredentials::KeepUserOfLogin(const std::string& login, std::int64_t user) {
    if (IsBlank(login) || user == 0) return;
    const std::lock_guard lock(_loginUsersMutex);
    IProtectedStorage& storage = Outside<IProtectedStorage>();
    const auto isKept = [&](const char* key) { return storage.Read(key).value_or("") == login; };
    // An older install kept its password with no login beside it: the password is the settings'
    // login's, which the game logs in with. Its user is kept at once, as a newer install's is;
    // left waiting for a password write that never comes, it would be learnt anew at each start,
    // from whatever token came first.
    const bool isOlderInstallsLogin = IsBlank(storage.Read(PasswordLoginKey).value_or("")) &&
                                      !IsBlank(storage.Read(PasswordKey).value_or("")) &&
                                      login == Login.Value();
    // A login whose password is not kept yet (a sign-up's) keeps its user with the password.
    if (!isKept(PasswordLoginKey) && !isOlderInstallsLogin && !isKept(RefusedLoginKey) &&
        !isKept(DoubtedLoginKey)) {
        _userWaitingForPassword = {login, user};
        return;
    }
    storage.Write(
        LoginUsersKey,
        Json::MakeArray(WithUser(LoginUsers(storage), login, user, MostLoginUsers)).ToString());
}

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

namespace {

std::string LinkText(ProviderAccountType type, const std::string& providerId) {
    return Format("{0}:{1}", static_cast<int>(type), providerId);
}

} // namespace

void UserCredentials::DeclineLink(ProviderAccountType type, const std::string& providerId) {
    Outside<IPreferences>().SetString(KeptApart(DeclinedLinkKey), LinkText(type, providerId));
    Outside<IPreferences>().Save();
}

bool UserCredentials::IsLinkDeclined(ProviderAccountType type, const std::string& providerId) {
    const IPreferences& preferences = Outside<IPreferences>();
    return preferences.HasKey(KeptApart(DeclinedLinkKey)) &&
           preferences.GetString(DeclinedLinkKey) == LinkText(type, providerId);
}

bool UserCredentials::HasDeclinedLink(ProviderAccountType type) {
    const IPreferences& preferences = Outside<IPreferences>();
    return preferences.HasKey(KeptApart(DeclinedLinkKey)) &&
           preferences.GetString(DeclinedLinkKey).starts_with(LinkText(type, ""));
}

void UserCredentials::ForgetDeclinedLink() {
    Outside<IPreferences>().DeleteKey(KeptApart(DeclinedLinkKey));
}

void UserCredentials::KeepSignedOutOfPlatform(bool isSignedOut) {
    IPreferences& preferences = Outside<IPreferences>();
    if (isSignedOut)
        preferences.SetString(KeptApart(SignedOutOfPlatformKey), "1");
    else
        preferences.DeleteKey(KeptApart(SignedOutOfPlatformKey));
}

bool UserCredentials::IsSignedOutOfPlatform() {
    return Outside<IPreferences>().HasKey(KeptApart(SignedOutOfPlatformKey));
}

bool UserCredentials::BeginLeave(ProviderAccountType type, const std::string& providerId) {
    IPreferences& preferences = Outside<IPreferences>();
    preferences.SetString(LeavingLinkKey, LinkText(type, providerId));
    if (preferences.Save()) return true;
    // Not on disk, so never to be written by a later save either.
    preferences.DeleteKey(LeavingLinkKey);
    return false;
}

bool UserCredentials::IsLeaveBegun(ProviderAccountType type, const std::string& providerId) {
    const IPreferences& preferences = Outside<IPreferences>();
    return preferences.HasKey(LeavingLinkKey) &&
           preferences.GetString(LeavingLinkKey) == LinkText(type, providerId);
}

void UserCredentials::EndLeave() {
    IPreferences& preferences = Outside<IPreferences>();
    if (!preferences.HasKey(LeavingLinkKey)) return;
    preferences.DeleteKey(LeavingLinkKey);
    preferences.Save();
}

bool UserCredentials::IsUserExist() const { return !IsBlank(Login.Value()); }

PlayerPrefWrapperBase<std::string>&
UserCredentials::GetProviderPlayerPref(ProviderAccountType accountType) {
    switch (accountType) {
    case ProviderAccountType::Google:
    case ProviderAccountType::Apple: return GoogleAppleId;
    case ProviderAccountType::Facebook: return FacebookId;
    case ProviderAccountType::AppleSignIn: return AppleSignInId;
    case ProviderAccountType::None: break;
    }
    ApiClientSdk::ThrowOutOfRange("accountType");
}

std::string UserCredentials::GetProviderId(ProviderAccountType type) {
    return GetProviderPlayerPref(type).Value();
}

void UserCredentials::SetProviderId(ProviderAccountType type, std::string value) {
    GetProviderPlayerPref(type).SetValue(std::move(value));
}

bool UserCredentials::IsUserLoggedIn(ProviderAccountType type) {
    return !IsBlank(GetProviderId(type));
}

std::optional<std::string> UserCredentials::NameDeletedAccount() {
    if (!IsBlank(Login.Value())) return Login.Value();
    const std::string mark = "unnamed-" + Random::NewGuid();
    DeletedLogin.SetValue(mark);
    if (Outside<IPreferences>().Save()) return mark;
    // Not on disk, so never to be written by a later save either.
    DeletedLogin.Clear();
    return std::nullopt;
}

void UserCredentials::ForgetDeletedAccount(const std::string& deleted) {
    // On disk before the login goes: kept apart, it goes before the settings at the save below,
    // and a kill in between must still find the note of the deletion proved.
    if (!IsBlank(deleted)) {
        DeletedLogin.SetValue(deleted);
        Outside<IPreferences>().Save();
    }
    Clear();
    ForgetRefusedLogin();
    ForgetLoginInDoubt();
    // The install is marked anew, as the settings are wiped.
    Outside<IProtectedStorage>().Delete(InstallMarkKey);
    Outside<IPreferences>().DeleteAll();
    // Stored again after the wipe, so that the next start tries no quick Apple login.
    IsAppleSignInRejectedByUser.SetValue(true);
    // A kill before the files have gone leaves the note of the deletion, which this proves.
    if (!IsBlank(deleted)) DeletedLogin.SetValue(deleted);
    // On disk before the player's files go: a kill then leaves no key or mark of an inn saved
    // beside a folder without one.
    Outside<IPreferences>().Save();
}

bool UserCredentials::IsDeletionOf(const std::string& login) {
    if (IsBlank(login)) return false;
    const std::string kept = Login.Value();
    return kept == login || (IsBlank(kept) && DeletedLogin.Value() == login);
}

void UserCredentials::Clear() {
    Login.Clear();
    Password.Clear();
    Outside<IProtectedStorage>().Delete(PasswordLoginKey);
    GoogleAppleId.Clear();
    AppleSignInId.Clear();
    IsAppleSignInRejectedByUser.Clear();
    FacebookId.Clear();
    IsInitialCoinsSynced.Clear();
    IsBackendFullyEnabled.Clear();
    AppleRefreshToken.Clear();
}

} // namespace BackendApi
