// The online half of the game, played against the backend stand-in.
#include "app/game.h"
#include "core/storage/utils.h"
#include "core/time/network_time_helper.h"
#include "engine/base/process.h"
#include "engine/platform/files.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/model/event_utils.h"
#include "events/model/live_events.h"
#include "host/storage/temporary_folder.h"
#include "online/model/cloud_decision_result.h"
#include "shop/model/shop_events.h"
#include "state/model/events/resource_events.h"
#include "state/model/save/location_model.h"
#include "support/backend_game_test.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/saved_progress.h"
#include "ui/localization/lang.h"
#include "world/locations/location_purchasing_system.h"
#include "world/locations/locations_system.h"
#include "world/model/events/location_events.h"
#include "world/model/global_location_item.h"

#include <filesystem>
#include <iostream>

namespace Testing {
namespace {

class BackendScenario : public BackendGameTest {
protected:
    // The game sends nothing that the backend would refuse, unless a test says so.
    void TearDown() override {
        const auto unexpected = Backend.Refusals().Where([&](const std::string& line) {
            return !ExpectedRefusals.Any(
                [&](const std::string& piece) { return line.find(piece) != std::string::npos; });
        });
        EXPECT_THAT(unexpected.Std(), testing::IsEmpty());
    }
    static float Gems() { return GameState::Held(CurrencyType::Hard); }

    // With HARTHOLD_SHOTS set, into that folder.
    void Shoot(const std::string& name) {
        if (const char* folder = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("wait 1 \n screenshot {0}/{1}.png", folder, name));
    }
    bool Shows(PopupType window, float seconds = 30) {
        return RunUntil([window] { return GameState::TakesTaps(window); }, seconds);
    }

    // Pieces of the stand-in's log lines of refusals that the test provokes.
    List<std::string> ExpectedRefusals;
};

// The stand-in's accounts and cloud copies as they stood at one moment.
struct BackendAtStep {
    StandIn::Accounts Accounts;
    StandIn::CloudCopies Copies;
};

BackendAtStep BackendNow(StandInBackend& backend) {
    BackendAtStep now;
    backend->Change([&](StandIn::Store& store) { now = {store.AccountBook, store.CopyBook}; });
    return now;
}

void PutBackBackend(StandInBackend& backend, const BackendAtStep& at) {
    backend->Change([&](StandIn::Store& store) {
        store.AccountBook = at.Accounts;
        store.CopyBook = at.Copies;
        store.SaveAccounts();
        store.SaveCopies();
    });
}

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

    // The first device comes back to a copy that it has not seen, with gems that the other one
    // left on the account, and the player chooses.
    SwitchDevice();
    Backend->Change([](StandIn::Store& store) { store.FindUser(1)->HardCoins = 77; });
    StartSignedIn();
    ASSERT_TRUE(Shows(PopupType::ChooseSaveWindow));
    Shoot("cloud_decision");
    const bool takesCloud = GetParam() == CloudDecisionResult::Cloud;
    const std::string choose =
        takesCloud ? "tap ChooseSaveWindow/UseCloud" : "tap ChooseSaveWindow/UseLocal";
    const auto isChosenInn = [&] {
        return takesCloud ? Coins() >= 90'000 : Coins() >= 40'000 && Coins() < 90'000;
    };
    Utils::FinishPendingWrites();
    const FolderAtStep folder(DataPath(""));
    const auto disk =
        std::make_shared<NotingDiskAnd<BackendAtStep>>([&] { return BackendNow(Backend); });
    Process::Current().Provide<IFileSystem>(disk);
    Play(choose);
    if (takesCloud) ASSERT_TRUE(RunUntil([] { return Coins() >= 90'000; }));
    RunFor(5);
    Utils::FinishPendingWrites();
    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    EXPECT_TRUE(isChosenInn()) << Coins() << " coins";
    ASSERT_TRUE(Settled());
    EXPECT_EQ(BackendGems(), 77);

    // Killed after any change of a file that the choice made, the next start plays the chosen
    // inn, or asks again, and the gems stay the account's: the chosen inn is never lost to the
    // other, and no copy's gems count.
    const std::vector<NotingDisk::Step> steps = disk->Steps();
    int kills = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        // A file half written is not read: a kill then finds what the one before left.
        if (count > 0 && steps[count - 1].Path.ends_with(".writing")) continue;
        ++kills;
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files, the last {2}", count,
                            steps.size(), count == 0 ? "none" : steps[count - 1].Path));
        const BackendAtStep backend = disk->After(count);
        Quit([&] {
            folder.PutBack(steps, count);
            PutBackBackend(Backend, backend);
        });
        StartSignedIn();
        if (Shows(PopupType::ChooseSaveWindow, 3)) Play(choose);
        EXPECT_TRUE(RunUntil(isChosenInn, 10)) << Coins() << " coins";
        EXPECT_TRUE(Settled());
        EXPECT_EQ(BackendGems(), 77);
    }
    std::cout << Format("killed after {0} of the choice's {1} changes of files, each that ends a "
                        "file's write, and before the first\n",
                        kills, steps.size());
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

TEST_F(BackendScenario, GemsAreBoughtAndSpentWhileALedgerPassRunsAndTheBackendKeepsTheCount) {
    Settings.StoreTestMode = true;
    StartGame();
    WaitForLogin();
    ASSERT_TRUE(RunUntil([&] { return Backend->CountOf("/api/v2/coins") >= 1; }));

    // The spending is recorded while the purchase is still on its way to the backend.
    ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"});
    ASSERT_TRUE(RunUntil([] { return Gems() == 60; }));
    ASSERT_TRUE(
        Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5, "Test", {}));
    ASSERT_TRUE(RunUntil([&] { return BackendGems() == 55; }));
    RunFor(2);
    EXPECT_EQ(Gems(), 55);

