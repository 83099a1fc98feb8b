/*
 * Drives status views through the shared view variables, the event bus or a building's origin,
 * then compares what they show at once. The first tests build small node trees from JSON and read
 * the result as a string of active child names. The later ones run on a whole map, where
 * purchases, occupied rooms and travel must move the inn's totals, its boards and its daily income
 * figures.
 */
#include "engine/stage/animator.h"
#include "presentation/map_test.h"
#include "presentation/model/view_average_economics.h"
#include "state/income/average_economics_service.h"
#include "state/model/events/resource_events.h"
#include "support/engine_test.h"
#include "world/buildings/room_building.h"

namespace Testing {

class StatusViews : public EngineTest {
protected:
    // The names of the active children.
    static std::string Shown(const Handle<Node>& parent) {
        std::string names;
        // Names are joined in child order with no separator, so "01" means that children 0 and 1
        // are active and 2 is not.
        for (const auto& child : parent->Children())
            names += child->IsActiveSelf() ? child->Name() : "";
        return names;
    }
};

TEST_F(StatusViews, NightLightsBurnOverMidnightAndAtBothEnds) {
    // Noon is set before the build, so the empty result below shows that the view applies the
    // current hour as soon as it exists, not just on the next change.
    Get::ViewVars().GameDayTime.SetValue(TimeSpan::FromHours(12));
    const Handle<Node> lights =
        Build(R"({"Children": [{"Name": "a"}, {"Name": "b"}], "GameDayTimeDependentView": {
        "_targetObject": "#a", "_targetObjects": ["#b"], "_interval": {"Time1": {"Hour": 20}, "Time2": {"Hour": 6}}}})");
    EXPECT_EQ(Shown(lights), "");
    // The interval starts later than it ends, so it wraps: 23 and 3 both count as inside. The end
    // hour 6 still burns, 7 does not.
    for (const auto& [hour, shown] :
         {std::pair{20, "ab"}, {23, "ab"}, {3, "ab"}, {6, "ab"}, {7, ""}}) {
        Get::ViewVars().GameDayTime.SetValue(TimeSpan::FromHours(hour));
        EXPECT_EQ(Shown(lights), shown) << hour;
    }
}

TEST_F(StatusViews, AStorageShowsTheTiersOfItsFill) {
    AddResource(
        "Store",
        R"({"Params": {"Additive": true}, "Children": [{"Name": "0"}, {"Name": "1"}, {"Name": "2"}],
        "StorageBuildingStoredResourcesView": {"_storingResource": "Beer", "_additiveObjects": "$Additive", "_storageObjects": [
            {"FillValue": 0.3, "Objects": ["#0"]}, {"FillValue": 0.6, "Objects": ["#1"]}, {"FillValue": 1, "Objects": ["#2"]}]}})");
    const Handle<Node> additive = Build(R"({"Use": "Store"})");
    const Handle<Node> exclusive = Build(R"({"Use": "Store", "Args": {"Additive": false}})");
    // Left of the space is the additive store, right the exclusive one. Each FillValue is the
    // upper bound of its tier, itself excluded: 45 of 100 lies between 0.3 and 0.6 and picks tier
    // 1, while exactly 0.6 already picks tier 2. A full store is past the last bound, so the
    // exclusive one shows nothing.
    for (const auto& [value, shown] :
         {std::pair{20.f, "0 0"}, {45.f, "01 1"}, {60.f, "012 2"}, {100.f, "012 "}}) {
        ServiceEventBus::Publish(EventResourceCapacityChanged{
            .Type = ResourceType::Beer, .Value = value, .MaxValue = 100});
        // Bread comes after the beer, so a view that ignored the resource type would lose its fill
        // before the check.
        ServiceEventBus::Publish(
            EventResourceCapacityChanged{.Type = ResourceType::Bread, .MaxValue = 100});
        EXPECT_EQ(Shown(additive) + " " + Shown(exclusive), shown);
    }
}

