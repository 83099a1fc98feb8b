/*
 * Exercises the fishing event, from one draw of a fish to the clean-up when the event ends. The
 * draw is tested as a plain static call on hand-made pools. The other tests start a game, enter
 * the event inn and drive the special logic by publishing events or calling it directly. Results
 * are read back from the saved location, the player's progress, the installed managers and the
 * events sent in reply. Because that state lives in the game's services, a test first sets the
 * availability, currency or tutorial state it depends on.
 */
#include "cards/collectibles/collectible_service.h"
#include "cards/model/collectible_events.h"
#include "cards/model/fishing_events.h"
#include "content/loading_content_service.h"
#include "events/locations/fishing_location_special_logic.h"
#include "events/model/live_events.h"
#include "screens/model/screen_events.h"
#include "state/model/balance/event_economies.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_surfing_service.h"
#include "support/backend_game_test.h"
#include "support/game_state.h"
#include "ui/windows/popup_queue_service.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/locations/location_special_logic_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Testing {
namespace {

using FishingLogic = FishingLocationSpecialLogic;

// Fills in the id and the drop chance only, and leaves all other balance data at its defaults.
Shared<CollectibleItemViewOrigin> Fish(const std::string& id, float chance) {
    auto data = Make<CollectibleItemEconomyData>();
    data->CollectibleId = id;
    data->DropChance = chance;
    return Make<CollectibleItemViewOrigin>(data);
}

class FishingCatch : public GameTest {
protected:
    void SetUp() override { StartGame(); }
};

// The running sums of this pool are 0.5, 0.8 and 1. A roll of 0.5 still takes A because the bound
// is inclusive, 0.51 passes A and stops at B, and 0.81 passes 0.8 and reaches C.
TEST_F(FishingCatch, TakesTheFirstFishWhoseRunningSumReachesTheRoll) {
    const List<Shared<CollectibleItemViewOrigin>> pool{Fish("A", 0.5f), Fish("B", 0.3f),
                                                       Fish("C", 0.2f)};
    const std::pair<float, const char*> cases[] = {
        {0, "A"}, {0.5f, "A"}, {0.51f, "B"}, {0.81f, "C"}, {1, "C"}};
    for (const auto& [roll, expected] : cases) {
        const auto caught = FishingLogic::DrawCatch(pool, roll);
        // Stops on an empty result, since the next check dereferences it.
        ASSERT_TRUE(caught) << roll;
        EXPECT_EQ(caught->CollectibleId(), expected) << roll;
    }
    // Chances need not add up to 1: here the sum ends at 0.2, the roll of 0.5 is never reached and
    // nothing is caught. An empty pool gives nothing even for a roll of 0.
    EXPECT_FALSE(FishingLogic::DrawCatch({Fish("A", 0.2f)}, 0.5f));
    EXPECT_FALSE(FishingLogic::DrawCatch({}, 0));
}

class FishingLocationTest : public BackendGameTest {
protected:
    void SetUp() override {
        StartGame();
        EnterEventInn(Id);
        Step(10);
    }

    static constexpr const char* Id = "EventFishing";