    // Gems spent on another device meanwhile: a spending that the backend cannot cover is refused,
    // and the device takes the backend's count.
    Backend->Change([](StandIn::Store& store) { store.FindUser(1)->HardCoins = 3; });
    ExpectedRefusals.Add("POST /worker/api/v2/coins -> 400");
    ASSERT_TRUE(
        Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 10, "Test", {}));
    ASSERT_TRUE(RunUntil([] { return Gems() == 3; }));
    EXPECT_EQ(BackendGems(), 3);
    EXPECT_EQ(Logged.TakeErrors("\"Error\":48"), 1);

    // And the count survives a new start.
    Restart();
    WaitForLogin();
    RunFor(3);
    EXPECT_EQ(Gems(), 3);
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

// The player of the second inn's scenario, in the week of an event inn whose board ranks the
// players that the backend has seen.
struct RankedEvent {
    const char* Id;
    DateTime During;
    PopupType NameWindow;
    const char* Name;
    ResourceType Points;
};

class RankedEventScenario : public BackendScenario,
                            public testing::WithParamInterface<RankedEvent> {
protected:
    void SetUp() override {
        WritePreparedSave(
            Files::Combine(Files::FolderOf(__FILE__), "../../scenarios/second_inn.json"));
        SetUtcNow(GetParam().During);
        StartGame();
        // Three stars are too few for the event inns, but a prestige rank qualifies.
        GameState::Progress().PrestigeLevel = 1;
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        WaitForLogin();
    }
    // Closes whatever else comes first, the windows of other events too, until that one shows.
    bool ShowsPast(PopupType wanted) {
        return RunUntil(
            [wanted] {
                if (GameState::TakesTaps(wanted)) return true;
                for (const auto& window : PopupManager::Instance()->GetIsBackPopups())
                    if (window->Type() != wanted) window->Hide();
                for (const PopupType window : {PopupType::SolvendayWindow, PopupType::MergeWindow,
                                               PopupType::BreweryLocationEventWindow,
                                               PopupType::ChocolateLocationEventWindow,
                                               PopupType::FishingLocationEventWindow,
                                               PopupType::WizardryLocationEventWindow})
                    if (window != wanted && GameState::IsShown(window))
                        PopupManager::Instance()->HidePopupByType(window);
                return false;
            },
            120);
    }
    static LocationModel& Here() { return *GameState::Progress().Locations.At(GetParam().Id); }
    static Shared<WizardryEvent::EventLeaderboardModel> Board() {
        return Get::Service<EventLeaderboardProviderService>()->GetLeaderboard(GetParam().Id);
    }
};

TEST_P(RankedEventScenario, ThePlayerTravelsInRanksAndClaimsAPlace) {
    const RankedEvent& event = GetParam();
    ASSERT_TRUE(RunUntil([&] { return GameState::Progress().Locations.Contains(event.Id); }, 60));
    TravelTo(event.Id);
    ASSERT_TRUE(ShowsPast(event.NameWindow));
    const std::string window = NameOf(event.NameWindow);
    // The field offers a made-up name first.
    Play(Format("wait 1 \n tap {0}/Name \n type {1}{2} \n tap {0}/Ready \n wait 1", window,
                std::string(40, '\b'), event.Name));
    EXPECT_FALSE(GameState::IsShown(event.NameWindow));
    ASSERT_TRUE(RunUntil([] { return Board() && Board()->PlayerId > 0; }));
    EXPECT_EQ(Board()->Leaderboard.Count(), 10);

    // The inn earns its points, and they reach the board at the next start.
    ViewEventBus::Publish(
        EventResourceIncomeProduced{.ResourceType = event.Points, .ResourceAmount = 25});
    RunGameMinutes(60);
    const float points = Here().TimeLimitedData->ResourcesCurrent.GetOr(event.Points);
    EXPECT_GE(points, 25);
    Restart();
    WaitForLogin();
    ASSERT_TRUE(RunUntil([&] { return Backend->CountOf("/updateResult") >= 1; }));
    RunFor(2);
    const auto mine = Board()->Leaderboard.FirstOrDefault(
        [&](const auto& row) { return row->PlayerId == Board()->PlayerId; });
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->Scores, static_cast<int>(points));
    for (const auto& shown : PopupManager::Instance()->GetIsBackPopups()) shown->Hide();
    RunFor(1);
    ViewEventBus::Publish(EventRequestShowEventWindow{.EventId = event.Id, .IsForce = true});
    ASSERT_TRUE(Shows(EventUtils::GetEventPopupTypeByLocationType(Here().LocationType)));
    Play(Format("tap LeaderboardTab \n wait 1 \n expect-text {0}", event.Name));
    Shoot(Format("leaderboard_{0}", event.Id));
    Play("tap Close \n wait 1");

