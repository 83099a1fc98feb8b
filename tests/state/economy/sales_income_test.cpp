// The brewery and the chocolate kitchen earn by what their bar and loading bay sell.
#include "core/settings/settings_linker.h"
#include "state/income/average_economics_service.h"
#include "state/model/balance/event_economies.h"
#include "state/model/events/income_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/wallet/resource_system.h"
#include "support/game_state.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/buildings/service_buildings_system.h"
#include "world/buildings/utility_buildings.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"

namespace Testing {
namespace {

using namespace GameState;

struct Twin {
    const char* Id;
    ResourceType Product;
    const char* Storage;
    std::string Suffix;
};
const Twin Brewery{"EventBrewery", ResourceType::Beer, "Cellar", ""};
const Twin Chocolate{"EventChocolate", ResourceType::Chocolate, "Larder", "_Choc"};

class SalesIncomeTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        ServiceEventBus::Subscribe<EventOfflineIncome>(
            {this, [this](const EventOfflineIncome& e) { Payouts.Add(e); }});
    }

    void Enter(const Twin& twin) {
        TravelTo(twin.Id);
        Hold(CurrencyType::Soft, 1e6f);
        // The bar and the loading bay staffed, so that both sell.
        ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = "Export"});
        for (const char* id : {"Bar", "LoadingBay"}) Service(id).SetTargetEmployeesCount(2, true);
        RunFor(1);
    }

    static AverageEconomicsService& Economics() { return *Get::Service<AverageEconomicsService>(); }
    static ResourceSystem& Resources() { return *Get::Service<ResourceSystem>(); }
    static ServiceBuilding& Service(const std::string& id) {
        return *Get::Service<ServiceBuildingsSystem>()->GetBuilding(id);
    }
    static LocationModel& Saved(const Twin& twin) { return *Progress().Locations.At(twin.Id); }
    // The working values, as the estimate leaves them in the save.
    static float Kept(const Twin& twin, const std::string& key) {
        return ParseFloat(Saved(twin).TimeLimitedData->CustomEventKey.At(key + twin.Suffix))
            .value();
    }
    static float Hours(const ServiceBuilding& building) {
        return building.Origin().WorkingHours.HoursInterval();
    }

    List<EventOfflineIncome> Payouts;
};

} // namespace

TEST_F(SalesIncomeTest, TheBarsShareFollowsTheWholeHundredsOfItsRows) {
    Enter(Brewery);
    auto& rows = Get::Service<LocationLoadService>()
                     ->CurrentLocationEconomy()
                     .As<BreweryLocationEventEconomy>()
                     ->BeerCoefData;
    rows = {{.LocationProgress = 0, .BeerCoef = 0.9f},
            {.LocationProgress = 50, .BeerCoef = 0.7f},
            {.LocationProgress = 100, .BeerCoef = 0.5f}};
    for (const auto& [progress, share] :
         {std::pair{0.0f, 0.7f}, {0.6f, 0.7f}, {0.99f, 0.7f}, {1.0f, 0.5f}}) {
        Get::ViewVars().CurrentLocationStarsProgress.SetValue(progress);
        EXPECT_FLOAT_EQ(Economics().GetBeerCoefficient(), share) << progress;
        EXPECT_FLOAT_EQ(Economics().GetChocolateCoefficient(), share) << progress;
    }
}