TEST_F(StatusViews, AnOperatorIsThereOnlyWhileItsBuildingIsOpenAndWorking) {
    const Handle<Node> mill = Build(R"({"ParticleSystem": {}, "Animator": {},
        "WorkTimeDependentCharacterOperatedView": {"_buildingId": "Mill", "_characterView": "#miller",
            "_characterSpawnEffect": "#", "_operatedObjectAnimators": ["#"]},
        "Children": [{"Name": "miller", "Animator": {}}]})");
    const auto origin = Make<ServiceBuildingViewOrigin>();
    origin->BuildingId = "Mill";
    // Closed but working: work alone must not bring the miller out.
    origin->State.SetValue(BuildingState::Closed);
    origin->IsWorking.SetValue(true);
    // The building appears after the view that names it, hence the steps before the first check.
    // Later changes of state are checked without a step, so they must act immediately.
    Build(R"({"Name": "Mill", "BuildingView": {"GuestEntrancePoint": "#"}})")
        ->GetComponent<BuildingView>()
        ->SetOrigin(origin);
    Step(3);
    EXPECT_EQ(Shown(mill), "");

    origin->State.SetValue(BuildingState::Open);
    EXPECT_EQ(Shown(mill), "miller");
    EXPECT_TRUE(mill->GetComponent<Animator>()->GetBool("IsAction"));
    origin->IsWorking.SetValue(false);
    EXPECT_EQ(Shown(mill), "");
}

using InnFigures = MapTest;

TEST_F(InnFigures, RoomTotalsFollowPurchasesGuestsAndTravel) {
    const ViewCommonVars& vars = Get::ViewVars();
    EXPECT_EQ(vars.RoomsTotalCapacity.Value(), 1);
    Buy("Suite1");
    EXPECT_EQ(vars.RoomsTotalCapacity.Value(), 3);
    // Occupancy is compared with a baseline, as guests may already be staying. One occupied suite
    // adds 2, the same as it added to the capacity (1 to 3).
    const int occupancy = vars.RoomsTotalOccupancy;
    BuildingNamed<RoomBuilding>("Suite1")->SetOccupied(1);
    EXPECT_EQ(vars.RoomsTotalOccupancy.Value(), occupancy + 2);

    TravelTo("Location1");
    EXPECT_EQ(vars.RoomsTotalCapacity.Value(), 1);
    EXPECT_EQ(vars.RoomsTotalOccupancy.Value(), 0);
}

TEST_F(InnFigures, BoardsCountTheFreeRoomsAndBaysOfTheCurrentInn) {
    TravelTo("Location1");
    // Two different numbers let each label's colour tell which one it must carry: red goes with
    // the 0.
    Get::ViewVars().FreeLivingPlaces.SetValue(0);
    Get::ViewVars().FreeParkingPlaces.SetValue(7);
    const auto counts =
        PopupManager::Instance()->WorldCanvas->GetNode().GetComponentsBelow<Text>().Where(
            [](const auto& text) { return text->GetNode().Name() == "Count"; });
    ASSERT_EQ(counts.Count(), 2);
    for (const Handle<Text>& count : counts) {
        const bool isRed = count->GetColor().r > count->GetColor().g;
        EXPECT_EQ(count->PlainText(), isRed ? "0" : "7");
    }
}

TEST_F(InnFigures, DailyFiguresCoverTwentyFourHoursOfTheOpenBuildings) {
    Buy("Restaurant");
    BuildingNamed<RoomBuilding>("Room1")->SetOccupied(1);
    AverageEconomicsService& hourly = *Get::Service<AverageEconomicsService>();
    // Recalculating comes after the purchase and the occupied room, so that both are in the
    // figures.
    hourly.TryRecalculate();
    const auto dailyIncomeOf = [&](const std::string& id) {
        return hourly.IncomeObjectDictionary.Value().At(BuildingNamed(id)) * 24;
    };
    const ViewAverageEconomics& day = *Get::ViewVars().AverageEconomics.Value();
    // Without this guard the comparison below could pass as 0 against 0.
    ASSERT_GT(day.RoomsIncomePerDay, 0);
    EXPECT_FLOAT_EQ(day.RoomsIncomePerDay, dailyIncomeOf("Room1"));
    EXPECT_FLOAT_EQ(day.ParkingIncomePerDay, dailyIncomeOf("Parking"));
    EXPECT_FLOAT_EQ(day.SeparateServicesIncomePerDay.At(BuildingServiceType::Restaraunt),
                    dailyIncomeOf("Restaurant"));
    // A service with no open building has no entry at all, rather than a zero.
    EXPECT_FALSE(day.SeparateServicesIncomePerDay.Contains(BuildingServiceType::Bar));
    EXPECT_GT(day.SalarySpendingPerDay, 0);
}

} // namespace Testing