    static FishingLogic& Fishing() {
        return *Get::Service<LocationSpecialLogicService>()
                    ->GetSpecialLogic(LocationType::FishingEvent)
                    .As<FishingLogic>();
    }
    static LocationModel& Here() { return *GameState::Progress().Locations.At("EventFishing"); }
    // The fish are saved as one string of ids joined by commas, so comparing it checks order and
    // duplicates as well as membership.
    static std::string SavedFish() {
        return Here().TimeLimitedData->CustomEventKey.GetOr(FishingLogic::FishingEventFishIds);
    }
    // Writes to the view object held by the service, so the flag stays in force for later lists
    // and draws until it is set again.
    static void SetAvailable(const std::string& id, bool isAvailable) {
        Get::Service<CollectibleService>()
            ->GetCollectibleItemViewOriginById(id)
            ->IsAvailable.SetValue(isAvailable);
    }
    // The result is empty when no building has this id, so callers that dereference it must name a
    // building of the inn.
    static Shared<FishingBuilding> Pier(const std::string& id) {
        return Get::Service<BuildingsSystem>()
            ->GetBuildingsOfType<FishingBuilding>()
            .FirstOrDefault([&](const auto& pier) { return pier->BuildingId() == id; });
    }
};

TEST_F(FishingLocationTest, TheFishListKeepsTheFirstFishAndThoseThatCanBeCaughtOfOpenPiers) {
    // Only the old pier is open: Perch, Carp, Crab and Lobster, of which only Crab can be caught.
    for (const char* id : {"Perch", "Carp", "Lobster", "Squid", "Shark"}) SetAvailable(id, false);
    SetAvailable("Crab", true);
    // Announces a purchase without making one, which is enough to have the list built again from
    // the flags above. Perch stays in it although it is unavailable, because it is the first fish.
    ServiceEventBus::Publish(EventBuildingPurchased{.BuildingId = "Pier", .EconomyId = "Pier"});
    EXPECT_EQ(SavedFish(), "Perch,Crab");

    // The jetty adds its own fish, each only once.
    SetAvailable("Shark", true);
    // The money must be there before the purchase is requested, or the jetty would not open.
    GameState::Hold(CurrencyType::Soft, 1e6f);
    ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = "Jetty"});
    Step();
    ASSERT_TRUE(Pier("Jetty")->IsOpen());
    EXPECT_EQ(SavedFish(), "Perch,Crab,Shark");
}

TEST_F(FishingLocationTest, ACatchDrawsAFishAndAlwaysShowsTheWeight) {
    List<EventCollectibleObtain> obtained;
    List<EventRequestFishCatchIncomeWorldAnimation> shown;
    // Both handlers have run by the time Publish returns, so the lists are checked without a Step
    // in between.
    ViewEventBus::Subscribe<EventCollectibleObtain>(
        {this, [&](const EventCollectibleObtain& e) { obtained.Add(e); }});
    ViewEventBus::Subscribe<EventRequestFishCatchIncomeWorldAnimation>(
        {this, [&](const EventRequestFishCatchIncomeWorldAnimation& e) { shown.Add(e); }});
    const auto pier = Get::Service<LocationLoadService>()
                          ->CurrentLocationEconomy()
                          .As<FishingLocationEventEconomy>()
                          ->Fishings[0];

    // Nothing that can be caught: only the weight shows.
    for (const std::string& id : pier->CollectibleItems) SetAvailable(id, false);
    ViewEventBus::Publish(EventFishingActionSuccess{.FishingBuildingEconomy = pier});
    ASSERT_EQ(shown.Count(), 1);
    EXPECT_TRUE(obtained.IsEmpty());
    // An empty id stands for "no fish"; the count of catches further down relies on it.
    EXPECT_EQ(shown[0].CollectibleId, "");
    EXPECT_EQ(shown[0].RarityType, RarityType::Rare);
    EXPECT_EQ(shown[0].Amount, pier->ResourceGeneration);
    EXPECT_EQ(shown[0].ResourceType, ResourceType::Fish);

    // A sure catch: its chance covers every roll.
    SetAvailable(pier->CollectibleItems[0], true);
    const auto perch = Get::Service<CollectibleService>()->GetCollectibleItemViewOriginById(
        pier->CollectibleItems[0]);
    const int before = perch->ItemsCount.Value();
    // The chance comes from the balance data, so the number of catches in 20 tries is not known in
    // advance.
    const float chance = perch->DropChance();
    for (int i = 0; i < 20; ++i)
        ViewEventBus::Publish(EventFishingActionSuccess{.FishingBuildingEconomy = pier});
    // One animation from the empty try plus 20 from the loop.
    ASSERT_EQ(shown.Count(), 21);
    EXPECT_EQ(obtained.Count(), shown.CountIf([](auto& e) { return !e.CollectibleId.empty(); }));
    // Holds for any number of catches, as each one adds exactly one item.
    EXPECT_EQ(perch->ItemsCount.Value(), before + obtained.Count());
    if (chance >= 1) EXPECT_EQ(obtained.Count(), 20);
}