    // The week runs out; the place on the board earns its reward, and the gems reach the backend.
    const LocationType kind = Here().LocationType;
    Pass(TimeSpan::FromDays(6));
    ASSERT_TRUE(ShowsPast(EventUtils::GetFinishedEventPopupType(kind)));
    const float before = Gems();
    Shoot(Format("finished_{0}", event.Id));
    Play("tap ClaimAll \n wait 2 \n tap CardsRewardWindow/Skip \n wait 2 \n"
         "tap CardsRewardWindow/Continue \n wait 2");
    ASSERT_TRUE(RunUntil([&] { return Gems() > before; }));
    ASSERT_TRUE(RunUntil([&] { return BackendGems() == static_cast<int>(Gems()); }));
}

// The player's other device renames the player after this one named the inn. Once this device's
// board shows that name, its travels out of the inn and back keep it, at the backend too.
TEST_P(RankedEventScenario, ANameGivenOnTheOtherDeviceLaterStays) {
    const RankedEvent& event = GetParam();
    ASSERT_TRUE(RunUntil([&] { return GameState::Progress().Locations.Contains(event.Id); }, 60));
    const std::string home = GameState::Progress().ActiveLocation.value_or("");
    TravelTo(event.Id);
    ASSERT_TRUE(ShowsPast(event.NameWindow));
    Play(Format("wait 1 \n tap {0}/Name \n type {1}{2} \n tap {0}/Ready \n wait 1",
                NameOf(event.NameWindow), std::string(40, '\b'), event.Name));
    ASSERT_TRUE(RunUntil([] { return Board() && Board()->PlayerId > 0; }));
    const auto backendName = [&] {
        std::string name;
        Backend->Change([&](StandIn::Store& store) {
            for (StandIn::Bucket& bucket : store.BoardBook.Buckets)
                for (StandIn::BoardRow& row : bucket.Rows)
                    if (row.UserId == 1) name = row.PlayerName;
        });
        return name;
    };
    ASSERT_EQ(backendName(), event.Name);

    Backend->Change([&](StandIn::Store& store) {
        for (StandIn::Bucket& bucket : store.BoardBook.Buckets)
            for (StandIn::BoardRow& row : bucket.Rows)
                if (row.UserId == 1) row.PlayerName = "Lantern Row";
    });
    // The points earned here go out on the way out, and the answer shows the other device's name.
    ViewEventBus::Publish(
        EventResourceIncomeProduced{.ResourceType = event.Points, .ResourceAmount = 25});
    RunGameMinutes(60);
    for (int trip = 0; trip < 2; ++trip) {
        TravelTo(home);
        TravelTo(event.Id);
        RunFor(3);
    }
    EXPECT_EQ(backendName(), "Lantern Row");
    EXPECT_EQ(Board()->SchoolName, "Lantern Row");
}

