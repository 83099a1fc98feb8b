// The accounts that the install keeps: a new one's login and password, the login set aside, the
// mark of the install, and the backend user of each login.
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

#include "online/settings/credentials_rules.h"
#include <charconv>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace BackendApi {

using namespace CredentialsDetail;

namespace {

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

} // namespace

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

} // namespace BackendApi
