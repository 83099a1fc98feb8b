#include "cards/model/collectible_events.h"
#include "content/loading_content_service.h"
#include "core/settings/settings_linker.h"
#include "presentation/model/location_info.h"
#include "state/income/average_economics_service.h"
#include "state/income/passive_income_system.h"
#include "state/model/events/income_events.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_surfing_service.h"
#include "state/wallet/resource_system.h"
#include "support/backend_game_test.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Testing {
namespace {

using namespace GameState;

// In the anglers' resort, with the old pier staffed and the jetty not built.
class FishingIncomeTest : public BackendGameTest {
protected:
    static constexpr const char* Id = "EventFishing";

    void SetUp() override {
        StartGame();
        EnterEventInn(Id);
        // The save is stamped once a second.
        RunFor(2);
        Pier("Pier").SetTargetEmployeesCount(2, true);
        Economics().TryRecalculate();
        ServiceEventBus::Subscribe<EventOfflineIncome>(
            {this, [this](const EventOfflineIncome& e) { Payouts.Add(e); }});
    }

    static AverageEconomicsService& Economics() { return *Get::Service<AverageEconomicsService>(); }
    static ResourceSystem& Stock() { return *Get::Service<ResourceSystem>(); }
    static ServiceBuilding& Pier(const std::string& id) {
        return *Get::Service<BuildingsSystem>()->GetBuildingById(id).As<ServiceBuilding>();
    }
    static float Passive() {
        float sum = 0;
        Get::Service<PassiveIncomeSystem>()->ForeachPassiveIncomeObject(
            [&](const auto& object) { sum += object->GetPassiveIncomePerGameHour(true); });
        return sum;
    }
    static LocationModel& Here() { return *Progress().Locations.At(Id); }

    List<EventOfflineIncome> Payouts;
};

TEST_F(FishingIncomeTest, OnlyStaffedOpenPiersLandFishAndEarn) {
    EXPECT_GT(*Economics().GetBuildingHourIncome("Pier"), 0);
    EXPECT_EQ(*Economics().GetBuildingHourIncome("Jetty"), 0) << "not built";
    EXPECT_GE(Economics().CurrentAverageIncomePerGameHour(),
              Economics().CurrentBaseAverageIncomePerGameHour());
    EXPECT_GT(Economics().CurrentBaseAverageIncomePerGameHour(), Passive());

    Pier("Pier").SetTargetEmployeesCount(0, true);
    Economics().TryRecalculate();
    EXPECT_EQ(*Economics().GetBuildingHourIncome("Pier"), 0) << "nobody hands out the rods";
    EXPECT_FLOAT_EQ(Economics().CurrentBaseAverageIncomePerGameHour(), Passive());
    EXPECT_EQ(Economics().GetOfflineIncomePerGameHourFishing(0, true), 0);
}

TEST_F(FishingIncomeTest, TheIncomeOfHoursScalesWithThemButRoomsAndParkingCountOnce) {
    Stock().SetResources(ResourceType::Bread, 0);
    const float one = Economics().GetOfflineIncomePerGameHour(1);
    const float ten = Economics().GetOfflineIncomePerGameHour(10);
    ASSERT_GT(one, Passive());
    EXPECT_NEAR(ten - Passive(), 10 * (one - Passive()), 1e-3f * ten);
    // With nothing over the capacity, what is left is what the bakery makes in an hour.
    const auto& bakery = Get::Service<BuildingsSystem>()->GetBuildingById("Bakery");
    const float baked = bakery.As<ProductionBuilding>()->GetResourceIncomePerGameHour(true);
    const float capacity = Stock().GetResourceCapacity(ResourceType::Bread);
    EXPECT_EQ(Economics().GetBreadAfterOfflineIncome(),
              static_cast<int>(0.9f * std::min(baked, capacity)));
    EXPECT_EQ(Here().TimeLimitedData->CustomEventKey.GetOr("LastLocationProgress"),
              ToText(Get::ViewVars().CurrentLocationStarsProgress.Value()));
}

// Both piers staffed, worked out by hand. A game hour is 40 real seconds: the old pier, one spot of
// 24 s, serves 40 / 24 = 5/3 visits an hour, the jetty, one spot of 30 s, 4/3; H = 3 and no other
// service is open. A visit takes 14 / 24 of a loaf on average, the bakery's 4 loaves allow 0.9 x 4,
// and the rooms and the parking count once. Arrivals over the day: 2.5 visits an angler, walkers
// every 30 minutes, cars held to the queue, min(40 / 3, 60 / 50, 40 / (1.2 x 2.5 x 27) x 2 places)
// = 80 / 81 an hour, so L = 2.5 x (2 + 80 / 81) / 25 x the hours of arrivals, at most H.
TEST_F(FishingIncomeTest, BothPiersWorkedOutByHand) {
    Hold(CurrencyType::Soft, 1e6f);
    ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = "Jetty"});
    RunFor(1);
    Pier("Jetty").SetTargetEmployeesCount(2, true);
    ASSERT_EQ(Get::Settings().Gameplay->GameTimeFactor, 90);
    ASSERT_EQ(Pier("Pier").GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration), 24);
    ASSERT_EQ(Pier("Jetty").GetSecondaryStatValue(BuildingSecondaryStatType::ServiceDuration), 30);
    ASSERT_EQ(Pier("Pier").GetActiveIncome(true), 73);
    ASSERT_EQ(Pier("Jetty").GetActiveIncome(true), 165);
    ASSERT_EQ(Stock().GetResourceCapacity(ResourceType::Bread), 30);
    ASSERT_FALSE(Pier("Restaurant").IsOpen());

    const float perVisit = 73.0f * 5 / 9 + 165.0f * 4 / 9;
    const float arrivals = 2.5f * (2 + 80.0f / 81) / 25;
    struct Case {
        GameDayTimeInterval Arrivals;
        float Visits;
        int Fish;
        int BreadLeft;
    };
    // Ten hours with 50 loaves over the capacity; the anglers eat 14 / 24 of the visits an hour.
    const Case cases[] = {
        // All day the piers are full: 3 visits an hour, 10 x (5/3 x 2 + 4/3 x 4) = 33 + 53 fish,
        // 17.5 loaves.
        {{{6, 0}, {20, 0}}, 3, 33 + 53, 32},
        // One hour of arrivals: 0.2988 visits an hour, 3 + 5 fish, 1.74 loaves.
        {{{6, 0}, {7, 0}}, arrivals, 3 + 5, 48},
    };
    for (const Case& c : cases) {
        Get::Service<LocationLoadService>()->CurrentLocationInfo()->GuestsSpawnTimeBounds =
            c.Arrivals;
        Stock().SetResources(ResourceType::Bread, 80);
        EXPECT_NEAR(Economics().GetOfflineIncomePerGameHour(10),
                    Passive() + 10 * c.Visits * perVisit, 1e-2f)
            << c.Visits;
        EXPECT_EQ(Economics().GetOfflineFishWeight(), c.Fish) << c.Visits;
        EXPECT_EQ(Economics().GetBreadAfterOfflineIncome(), c.BreadLeft) << c.Visits;
    }
}

