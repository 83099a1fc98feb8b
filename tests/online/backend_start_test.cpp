#include "core/storage/corvane_constants.h"
#include "engine/base/process.h"
#include "engine/data/json.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "host/storage/disk.h"
#include "online/account/api_authorization_service.h"
#include "online/api_service.h"
#include "online/online_events.h"
#include "online/online_test.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/user_credentials.h"
#include "state/serialization/serialization_factory.h"

#include <filesystem>
#include <functional>

namespace Testing {
namespace {

using BackendApi::ApiService;
using BackendApi::UserCredentials;
using BackendApi::Events::EventApiSdkInitialized;
using Corvane::Domain::Global::ErrorCode;
using Corvane::Domain::Identity::ProviderAccountType;

using BackendStartTest = OnlineTest;
using CredentialsTest = HostTest;

TEST_F(CredentialsTest, SecretsKeptInPlainByAnOlderInstallMoveToTheProtectedStorage) {
    Outside<IPreferences>().SetString("LoginKey", "keeper");
    Outside<IPreferences>().SetString("PasswordKey", "old-secret");
    Outside<IPreferences>().SetString("AppleRefreshToken", "apple-secret");
    UserCredentials credentials;
    // Without a login kept beside the password, the preferences' own is the one.
    EXPECT_EQ(credentials.Login.Value(), "keeper");
    EXPECT_EQ(credentials.Password.Value(), "old-secret");
    EXPECT_EQ(credentials.AppleRefreshToken.Value(), "apple-secret");
    EXPECT_FALSE(Outside<IPreferences>().HasKey("PasswordKey"));
    EXPECT_FALSE(Outside<IPreferences>().HasKey("AppleRefreshToken"));
    EXPECT_EQ(Outside<IProtectedStorage>().Read("PasswordKey"), "old-secret");
    EXPECT_EQ(UserCredentials().Password.Value(), "old-secret");

    credentials.Password.SetValue("new-secret");
    EXPECT_FALSE(Outside<IPreferences>().HasKey("PasswordKey"));
    EXPECT_EQ(Outside<IProtectedStorage>().Read("PasswordKey"), "new-secret");
}

TEST_F(CredentialsTest, ClearingForgetsEveryKeyButKeepsTheVersions) {
    UserCredentials credentials;
    credentials.Login.SetValue("keeper");
    credentials.Password.SetValue("pw");
    credentials.AppleRefreshToken.SetValue("token");
    for (const auto type : {ProviderAccountType::Google, ProviderAccountType::Facebook,
                            ProviderAccountType::AppleSignIn})
        credentials.SetProviderId(type, "id-" + ToText(type));
    credentials.IsAppleSignInRejectedByUser.SetValue(true);
    credentials.IsInitialCoinsSynced.SetValue(true);
    credentials.IsBackendFullyEnabled.SetValue(true);
    credentials.AppVersion = "1.4.0";
    EXPECT_EQ(credentials.GetProviderId(ProviderAccountType::Apple), "id-Google");
    EXPECT_TRUE(credentials.IsUserExist());

    credentials.Clear();
    EXPECT_FALSE(credentials.IsUserExist());
    EXPECT_EQ(credentials.AppVersion, "1.4.0");
    EXPECT_EQ(credentials.SdkVersion, "1.6.7");
    for (const char* key :
         {"LoginKey", "GoogleAppleIdKey", "AppleSignInIdKey", "IsAppleSignInRejectedByUserKey",
          "FacebookIdKey", "IsInitialCoinsSyncedKey", "IsBackendFullyEnabledKey"})
        EXPECT_FALSE(Outside<IPreferences>().HasKey(key)) << key;
    EXPECT_FALSE(Outside<IProtectedStorage>().Read("PasswordKey"));
    EXPECT_FALSE(Outside<IProtectedStorage>().Read("AppleRefreshToken"));
    EXPECT_THROW(credentials.GetProviderId(ProviderAccountType::None), std::exception);
}

// The install's mark outlives the settings, lost or reshaped: the claims of free gems made again
// after a kill take the ids the backend has seen.
TEST_F(CredentialsTest, TheInstallsMarkOutlivesTheSettings) {
    const std::string mark = UserCredentials::InstallMark();
    const std::string settings = DataPath(".harthold/preferences.json");
    Quit([&] { Host::Disk().Write(settings, "[[{}]]"); });
    EXPECT_EQ(UserCredentials::InstallMark(), mark);
    Logged.TakeErrors("");
}

// The protected storage of another install, brought whole with its key, names another mark and
// another login than the settings. Where the inn's save opens with the saves' key kept beside the
// settings, the settings are this install's: the storage is set aside as an unreadable one is, and
// nothing read from it stays (its password, sent with this install's login, would be refused, and
// this device's gems would wait for a verdict that never comes). Where no save tells, its login is
// taken as before. Either way the settings' mark stays the install's.
TEST_F(CredentialsTest, AnotherInstallsProtectedStorageIsSetAsideWhereTheSaveTellsIt) {
    const std::string save =
        Files::Combine(Source::CorvaneConstants::PersistentDataPath(), "progress.bin");
    namespace Saves = Data::Serialization::SerializationFactory;
    for (const bool isSaveKept : {false, true}) {
        SCOPED_TRACE(isSaveKept ? "the save opens" : "no save");
        Outside<IPreferences>().SetString(UserCredentials::InstallMarkKey, "mark-here");
        Outside<IPreferences>().SetString(UserCredentials::LoginKey, "keeper-here");
        if (isSaveKept) Files::Write(save, Saves::Scrambled("{}", *Saves::Encoder()));
        Outside<IProtectedStorage>().WriteTogether(
            {{UserCredentials::InstallMarkKey, "mark-there"},
             {UserCredentials::PasswordKey, "pw-there"},
             {UserCredentials::PasswordLoginKey, "keeper-there"}});
        UserCredentials credentials;
        EXPECT_EQ(Outside<IProtectedStorage>().KeptUnreadable().has_value(), isSaveKept);
        EXPECT_EQ(credentials.Password.Value(), isSaveKept ? "" : "pw-there");
        EXPECT_EQ(credentials.Login.Value(), isSaveKept ? "keeper-here" : "keeper-there");
        EXPECT_EQ(UserCredentials::InstallMark(), "mark-here");
        Logged.TakeErrors("");
    }
}

// One copy of a list of logins kept apart put back from before its last change, the first copy or
// the second: both are sound and unlike, and neither may lose what the other holds. A login given
// up or reached elsewhere in either stays so, the larger count of the gems file's writes at a
// give-up is kept, and a login forgotten in either stays forgotten, unless one copy alone holds it
// and it is given up: dropped then, as the ledger drops it. Both copies hold the whole once the
// install has started.
TEST_F(CredentialsTest, ListsOfLoginsKeptApartWhoseCopiesDifferKeepTheLinesOfBoth) {
    const auto Lines = [](const std::string& text) {
        List<std::string> lines = Split(text, '\n');
        lines.RemoveAll([](const std::string& line) { return line.empty(); });
        lines.Sort(std::less<>());
        return lines;
    };
    const struct {
        const char* Key;
        const char* Older;
        const char* Newer;
        const char* Kept;
    } lists[] = {
        {UserCredentials::GivenUpLoginsKey, "keeper-1", "keeper-1\nkeeper-2", "keeper-1\nkeeper-2"},
        {UserCredentials::ReachableElsewhereKey, "keeper-3", "keeper-4", "keeper-3\nkeeper-4"},
        {UserCredentials::GivenUpAtWritesKey, "5 keeper-1\n7 keeper-5", "9 keeper-1",
         "9 keeper-1\n7 keeper-5"},
        // keeper-1 was dropped once given up, keeper-6 forgotten since; keeper-2, given up, still
        // waits for its link.
        {UserCredentials::ForgottenLoginsKey, "keeper-1\nkeeper-2", "keeper-2\nkeeper-6",
         "keeper-2\nkeeper-6"},
    };
    const std::string dataFolder = DataPath("");
    for (const bool isFirstOlder : {true, false}) {
        for (const auto& list : lists) {
            SCOPED_TRACE(
                Format("{0}, the {1} copy older", list.Key, isFirstOlder ? "first" : "second"));
            Quit([&] { std::filesystem::remove_all(dataFolder); });
            {
                UserCredentials credentials;
                credentials.GivenUpLogins.SetValue("keeper-1\nkeeper-2");
                Outside<IPreferences>().SetString(list.Key, list.Newer);
                ASSERT_TRUE(Outside<IPreferences>().Save());
            }
            const std::string copy = DataPath(
                Format(".harthold/{0}/{1}.value", isFirstOlder ? "apart" : "apart.copy", list.Key));
            ASSERT_TRUE(Files::Exists(copy));
            Quit([&] {
                Host::Disk().Write(copy, Files::WithCheckSum(Json(list.Older).ToString()));
            });
            UserCredentials credentials;
            EXPECT_EQ(Lines(Outside<IPreferences>().GetString(list.Key)), Lines(list.Kept));
            ASSERT_TRUE(Outside<IPreferences>().Save());
            const auto kept = [&](const char* folder) {
                const std::optional<std::string> bytes =
                    Files::Read(DataPath(Format(".harthold/{0}/{1}.value", folder, list.Key)));
                const std::optional<std::string> text =
                    bytes ? Files::WithoutCheckSum(*bytes) : std::nullopt;
                return text ? Lines(Json::Parse(*text).AsString()) : List<std::string>{};
            };
            EXPECT_EQ(kept("apart"), Lines(list.Kept));
            EXPECT_EQ(kept("apart.copy"), Lines(list.Kept));
            EXPECT_TRUE(credentials.IsGivenUp("keeper-2"));
            Logged.TakeErrors("");
        }
    }
}

// The preferences lost the login, as when the process ended before they were written, or name
// another: damaged, or put back from before the account was made, when the install used the login
// it gave up for this one. Taken with this password, that login would be refused, and the account
// left for a new one.
TEST_F(CredentialsTest,
       ANewAccountIsKeptWholeAndALoginTheSettingsLostOrChangedComesBackFromItsPassword) {
    const struct {
        const char* Name;
        std::function<void()> Spoil;
    } cases[] = {
        {"lost", [] { Outside<IPreferences>().DeleteKey("LoginKey"); }},
        {"another", [] { Outside<IPreferences>().SetString("LoginKey", "keeper-1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        UserCredentials().KeepNewAccount("keeper-9", "pw-9");
        EXPECT_EQ(Outside<IProtectedStorage>().Read("PasswordKey"), "pw-9");
        EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-9");

        c.Spoil();
        UserCredentials credentials;
        EXPECT_EQ(credentials.Login.Value(), "keeper-9");
        EXPECT_EQ(credentials.Password.Value(), "pw-9");
        EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-9");

        credentials.Clear();
        EXPECT_FALSE(Outside<IProtectedStorage>().Read(UserCredentials::PasswordLoginKey));
        EXPECT_FALSE(UserCredentials().IsUserExist());
    }
}

// The user that a token names for a login whose password is not written yet waits with the
// credentials of that game alone: another game in the same process, as the next test or the next
// start of a test is, must not take it for the user of that login, and refuse that login's token
// where it names another.
TEST_F(CredentialsTest, AUserWaitingForItsPasswordIsThatGamesAlone) {
    UserCredentials first;
    first.KeepUserOfLogin("keeper-9", 44);
    EXPECT_EQ(first.UserOfLogin("keeper-9"), 44);
    EXPECT_EQ(UserCredentials().UserOfLogin("keeper-9"), 0);

    // Written with the password, it is known to every later game.
    first.KeepNewAccountSecrets("keeper-9", "pw-9");
    EXPECT_EQ(UserCredentials().UserOfLogin("keeper-9"), 44);
    UserCredentials second;
    second.KeepUserOfLogin("keeper-10", 45);
    second.KeepNewAccountSecrets("keeper-11", "pw-11");
    EXPECT_EQ(UserCredentials().UserOfLogin("keeper-10"), 0);
    EXPECT_EQ(UserCredentials().UserOfLogin("keeper-11"), 0);
}

TEST_F(CredentialsTest, OnlyExpectedRefusalsAreLoggedAsPlainErrors) {
    using BackendApi::ApiErrorExtensions::LogApiError;
    struct Case {
        int code;
        std::optional<List<ErrorCode>> codes;
        List<ErrorCode> expected;
        bool isPlainError;
    };
    const List<ErrorCode> invalid{ErrorCode::InvalidCredentials};
    const List<Case> cases{
        {400, invalid, invalid, true},
        {400, List<ErrorCode>{ErrorCode::InvalidCredentials, ErrorCode::EmptyLogin}, invalid,
         false},
        {400,
         List<ErrorCode>{ErrorCode::InvalidCredentials, ErrorCode::EmptyLogin},
         {ErrorCode::InvalidCredentials, ErrorCode::EmptyLogin},
         true},
        {400, std::nullopt, invalid, false},
        {400, invalid, {}, false},
        {902, std::nullopt, {}, true},
        {404, std::nullopt, {}, true},
        {901, std::nullopt, {}, false},
        {903, std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        LogApiError({.ResponseCode = c.code, .ErrorCodes = c.codes}, c.expected);
        EXPECT_EQ(Logged.TakeErrors("Error: API Error"), c.isPlainError ? 0 : 1) << c.code;
        EXPECT_EQ(Logged.TakeErrors("API Error"), c.isPlainError ? 1 : 0) << c.code;
    }
}

// The sign-up's first token names its user before the password is written, and the game that
// signed up keeps that user with the password: the next start knows it, and takes no token for
// that login that names another.
TEST_F(BackendStartTest, TheUserOfASignUpIsKeptWithItsPassword) {
    LaunchAndLogIn();
    EXPECT_EQ(Outside<IProtectedStorage>().Read(UserCredentials::PasswordLoginKey), SignUpLogin);
    EXPECT_EQ(UserCredentials().UserOfLogin(SignUpLogin), 9);
    Quit();

    Backend.On(TokenPath, 200,
               R"({"access_token": "tok-other", "EncodedUserId": 44, "AppVersion": "1.4.0",
                   "IsTestUser": false})");
    Launch();
    RunFor(5);
    EXPECT_NE(Get::Service<BackendApi::ApiAuthorizationService>()->GetAuthState(),
              BackendApi::AuthState::Authorized);
    EXPECT_GE(Logged.TakeErrors("names another user"), 1);
}

// An older install kept its password with no login beside it: in the protected storage, or still
// plain in the settings. The first start whose token holds keeps the login's user, so that the
// next starts, like those of a newer install, take no token for that login that names another
// user: taken, it would show and spend that user's gems, and put that user's cloud copy in place
// of the inn.
TEST_F(BackendStartTest, AnOlderInstallsLoginKeepsItsUserFromTheFirstTokenThatHolds) {
    const struct {
        const char* Name;
        bool IsPasswordPlain;
    } installs[] = {{"the password protected", false}, {"the password plain", true}};
    for (const auto& install : installs) {
        SCOPED_TRACE(install.Name);
        Backend.On(TokenPath, [coins = Coins](const FakeBackend::Request& request) {
            return FakeBackend::Answer{200, TokenAnswer(coins->TokenOf(LoginAskedIn(request)))};
        });
        LaunchAndLogIn();
        IProtectedStorage& secrets = Outside<IProtectedStorage>();
        const std::string password = secrets.Read(UserCredentials::PasswordKey).value_or("");
        ASSERT_FALSE(IsBlank(password));
        secrets.Delete(UserCredentials::PasswordLoginKey);
        secrets.Delete(UserCredentials::LoginUsersKey);
        if (install.IsPasswordPlain) {
            secrets.Delete(UserCredentials::PasswordKey);
            Outside<IPreferences>().SetString(UserCredentials::PasswordKey, password);
        }
        Quit();

        LaunchAndLogIn();
        EXPECT_EQ(UserCredentials().UserOfLogin(SignUpLogin), 9);
        Quit();

        Backend.On(TokenPath, 200,
                   R"({"access_token": "tok-other", "EncodedUserId": 44, "AppVersion": "1.4.0",
                       "IsTestUser": false})");
        Launch();
        RunFor(5);
        EXPECT_NE(Get::Service<BackendApi::ApiAuthorizationService>()->GetAuthState(),
                  BackendApi::AuthState::Authorized);
        EXPECT_GE(Logged.TakeErrors("names another user"), 1);
        Logged.TakeErrors("");
        const std::string dataFolder = DataPath("");
        Quit([&] { std::filesystem::remove_all(dataFolder); });
    }
}

TEST_F(BackendStartTest, WithoutABackendAddressNothingStarts) {
    Settings.BackendProductionApiMap.clear();
    StartGame();
    EXPECT_FALSE(Get::Service<ApiService>()->IsApiEnabled());
    EXPECT_EQ(Backend.CountOf(SignUpPath), 0);
}

TEST_F(BackendStartTest, TheClientStartsOnceEveryServiceHasSubscribed) {
    Launch();
    const auto started = Record<EventApiSdkInitialized>();
    const auto api = Get::Service<ApiService>();
    EXPECT_FALSE(api->IsApiEnabled());
    Step();
    ASSERT_EQ(started->Count(), 1);
    EXPECT_TRUE(api->IsApiEnabled());
    EXPECT_TRUE(started->First().ApiCredential && started->First().UserCredentials);
    EXPECT_EQ(Logged.Count("API Environment: Production"), 1);
    EXPECT_EQ(api->Version(), "0.0.0.0_1.6.7");
}

TEST_F(BackendStartTest, TheCloudCopyIsOnFromTheDayAfterTheSaveWasMade) {
    StartGame();
    EXPECT_FALSE(Outside<IPreferences>().HasKey("IsBackendFullyEnabledKey"));
    Restart(TimeSpan::FromHours(23));
    EXPECT_FALSE(Outside<IPreferences>().HasKey("IsBackendFullyEnabledKey"));
    Restart(TimeSpan::FromHours(1));
    EXPECT_EQ(Outside<IPreferences>().GetInt("IsBackendFullyEnabledKey"), 1);
}

TEST_F(BackendStartTest, TheReachabilityFollowsTheDeviceWithinAFrame) {
    Launch();
    Step();
    const auto& provider = Get::Service<ApiService>()->InternetReachabilityProvider();
    EXPECT_TRUE(provider->HasInternet());
    Outside<Application>().Reachability = NetworkReachability::NotReachable;
    Step();
    EXPECT_FALSE(provider->HasInternet());
}

} // namespace
} // namespace Testing