TEST_F(SalesIncomeTest, ADayIsPricedByTheBarAndTheLoadingBayAndSplitByTheirUpgrades) {
    Enter(Brewery);
    Resources().SetResources(ResourceType::Beer, 0);
    Economics().TryRecalculate();
    const ServiceBuilding& bar = Service("Bar");
    const ServiceBuilding& bay = Service("LoadingBay");
    const float sellRate = Economics().GetBeerSellRate();
    ASSERT_GT(sellRate, 0);
    EXPECT_EQ(sellRate, std::trunc(sellRate));

    // Without the stock over the capacity, a day is the passive income and the units that the
    // production and the storage let the services sell.
    const float turnover = Kept(Brewery, "Turnover");
    EXPECT_FLOAT_EQ(Kept(Brewery, "TurnoverMax"), sellRate / 24 * Hours(bar));
    EXPECT_EQ(Kept(Brewery, "OverCapMelt"), 0);
    const float coef = Economics().GetBeerCoefficient();
    const float price =
        coef * bar.GetActiveIncome(true) / bar.GetCurrentHourResourceSpending() +
        (1 - coef) * bay.GetActiveIncome(true) / bay.GetCurrentHourResourceSpending();
    const float parking = Get::Service<BuildingsSystem>()
                              ->GetBuildingOfType<ParkingBuilding>()
                              ->GetPassiveIncomePerGameHour(true);
    EXPECT_NEAR(Economics().GetOfflineIncomePerGameHourBrewery(24, true, false),
                parking + price * std::trunc(24 * turnover), 0.01f);

    // The hour is shared by the bar and the loading bay, the bar's upgrades weighing 0.7 and the
    // bay's 0.3; staff salaries come off.
    const float perHour = Economics().CurrentBaseAverageIncomePerGameHour();
    const float barIncome = *Economics().GetBuildingHourIncome("Bar") + bar.TotalSalary() / 24;
    const float bayIncome =
        *Economics().GetBuildingHourIncome("LoadingBay") + bay.TotalSalary() / 24;
    EXPECT_NEAR(barIncome + bayIncome, perHour, 0.01f);
    EXPECT_NEAR(barIncome / bayIncome,
                0.7f * bar.GetViewOrigin()->GetFullUpgradesProgress(false) /
                    (0.3f * bay.GetViewOrigin()->GetFullUpgradesProgress(false)),
                0.01f);
    EXPECT_GT(Economics().CurrentAverageIncomePerGameHour(), 0);
}

// The brewery as it opens, with two at the bar and two at the loading bay, worked out by hand.
// A game hour is 40 real seconds. The bar's walk-in drinkers come every 24 minutes and need 12 s:
// 10 / ((24 + 20 + 12) / 40) = 7.14 an hour, twice that at a bar; the mounted ones, whose ride
// counts 3 more, are held to 2 parking places x 0.5 / 40 = 0.025 and count twice too. Four seats
// serve 4 / (12 / 40) = 13.33 an hour, so the bar sells trunc(13.33 x 1 x 15.75 / 24) = 8 mugs. The
// carts are held to 0.025 as well, so the loading bay sells trunc(0.025 x 4 x 14.75 / 24) = 0.
TEST_F(SalesIncomeTest, TheOpeningBreweryWorkedOutByHand) {
    Enter(Brewery);
    const ServiceBuilding& bar = Service("Bar");
    const ServiceBuilding& bay = Service("LoadingBay");
    ASSERT_EQ(Get::Settings().Gameplay->GameTimeFactor, 90);
    ASSERT_EQ(bar.GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration), 12);
    ASSERT_EQ(bay.GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration), 20);
    ASSERT_EQ(bar.CurrentServingCapacity(), 4);
    ASSERT_EQ(bay.GetOneTimeResourceSpendAmount(), 4);
    ASSERT_EQ(
        Get::Service<BuildingsSystem>()->GetBuildingOfType<ParkingBuilding>()->GetPrimaryStatValue(
            BuildingPrimaryStatType::ParkingDuration),
        3);
    ASSERT_EQ(bar.GetActiveIncome(true), 59);
    ASSERT_EQ(bay.GetActiveIncome(true), 260);
    ASSERT_EQ(Resources().GetResourceCapacity(ResourceType::Beer), 60);
    EXPECT_EQ(Economics().GetBeerSellRate(), 8);
    // Below half of the stars the row of 50 holds: the bar has 0.7 of a mug's price.
    EXPECT_FLOAT_EQ(Economics().GetBeerCoefficient(), 0.7f);
    const float price = 0.7f * 59 / 1 + 0.3f * 260 / 4;
    const float parking = Get::Service<BuildingsSystem>()
                              ->GetBuildingOfType<ParkingBuilding>()
                              ->GetPassiveIncomePerGameHour(true);

    // The brewhouse makes 5 an hour, all of which the bar could sell: 5 x 15.75 / 24 = 3.28125 an
    // hour at the bar's hours, 8 x 15.75 / 24 = 5.25 with plenty in the cellar.
    struct Case {
        float Stock;
        float Income;
        float Melt;
        int Sold;
        int StockAfter;
    };
    const Case cases[] = {
        // A day sells trunc(24 x 3.28125) = 78; trunc(5 - 78.75) = -73 is refilled by 78.75 to 5.
        {5, parking + price * 78, 0, 78, 5},
        // 105 over the 60 of the cellar take 105 / 5.25 = 20 hours to sell, then 4 hours at the
        // plain rate: 105 + 13.125 = 118 sold, 46 left, refilled by 4 x 3.28125 to 59.
        {165, parking + price * 5.25f * 20 + price * 13, 20, 118, 59},
    };
    for (const Case& c : cases) {
        Resources().SetResources(ResourceType::Beer, c.Stock);
        EXPECT_NEAR(Economics().GetOfflineIncomePerGameHourBrewery(24, true, true), c.Income, 0.01f)
            << c.Stock;
        EXPECT_FLOAT_EQ(Kept(Brewery, "Turnover"), 3.28125f);
        EXPECT_FLOAT_EQ(Kept(Brewery, "TurnoverMax"), 5.25f);
        EXPECT_FLOAT_EQ(Kept(Brewery, "OverCapMelt"), c.Melt);
        int stock = static_cast<int>(c.Stock);
        EXPECT_EQ(Economics().GetOfflineSellBear(24, stock), c.Sold) << c.Stock;
        EXPECT_EQ(stock, c.StockAfter) << c.Stock;
    }
}

