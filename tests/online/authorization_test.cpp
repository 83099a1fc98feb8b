#include "core/storage/utils.h"
#include "engine/base/process.h"
#include "engine/platform/preferences.h"
#include "engine/scene/frame_loop.h"
#include "host/storage/disk.h"
#include "merge/model/merge_economy.h"
#include "merge/services/merge_service.h"
#include "screens/windows/settings/settings_window_with_backend.h"
#include "state/balance/economy_utils.h"
#include "state/progress/progress_storage_service.h"

#include "online/account/api_authorization_service.h"
#include "online/api_service.h"
#include "online/online_test.h"
#include "online/settings/user_credentials.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/kept_lists.h"
#include <atomic>
#include <filesystem>

#include <sys/stat.h>

namespace Testing {
namespace {

using BackendApi::ApiAuthorizationService;
using BackendApi::ApiService;
using BackendApi::AuthState;
using BackendApi::UserCredentials;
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

// A backend may refuse a login for a while (wiped, another one on its port, a fault): the install
// goes on under a new account, keeps the refused login aside and tries it first at each later
// start, until it holds again. The refused login's gems stay with it meanwhile.
TEST_F(AuthorizationTest, ARefusedLoginIsReplacedAndTriedAgainAtTheNextStarts) {
    Outside<IPreferences>().SetString("LoginKey", "lost-user");
    Outside<IProtectedStorage>().Write("PasswordKey", "lost-pw");
    const auto refusesLostUser = std::make_shared<std::atomic<bool>>(true);
    RefuseLogin("lost-user", refusesLostUser);
    auto authorized = LaunchRecording();
    const auto failed = Record<EventUserAuthorizationFailed>();
    ASSERT_TRUE(RunUntil([&] { return !failed->IsEmpty(); }, 5));
    Step();
    EXPECT_EQ(Logged.TakeErrors("InvalidCredentials"), 1);
    EXPECT_EQ(Logged.TakeErrors("Invalid login-password: lost-user"), 1);
    EXPECT_FALSE(Outside<IPreferences>().HasKey("LoginKey"));
    EXPECT_EQ(Outside<IProtectedStorage>().Read("RefusedLoginKey"), "lost-user");
    EXPECT_EQ(Outside<IProtectedStorage>().Read("RefusedPasswordKey"), "lost-pw");
    EXPECT_EQ(Auth()->GetAuthState(), AuthState::AuthorizationFailed);

    // The gems that the save holds are the refused login's: the new account does not get them.
    Get::Service<CurrencySystem>()->SetCurrencyUntracked(
        CurrencyType::Hard, 100, Corvane::Domain::CoinsOperationType::Default, "Test", true, true);
    RunFor(55);
    EXPECT_EQ(Backend.CountOf(SignUpPath), 0);
    ASSERT_TRUE(RunUntil([&] { return !authorized->IsEmpty(); }, 10));
    EXPECT_EQ(Backend.CountOf(SignUpPath), 1);
    EXPECT_EQ(Backend.CountOf(TokenPath), 1);
    EXPECT_TRUE(authorized->First().IsNewLogin);
    ASSERT_TRUE(RunUntil([&] { return GameState::Held(CurrencyType::Hard) == 0; }, 10));
    EXPECT_EQ(Coins->Balance, 0);

    // The next start asks for the refused login first; refused again, the new account goes on.
    Quit();
    authorized = LaunchRecording();
    ASSERT_TRUE(RunUntil([&] { return !authorized->IsEmpty(); }, 5));
    List<FakeBackend::Request> logins = Backend.RequestsTo(TokenPath);
    ASSERT_EQ(logins.Count(), 3);
    EXPECT_THAT(logins[1].Body, testing::HasSubstr("Login=lost-user&Password=lost-pw&"));
    EXPECT_THAT(logins[2].Body, testing::HasSubstr("Login=keeper-9&Password=secret-pw&"));
    EXPECT_EQ(Logged.TakeErrors("InvalidCredentials"), 1);
    EXPECT_EQ(Outside<IProtectedStorage>().Read("RefusedLoginKey"), "lost-user");

    // Once the backend knows it again, it is the install's login once more. The new account, whose
    // user the device knows, is asked once before it is given up (whether this backend knows it
    // decides where its gems go), and the refused login then logs in again.
    *refusesLostUser = false;
    Quit();
    authorized = LaunchRecording();
    ASSERT_TRUE(RunUntil([&] { return !authorized->IsEmpty(); }, 5));
    logins = Backend.RequestsTo(TokenPath);
    ASSERT_EQ(logins.Count(), 6);
    EXPECT_THAT(logins[3].Body, testing::HasSubstr("Login=lost-user&Password=lost-pw&"));
    EXPECT_THAT(logins[4].Body, testing::HasSubstr("Login=keeper-9&Password=secret-pw&"));
    EXPECT_THAT(logins[5].Body, testing::HasSubstr("Login=lost-user&Password=lost-pw&"));
    EXPECT_FALSE(authorized->First().IsNewLogin);
    EXPECT_TRUE(authorized->First().IsUserChanged);
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "lost-user");
    EXPECT_EQ(Outside<IProtectedStorage>().Read("PasswordKey"), "lost-pw");
    EXPECT_FALSE(Outside<IProtectedStorage>().Read("RefusedLoginKey"));
    EXPECT_EQ(Backend.CountOf(SignUpPath), 1);
    EXPECT_EQ(Logged.Count("lost-pw"), 0);
}

// A login that later starts find refused as well will not come back: after a few of them, and a
// day on the device's clock, it is no longer asked for, so a wiped backend costs no request and no
// error at every start for ever. A start whose answer says nothing of the login does not count.
TEST_F(AuthorizationTest, ARefusedLoginIsGivenUpOnceAFewLaterStartsFindItRefusedToo) {
    Outside<IPreferences>().SetString("LoginKey", "keeper-9");
    Outside<IProtectedStorage>().Write("PasswordKey", "secret-pw");
    Outside<IProtectedStorage>().WriteTogether(
        {{"RefusedLoginKey", "lost-user"}, {"RefusedPasswordKey", "lost-pw"}});
    const auto lostUserStatus = std::make_shared<std::atomic<int>>(400);
    Backend.On(TokenPath, [lostUserStatus](const FakeBackend::Request& request) {
        if (request.Body.find("Login=lost-user&") == std::string::npos)
            return FakeBackend::Answer{200, TokenAnswer("tok-login")};
        if (*lostUserStatus == 400)
            return FakeBackend::Answer{
                400, R"({"Errors": [{"PropertyName": "Password", "Error": 20}]})"};
        return FakeBackend::Answer{500, "down"};
    });
    const auto lostUserAsked = [&]() -> int {
        return Backend.RequestsTo(TokenPath)
            .Where([](const FakeBackend::Request& request) {
                return request.Body.find("Login=lost-user&") != std::string::npos;
            })
            .Count();
    };
    const auto start = [&] {
        const auto authorized = LaunchRecording();
        ASSERT_TRUE(RunUntil([&] { return !authorized->IsEmpty(); }, 70));
        EXPECT_FALSE(authorized->First().IsNewLogin);
        Logged.TakeErrors("");
        Quit();
    };
    // A start at which the backend is down, then answers the login of the install.
    *lostUserStatus = 500;
    const auto authorized = LaunchRecording();
    ASSERT_TRUE(RunUntil([&] { return lostUserAsked() == 1; }, 5));
    *lostUserStatus = 400;
    ASSERT_TRUE(RunUntil([&] { return !authorized->IsEmpty(); }, 70));
    Logged.TakeErrors("");
    Quit();
    EXPECT_EQ(lostUserAsked(), 2);
    EXPECT_EQ(Outside<IProtectedStorage>().Read("RefusedLoginKey"), "lost-user");

    for (int i = 2; i <= UserCredentials::RefusedLoginStarts; ++i) {
        start();
        EXPECT_EQ(lostUserAsked(), i + 1);
    }
    // Quick restarts, as while a backend is restored, do not give it up within its first day.
    EXPECT_EQ(Outside<IProtectedStorage>().Read("RefusedLoginKey"), "lost-user");
    // A clock set back before it was refused counts the day from then.
    SetUtcNow(DateTime::UtcNow().AddDays(-2));
    start();
    Pass(TimeSpan::FromHours(23));
    start();
    EXPECT_EQ(lostUserAsked(), UserCredentials::RefusedLoginStarts + 3);
    EXPECT_EQ(Outside<IProtectedStorage>().Read("RefusedLoginKey"), "lost-user");
    EXPECT_EQ(Logged.Count("given up"), 0);

    Pass(TimeSpan::FromHours(1));
    start();
    EXPECT_EQ(lostUserAsked(), UserCredentials::RefusedLoginStarts + 4);
    EXPECT_FALSE(Outside<IProtectedStorage>().Read("RefusedLoginKey"));
    EXPECT_FALSE(Outside<IProtectedStorage>().Read("RefusedPasswordKey"));
    EXPECT_FALSE(Outside<IProtectedStorage>().Read("RefusedLoginSinceKey"));
    EXPECT_EQ(Logged.Count("refused at 3 later starts is given up: lost-user"), 1);

    start();
    EXPECT_EQ(lostUserAsked(), UserCredentials::RefusedLoginStarts + 4);
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-9");
    EXPECT_EQ(Backend.CountOf(SignUpPath), 0);
}

// An account without a login or a password could never be used again: every start would sign
// up another.
TEST_F(AuthorizationTest, ASignUpAnswerWithoutALoginIsRefusedAndAskedAgainLater) {
    Backend.On(SignUpPath, 200,
               R"({"access_token": "tok-new", "EncodedUserId": 9, "AppVersion": "1.4.0",
                   "IsTestUser": false, "Login": "", "Password": "secret-pw"})");
    Launch();
    const auto failed = Record<EventUserAuthorizationFailed>();
    ASSERT_TRUE(RunUntil([&] { return !failed->IsEmpty(); }, 5));
    EXPECT_EQ(Logged.TakeErrors("carries no login or no password"), 1);
    EXPECT_FALSE(Outside<IPreferences>().HasKey("LoginKey"));
    EXPECT_FALSE(Outside<IProtectedStorage>().Read("PasswordKey"));

