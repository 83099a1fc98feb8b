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
