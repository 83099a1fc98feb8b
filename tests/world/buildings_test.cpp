/*
 * Checks the rules of buildings: stats, upgrades, prices, occupancy, income, staff and hours.
 * Rules about numbers run on buildings made from short JSON records, which stand apart from the
 * inn, so expected values can be worked out from the text beside them. Rules that involve events,
 * saving or views run on the started inn, mostly by publishing a request and reading coins, levels
 * and recorded events. Both kinds draw on the same coins and card bonuses, which is why tests set
 * the coins themselves.
 */
#include "app/game.h"
#include "cards/card_bonus_service.h"
#include "cards/model/card_events.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/income_events.h"
#include "world/buildings/building_factory.h"
#include "world/buildings/service_buildings_system.h"
#include "world/buildings/utility_buildings.h"
#include "world/rooms/room_buildings_system.h"
#include "world/rooms/room_dirtiness_service.h"
#include "world/rooms/rooms_capacity_calculation_service.h"
#include "world_test.h"

namespace Testing {

class BuildingRules : public WorldTest {
protected:
    void SetUp() override { StartGame(); }

    // An open building that stands outside the location's systems.
    template <class Kind, class Economy> static Shared<Kind> MakeBuilding(std::string_view json) {
        // Kind has to match the building that the factory makes for Economy, because the result is
        // cast to it at the end. The id is always "Test", and that is the name to use in events
        // and expected log texts.
        const auto economy = FromJsonText<Shared<Economy>>(json);
        const auto building = BuildingFactory::CreateBuilding("Test", economy, nullptr, {});
        // An empty model stands for a building without saved progress, so upgrades begin at the
        // StartLevel of their record.
        building->LoadFromModel(Make<BuildingModel>());
        return building.template As<Kind>();
    }
    // Each upgrade serves a different rule. Stove has two levels to buy for coins and a fourth
    // behind prestige, Plant costs gems, Forge is cheap but consumes 999, and Crown starts at
    // level 1 yet needs prestige. Changing a number here shifts the expected values in several
    // tests.
    static Shared<ServiceBuilding> MakeKitchen() {
        return MakeBuilding<ServiceBuilding, ServiceBuildingEconomy>(R"({
            "Type": "Restaraunt", "BaseConsumption": 2, "EmployeeSalary": 100, "Upgrades": [
              {"Id": "Stove", "StartLevel": 1, "Levels": [
                {"Stats": {"Income": 100, "Consumption": 1.9}},
                {"PurchasePrice": 20, "Stats": {"Income": 200, "BonusServiceSpeed": 10}},
                {"PurchasePrice": 30, "Stats": {"Income": 300}},
                {"PurchasePrice": 40, "PrestigeLevel": 1, "Stats": {"BonusServiceSpeed": 20}}]},
              {"Id": "Plant", "Levels": [{"PurchasePrice": 5, "HardCurrency": true}]},
              {"Id": "Forge", "Levels": [{"PurchasePrice": 25, "Stats": {"Consumption": 999}}]},
              {"Id": "Crown", "StartLevel": 1,
               "Levels": [{"PrestigeLevel": 1, "Stats": {"Consumption": 4}}]}]})");
    }
};

TEST_F(BuildingRules, StatsFollowLevelsAndBonuses) {
    const auto kitchen = MakeKitchen();
    const auto duration = [&] {
        return *kitchen->GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration);
    };
    // Stove's first level gives 100, and the other 10 comes from outside the upgrades.
    EXPECT_EQ(kitchen->GetPrimaryStatValue(BuildingPrimaryStatType::Income), 110);
    // Base 2 and Stove's 1.9 make 3.9, which is cut to 3, not rounded to 4. Crown's 4 is left out
    // because its prestige level has not been reached.
    EXPECT_EQ(kitchen->CalculateConsumption(), 3);
    EXPECT_EQ(kitchen->PurchaseEnergy(), 7);
    EXPECT_FALSE(kitchen->Upgrades().Contains("Crown"));
    EXPECT_EQ(duration(), 15);

    Get::Service<CardBonusService>()->AddIncomeBonusForBuildingUpgrade("Stove", 0.5f);
    kitchen->SetUpgradesFullById("Stove", 2);
    // The card scales the upgrade's share alone: 200 * 1.5 + 10 = 310. Scaling the whole sum would
    // give 315.
    EXPECT_EQ(kitchen->GetViewOrigin()->PrimaryStats.At(BuildingPrimaryStatType::Income), 310);
    EXPECT_FLOAT_EQ(duration(), 9);
    // Setting a lower level than the current one is ignored, so levels do not go down this way.
    kitchen->SetUpgradesFullById("Stove", 1);
    EXPECT_EQ(kitchen->GetUpgradeLevel("Stove"), 2);
}