    Backend.On(SignUpPath, 200,
               R"({"access_token": "tok-new", "EncodedUserId": 9, "AppVersion": "1.4.0",
                   "IsTestUser": false, "Login": "keeper-9", "Password": "secret-pw"})");
    ASSERT_TRUE(RunUntil([&] { return Auth()->GetAuthState() == AuthState::Authorized; }, 65));
    EXPECT_EQ(Backend.CountOf(SignUpPath), 2);
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-9");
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
        Outside<IProtectedStorage>().Write("PasswordKey", "keeper-pw");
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

// Where the deletion finds the login: kept, or forgotten by the settings' clear earlier in the run,
// whose requests still speak for it; or either on a disk too full for anything to be written until
// a file goes.
enum class Deletion { LoginKept, AfterAClear, OnAFullDisk, AfterAClearOnAFullDisk };

// Refuses every write, as a full disk refuses it, until a file that stood goes and leaves room.
class FullUntilAFileGoes final : public NotingDisk {
public:
    void Write(const std::string& path, std::string_view bytes) override {
        if (!_hasRoom) throw StorageError("Cannot write " + path + ": No space left on device");
        NotingDisk::Write(path, bytes);
    }
    void Remove(const std::string& path) override {
        const bool isRoomMade = !path.ends_with(".writing") && std::filesystem::exists(path);
        NotingDisk::Remove(path);
        if (isRoomMade) _hasRoom = true;
    }

private:
    std::atomic<bool> _hasRoom = false;
};