TEST_F(FishingIncomeTest, BreadOverTheCapacityFeedsThePiersAtTheFullRate) {
    const float capacity = Stock().GetResourceCapacity(ResourceType::Bread);
    Stock().SetResources(ResourceType::Bread, capacity);
    Economics().GetOfflineIncomePerGameHour(20);
    const int regularFish = Economics().GetOfflineFishWeight();

    const float overcap = 1000;
    Stock().SetResources(ResourceType::Bread, capacity + overcap);
    const float withOvercap = Economics().GetOfflineIncomePerGameHour(20);
    EXPECT_GE(Economics().GetOfflineFishWeight(), regularFish);
    const int left = Economics().GetBreadAfterOfflineIncome();
    EXPECT_LT(left, overcap) << "the anglers took some";
    EXPECT_GT(left, 0) << "but not all of it in twenty hours";
    // Twice the hours take twice the bread while the stock lasts.
    Economics().GetOfflineIncomePerGameHour(40);
    EXPECT_NEAR(overcap - Economics().GetBreadAfterOfflineIncome(), 2 * (overcap - left), 2);
    EXPECT_GT(withOvercap, 0);
}

TEST_F(FishingIncomeTest, RareFishOfAnAbsenceComeWithTheChancesOfEachDay) {
    List<EventCollectibleObtain> dropped;
    ViewEventBus::Subscribe<EventCollectibleObtain>(
        {this, [&](const EventCollectibleObtain& e) { dropped.Add(e); }});
    Economics().GetOfflineIncomePerGameHour(180);
    // From 23:00 local time the first day has an hour, which is 90 game hours.
    const DateTime late = DateTime(2025, 3, 3, 23, 0, 0, DateTimeKind::Local);
    Economics().CalculateCollection(180, DateTimeUtils::DateTimeToUnixTime(late.ToUniversalTime()));
    const float factor = Get::Settings().Gameplay->GameTimeFactor;
    EXPECT_EQ(Logged.Count(Format("Collectible day1 {0}h", factor)), 1);
    EXPECT_EQ(Logged.Count(Format("Collectible day2 {0}h", 180 - factor)), 1);
    for (const EventCollectibleObtain& e : dropped) {
        EXPECT_TRUE(e.IsOfflineObtain);
        EXPECT_GT(e.Count, 0) << e.CollectibleId;
    }
}

TEST_F(FishingIncomeTest, TimeAwayLandsFishLeavesBreadAndShowsTheCatch) {
    Hold(CurrencyType::Soft, 1e5f);
    Stock().SetResources(ResourceType::Fish, 5);
    Play("away 18000");
    ASSERT_EQ(Payouts.Count(), 1);
    EXPECT_GT(Payouts[0].IncomeAmount, 0);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Soft), 1e5f + Payouts[0].ResultAmount);
    EXPECT_GT(Stock().GetResource(ResourceType::Fish), 5);
    // The resort still waits for its name: the report of the absence waits for that window.
    ASSERT_TRUE(IsShown(PopupType::FishingResortNameWindow));
    EXPECT_FALSE(IsShown(PopupType::FishingOfflineIncomeWindow));
    PopupManager::Instance()->HidePopupByType(PopupType::FishingResortNameWindow);
    EXPECT_TRUE(RunUntil([] { return IsShown(PopupType::FishingOfflineIncomeWindow); }, 5));
    EXPECT_FALSE(IsShown(PopupType::OfflineIncomeWindow));
    EXPECT_EQ(Here().LastUnixTime, DateTimeUtils::GetCurrentTime());
    if (const char* folder = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/FishingOfflineIncome.png", folder));
}

} // namespace
} // namespace Testing