// An upgrade's menu shows what its next level adds: the next level's income less the current
// one's, both with the building's bonuses. Buying it must add just that to the income the menu's
// summary shows. A card that arrived after the inn loaded once left the upgrades not yet bought
// at their old figures: the rug read "+65" and added half as much again.
TEST_F(BuildingRules, AnUpgradesShownGainIsWhatBuyingItAdds) {
    static constexpr auto income = BuildingPrimaryStatType::Income;
    for (const char* upgradeId : {"Rug", "Bed", "Carpet"})
        Get::Service<CardBonusService>()->AddIncomeBonusForBuildingUpgrade(upgradeId, 0.5f);
    ServiceEventBus::Publish(EventPetBonusUpdated{});

    // Levels count from 1 but the table from 0, so levels[level - 1] is the level owned and
    // levels[level] the next one. At level 0 nothing is owned and the whole next level is the
    // gain. The upgrade must have a level left, or the index runs past the table.
    const auto shownGain = [](const BuildingViewOrigin& origin, const std::string& upgradeId) {
        const BuildingViewOrigin::LevelTable& levels = origin.UpgradeLevels.At(upgradeId);
        const int level = origin.Upgrades.At(upgradeId);
        const float current = level > 0 ? levels[level - 1]->StatsWithBonuses.GetOr(income) : 0;
        return levels[level]->StatsWithBonuses.GetOr(income) - current;
    };
    // The rug twice: not bought, then bought; the wardrobe has no card; the suite is not open.
    for (const auto& [buildingId, upgradeId] : {std::pair{"Room1", "Rug"},
                                                {"Room1", "Rug"},
                                                {"Room1", "Bed"},
                                                {"Room1", "Wardrobe"},
                                                {"Suite1", "Carpet"},
                                                {"Suite1", "TwinBeds"}}) {
        const Shared<Building> building = BuildingNamed(buildingId);
        // This is a reference to the building's own view data, so PrimaryStats read after the
        // purchase already holds the new income. The shown gain and the old income must therefore
        // be taken before the level is raised.
        const BuildingViewOrigin& origin = *building->GetViewOrigin();
        const float shown = shownGain(origin, upgradeId);
        const float before = origin.PrimaryStats.At(income);
        building->SetUpgradesFullById(upgradeId, building->GetUpgradeLevel(upgradeId) + 1);
        EXPECT_FLOAT_EQ(origin.PrimaryStats.At(income) - before, shown)
            << buildingId << " " << upgradeId;
    }
}

TEST_F(BuildingRules, UpgradesNeedALevelEnergyAndMoney) {
    const auto kitchen = MakeKitchen();
    SetCoins(12.5f);
    int lacking = 0;
    EXPECT_FALSE(kitchen->IsEnoughCurrency("Stove", lacking));
    // Stove's next level costs 20 and 12.5 is there; the missing 7.5 is rounded up to 8, so that
    // getting the stated amount is enough.
    EXPECT_EQ(lacking, 8);

    SetCoins(100);
    EXPECT_TRUE(kitchen->CanUpgrade("Stove"));
    // The 100 coins would pay Forge's 25, so it is its consumption of 999 that refuses it.
    EXPECT_FALSE(kitchen->CanUpgrade("Forge"));
    EXPECT_FALSE(kitchen->CanUpgrade("Nothing"));
    // An unknown upgrade id is answered with false and one logged error, which is taken out of the
    // log here.
    EXPECT_EQ(Logged.TakeErrors("No matching upgrade economy found: building Test"), 1);
    // The flag decides whether gem levels take part. With them Plant's 5 is lowest, compared as a
    // bare number; without them Stove's 20 beats Forge's 25.
    EXPECT_EQ(kitchen->GetCheapestUpgradeId(true), "Plant");
    EXPECT_EQ(kitchen->GetCheapestUpgradeId(false), "Stove");
}

TEST_F(BuildingRules, TheMaxToggleStopsAtTheLevelsThatPrestigeAllows) {
    const auto kitchen = MakeKitchen();
    SetCoins(100);
    Get::ViewVars().IsMaxUpgradeSelected.SetValue(true);
    // The toggle buys as many levels as possible in one call: 20 + 30 leaves 50 coins. The fourth
    // level costs 40 and could be paid, so it is prestige that stops the purchase at level 3.
    kitchen->DoUpgrade("Stove", {});

    EXPECT_EQ(kitchen->GetUpgradeLevel("Stove"), 3);
    EXPECT_EQ(Coins(), 50);
    EXPECT_FALSE(kitchen->HasTierToUpgrade("Stove"));
    // The maximum still counts the level behind prestige, so a building can have no tier to
    // upgrade while below its maximum.
    EXPECT_EQ(kitchen->GetUpgradeMaxLevel("Stove"), 4);
}