TEST_F(SalesIncomeTest, StockOverTheCapacitySellsFirstAndTheRefillStopsAtTheCapacity) {
    for (const Twin& twin : {Brewery, Chocolate}) {
        SCOPED_TRACE(twin.Id);
        Enter(twin);
        const auto sell = [&](float hours, int& stock) {
            return twin.Product == ResourceType::Beer
                       ? Economics().GetOfflineSellBear(hours, stock)
                       : Economics().GetOfflineSellChocolate(hours, stock);
        };
        const float capacity = Resources().GetResourceCapacity(twin.Product);
        ASSERT_GT(capacity, 0);

        // Below the capacity: the turnover of every hour, then the production refills.
        Resources().SetResources(twin.Product, capacity / 2);
        Economics().TryRecalculate();
        const float turnover = Kept(twin, "Turnover");
        const float made = Economics().CurrentAverageResourcesPerGameHour().At(twin.Product);
        ASSERT_GT(turnover, 0);
        int stock = static_cast<int>(capacity / 2);
        EXPECT_EQ(sell(10, stock), static_cast<int>(turnover * 10));
        EXPECT_EQ(stock, static_cast<int>(std::min(
                             std::trunc(capacity / 2 - turnover * 10) + made * 10, capacity)));

        // Above it: the surplus goes at the full rate first, and the stock is not refilled past
        // the capacity.
        const float surplus = 200;
        Resources().SetResources(twin.Product, capacity + surplus);
        Economics().TryRecalculate();
        const float melt = Kept(twin, "OverCapMelt");
        const float full = Kept(twin, "TurnoverMax");
        EXPECT_FLOAT_EQ(melt, surplus / full);
        stock = static_cast<int>(capacity + surplus);
        const float hours = melt + 100;
        const int sold = sell(hours, stock);
        EXPECT_EQ(sold, static_cast<int>(full * melt + turnover * 100));
        EXPECT_LE(stock, capacity);
        EXPECT_GE(stock, 0);
        // Whatever the hours, never more than was there and could be made.
        int empty = 0;
        sell(1000, empty);
        EXPECT_GE(empty, 0);
        EXPECT_LE(empty, capacity);
    }
}

TEST_F(SalesIncomeTest, TimeAwayInTheBreweryPaysItsSalesAndCountsThem) {
    Enter(Brewery);
    Resources().SetResources(ResourceType::Beer, 30);
    RunFor(1);
    const float soldBefore =
        Saved(Brewery).TimeLimitedData->ResourcesSold.GetOr(ResourceType::Beer);
    const float coins = Held(CurrencyType::Soft);
    Play("away 3600");
    ASSERT_EQ(Payouts.Count(), 1);
    const float gameHours = Get::Settings().Gameplay->GameTimeFactor;
    EXPECT_GT(Payouts[0].IncomeAmount, 0);
    EXPECT_NEAR(Payouts[0].SpendingAmount,
                gameHours * Economics().CurrentAverageSpendingPerGameHour(), 1);
    EXPECT_NEAR(Held(CurrencyType::Soft), coins + Payouts[0].ResultAmount, 1);
    EXPECT_TRUE(IsShown(PopupType::BreweryOfflineIncomeWindow));
    EXPECT_FALSE(IsShown(PopupType::OfflineIncomeWindow));
    RunFor(1);
    EXPECT_GT(Saved(Brewery).TimeLimitedData->ResourcesSold.GetOr(ResourceType::Beer), soldBefore);
    EXPECT_LE(Resources().GetResource(ResourceType::Beer),
              Resources().GetResourceCapacity(ResourceType::Beer));
}

} // namespace Testing