// Without the backend the clock cannot be trusted, so no run starts or ends; the running inn is
// still offered, and on the way in the player is told why it cannot be entered.
TEST_P(RankedEventScenario, WithTheBackendDownARunningInnIsOfferedAndSaysWhy) {
    const RankedEvent& event = GetParam();
    ASSERT_TRUE(RunUntil([&] { return GameState::Progress().Locations.Contains(event.Id); }, 60));
    Backend.Stop();
    // As after the device restarted: the time kept in the save can no longer be trusted.
    SetUtcNow(DateTime::UtcNow() + TimeSpan::FromMinutes(1));
    Restart();
    RunFor(10);
    ASSERT_FALSE(NetworkTimeHelper::IsHaveNotCheatedTime());
    for (const char* failure : {"Request error", "RequestApiMapAsync", "API Error"})
        Logged.TakeErrors(failure);
    const auto inn = Get::Service<LocationsSystem>()->GetLocation(event.Id);
    ASSERT_TRUE(inn);
    EXPECT_TRUE(inn->IsEventLocationVisible.Value());
    EXPECT_TRUE(inn->IsEventLocationRunning.Value());

    Get::Service<LocationPurchasingSystem>()->ForceUnlockAllLocations();
    ViewEventBus::Publish(EventRequestLocationTravel{.LocationId = event.Id});
    ASSERT_TRUE(Shows(PopupType::ConfirmWindow));
    Play("expect-text " + Lang::Get("Error.NoConnection.Title", ESheet::Interface));
    Shoot(Format("no_connection_{0}", event.Id));
    Play("tap ConfirmWindow/Yes \n wait 1");
    EXPECT_NE(GameState::Progress().ActiveLocation, event.Id);

    // Back within reach, the clock is trusted again and the inn can be entered.
    Backend.Resume();
    ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime, 90));
    WaitForLogin();
    TravelTo(event.Id);
    // The refresh at the late login also meets the other leaderboard inn of the save, which has
    // no run.
    for (const char* failure :
         {"Request error", "RequestApiMapAsync", "API Error", "Can't find leaderboard for eventId"})
        Logged.TakeErrors(failure);
}

// The event window waits for the backend no longer than its requests' deadline.
TEST_P(RankedEventScenario, TheEventWindowOpensWhileTheBackendStalls) {
    const RankedEvent& event = GetParam();
    ASSERT_TRUE(RunUntil([&] { return GameState::Progress().Locations.Contains(event.Id); }, 60));
    const PopupType window = EventUtils::GetEventPopupTypeByLocationType(Here().LocationType);
    for (const auto& shown : PopupManager::Instance()->GetIsBackPopups()) shown->Hide();
    PopupManager::Instance()->HidePopupByType(window);
    RunFor(1);

    Backend->Stall(true);
    ViewEventBus::Publish(EventRequestShowEventWindow{.EventId = event.Id});
    EXPECT_TRUE(ShowsPast(window));
    Backend->Stall(false);
    for (const char* failure : {"Request error", "API Error", "Update leaderboard failed"})
        Logged.TakeErrors(failure);
}