class AccountDeletionTest : public AuthorizationTest,
                            public testing::WithParamInterface<Deletion> {};

// Deleting the account starts the install over as a new player, as the settings promise: what the
// game still writes while it quits after the wipe must not stay behind, locked with the key that
// went with the account, to be told of at the next start as files lost. Nor may a kill after any
// change of a file that the deletion makes bring the deleted player back, or leave files of it,
// also where no login was kept, or where the disk was full.
TEST_P(AccountDeletionTest, ADeletedAccountStartsOverWithNoFileLeftBehind) {
    Backend.On("/id/delete", 200, "");
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return Auth()->GetAuthState() == AuthState::Authorized; }, 5));
    // The merge board and the counters write themselves as the game quits.
    Get::Service<MergeService>()->InitMergeService(
        EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
    GameState::Progress().HardCurrency = 77;
    GameState::Hold(CurrencyType::Soft, 12345);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
    RunFor(2);
    const bool isAfterAClear =
        GetParam() == Deletion::AfterAClear || GetParam() == Deletion::AfterAClearOnAFullDisk;
    const bool isOnAFullDisk =
        GetParam() == Deletion::OnAFullDisk || GetParam() == Deletion::AfterAClearOnAFullDisk;
    if (isAfterAClear) {
        Await(Get::Service<ApiService>()->DeleteUserAsync());
        ASSERT_EQ(Outside<IPreferences>().GetString("LoginKey"), "");
    }

    // As the settings delete it.
    Get::Service<ProgressStorageService>()->ToggleSaving(false);
    Utils::FinishPendingWrites();
    const std::string folder = DataPath("");
    const FolderAtStep before(folder);
    const std::shared_ptr<NotingDisk> noting =
        isOnAFullDisk ? std::make_shared<FullUntilAFileGoes>() : std::make_shared<NotingDisk>();
    Process::Current().Provide<IFileSystem>(noting);
    Await(Auth()->DeleteAccount({this, [](bool isDeleted) {
                                     SettingsWindowWithBackend::FinishAccountDeletion(isDeleted);
                                 }}));
    Step(2);
    EXPECT_FALSE(FrameLoop::Current().IsPlaying()) << "the game quits";
    Quit();
    if (isOnAFullDisk) Logged.TakeErrors("No space left on device");
    const std::vector<NotingDisk::Step> steps = noting->Steps();
    ExpectEveryWriteListed(steps, folder);
    List<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(".")) left.Add(name);
    }
    EXPECT_TRUE(left.IsEmpty()) << "left behind: " << Join(left, ", ");

    // The backend knows the deleted login no more, and signs up a new one.
    RefuseLogin("keeper-9", std::make_shared<std::atomic<bool>>(true));
    Backend.On(SignUpPath, 200,
               R"({"access_token": "tok-new", "EncodedUserId": 10, "AppVersion": "1.4.0",
                   "IsTestUser": false, "Login": "keeper-10", "Password": "new-pw"})");
    // Killed before the note is in place, after the backend's answer, the install cannot tell the
    // deletion from a refused login: that window of one answer is left (on a full disk, with the
    // player's files gone before the note).
    size_t note = 0;
    while (note < steps.size() && !(steps[note].From && steps[note].Path.ends_with("/.deleting")))
        ++note;
    ASSERT_LT(note, steps.size()) << "no note of the deletion";
    for (size_t count = note + 1; count <= steps.size(); ++count) {
        if (steps[count - 1].Path.ends_with(".writing")) continue;
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files, the last {2}", count,
                            steps.size(), steps[count - 1].Path));
        Quit([&] { before.PutBack(steps, count); });
        StartGame();
        RunFor(3);
        EXPECT_NE(GameState::Progress().HardCurrency, 77) << "a new player";
        EXPECT_NE(GameState::Held(CurrencyType::Soft), 12345) << "the deleted player's inn";
        EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow)) << "a notice of lost files";
        List<std::string> aside;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (Contains(entry.path().filename().string(), ".unreadable"))
                aside.Add(entry.path().string());
        EXPECT_TRUE(aside.IsEmpty()) << Join(aside, ", ");
        Logged.TakeErrors("");
    }
}

