#include "backend/stand_in_store.h"
#include "engine/platform/preferences.h"
#include "host/storage/disk.h"
#include "online/coins/api_coins_transactions_service.h"
#include "support/backend_game_test.h"
#include "support/file_damage.h"
#include "support/game_state.h"
#include "ui/windows/popup_manager.h"

#include <filesystem>
#include <functional>

namespace Testing {
namespace {

using namespace GameState;

using LostPasswordTest = BackendGameTest;

// A login whose password went with its damaged protected file and its copy could only be refused:
// no request goes out with an empty password, a new account is made, the player is told, and the
// gems changed meanwhile go up to the new account with the device's.
TEST_F(LostPasswordTest, ALoginWithoutItsPasswordIsRefusedWithoutARequest) {
    StartGame();
    WaitForLogin();
    const int accounts = Backend.AccountCount();
    Backend.Stop();
    Hold(CurrencyType::Hard, Held(CurrencyType::Hard) + 60);
    const float gems = Held(CurrencyType::Hard);
    RunFor(2);
    const std::string secrets = DataPath(".harthold/secrets.bin");
    Quit([&] {
        Host::Disk().Write(secrets, "\x01 garbage");
        Host::Disk().Write(secrets + ".copy", "\x01 garbage");
    });
    Backend.Resume();
    StartGame();
    Play("until-window ConfirmWindow \n expect-text Your login could not be read");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/unreadable_login.png", shots));
    Play("tap ConfirmWindow/Yes");
    WaitForLogin();
    RunFor(15);
    EXPECT_EQ(Backend.AccountCount(), accounts + 1);
    EXPECT_EQ(Held(CurrencyType::Hard), gems);
    const std::string login = Outside<IPreferences>().GetString("LoginKey");
    int backendGems = -1;
    Backend->Change([&](StandIn::Store& store) {
        if (const StandIn::Account* account = store.FindLogin(login))
            backendGems = account->HardCoins;
    });
    EXPECT_EQ(backendGems, gems);
    EXPECT_THAT(Backend.Refusals().Std(), testing::IsEmpty());
    Restart();
    WaitForLogin();
    EXPECT_EQ(Backend.AccountCount(), accounts + 1);
    EXPECT_THAT(Backend.Refusals().Std(), testing::IsEmpty());
    Logged.TakeErrors("");
}

// Login files restored from a backup bring back a login that the device gave up, whose gems it
// moved to the account that took its place: that login is not taken again, and no gem moves a
// second time. The device's gems go, once, to the account that it plays on from then.
TEST_F(LostPasswordTest, RestoredLoginFilesDoNotBringBackALoginGivenUp) {
    const auto gemsOf = [&](const std::string& login) {
        int gems = -1;
        Backend->Change([&](StandIn::Store& store) {
            if (const StandIn::Account* account = store.FindLogin(login)) gems = account->HardCoins;
        });
        return gems;
    };
    const auto login = [] { return Outside<IPreferences>().GetString("LoginKey"); };
    StartGame();
    WaitForLogin();
    Hold(CurrencyType::Hard, Held(CurrencyType::Hard) + 60);
    RunFor(5);
    const float gems = Held(CurrencyType::Hard);
    const std::string first = login();
    ASSERT_EQ(gemsOf(first), gems);
    const std::string secrets = DataPath(".harthold/secrets.bin");
    const std::string settings = DataPath(".harthold/preferences.json");
    std::string keptSecrets;
    std::string keptSettings;
    Quit([&] {
        keptSecrets = Host::Disk().Read(secrets).value_or("");
        keptSettings = Host::Disk().Read(settings).value_or("");
        Host::Disk().Write(secrets, "\x01 garbage");
        Host::Disk().Write(secrets + ".copy", "\x01 garbage");
    });
    StartGame();
    Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes");
    WaitForLogin();
    RunFor(15);
    const std::string second = login();
    ASSERT_NE(second, first);
    ASSERT_EQ(gemsOf(second), gems);

    Quit([&] {
        Host::Disk().Write(secrets, keptSecrets);
        Host::Disk().Write(secrets + ".copy", keptSecrets);
        Host::Disk().Write(settings, keptSettings);
    });
    StartGame();
    WaitForLogin();
    RunFor(15);
    EXPECT_NE(login(), first);
    EXPECT_NE(login(), second);
    EXPECT_EQ(Held(CurrencyType::Hard), gems);
    EXPECT_EQ(gemsOf(login()), gems);
    // What the two logins given up keep at the backend stays as it was.
    EXPECT_EQ(gemsOf(first), gems);
    EXPECT_EQ(gemsOf(second), gems);
    Logged.TakeErrors("");
}

// The protected file or its copy damaged alone, each way a disk or a hand damages it: the start
// logs in with the same login, signs up no other account, tells nothing, and the gems bought stay
// on the device and its account. Before the file was kept twice, each way of damaging it signed
// up a new account, or kept the login aside.
TEST_F(LostPasswordTest, TheProtectedFileOrItsCopyDamagedAloneKeepsTheLoginAndTheGems) {
    const std::string secrets = DataPath(".harthold/secrets.bin");
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Spoil;
    } ways[] = {
        {"one bit flipped",
         [](const std::string& at) {
             Host::Disk().Write(at, FileDamage::FlippedBit(*Host::Disk().Read(at)));
         }},
        {"garbled",
         [](const std::string& at) {
             Host::Disk().Write(at, FileDamage::Garbled(*Host::Disk().Read(at)));
         }},
        {"emptied", [](const std::string& at) { Host::Disk().Write(at, ""); }},
        {"gone", [](const std::string& at) { std::filesystem::remove(at); }},
        {"grown to 100 MB",
         [](const std::string& at) {
             std::filesystem::resize_file(at, std::uintmax_t{100} << 20);
         }},
    };
    StartGame();
    WaitForLogin();
    Hold(CurrencyType::Hard, Held(CurrencyType::Hard) + 60);
    RunFor(5);
    const float gems = Held(CurrencyType::Hard);
    const std::string login = Outside<IPreferences>().GetString("LoginKey");
    const int accounts = Backend.AccountCount();
    const auto gemsOnTheAccount = [&] {
        int held = -1;
        Backend->Change([&](StandIn::Store& store) {
            if (const StandIn::Account* account = store.FindLogin(login)) held = account->HardCoins;
        });
        return held;
    };
    ASSERT_EQ(gemsOnTheAccount(), gems);
    for (const auto& way : ways) {
        for (const std::string& damaged : {secrets, secrets + ".copy"}) {
            SCOPED_TRACE(Format("{0} {1}", damaged, way.Name));
            ASSERT_TRUE(std::filesystem::exists(damaged)) << "there is no such file";
            Quit([&] {
                std::filesystem::remove_all(damaged + ".unreadable");
                way.Spoil(damaged);
            });
            StartGame();
            WaitForLogin();
            RunFor(5);
            EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), login);
            EXPECT_EQ(Outside<IProtectedStorage>().KeptUnreadable(), std::nullopt);
            EXPECT_EQ(Backend.AccountCount(), accounts) << "another account was signed up";
            EXPECT_FALSE(PopupManager::Instance()->IsPopupShowed(PopupType::ConfirmWindow))
                << "a loss was told";
            EXPECT_EQ(Held(CurrencyType::Hard), gems);
            EXPECT_EQ(gemsOnTheAccount(), gems);
            Logged.TakeErrors("");
            if (HasFailure()) return;
        }
    }
}

} // namespace
} // namespace Testing