INSTANTIATE_TEST_SUITE_P(
    EventInns, RankedEventScenario,
    testing::Values(RankedEvent{"EventFishing", DateTime(2027, 1, 5, 12, 0, 0, DateTimeKind::Utc),
                                PopupType::FishingResortNameWindow, "Salty Perch",
                                ResourceType::Fish},
                    RankedEvent{"EventWizardry", DateTime(2027, 1, 19, 12, 0, 0, DateTimeKind::Utc),
                                PopupType::WizardrySchoolNameWindow, "Owlbright",
                                ResourceType::WizardryPoints}),
    [](const auto& info) { return std::string(info.param.Id); });

// The stand-in's own faults are the backend's: the game plays on, and its save stays whole.
class BackendFault : public BackendScenario {
protected:
    // A player whose inn the cloud keeps, with gems at the backend.
    void SetUp() override {
        Settings.StoreTestMode = true;
        StartGame();
        WaitForLogin();
        Restart(TimeSpan::FromDays(1));
        WaitForLogin();
        ASSERT_TRUE(RunUntil([&] { return !Backend.CloudSave(1).empty(); }));
        GameState::Hold(CurrencyType::Soft, 12'345);
    }
    // What the player does while the backend misbehaves: buys gems, spends some, and saves.
    void PlayOn() {
        ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"});
        ASSERT_TRUE(RunUntil([] { return Gems() == 60; }));
        ASSERT_TRUE(
            Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5, "Test", {}));
        Get::Service<ProgressStorageService>()->ForceSaveProgress(true, false, "Test;");
        RunGameMinutes(30);
    }
    // Once the backend is well again, both sides agree, and a new start finds the inn as it was.
    // `gems` lists the counts that both sides may settle on.
    void ExpectWhole(const List<int>& gems = {55}) {
        ASSERT_TRUE(
            RunUntil([&] { return BackendGems() == Gems() && gems.Contains(BackendGems()); }, 120));
        const float settled = Gems();
        const float coins = GameState::Held(CurrencyType::Soft);
        EXPECT_GE(coins, 12'345);
        Restart();
        WaitForLogin();
        RunFor(3);
        EXPECT_EQ(Gems(), settled);
        EXPECT_GE(GameState::Held(CurrencyType::Soft), coins);
        EXPECT_FALSE(GameState::IsShown(PopupType::ChooseSaveWindow));
        // Nothing was set aside as unreadable.
        for (const auto& entry : std::filesystem::directory_iterator(DataPath("")))
            EXPECT_EQ(entry.path().string().find(".bak"), std::string::npos) << entry.path();
    }
};

TEST_F(BackendFault, TheBackendRestartsMidPlay) {
    Backend.Restart();
    PlayOn();
    Backend.Restart();
    ExpectWhole();
    // A request that was on its way when the stand-in went down fails as a socket error.
    Logged.TakeErrors("Code = 902");
}

TEST_F(BackendFault, TheBackendAnswers500) {
    for (const char* path : {"/api/v2/coins", "/hartholdprogress"}) Backend->FailNext(path, 500, 2);
    ExpectedRefusals.Add("-> 500");
    // The ledger goes on past a purchase that failed, so the spending may reach the backend first,
    // which cannot cover it: then the player keeps those gems, and both sides agree on it.
    ExpectedRefusals.Add("POST /worker/api/v2/coins -> 400");
    PlayOn();
    ExpectWhole({55, 60});
    const int refusedSpending = Gems() == 60 ? 1 : 0;
    const auto refusals = Backend.Refusals();
    EXPECT_GE(refusals.CountIf([](const auto& line) { return line.ends_with("-> 500"); }), 2);
    EXPECT_EQ(refusals.CountIf([](const auto& line) { return line.ends_with("-> 400"); }),
              refusedSpending);
    EXPECT_EQ(Logged.TakeErrors("\"Error\":48"), refusedSpending);
    EXPECT_GE(Logged.TakeErrors("Code = 500"), 2);
}

TEST_F(BackendFault, TheBackendDropsTheConnection) {
    for (const char* path : {"/api/v2/coins", "/hartholdprogress"}) Backend->FailNext(path, 0, 2);
    ExpectedRefusals.Add("-> dropped");
    PlayOn();
    ExpectWhole();
    EXPECT_GE(Backend.Refusals().Count(), 2);
    EXPECT_GE(Logged.TakeErrors("Server returned nothing"), 2);
}

} // namespace
} // namespace Testing
