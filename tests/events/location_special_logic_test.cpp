/*
 * Checks the logic tied to event locations through the running game: tests write locations, sold
 * resources or managers into the game state, then ask the service or publish on an event bus and
 * read the state back. Goal progress is derived from the saved locations, while steps come from a
 * milestone origin built by hand. The end of an event travels over the service bus, and its effect
 * on the managers is announced on the view bus. The last test drives a logic object directly,
 * without the service, to follow its subscriptions.
 */
#include "events/locations/brewery_location_special_logic.h"
#include "events/model/event_reward_milestone.h"
#include "events/model/live_events.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "support/game_state.h"
#include "world/locations/location_special_logic_service.h"
#include "world/model/events/location_events.h"

namespace Testing {
namespace {

class LocationSpecialLogicTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // Looked up on every call and dereferenced unchecked, so the game must have been started
    // first.
    static LocationSpecialLogicService& Logics() {
        return *Get::Service<LocationSpecialLogicService>();
    }

    // A saved event location of that kind, in the save's order.
    static Shared<LocationModel> AddLocation(const std::string& id, LocationType kind) {
        auto model = Make<LocationModel>();
        model->LocationType = kind;
        GameState::Progress().Locations.Set(id, model);
        return model;
    }
};

// Counts one event while it listens.
class CountingLogic : public BreweryLocationSpecialLogic {
public:
    int Heard = 0;

protected:
    void OnSubscribe(const EventLocationLoaded& /*e*/) override {
        // Both buses feed the same counter, so one publish on each adds two for every Subscribe
        // call made before.
        Subscribe<EventUpdatePaidManagers>([this] { ++Heard; });
        SubscribeOnView<EventUpdatePaidManagers>([this] { ++Heard; });
    }
};

} // namespace

TEST_F(LocationSpecialLogicTest, TheGoalOfEachKindIsItsProductSoldInTheFirstSavedLocation) {
    struct Case {
        LocationType Kind;
        ResourceType Product;
        ResourceType Other;
    };
    for (const auto& [kind, product, other] :
         {Case{LocationType::BreweryEvent, ResourceType::Beer, ResourceType::Chocolate},
          Case{LocationType::ChocolateEvent, ResourceType::Chocolate, ResourceType::Beer}}) {
        SCOPED_TRACE(NameOf(kind));
        // Ids carry the kind because both cases share one save: the second case starts with the
        // first one's locations still there, and its progress must be 0 all the same.
        const std::string first = NameOf(kind) + "A";
        // Nothing of the kind saved yet.
        EXPECT_EQ(Logics().GetProgressValue(kind), 0);
        EXPECT_TRUE(Logics().CheckStartPreCondition(kind));

        const auto model = AddLocation(first, kind);
        // Forty of the other product must count for nothing, in the progress as in the reward.
        model->TimeLimitedData->ResourcesSold.Set(other, 40);
        EXPECT_EQ(Logics().GetProgressValue(kind), 0);
        const auto logic = Logics().GetSpecialLogic(kind);
        EXPECT_FALSE(logic->IsRewardAvailable(first));

        model->TimeLimitedData->ResourcesSold.Set(product, 1);
        // The amounts tell the possible readings apart: a sum would give 100 and the last location
        // 99, so 1 can come only from the first. That single sale is also enough for the reward.
        AddLocation(NameOf(kind) + "B", kind)->TimeLimitedData->ResourcesSold.Set(product, 99);
        EXPECT_EQ(Logics().GetProgressValue(kind), 1);
        EXPECT_TRUE(logic->IsRewardAvailable(first));
        EXPECT_EQ(logic->GetEventName(), std::nullopt);
        EXPECT_EQ(logic->GetRandomUserEventName(), "");
    }
    // Each kind keeps one object; the regular inn has none.
    EXPECT_EQ(Logics().GetSpecialLogic(LocationType::BreweryEvent),
              Logics().GetSpecialLogic(LocationType::BreweryEvent));
    EXPECT_FALSE(Logics().GetSpecialLogic(LocationType::Regular));
}

