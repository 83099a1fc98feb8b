#include "backend/stand_in_store.h"
#include "engine/platform/preferences.h"
#include "host/storage/disk.h"
#include "online/coins/api_coins_transactions_service.h"
#include "support/backend_game_test.h"
#include "support/game_state.h"

namespace Testing {
namespace {

using namespace GameState;

using LostPasswordTest = BackendGameTest;

// A login whose password went with its damaged protected file could only be refused: no request
// goes out with an empty password, a new account is made, the player is told, and the gems changed
// meanwhile go up to the new account with the device's.
TEST_F(LostPasswordTest, ALoginWithoutItsPasswordIsRefusedWithoutARequest) {
    StartGame();
    WaitForLogin();
    const int accounts = Backend.AccountCount();
    Backend.Stop();
    Hold(CurrencyType::Hard, Held(CurrencyType::Hard) + 60);
    const float gems = Held(CurrencyType::Hard);
    RunFor(2);
    const std::string secrets = DataPath(".harthold/secrets.bin");
    Quit([&] { Host::Disk().Write(secrets, "\x01 garbage"); });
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

} // namespace
} // namespace Testing