TEST_F(BuildingRules, AGemLevelWaitsForConfirmation) {
    const auto kitchen = MakeKitchen();
    // Eight gems cover Plant's price of 5, so the window appears for confirmation and not for lack
    // of gems. Nothing is raised until the player answers.
    GameState::Hold(CurrencyType::Hard, 8);
    kitchen->DoUpgrade("Plant", {});
    EXPECT_EQ(kitchen->GetUpgradeLevel("Plant"), 0);
    EXPECT_TRUE(GameState::IsShown(PopupType::ConfirmWindow));
}

TEST_F(BuildingRules, ProgressIsNotANumberWhenOnlyGemLevelsExist) {
    const auto mill = MakeBuilding<EnergyBuilding, EnergyBuildingEconomy>(
        R"({"Upgrades": [{"Id": "A", "StartLevel": 1, "Levels": [{"HardCurrency": true}]}]})");
    // The only level costs gems, so with gem levels left out there is nothing to measure progress
    // against. Whoever reads this value has to expect NaN, which compares unequal to everything,
    // itself included.
    EXPECT_TRUE(std::isnan(mill->GetViewOrigin()->GetFullUpgradesProgress(false)));
    EXPECT_EQ(mill->GetViewOrigin()->GetFullUpgradesProgress(true), 1);
}

TEST_F(BuildingRules, AnUpgradeRequestPaysSavesAndShows) {
    SetCoins(30);
    const auto upgrades = Record<EventBuildingUpgraded>();
    // The first request spends 25 of the 30 coins. The second finds 5 left and must change
    // nothing, neither the level nor the coins.
    for (int i = 0; i < 2; ++i) {
        ServiceEventBus::Publish(
            EventRequestBuildingUpgrade{.BuildingId = "Room1", .UpgradeId = "Bed"});
    }

    ASSERT_EQ(upgrades->Count(), 1);
    EXPECT_EQ(upgrades->First().Level, 2);
    EXPECT_EQ(Coins(), 5);
    // The saved model is read straight after the request, without running any frames, so the level
    // has to be stored as part of the purchase.
    const auto saved = GameState::Progress().Locations.At("Location0")->Buildings.At("Room1");
    EXPECT_EQ(saved->Upgrades.At("Bed"), 2);
    const auto bed = Get::ViewVars().BuildingViews.At("Room1")->GetUpgradeView("Bed");
    // The view's states count from 0, so level 2 shows as index 1.
    EXPECT_EQ(bed->CurrentStateIndex(), 1);
}

// A held Upgrade button buys level after level within moments; a quit straight after must bring
// back the levels together with what they cost, and a short absence pays nothing.
TEST_F(BuildingRules, UpgradesBoughtInARushComeBackWithTheirPriceAfterAnAbruptQuit) {
    RunFor(2);
    SetCoins(5000);
    const auto upgrades = Record<EventBuildingUpgraded>();
    for (int i = 0; i < 4; ++i) {
        ServiceEventBus::Publish(
            EventRequestBuildingUpgrade{.BuildingId = "Room1", .UpgradeId = "Bed"});
    }
    // How many of the four requests succeed is left open. Two are needed to make it a rush, and
    // the last event tells which level to look for later.
    ASSERT_GE(upgrades->Count(), 2);
    const int level = upgrades->Last().Level;
    const float coins = Coins();
    ASSERT_LT(coins, 5000);

    Quit();
    Pass(TimeSpan::FromSeconds(90));
    Launch();
    // A new recording is needed for the new run, and it begins before loading ends so that a
    // payout during loading would be caught.
    const auto payouts = Record<EventOfflineIncome>();
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    RunFor(2);
    EXPECT_TRUE(payouts->IsEmpty());
    EXPECT_FALSE(GameState::IsShown(PopupType::OfflineIncomeWindow));
    EXPECT_EQ(BuildingNamed("Room1")->GetUpgradeLevel("Bed"), level);
    // Only the minutes of the start itself may have earned a little.
    EXPECT_NEAR(Coins(), coins, 0.02f * coins);
}