INSTANTIATE_TEST_SUITE_P(Logins, AccountDeletionTest,
                         testing::Values(Deletion::LoginKept, Deletion::AfterAClear,
                                         Deletion::OnAFullDisk, Deletion::AfterAClearOnAFullDisk),
                         [](const testing::TestParamInfo<Deletion>& info) {
                             switch (info.param) {
                             case Deletion::AfterAClear: return "AfterAClear";
                             case Deletion::OnAFullDisk: return "OnAFullDisk";
                             case Deletion::AfterAClearOnAFullDisk: return "AfterAClearOnAFullDisk";
                             default: return "LoginKept";
                             }
                         });

// The note of a deletion is written only once the backend has deleted the account that it names:
// one that names another account (one deleted here before included), or none (cut, damaged, or
// something else in its place), proves no deletion of this one. The inn and its login stay, and
// the note goes aside.
TEST_F(AuthorizationTest, ANoteOfADeletionThatProvesNoneWipesNoInn) {
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return Auth()->GetAuthState() == AuthState::Authorized; }, 5));
    GameState::Hold(CurrencyType::Soft, 12345);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
    // An earlier account of this install's, deleted here.
    Outside<IPreferences>().SetString("DeletedLoginKey", "keeper-3");
    RunFor(2);
    Backend.On(TokenPath, 200, TokenAnswer("tok"));
    namespace fs = std::filesystem;
    const std::string note = DataPath(".deleting");
    const auto write = [&](std::string bytes) {
        return [&note, bytes] { Host::Disk().Write(note, bytes); };
    };
    const std::pair<const char*, std::function<void()>> notes[] = {
        {"another account's", write("keeper-5")},
        {"the earlier account's", write("keeper-3")},
        {"cut", write("keeper-")},
        {"empty", write("")},
        {"garbled", write(std::string("\x5a\0\xff keeper-9", 12))},
        {"100 MB",
         [&] {
             Host::Disk().Write(note, "keeper-9");
             fs::resize_file(note, std::uintmax_t{100} << 20);
         }},
        {"a folder",
         [&] {
             fs::create_directory(note);
             Host::Disk().Write(note + "/inside", "keeper-9");
         }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(note.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", note); }},
    };
    for (const auto& [name, put] : notes) {
        SCOPED_TRACE(name);
        Quit(put);
        StartGame();
        ASSERT_TRUE(RunUntil([&] { return Auth()->GetAuthState() == AuthState::Authorized; }, 5));
        EXPECT_EQ(GameState::Held(CurrencyType::Soft), 12345) << "the inn";
        EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-9");
        EXPECT_FALSE(fs::exists(fs::symlink_status(note))) << "the note is not set aside";
        Logged.TakeErrors("");
    }
    EXPECT_EQ(Backend.CountOf(SignUpPath), 1) << "a new account";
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