TEST_F(LocationSpecialLogicTest, StepsFollowTheMilestones) {
    const auto logic = Logics().GetSpecialLogic(LocationType::ChocolateEvent);
    auto origin = Make<LocationEventGoalStateViewOrigin>(
        "Chocolate", Make<TimeLimitedLocationGoalData>(), nullptr);
    List<Shared<EventRewardMilestone>> milestones;
    // Ids start at 1, so the milestone at index 2 has id 3, the step expected once it is current.
    // With no current milestone the step equals the start step, 0.
    for (int i = 1; i <= 7; ++i) {
        auto milestone = Make<EventLocationRewardMilestone>();
        milestone->MilestoneId = i;
        milestones.Add(milestone);
    }
    origin->Milestones.SetValue(milestones);
    EXPECT_EQ(logic->GetStartStep(), 0);
    EXPECT_EQ(logic->GetMaxStep(*origin), 7);
    EXPECT_EQ(logic->GetStep(*origin), 0);
    origin->CurrentMilestone.SetValue(milestones[2]);
    EXPECT_EQ(logic->GetStep(*origin), 3);
}

TEST_F(LocationSpecialLogicTest, EndingTheBreweryTakesOnlyItsOneEventManagersAway) {
    using enum ManagerOfferType;
    // Held by reference, so the checks below read the list as the event's end leaves it.
    auto& managers = GameState::Installation().Managers;
    // Two entries are consumables of the brewery and must go; the lasting brewery managers and the
    // fishing consumable must stay, in their order, which leaves three of five.
    managers = {DoubleProfitBrewery, DoubleProfitBreweryConsumable, ExtendedOfflineIncomeBrewery,
                ExtendedOfflineIncomeBreweryConsumable, DoubleProfitFishingConsumable};
    int announced = 0;
    ViewEventBus::Subscribe<EventUpdatePaidManagers>(
        {this, [&announced](const EventUpdatePaidManagers&) { ++announced; }});

    ServiceEventBus::Publish(EventLocationEventFinished{
        .LocationModel = AddLocation("Brewery", LocationType::BreweryEvent)});
    EXPECT_EQ(managers, (List<ManagerOfferType>{DoubleProfitBrewery, ExtendedOfflineIncomeBrewery,
                                                DoubleProfitFishingConsumable}));
    EXPECT_EQ(announced, 1);
    // Nothing more to take: announced all the same.
    ServiceEventBus::Publish(
        EventLocationEventFinished{.LocationModel = GameState::Progress().Locations.At("Brewery")});
    EXPECT_EQ(managers.Count(), 3);
    EXPECT_EQ(announced, 2);
    // The chocolate kitchen's end touches nothing.
    ServiceEventBus::Publish(EventLocationEventFinished{
        .LocationModel = AddLocation("Chocolate", LocationType::ChocolateEvent)});
    EXPECT_EQ(managers.Count(), 3);
    EXPECT_EQ(announced, 2);
}

TEST_F(LocationSpecialLogicTest, UnsubscribeDropsWhatEverySubscribeAttached) {
    const auto logic = Make<CountingLogic>();
    logic->Init();
    logic->Subscribe(EventLocationLoaded{});
    // A second Subscribe without an Unsubscribe between adds handlers instead of replacing them:
    // two calls times two buses make 4.
    logic->Subscribe(EventLocationLoaded{});
    ServiceEventBus::Publish(EventUpdatePaidManagers{});
    ViewEventBus::Publish(EventUpdatePaidManagers{});
    EXPECT_EQ(logic->Heard, 4);
    // One call must undo both subscriptions on both buses; if it dropped just the latest, the next
    // two publishes would bring the count to 6.
    logic->Unsubscribe();
    ServiceEventBus::Publish(EventUpdatePaidManagers{});
    ViewEventBus::Publish(EventUpdatePaidManagers{});
    EXPECT_EQ(logic->Heard, 4);
}

} // namespace Testing