// The buy button's mark asks each frame whether a closed building is affordable: the coins, a
// building bought, and one closed again all show in the next frame.
TEST_F(BuildingRules, TheBuyMarkFollowsTheCoinsAndTheClosedBuildings) {
    const auto isMarked = [&] {
        // The mark is worked out during a frame, so one has to pass before the value says anything
        // about the change just made.
        Step();
        return Get::ViewVars().IsBuyBuildingAvailable.Value();
    };
    SetCoins(0);
    EXPECT_FALSE(isMarked());
    SetCoins(1e9f);
    EXPECT_TRUE(isMarked());
    Buildings().BuyAllBuildings();
    // With plenty of coins the mark still goes out once no closed building is left to buy.
    EXPECT_FALSE(isMarked());
    Buildings().FullyUpgradeAllBuildings();
    const Shared<Building> room = BuildingNamed("Room1");
    room->Close();
    EXPECT_TRUE(isMarked());
    // One coin short and the exact price test both sides of the limit: having just the price is
    // enough.
    SetCoins(room->PurchasePrice() - 1);
    EXPECT_FALSE(isMarked());
    SetCoins(room->PurchasePrice());
    EXPECT_TRUE(isMarked());
    room->Open();
    EXPECT_FALSE(isMarked());
}

TEST_F(BuildingRules, EachRoomMakesTheNextDearer) {
    // The price is looked up by how many rooms are already open. With one room open at the start
    // that is prices[1], and buying Room2 moves the still closed Room5 on to prices[2].
    const auto& prices = BuildingNamed<RoomBuilding>("Room5")->BuildingEconomy().PurchasePrices;
    EXPECT_EQ(BuildingNamed("Room5")->PurchasePrice(), prices[1]);
    Buildings().BuyBuilding("Room");
    EXPECT_TRUE(BuildingNamed("Room2")->IsOpen());
    EXPECT_EQ(BuildingNamed("Room5")->PurchasePrice(), prices[2]);
}

TEST_F(BuildingRules, ARoomIsTakenWholeAndADormitoryBedByBed) {
    const auto room = MakeBuilding<RoomBuilding, RoomBuildingEconomy>(R"({"BaseIncome": 240})");
    // With true, the income depends on the room being occupied: 0 while empty, then 240 / 24 = 10
    // an hour.
    EXPECT_EQ(room->GetPassiveIncomePerGameHour(true), 0);
    // A normal room is taken as one unit, so a party of two counts as one guest entry.
    room->SetOccupied(2);
    EXPECT_EQ(room->GuestsCount(), 1);
    EXPECT_EQ(room->GetPassiveIncomePerGameHour(true), 10);

    const auto hall = MakeBuilding<RoomBuilding, RoomBuildingEconomy>(R"({"IsDormitory": true})");
    // A dormitory learns its number of beds from this event, matched by building id, so it must
    // come before anyone moves in.
    ServiceEventBus::Publish(
        EventRoomCapacityChanged{.BuildingId = "Test", .SleepInteractableObjectsCount = 4});
    hall->SetOccupied(3);
    // Three and three would be six, but the hall stops at its four beds. Freeing then gives back
    // one bed, which leaves 3 and not 5.
    hall->SetOccupied(3);
    EXPECT_TRUE(hall->IsOccupied());
    hall->FreeRoom();
    EXPECT_EQ(hall->Occupancy(), 3);
}

TEST_F(BuildingRules, OccupiedRoomsGetDirtyOnceADay) {
    const auto dirt = Get::Service<RoomDirtinessService>();
    const auto capacity = Get::Service<RoomsCapacityCalculationService>();
    Buildings().BuyBuilding("Room");
    Shared<RoomBuilding> room;
    // The room found is handed back through the last argument. With two rooms open and one taken,
    // one place stays free.
    ASSERT_TRUE(Get::Service<RoomBuildingsSystem>()->TryOccupyRoom({}, 1, room));
    EXPECT_EQ(Get::ViewVars().FreeLivingPlaces.Value(), 1);

    // At the dirty hour only the occupied room turns dirty. A dirty room drops out of the total
    // capacity, 2 to 1, until it is cleaned.
    JumpTo(Get::Settings().Gameplay->RoomsDirtyTime.Hour);
    EXPECT_EQ(dirt->DirtyRoomsCount(), 1);
    EXPECT_EQ(capacity->RoomsTotalCapacity(), 1);
    dirt->CleanRoom(room);
    EXPECT_EQ(capacity->RoomsTotalCapacity(), 2);
}

