// Ends the real game with SIGKILL just after it signed up at the backend stand-in. The next start
// must log in to that account, not sign up another.
#include "engine/data/json.h"
#include "host/headless/virtual_clock.h"
#include "support/backend_game_test.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace Testing {
namespace {

namespace fs = std::filesystem;

class SignUpKillTest : public BackendGameTest {
protected:
    // Starts harthold-drive on a new data folder against the stand-in, waits until the password
    // of its new account has reached the disk, lets `milliseconds` pass and kills it. The test's
    // own data folder then holds what the game left.
    void SignUpAndKill(int milliseconds) {
        const fs::path scratch(_scratch.Path());
        const fs::path folder = scratch / "data";
        fs::remove_all(folder);
        const std::string settings = (scratch / "settings.json").string();
        std::ofstream(settings) << "{\"BackendProductionApiMap\": "
                                << Json(Settings.BackendProductionApiMap).ToString()
                                << ", \"BackendTokenScope\": "
                                << Json(Settings.BackendTokenScope).ToString() << "}";
        const std::string script = (scratch / "script.txt").string();
        std::ofstream(script) << "wait 600\n";
        const std::string drive =
            (fs::read_symlink("/proc/self/exe").parent_path() / "harthold-drive").string();
        const DateTime now = DeviceClock()->UtcNow();
        const std::string nowText =
            Format("{0:D4}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}Z", now.Year(), now.Month(), now.Day(),
                   now.Hour(), now.Minute(), now.Second());
        const std::string log = (scratch / "log.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args{drive,    "--data-dir", folder.string(), "--config",
                                      settings, "--now",      nowText,         script};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, drive.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);

        const fs::path secrets = folder / ".harthold" / "secrets.bin";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        bool hasEnded = false;
        while (!fs::exists(secrets) && std::chrono::steady_clock::now() < deadline &&
               !(hasEnded = ::waitpid(child, &status, WNOHANG) == child))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        if (!hasEnded) hasEnded = ::waitpid(child, &status, WNOHANG) == child;
        ::kill(child, SIGKILL);
        if (!hasEnded) ::waitpid(child, &status, 0);
        std::ifstream logFile(log);
        const std::string logText{std::istreambuf_iterator<char>(logFile), {}};
        ASSERT_FALSE(hasEnded) << "the game ended by itself\n" << logText;
        ASSERT_TRUE(fs::exists(secrets)) << "no account was kept\n" << logText;
        EXPECT_EQ(logText.find("\nerror"), std::string::npos) << logText;

        const fs::path own = DataPath("");
        Quit([&] {
            for (const auto& entry : fs::directory_iterator(own)) fs::remove_all(entry.path());
            fs::copy(folder, own, fs::copy_options::recursive);
        });
    }

    TemporaryFolder _scratch;
};

TEST_F(SignUpKillTest, AKillRightAfterTheSignUpKeepsTheAccount) {
    // From the moment the password is on the disk, in steps up to past the preferences' flush.
    for (const int milliseconds : {0, 0, 0, 2, 5, 10, 40, 150, 1200}) {
        const int signUps = Backend->CountOf("/connect/signup");
        const int logins = Backend->CountOf("/connect/token");
        SignUpAndKill(milliseconds);
        ASSERT_EQ(Backend->CountOf("/connect/signup"), signUps + 1);
        const int accounts = Backend.AccountCount();

        StartGame();
        WaitForLogin();
        EXPECT_EQ(Backend->CountOf("/connect/signup"), signUps + 1)
            << "a kill " << milliseconds << " ms after the sign-up lost the account";
        EXPECT_EQ(Backend->CountOf("/connect/token"), logins + 1);
        EXPECT_EQ(Backend.AccountCount(), accounts);
        Quit();
    }
}

} // namespace
} // namespace Testing
