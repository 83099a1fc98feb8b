// The online half of the game, played against the backend stand-in.
#include "host/storage/temporary_folder.h"
#include "online/account/api_authorization_service.h"
#include "online/model/cloud_decision_result.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/stand_in_backend.h"

#include <filesystem>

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

    // With HARTHOLD_SHOTS set, into that folder.
    void Shoot(const std::string& name) {
        if (const char* folder = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("wait 1 \n screenshot {0}/{1}.png", folder, name));
    }
    bool Shows(PopupType window, float seconds = 30) {
        return RunUntil([window] { return GameState::IsShown(window); }, seconds);
    }

    StandInBackend Backend{Settings, DeviceClock()};
};

// Two devices of one player, who has linked the platform's account on both.
class CloudCopyScenario : public BackendScenario,
                          public testing::WithParamInterface<CloudDecisionResult> {
protected:
    // Puts this device's data folder aside and takes up the other's, empty at first.
    void SwitchDevice() {
        namespace fs = std::filesystem;
        const fs::path here = Outside<Application>().DataFolder;
        Quit([this, here] {
            const fs::path away = _otherDevice.Path();
            const fs::path swap = away.string() + ".swap";
            fs::create_directories(swap);
            for (const auto& entry : fs::directory_iterator(here))
                fs::rename(entry.path(), swap / entry.path().filename());
            for (const auto& entry : fs::directory_iterator(away))
                fs::rename(entry.path(), here / entry.path().filename());
            for (const auto& entry : fs::directory_iterator(swap))
                fs::rename(entry.path(), away / entry.path().filename());
            fs::remove(swap);
        });
    }
    void StartSignedIn() {
        auto& platform = Outside<GameServicesStandIn>();
        platform.Available = true;
        platform.Account = "player-7";
        platform.DisplayName = "Keeper Seven";
        StartGame();
        WaitForLogin();
    }
    static float Coins() { return GameState::Held(CurrencyType::Soft); }

    Host::TemporaryFolder _otherDevice;
};

TEST_P(CloudCopyScenario, ASecondDeviceFindsTheCopyAndTheFirstChoosesASide) {
    // The first device plays a day and keeps its inn in the cloud.
    StartSignedIn();
    ASSERT_TRUE(RunUntil([&] { return Backend->CountOf("/provideraccounts") == 1; }));
    GameState::Hold(CurrencyType::Soft, 40'000);
    Quit();
    Pass(TimeSpan::FromDays(1));
    StartSignedIn();
    ASSERT_TRUE(RunUntil([&] { return !Backend.CloudSave(1).empty(); }));

    // The second device starts afresh, signs in to the same platform account and is offered the
    // first one's inn, which it takes.
    SwitchDevice();
    StartSignedIn();
    ASSERT_TRUE(Shows(PopupType::ConfirmWindow));
    Play("wait 1 \n expect-text Your account");
    Play("tap ConfirmWindow/Yes");
    ASSERT_TRUE(RunUntil([] { return Coins() >= 40'000; }));
    ASSERT_TRUE(RunUntil([&] { return Backend->CountOf("/hartholdprogress") >= 3; }));
    RunFor(2);
    GameState::Hold(CurrencyType::Soft, 90'000);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(true, true, "Test;");
    const int sent = Backend->CountOf("/hartholdprogress");
    ASSERT_TRUE(RunUntil([&] { return Backend->CountOf("/hartholdprogress") > sent; }));
    RunFor(2);

    // The first device comes back to a copy that it has not seen, and the player chooses.
    SwitchDevice();
    StartSignedIn();
    ASSERT_TRUE(Shows(PopupType::ChooseSaveWindow));
    Shoot("cloud_decision");
    const bool takesCloud = GetParam() == CloudDecisionResult::Cloud;
    Play(takesCloud ? "tap ChooseSaveWindow/UseCloud" : "tap ChooseSaveWindow/UseLocal");
    if (takesCloud) {
        ASSERT_TRUE(RunUntil([] { return Coins() >= 90'000; }));
    } else {
        RunFor(5);
        EXPECT_LT(Coins(), 90'000);
        EXPECT_GE(Coins(), 40'000);
    }
    // Both sides agree from now on: a save that asks for the cloud is taken without a question.
    RunFor(5);
    const int exchanged = Backend->CountOf("/hartholdprogress");
    Get::Service<ProgressStorageService>()->ForceSaveProgress(true, true, "Test;");
    ASSERT_TRUE(RunUntil([&] { return Backend->CountOf("/hartholdprogress") > exchanged; }));
    RunFor(3);
    EXPECT_FALSE(GameState::IsShown(PopupType::ChooseSaveWindow));
}

INSTANTIATE_TEST_SUITE_P(EitherSide, CloudCopyScenario,
                         testing::Values(CloudDecisionResult::Local, CloudDecisionResult::Cloud));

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

TEST_F(BackendScenario, AMailArrivesIsReadAndDoesNotComeAgain) {
    ASSERT_TRUE(Backend->SendMail("CheaterDetected", "Play fair, innkeeper."));
    StartGame();
    WaitForLogin();
    ASSERT_TRUE(Shows(PopupType::ConfirmWindow));
    Play("expect-text Unusual activity");
    Shoot("mailbox");
    EXPECT_TRUE(RunUntil([&] { return Backend->CountOf("/read") == 1; }));
    Play("tap ConfirmWindow/Yes \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));

    Restart();
    WaitForLogin();
    ASSERT_TRUE(RunUntil([&] { return Backend->CountOf("/api/v1/mailbox") == 2; }));
    RunFor(3);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_EQ(Backend->CountOf("/read"), 1);
}

TEST_F(BackendScenario, TheVersionCheckRefusesAnOldVersion) {
    Backend->SetOptions({.RequiredVersion = "99.0", .LatestVersion = "99.0"});
    Launch();
    ASSERT_TRUE(Shows(PopupType::NewVersionWindow));
    Shoot("new_version_required");
    Play("wait 1 \n expect-text Please update to version 99.0");
    // The required update cannot be waved away.
    Play("back \n wait 2");
    EXPECT_TRUE(GameState::IsShown(PopupType::NewVersionWindow));
}

} // namespace
} // namespace Testing
