/*
 * Starts the game, lets a location load, and checks what a first run, a restart and an altered
 * save lead to. Launch returns while loading is still going on, so tests that watch or disturb the
 * start use it and then wait with RunUntil. StartGame serves those that need a running inn.
 * Restart brings the game up again from what was saved.
 */
#include "state/model/save/player_progress_data.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world_test.h"

namespace Testing {

using Boot = WorldTest;

TEST_F(Boot, OpensTheFirstInnWithItsStartMoneyAndTime) {
    Launch();
    // Recording has to begin before the wait, or the start event could pass unseen.
    const auto starts = Record<EventGameStart>();
    ASSERT_TRUE(RunUntil([&] { return !starts->IsEmpty(); }));

    const auto loader = Get::Service<LocationLoadService>();
    EXPECT_EQ(loader->CurrentLocationId(), "Location0");
    EXPECT_TRUE(loader->IsLocationBuilt());
    EXPECT_TRUE(GameState::Progress().Locations.At("Location0")->IsPurchased);
    EXPECT_TRUE(BuildingNamed("Reception")->IsOpen());
    EXPECT_FALSE(BuildingNamed("Restaurant")->IsOpen());
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(Get::Service<GameTimeService>()->GameTime().Hours(), 9);

    // A whole game day, midnight included, must not raise the start event again.
    RunGameMinutes(24 * 60);
    EXPECT_EQ(starts->Count(), 1);
}

TEST_F(Boot, ComesBackToTheInnAndTheHourThatWereLeft) {
    StartGame();
    TravelTo("Location1");
    Buildings().BuyBuilding("Bar");
    BuildingNamed("Bar")->SetUpgradesFullById("Kegs", 2);
    JumpTo(15, 20);
    // Travelling unlocked every inn, but the game opens again in the best one bought.
    for (const char* later : {"Location2", "Location3", "Location4", "Location5", "Location6"}) {
        if (const auto location = GameState::Progress().Locations.GetOr(later))
            location->IsPurchased = false;
    }
    // An inn counts as visited after one second, so the wait runs just past that before the
    // restart.
    RunFor(1.1f);

    Restart();
    EXPECT_EQ(Get::Service<LocationLoadService>()->CurrentLocationId(), "Location1");
    EXPECT_EQ(Get::Service<GameTimeService>()->GameTime().Hours(), 15);
    EXPECT_TRUE(BuildingNamed("Bar")->IsOpen());
    EXPECT_EQ(BuildingNamed("Bar")->GetUpgradeLevel("Kegs"), 2);
}

TEST_F(Boot, CreatesAMissingModelAndKeepsAnUnknownOne) {
    Launch();
    // The models are changed before the loader has finished, so it meets a save without its first
    // inn and with an id it has no inn for.
    GameState::Progress().Locations.Remove("Location0");
    GameState::Progress().Locations.Set("Atlantis", Make<LocationModel>());
    const auto loader = Get::Service<LocationLoadService>();
    ASSERT_TRUE(RunUntil([&] { return loader->IsLocationLoaded(); }));

    EXPECT_EQ(loader->CurrentLocationId(), "Location0");
    EXPECT_TRUE(GameState::Progress().Locations.Contains("Location0"));
    EXPECT_TRUE(GameState::Progress().Locations.Contains("Atlantis"));
}

TEST_F(Boot, FillsOnlyTheMissingConfigurationValues) {
    StartGame();
    EXPECT_EQ(GameState::Statistic().GameConfigs.Values(),
              (List<std::string>{"0", "0", "0", "", "0", "0"}));
    // The restart fills in defaults again; a value already stored, here "1", must survive that.
    GameState::Statistic().GameConfigs.Set("IsBlackFriday", "1");

    Restart();
    EXPECT_TRUE(Get::ViewVars().IsBlackFriday.Value());
}

} // namespace Testing
