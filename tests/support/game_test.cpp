/*
 * Takes the game through launch, restart, travel and play on the frames that the host steps. Waits
 * for a state go through RunUntil, whose false result becomes a StateError, so a game that hangs
 * stops the test where it hung. DiskStepsOf swaps the file system of the running process for the
 * length of one call.
 */
#include "support/game_test.h"

#include "support/game_state.h"
#include "support/kept_lists.h"

#include "app/game.h"
#include "content/loading_content_service.h"
#include "core/storage/utils.h"
#include "drive/script_runner.h"
#include "engine/base/process.h"
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "state/progress/progress_surfing_service.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/model/events/location_events.h"

#include <cstdlib>
#include <sstream>

namespace Testing {

namespace {

// A location's views enter the shared tables on the frame after they have started.
constexpr int FramesUntilViewsRegister = 2;

} // namespace

void GameTest::Launch() {
    if (HasConsented) ConsentInAdvance();
    LaunchGame();
    if (HasPassedTutorial) SkipTutorial();
}

void GameTest::StartGame(const std::function<void()>& launched) {
    Launch();
    if (launched) launched();
    if (!RunUntil(HasGameLoaded)) throw StateError("The game did not finish loading");
    Step(FramesUntilViewsRegister);
}

void GameTest::Restart(TimeSpan away) {
    Quit();
    // Quit has already begun the next process, so the time passes on the shared clock before the
    // game is launched there, and it finds that time gone by.
    Pass(away);
    StartGame();
}

void GameTest::RunGameMinutes(int minutes) {
    const auto clock = Get::Service<GameTimeService>();
    const TimeSpan end = clock->GameTime() + TimeSpan::FromMinutes(minutes);
    // A game minute is much shorter than this.
    constexpr float MostSecondsPerMinute = 10;
    // Three game minutes may take up to 30 seconds of play before the clock counts as blocked.
    const float limit = MostSecondsPerMinute * static_cast<float>(minutes);
    if (!RunUntil([&] { return clock->GameTime() >= end; }, limit)) {
        throw StateError("The game clock stands still");
    }
}

void GameTest::JumpTo(int hour, int minute) {
    Get::Service<GameTimeService>()->SetTime({hour, minute});
}

void GameTest::TravelTo(const std::string& locationId) {
    Get::Service<LocationPurchasingSystem>()->ForceUnlockAllLocations();
    ViewEventBus::Publish(EventRequestLocationTravel{.LocationId = locationId});
    const auto loader = Get::Service<LocationLoadService>();
    // Both are asked: just after the request the old location may still count as loaded, and the
    // id alone does not say that loading is over.
    if (!RunUntil([&] { return loader->CurrentLocationId() == locationId && HasGameLoaded(); })) {
        throw StateError("The player did not arrive in " + locationId);
    }
    Step(FramesUntilViewsRegister);
}

void GameTest::VisitEventInn(const std::string& locationId) {
    Get::Service<LocationPurchasingSystem>()->ForceUnlockAllLocations();
    Await(Get::Service<CDN::LoadingContentService>()->UpdateContent({"Economy", locationId}));
    const auto loader = Get::Service<LocationLoadService>();
    const auto model = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(locationId);
    const std::string from = loader->CurrentLocationId();
    if (!loader->LoadLocation(locationId, {}, model) ||
        !RunUntil([&] { return loader->IsLocationLoaded(); })) {
        throw StateError("The event's inn did not load: " + locationId);
    }
    ServiceEventBus::Publish(
        EventLocationTravel{.FromLocationId = from, .ToLocationId = locationId});
    Step(10);
    // The event's greeting and the naming of the resort or the school come first.
    for (int i = 0; i < 4; ++i) {
        CloseEventWindows();
        for (const PopupType type :
             {PopupType::FishingResortNameWindow, PopupType::WizardrySchoolNameWindow})
            PopupManager::Instance()->HidePopupByType(type);
        // The queue lets a window out at a game minute, so this minute can bring up the window
        // that the next round closes.
        RunGameMinutes(1);
    }
}

std::string GameTest::Play(std::string_view script) {
    std::istringstream lines{std::string(script)};
    std::ostringstream printed;
    Drive::ScriptRunner(GetHost(), printed).Play(lines);
    return printed.str();
}

std::vector<NotingDisk::Step> GameTest::DiskStepsOf(const std::function<void()>& act,
                                                    std::shared_ptr<NotingDisk> disk) {
    // The real disk comes back however `act` ends, so that a failed step leaves no noting disk.
    struct RealDiskAfter {
        ~RealDiskAfter() {
            Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        }
    } realDiskAfter;
    // The guard above already stands, so an exception from `act` still brings back a plain
    // Host::Disk, which also replaces a disk that `FileSystem` had given.
    Process::Current().Provide<IFileSystem>(disk);
    act();
    RunFor(2);
    // Must come before the steps are copied: a write still pending would be missing from them.
    Utils::FinishPendingWrites();
    std::vector<NotingDisk::Step> steps = disk->Steps();
    ExpectEveryWriteListed(steps, DataPath(""));
    return steps;
}

void GameTest::CloseEventWindows() {
    // A round closes a window that is shown, or else waits a second for a queued one. After eight
    // rounds this returns without an error, even if a window is left.
    for (int i = 0; i < 8; ++i) {
        if (const std::string close = GameState::CloseEventWindowCommand(); !close.empty())
            Play(close);
        else if (GameState::IsEventWindowQueued())
            RunFor(1);
        else
            return;
    }
}

// A value of 7:3 plays 7, 8 and 9; 7 alone plays just that seed, whatever `count` was. A part that
// is no number counts as 1.
List<std::uint32_t> SeedsToPlay(const char* variable, int count) {
    std::uint32_t first = 1;
    if (const char* chosen = std::getenv(variable)) {
        const List<std::string> parts = Split(chosen, ':');
        first = static_cast<std::uint32_t>(ParseLong(parts[0]).value_or(1));
        count = parts.Count() > 1 ? ParseInt(parts[1]).value_or(1) : 1;
    }
    List<std::uint32_t> seeds;
    for (int i = 0; i < count; ++i) seeds.Add(first + static_cast<std::uint32_t>(i));
    return seeds;
}

} // namespace Testing