TEST_F(BuildingRules, ParkingAndProductionEarnByTheirRecords) {
    const auto lot =
        MakeBuilding<ParkingBuilding, ParkingBuildingEconomy>(R"({"BaseIncome": 240})");
    // The daily 240 is spread over 24 hours. Unlike the room above, false asks for the income
    // without regard to who is there.
    EXPECT_EQ(lot->GetPassiveIncomePerGameHour(false), 10);
    EXPECT_EQ(lot->GetActiveIncome(false), 60);

    const auto brewery = MakeBuilding<ProductionBuilding, ProductionBuildingEconomy>(R"({
        "MinEmployees": 2, "ProductionBoostPerEmployee": 0.25, "ResourceGeneration": 7,
        "Upgrades": [{"Id": "A", "StartLevel": 1, "Levels": [{"Stats": {"ProductionAmount": 10}}]}]
    })");
    // The minimum staff of two each add a quarter: 10 * (1 + 2 * 0.25) = 15.
    EXPECT_EQ(brewery->GetResourceIncomePerGameHour(false), 15);
    EXPECT_EQ(brewery->GetActiveIncome(false), 0);
}

TEST_F(BuildingRules, ASalaryAtAnOddMinuteFallsDueAtTheNextQuarter) {
    const auto kitchen = MakeKitchen();
    kitchen->SetTargetEmployeesCount(3, false);
    List<float> salaries;
    kitchen->OnCustomPeriodicSpending.Add(this, [&](const auto&, float sum) { salaries.Add(sum); });
    // A whole day is walked through in the building's own steps, so a salary time between two
    // steps is met by none of them exactly. It must still be charged, and once only: 3 employees
    // at 100 make 300.
    for (int minute = 0; minute < 24 * 60; minute += ServiceBuilding::ActivityStepMinutes) {
        kitchen->UpdateActivity(TimeSpan::FromMinutes(minute));
    }
    EXPECT_EQ(salaries, List<float>{300});

    SetCoins(150);
    // With 150 coins and 100 for each employee only one salary can be met, so the target drops
    // from 3 to 1.
    kitchen->OnPeriodicSpendingHandled();
    EXPECT_EQ(kitchen->CurrentTargetEmployeeCount(), 1);
}

TEST_F(BuildingRules, ServicesFollowTheirWorkingHours) {
    const auto services = Get::Service<ServiceBuildingsSystem>();
    const GameDayTime end = services->GetBuilding("Laundry")->BuildingEconomy().WorkingHours.Time2;
    // The recording covers both jumps, so the single closing expected below also shows that the
    // first one, 45 minutes before the end, closed nothing.
    const auto closings = Record<EventBuildingClosed>();
    JumpTo(end.Hour - 1, end.Minute + 15);
    EXPECT_TRUE(services->GetBuildingProvidingService(BuildingServiceType::Cleaning));
    EXPECT_FALSE(services->GetPreworkingBuilding(BuildingServiceType::Cleaning));
    EXPECT_FALSE(services->IsBuildingWorking("Restaurant"));

    JumpTo(end.Hour, end.Minute + 15);
    EXPECT_FALSE(services->IsBuildingWorking("Laundry"));
    EXPECT_EQ(
        closings->CountIf([](const auto& e) { return e.Building->BuildingId() == "Laundry"; }), 1);
}

TEST_F(BuildingRules, HiringCostsOnlyWhenSomeoneIsHired) {
    const auto reception = BuildingNamed<ServiceBuilding>("Reception");
    const float price = reception->BuildingEconomy().EmployeeHirePrice;
    const auto shortages = Record<EventRequestNotEnoughCurrency>();
    const EventRequestHireEmployee hire{.BuildingId = "Reception"};
    // A shortage of 0.1 is reported as 1, since lacking amounts are rounded up to whole coins.
    SetCoins(price - 0.1f);
    ViewEventBus::Publish(hire);
    ASSERT_EQ(shortages->Count(), 1);
    EXPECT_EQ(shortages->First().CurrencyLacking, 1);

    SetCoins(3 * price);
    // The reception starts with one employee and takes at most three. Two requests are paid, the
    // third hires nobody and costs nothing, so one of the three prices is left.
    for (int i = 0; i < 3; ++i) ViewEventBus::Publish(hire);
    EXPECT_EQ(reception->CurrentTargetEmployeeCount(), 3);
    EXPECT_EQ(Coins(), price);

    // Two of these requests take effect; the last employee cannot be fired.
    for (int i = 0; i < 3; ++i) {
        ViewEventBus::Publish(EventRequestEmployeeFire{.BuildingId = "Reception"});
    }
    EXPECT_EQ(reception->CurrentTargetEmployeeCount(), 1);
}

} // namespace Testing
