// The online half of the game, played against the backend stand-in.
#include "online/account/api_authorization_service.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/stand_in_backend.h"

namespace Testing {
namespace {

class BackendScenario : public GameTest {
protected:
    void WaitForLogin() {
        const auto auth = Get::Service<BackendApi::ApiAuthorizationService>();
        if (!RunUntil([&] { return auth->GetAuthState() == BackendApi::AuthState::Authorized; },
                      10))
            throw StateError("The install did not log in");
        Step();
    }

    // The game sends nothing that the backend would refuse, unless a test says so.
    void TearDown() override { EXPECT_THAT(Backend.Refusals().Std(), testing::IsEmpty()); }

    StandInBackend Backend{Settings, DeviceClock()};
};

TEST_F(BackendScenario, ANewPlayerSignsUpAndLogsInAgainAtTheNextStart) {
    StartGame();
    WaitForLogin();
    EXPECT_EQ(Backend.AccountCount(), 1);
    EXPECT_EQ(Backend->CountOf("/connect/signup"), 1);

    // A day on, the cloud copy is switched on and the save reaches the backend.
    Restart(TimeSpan::FromDays(1));
    WaitForLogin();
    EXPECT_EQ(Backend->CountOf("/connect/token"), 1);
    EXPECT_EQ(Backend.AccountCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return !Backend.CloudSave(1).empty(); }, 30));
}

} // namespace
} // namespace Testing
