/*
 * Plays the location rules through the running game: purchases and travel are asked for as events
 * on the view bus, and the outcome is read from recorded service events, the saved progress and
 * the values shown to the view. The fixture starts the game first and then holds the registry of
 * locations and the loader. Location0 is the inn that the game opens in, and Location1 is the next
 * one, closed until enough stars are earned.
 */
#include "presentation/model/location_item_view_origin.h"
#include "world/buildings/landmark_building.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/locations/location_stars_system.h"
#include "world/locations/locations_system.h"
#include "world_test.h"

namespace Testing {

class Locations : public WorldTest {
protected:
    void SetUp() override {
        StartGame();
        Registry = Get::Service<LocationsSystem>();
        Loader = Get::Service<LocationLoadService>();
    }
    static void FinishTheInn() {
        Buildings().BuyAllBuildings();
        Buildings().FullyUpgradeAllBuildings();
    }
    static void RequestTravel(const std::string& id) {
        ViewEventBus::Publish(EventRequestLocationTravel{.LocationId = id});
    }

    Handle<LocationsSystem> Registry;
    Handle<LocationLoadService> Loader;
};

TEST_F(Locations, StarsOpenTheNextInn) {
    const auto purchases = Record<EventLocationPurchased>();
    const auto completions = Record<EventLocationCompleted>();
    // Sent once before any star is earned, when neither the purchase nor the travel may go
    // through, and again after the inn is finished.
    const EventRequestLocationPurchase buy{.LocationId = "Location1"};
    ViewEventBus::Publish(buy);
    RequestTravel("Location1");
    RunFor(1);
    EXPECT_TRUE(purchases->IsEmpty());
    EXPECT_EQ(Loader->CurrentLocationId(), "Location0");

    FinishTheInn();
    EXPECT_EQ(Get::Service<LocationStarsSystem>()->GlobalStarsCount(), 5);
    EXPECT_EQ(Get::ViewVars().AllLocations.Value()[0]->CurrentStars.Value(), 5);
    EXPECT_EQ(completions->Count(), 1);
    ViewEventBus::Publish(buy);
    // The second request finds the inn already bought and must raise no second event.
    ViewEventBus::Publish(buy);
    EXPECT_EQ(purchases->Count(), 1);
}

TEST_F(Locations, LevelsOfAClosedBuildingEarnNothing) {
    const float before = Get::ViewVars().CurrentLocationStarsProgress;
    // Bar is not bought yet, so its full upgrades must leave the progress as it was; buying it
    // makes those levels count at once.
    BuildingNamed("Bar")->SetAllUpgradesFull();
    EXPECT_EQ(Get::ViewVars().CurrentLocationStarsProgress.Value(), before);
    Buildings().BuyBuilding("Bar");
    EXPECT_GT(Get::ViewVars().CurrentLocationStarsProgress.Value(), before);
}

TEST_F(Locations, ARebuildWithTheSameStarsKeepsEarnedInnsAvailable) {
    FinishTheInn();
    // Runs the set-up again over the same progress. The star count does not change here, so
    // availability must not wait for such a change.
    Registry->InitializeSystem(GameState::Progress());
    EXPECT_TRUE(Registry->GetLocation("Location1")->IsAvailableForPurchase.Value());
}

TEST_F(Locations, EachInnKeepsItsMoneyAndTheOneLeftCountsDown) {
    SetCoins(1234.9f);
    RunFor(1.1f);
    const int fullWindow = Registry->GetLocation("Location0")->IncomeSecondsLeft;
    TravelTo("Location1");
    RunFor(5);
    const auto home = Get::ViewVars().AllLocations.Value()[0];
    // The view shows whole coins, while the inn's own amount keeps its fraction: 1234.9 comes back
    // on the return.
    EXPECT_EQ(home->SoftCurrency.Value(), 1234);
    EXPECT_FALSE(home->IsCurrentlyUsed.Value());
    EXPECT_NEAR(home->IncomeSecondsLeft.Value(), fullWindow - 5, 2);

    TravelTo("Location0");
    EXPECT_EQ(Coins(), 1234.9f);
    EXPECT_EQ(Get::ViewVars().BuildingViews.Count(), Buildings().GetBuildingsCount());
}

TEST_F(Locations, ASecondTravelWaitsForTheFirst) {
    Get::Service<LocationPurchasingSystem>()->ForceUnlockAllLocations();
    const auto travels = Record<EventLocationTravel>();
    RequestTravel("Location1");
    // The unknown id stands between two good requests. It must neither count as a travel nor block
    // the one behind it, so the second travel recorded starts from Location1.
    RequestTravel("Nowhere");
    RequestTravel("Location0");

    ASSERT_TRUE(RunUntil([&] { return travels->Count() == 2; }));
    EXPECT_EQ((*travels)[0].ToLocationId, "Location1");
    EXPECT_EQ((*travels)[1].FromLocationId, "Location1");
    EXPECT_EQ(GameState::Progress().ActiveLocation, "Location0");
}

TEST_F(Locations, AnUnknownIdLeavesNothingLoaded) {
    const auto unloads = Record<EventLocationUnloaded>();
    EXPECT_FALSE(Loader->LoadLocation("Nowhere", {}, nullptr));
    // Between the failed load and this call just one unload may be reported, whichever of the two
    // lets the first inn go.
    Loader->UnloadLocation();
    EXPECT_EQ(Logged.TakeErrors("No location info about such id (Nowhere)"), 1);
    EXPECT_EQ(unloads->Count(), 1);
    EXPECT_FALSE(Loader->IsLocationBuilt());
    RunFor(2);
}

TEST_F(Locations, AResetKeepsOnlyPermanentItems) {
    const auto& saved = GameState::Progress().Locations;
    saved.At("Location0")->PermanentItems.Set("Room1", Make<BuildingModel>());
    Registry->ResetLocations();
    EXPECT_TRUE(saved.At("Location0")->Buildings.IsEmpty());
    EXPECT_TRUE(saved.At("Location0")->PermanentItems.Contains("Room1"));
}

TEST_F(Locations, ALandmarkStepNeedsStarsAndMoney) {
    const auto origin = Make<LandmarkBuildingViewOrigin>();
    LandmarkBuilding landmark(
        Make<LandmarkEconomyData>(LandmarkEconomyData{
            .LandmarkUpgrades = {{.Minutes = 2, .PurchasePrice = 100}}, .RequiredStar = 1}),
        origin);
    List<DateTime> ends;
    landmark.OnBuildStart.Add(this, [&](DateTime end) { ends.Add(end); });
    // 250 would pay for two steps at 100, so the 150 left at the end shows that the third try was
    // not stopped by lack of money: there is no second upgrade to build.
    SetCoins(250);
    landmark.TryStartBuild();
    EXPECT_EQ(Logged.Count("Landmark  locked by stars."), 1);

    Get::ViewVars().GlobalLocationStars.SetValue(1);
    landmark.TryStartBuild();
    origin->CurrentLevel.SetValue(1);
    landmark.TryStartBuild();
    // The dates are compared exactly, so the clock must give the same moment here as when the
    // build started.
    EXPECT_EQ(ends, List<DateTime>{DateTime::UtcNow().AddMinutes(2)});
    EXPECT_EQ(Coins(), 150);
}

} // namespace Testing
