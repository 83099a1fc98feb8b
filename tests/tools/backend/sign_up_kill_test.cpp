// Ends the real game with SIGKILL just after the backend stand-in's sign-up answer reached it. The
// next start must log in to that account, not sign up another.
#include "engine/data/json.h"
#include "host/headless/virtual_clock.h"
#include "support/backend_game_test.h"
#include "support/drive_process.h"
#include "support/loopback_proxy.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace Testing {
namespace {

namespace fs = std::filesystem;

class SignUpKillTest : public BackendGameTest {
protected:
    SignUpKillTest() {
        Proxy.OnAnswered("/connect/signup", [this] {
            {
                const std::lock_guard lock(_mutex);
                _answeredAt = std::chrono::steady_clock::now();
            }
            _answered.notify_all();
        });
    }

    // Starts harthold-drive on a new data folder against the stand-in, through the proxy, waits
    // until the proxy has handed the game the answer of its sign-up, lets `milliseconds` pass and
    // kills it. The test's own data folder then holds what the game left.
    void SignUpAndKill(int milliseconds) {
        const fs::path scratch(_scratch.Path());
        const fs::path folder = scratch / "data";
        fs::remove_all(folder);
        const std::string map = StandInBackend::ApiMap(Proxy.Url());
        const std::string settings =
            Format(R"({{"BackendProductionApiMap": {0}, "BackendTokenScope": {1}}})",
                   Json(map).ToString(), Json(Settings.BackendTokenScope).ToString());
        {
            const std::lock_guard lock(_mutex);
            _answeredAt.reset();
        }
        // The game draws as the window does, so the main thread is busy when the answer comes.
        std::string script;
        for (int i = 0; i < 300; ++i)
            script += Format("wait 0.1\nscreenshot {0}\n", (scratch / "frame.png").string());
        DriveProcess drive(scratch.string(), folder.string(), settings, script + "wait 600\n",
                           DeviceClock()->UtcNow());
        std::optional<std::chrono::steady_clock::time_point> answeredAt;
        {
            std::unique_lock lock(_mutex);
            _answered.wait_for(lock, std::chrono::seconds(60),
                               [&] { return _answeredAt || drive.HasEnded(); });
            answeredAt = _answeredAt;
        }
        ASSERT_TRUE(answeredAt) << "no sign-up was answered\n" << drive.Wait(0).Log;
        std::this_thread::sleep_until(*answeredAt + std::chrono::milliseconds(milliseconds));
        // Only the account's secrets are kept there. A busy machine can hold the game up for longer
        // than the delay before it takes the answer, and a kill before that loses the account
        // whatever the game does; so the kill also waits for them.
        const fs::path secrets = folder / ".harthold" / "secrets.bin";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(secrets) && !drive.HasEnded() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_FALSE(drive.HasEnded()) << "the game ended by itself\n" << drive.Wait(0).Log;
        drive.Kill();
        const std::string log = drive.Wait(0).Log;
        EXPECT_EQ(log.find("\nerror"), std::string::npos) << log;

        const fs::path own = DataPath("");
        Quit([&] {
            for (const auto& entry : fs::directory_iterator(own)) fs::remove_all(entry.path());
            fs::copy(folder, own, fs::copy_options::recursive);
        });
    }

    LoopbackProxy Proxy{Backend->Url()};
    Host::TemporaryFolder _scratch;
    std::mutex _mutex;
    std::condition_variable _answered;
    std::optional<std::chrono::steady_clock::time_point> _answeredAt;
};

TEST_F(SignUpKillTest, AKillRightAfterTheSignUpAnswerKeepsTheAccount) {
    // From the moment the answer reached the game, in steps up to past the preferences' flush.
    // The new account's secrets reach the disk in a few milliseconds, more on a busy machine.
    for (const int milliseconds : {100, 100, 150, 150, 300, 1200}) {
        const int signUps = Backend->CountOf("/connect/signup");
        const int logins = Backend->CountOf("/connect/token");
        SignUpAndKill(milliseconds);
        ASSERT_EQ(Backend->CountOf("/connect/signup"), signUps + 1);
        const int accounts = Backend.AccountCount();

        StartGame();
        WaitForLogin();
        // Killed before its first save, the first start left a login beside no save: no inn was
        // ever saved there, and none is missing.
        RunFor(1);
        EXPECT_THAT(Play("tree"), testing::Not(testing::HasSubstr("Your saved inn was not found")))
            << "a kill " << milliseconds << " ms after the sign-up answer";
        EXPECT_EQ(Backend->CountOf("/connect/signup"), signUps + 1)
            << "a kill " << milliseconds << " ms after the sign-up answer lost the account";
        EXPECT_EQ(Backend->CountOf("/connect/token"), logins + 1);
        EXPECT_EQ(Backend.AccountCount(), accounts);
        Quit();
    }
}

} // namespace
} // namespace Testing
