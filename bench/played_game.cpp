#include "played_game.h"

#include "app/game.h"
#include "characters/characters_system.h"
#include "characters/guests/guest_characters_spawn_system.h"
#include "core/services/get.h"
#include "core/storage/utils.h"
#include "host/headless/virtual_clock.h"
#include "world/buildings/buildings_system.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/model/events/location_events.h"

namespace Bench {

namespace {

constexpr float LongestLoadSeconds = 30;
constexpr float LongestGameHourSeconds = 600;

} // namespace

Host::HostSetup SetupIn(const std::string& dataFolder) {
    return {dataFolder, Host::Package::BesideProgram(), std::make_shared<DeploymentSettings>()};
}

PlayedGame::PlayedGame(const std::string& dataFolder)
    : _host(SetupIn(dataFolder), std::make_shared<Host::VirtualClock>()) {
    ConsentInAdvance();
    LaunchGame();
    SkipTutorial();
    SkipTutorial();
    RunUntil(HasGameLoaded, LongestLoadSeconds);
}

void PlayedGame::CompleteInn() {
    _host.RunFor(1);
    const auto buildings = Get::Service<BuildingsSystem>();
    buildings->BuyAllBuildings();
    buildings->FullyUpgradeAllBuildings();
    buildings->HireAllEmployees();
    _host.RunFor(10);
}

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
