/*
 * Brings the real game to a state worth measuring and times how its frames are painted. The
 * constructor launches the game and steps the host until it has loaded; the other methods then
 * change the inn, the crowd, the location or the hour. Waits for a condition go through RunUntil,
 * which finishes pending writes before each test and throws when its limit passes. A drawn game
 * also owns a screen that hooks into the frame loop, so frames the host steps add to running
 * totals.
 */
#include "played_game.h"

#include "app/game.h"
#include "characters/characters_system.h"
#include "characters/guests/guest_characters_spawn_system.h"
#include "core/services/get.h"
#include "core/storage/utils.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/input/screen.h"
#include "host/drawing/painter.h"
#include "host/headless/virtual_clock.h"
#include "world/buildings/buildings_system.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/model/events/location_events.h"

namespace Bench {

namespace {

// Both limits count seconds of the host's virtual clock, not of the wall clock.
constexpr float LongestLoadSeconds = 30;
// For one game hour: RunGameHours(3) gives up after 1800 seconds.
constexpr float LongestGameHourSeconds = 600;
// The desktop window's usual size.
constexpr Vec2Int WindowSize{540, 960};

} // namespace

// The store is a sibling of the data folder: "/tmp/a" gives "/tmp/a.store". With a trailing slash
// it would land inside instead, as "/tmp/a/.store".
Host::HostSetup SetupIn(const std::string& dataFolder) {
    return {.DataFolder = dataFolder,
            .StoreFolder = dataFolder + ".store",
            .Packaged = Host::Package::BesideProgram(),
            .Settings = std::make_shared<DeploymentSettings>()};
}

double MillisecondsSince(Moment start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A reading of 2 s and 500,000 ns gives 2000.5. Callers subtract two readings of the same clock.
double CpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Each step runs only if the one before it succeeded, so the single check on the renderer also
// catches a canvas that could not be made. Paint is hooked up last, when the painter it uses
// exists.
DrawnScreen::DrawnScreen(Vec2Int size) : _renderer(nullptr, SDL_DestroyRenderer) {
    _canvas.reset(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_XBGR8888));
    if (_canvas) _renderer.reset(SDL_CreateSoftwareRenderer(_canvas.get()));
    if (!_renderer) throw StateError(Format("Cannot paint: {0}", SDL_GetError()));
    _painter = std::make_unique<Host::Painter>(_renderer.get(), Engine::Atlas::Pace::Steady,
                                               _canvas.get());
    FrameLoop::Current().Drawing.Add(this, &DrawnScreen::Paint);
}

// Defined here because the header only declares Host::Painter, and deleting it needs the full
// type. The painter goes before the renderer and canvas it was given.
DrawnScreen::~DrawnScreen() { _painter.reset(); }

// Painting prepares the list again, which takes a small fraction of a millisecond once every
// picture is there.
void DrawnScreen::Paint() {
    const Moment prepared = std::chrono::steady_clock::now();
    _painter->Prepare();
    _preparing += MillisecondsSince(prepared);
    const Moment start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    _painter->Paint();
    // SDL may queue drawing commands; the flush makes the renderer carry them out before the
    // clocks are read, or their cost would fall outside the totals.
    SDL_RenderFlush(_renderer.get());
    _compositingCpu += CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    _compositing += MillisecondsSince(start);
}

// The display is set before the launch, so the game starts with its final size. For a drawn game
// WindowSize replaces any display passed in, to match the canvas.
PlayedGame::PlayedGame(const std::string& dataFolder, bool isDrawn, std::optional<Vec2Int> display)
    : _host(SetupIn(dataFolder), std::make_shared<Host::VirtualClock>()) {
    if (display) Screen::SetDisplay(*display);
    if (isDrawn) {
        Screen::SetDisplay(WindowSize);
        _screen = std::make_unique<DrawnScreen>(WindowSize);
    }
    ConsentInAdvance();
    LaunchGame();
    SkipTutorial();
    SkipTutorial();
    RunUntil(HasGameLoaded, LongestLoadSeconds);
    // The loading screen may have gone after the frame was drawn.
    if (isDrawn) _host.Step();
}

void CompleteInnNow() {
    const auto buildings = Get::Service<BuildingsSystem>();
    buildings->BuyAllBuildings();
    buildings->FullyUpgradeAllBuildings();
    buildings->HireAllEmployees();
}

void PlayedGame::CompleteInn() {
    _host.RunFor(1);
    CompleteInnNow();
    _host.RunFor(10);
}

// The count is read again on each pass: with 12 characters present, asking for 50 spawns until 38
// more have joined, and asking for 10 spawns none. The loop relies on spawns raising the count.
void PlayedGame::FillWith(int characterCount) {
    const auto characters = Get::Service<CharactersSystem>();
    const auto arrivals = Get::Service<GuestCharactersSpawnSystem>();
    while (characters->GetCharactersCount() < characterCount)
        arrivals->PerformAutoSpawn(false, InteractableObjectActorType::Guest);
}

void PlayedGame::TravelTo(const std::string& locationId) {
    Get::Service<LocationPurchasingSystem>()->ForceUnlockAllLocations();
    ViewEventBus::Publish(EventRequestLocationTravel{.LocationId = locationId});
    const auto loader = Get::Service<LocationLoadService>();
    // Travel is only requested above, so both tests are needed: the game may still count as loaded
    // in the old location, and the new id alone does not show that loading is over.
    RunUntil([&] { return loader->CurrentLocationId() == locationId && HasGameLoaded(); },
             LongestLoadSeconds);
    _host.RunFor(1);
}

void PlayedGame::RunGameHours(int hours) {
    const auto clock = Get::Service<GameTimeService>();
    const TimeSpan end = clock->GameTime() + TimeSpan::FromHours(hours);
    RunUntil([&] { return clock->GameTime() >= end; },
             LongestGameHourSeconds * static_cast<float>(hours));
}

void PlayedGame::RunUntil(const std::function<bool()>& condition, float seconds) {
    // Virtual time outruns the disk, and the saves that wait would count as the game's memory.
    const auto holdsOnceSaved = [&] {
        Utils::FinishPendingWrites();
        return condition();
    };
    if (!_host.RunUntil(holdsOnceSaved, seconds)) throw StateError("The game is stuck");
}

} // namespace Bench