TEST_F(FishingLocationTest, TheResortIsNamedAgainAtEachStartAndRewardsWaitForItsLesson) {
    Fishing().OnLocationStart("EventFishing");
    Get::Service<PopupQueueService>()->RemoveFromQueue(PopupType::FishingResortNameWindow);
    const std::string flag = "IsUserFishingResortNameShowed";
    // "0" means that the naming window is still to be shown.
    EXPECT_EQ(GameState::Progress().UserKeyValueProperty.GetOr(flag), "0");
    ViewEventBus::Publish(EventSaveSchoolName{.SchoolName = "Salty Dog"});
    EXPECT_EQ(Fishing().GetEventName(), "Salty Dog");
    // The window marks itself shown; the next event asks again.
    Fishing().GetResortNameWindowArgs().ShowCallback();
    EXPECT_NE(GameState::Progress().UserKeyValueProperty.GetOr(flag), "0");
    Fishing().OnLocationStart("EventFishing");
    EXPECT_EQ(GameState::Progress().UserKeyValueProperty.GetOr(flag), "0");

    Here().TimeLimitedData->ResourcesCurrent.Set(ResourceType::Fish, 12);
    EXPECT_EQ(Fishing().GetProgressValue(), 12);
    // Two conditions must hold together: the tutorial module is completed and there is fish. With
    // 12 fish the module alone decides; with the module done, 0 fish still gives no reward.
    GameState::Progress().CompletedTutorModules.Remove("Tutor_FishingStart");
    EXPECT_FALSE(Fishing().IsRewardAvailable("EventFishing"));
    GameState::Progress().CompletedTutorModules.Add("Tutor_FishingStart");
    EXPECT_TRUE(Fishing().IsRewardAvailable("EventFishing"));
    Here().TimeLimitedData->ResourcesCurrent.Set(ResourceType::Fish, 0);
    EXPECT_FALSE(Fishing().IsRewardAvailable("EventFishing"));
}

TEST_F(FishingLocationTest, TheEndOfTheEventTakesItsOneEventManagersOnly) {
    GameState::Installation().Managers = {
        ManagerOfferType::DoubleProfitFishingConsumable, ManagerOfferType::FishPoolManager,
        ManagerOfferType::ExtendedOfflineIncomeFishingConsumable,
        ManagerOfferType::FishPoolManagerConsumable, ManagerOfferType::DoubleProfitFishing};
    int announced = 0;
    ViewEventBus::Subscribe<EventUpdatePaidManagers>({this, [&] { ++announced; }});
    Fishing().ProcessFinishLocation();
    // The three consumable managers are gone, and the two lasting ones keep their order.
    EXPECT_EQ(GameState::Installation().Managers,
              (List<ManagerOfferType>{ManagerOfferType::FishPoolManager,
                                      ManagerOfferType::DoubleProfitFishing}));
    // One announcement covers the whole removal, not one for each manager.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Fishing().GetStartStep(), -1);
}

// Shows the inn as a player finds it, for a look at its picture.
TEST_F(FishingLocationTest, TheInnPlays) {
    GameState::Hold(CurrencyType::Soft, 1e5f);
    Pier("Pier")->SetTargetEmployeesCount(2, true);
    RunGameMinutes(180);
    EXPECT_GT(Here().TimeLimitedData->ResourcesCurrent.GetOr(ResourceType::Fish), 0);
    // Without the variable the test ends here, after checking that three hours of play brought in
    // fish.
    const char* folder = std::getenv("HARTHOLD_SHOTS");
    if (!folder) return;
    // The naming window would cover the inn, so it gets its own picture and is closed first.
    if (GameState::IsShown(PopupType::FishingResortNameWindow)) {
        Play(Format("screenshot {0}/FishingResortNameWindow.png", folder));
        PopupManager::Instance()->HidePopupByType(PopupType::FishingResortNameWindow);
    }
    Play("zoom -4 \n wait 1");
    Play(Format("screenshot {0}/EventFishing.png \n drag 300 500 800 1400 \n wait 1 \n "
                "screenshot {0}/EventFishingPiers.png",
                folder));
}

} // namespace
} // namespace Testing
