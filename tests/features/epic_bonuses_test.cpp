/*
 * Tests two bonuses that stay off until their feature is unlocked: guests who spend more, and
 * service spots that pay more for a time. Each test first changes the global economy and travels,
 * so that the location loads with the new values. The guest tests then publish check-ins and count
 * multipliers, while the spot test compares boosted objects with the sparkles on screen. A
 * multiplier or bonus of 1 means no effect, so the counters look for values above 1.
 */
#include "characters/guests/guest_character.h"
#include "characters/guests/guest_characters_system.h"
#include "characters/model/character_events.h"
#include "engine/scene/world.h"
#include "features/bonuses/epic_service_item_view.h"
#include "features/gating/feature_service.h"
#include "features/model/landmark_events.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/location_economy.h"
#include "support/game_state.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/room_building.h"
#include "world/interactables/interactable_object.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/locations/location_load_service.h"
#include "world/model/building_economy.h"
#include "world/model/events/building_events.h"

namespace Testing {
namespace {

class EpicBonusesTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // Changes the status only. For the spenders a test still needs a finished landmark or a
    // check-in before anybody is rolled.
    static void Unlock(FeatureType feature) {
        Get::Service<FeatureService>()->SetFeatureStatusByProgress(feature,
                                                                   FeatureStatusType::Unlocked);
    }
    // The balance is read when a location loads.
    void ReloadWith(const std::function<void(GlobalEconomy&)>& change) {
        change(Get::GlobalEconomy());
        TravelTo("Location1");
    }
    static LocationEconomy& Economy() {
        return *Get::Service<LocationLoadService>()->CurrentLocationEconomy();
    }
    // This is the live list, so loops that check guests in run over a copy of it.
    static const List<Shared<GuestCharacter>>& Guests() {
        return Get::Service<GuestCharactersSystem>()->GuestCharacters();
    }
    // As the reception does, into the inn's first room.
    static void CheckIn(const Shared<GuestCharacter>& guest) {
        ServiceEventBus::Publish(EventGuestCharacterCheckin{
            .HomeRoom =
                Get::Service<BuildingsSystem>()->GetBuildingById("Room1").As<RoomBuilding>(),
            .Character = guest});
    }
    static int BigSpenders() {
        return Guests().CountIf([](const Shared<GuestCharacter>& guest) {
            return guest->ViewOrigin->EpicMultiplayer.Value() > 1;
        });
    }

    // The guest spots of the first building of each kind, but for the reception and cleaning.
    static List<Shared<InteractableObject>> EligibleSpots() {
        List<Shared<InteractableObject>> spots;
        List<BuildingServiceType> seen;
        for (const auto& service : Economy().Services) {
            if (seen.Contains(service->Type)) continue;
            seen.Add(service->Type);
            if (service->Type == BuildingServiceType::Reception ||
                service->Type == BuildingServiceType::Cleaning)
                continue;
            for (const auto& spot :
                 Get::Service<InteractableObjectsSystem>()->GetInteractablesForService(service->Id))
                if (spot->IsActive() &&
                    spot->ActorTypes.Contains(InteractableObjectActorType::Guest))
                    spots.Add(spot);
        }
        return spots;
    }
    static int Boosted(const List<Shared<InteractableObject>>& spots) {
        return spots.CountIf([](const auto& spot) { return spot->InteractionBonus > 1; });
    }
    // Hidden views stay in the world, so only those active in the hierarchy are counted.
    static int Sparkles() {
        return World::Current().FindAll<EpicServiceItemView>().CountIf(
            [](const auto& view) { return view->GetNode().IsActiveInHierarchy(); });
    }
};

} // namespace

TEST_F(EpicBonusesTest, NoMoreGuestsSpendBigAtOnceThanTheLocationAllows) {
    // With a spawn share of 1 each roll succeeds, which leaves the limit as the only thing that
    // keeps guests out. The default of 5 differs from the location's own 2, so the result shows
    // which one applies.
    ReloadWith([](GlobalEconomy& economy) {
        economy.EpicSpenderData = {
            .BonusMultiplier = 3, .SpawnPercent = 1, .DefaultMaxEpicSpendersCount = 5};
    });
    ASSERT_EQ(Economy().GetLocationConstantValue("MaxEpicSpendersCount"), "2");
    // Three guests are one more than the limit, enough to see it hold.
    ASSERT_TRUE(RunUntil([] { return Guests().Count() >= 3; }, 600));
    RunFor(60);
    EXPECT_EQ(BigSpenders(), 0); // still locked

    // Finishing the landmark that unlocks it rolls for everybody present.
    Unlock(FeatureType::EpicSpender);
    ServiceEventBus::Publish(
        EventLandmarkBuildEnded{.LandmarkBonusType = FeatureType::EpicSpender});
    EXPECT_EQ(BigSpenders(), 2);
    // Checking everybody in rolls again, and the two places must not be exceeded.
    for (const auto& guest : List(Guests())) CheckIn(guest);
    EXPECT_EQ(BigSpenders(), 2);

    // One who leaves makes room for the next who checks in.
    const Shared<GuestCharacter> leaving = *Guests().Find(
        [](const auto& guest) { return guest->ViewOrigin->EpicMultiplayer.Value() == 3; });
    // Leaving resets the multiplier to 1, and that frees the place: the count falls from 2 to 1
    // until the next check-in fills it.
    leaving->Destroy();
    EXPECT_EQ(leaving->ViewOrigin->EpicMultiplayer.Value(), 1);
    EXPECT_EQ(BigSpenders(), 1);
    const Shared<GuestCharacter> next = *Guests().Find(
        [](const auto& guest) { return guest->ViewOrigin->EpicMultiplayer.Value() == 1; });
    CheckIn(next);
    EXPECT_EQ(next->ViewOrigin->EpicMultiplayer.Value(), 3);
    EXPECT_EQ(BigSpenders(), 2);
}

TEST_F(EpicBonusesTest, WithoutAWholeNumberTheDefaultLimitHolds) {
    ReloadWith([](GlobalEconomy& economy) {
        economy.EpicSpenderData = {
            .BonusMultiplier = 2, .SpawnPercent = 1, .DefaultMaxEpicSpendersCount = 1};
    });
    // If 2.5 were read as 2, two guests would spend big. The count of 1 at the end shows that the
    // default is used instead.
    for (auto& constant : Economy().LocationConstants)
        if (constant.id == "MaxEpicSpendersCount") constant.value = "2.5";
    // Going away and back loads the location again, so that the changed constant is read.
    TravelTo("Location0");
    TravelTo("Location1");
    Unlock(FeatureType::EpicSpender);
    ASSERT_TRUE(RunUntil([] { return Guests().Count() >= 3; }, 600));
    for (const auto& guest : List(Guests())) CheckIn(guest);
    EXPECT_EQ(BigSpenders(), 1);
}

TEST_F(EpicBonusesTest, AShareOfTheServiceSpotsIsBoostedAndChosenAgainAfterItsTime) {
    ReloadWith([](GlobalEconomy& economy) {
        economy.EpicServiceData = {
            .BonusMultiplier = 2, .LifetimeDuration = 600, .AvailablePercent = 0.3f};
    });
    // The two purchases add further kinds of service and so more guest spots. The money is topped
    // up before each one.
    for (const auto& economyId : {"Restaurant", "Bar"}) {
        GameState::Hold(CurrencyType::Soft, 1e9f);
        ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = economyId});
        RunFor(1);
    }
    const List<Shared<InteractableObject>> spots = EligibleSpots();
    ASSERT_FALSE(spots.IsEmpty());
    EXPECT_EQ(Boosted(spots), 0);

    Unlock(FeatureType::EpicService);
    // The share is rounded up: 7 spots would give 2.1 and so 3 boosted ones.
    const int expected = static_cast<int>(std::ceil(0.3 * spots.Count()));
    EXPECT_EQ(Boosted(spots), expected);
    RunFor(1);
    EXPECT_EQ(Sparkles(), expected);

    // Two game minutes fall short of the lifetime, so the same number must still sparkle.
    RunGameMinutes(2);
    EXPECT_EQ(Sparkles(), expected);
    Pass(TimeSpan::FromSeconds(600));
    RunGameMinutes(1);
    // The old sparkles fade while the new ones start.
    EXPECT_EQ(Sparkles(), 2 * expected);
    // The number of boosted spots does not double with the sparkles, as the old spots lose their
    // bonus at once.
    EXPECT_EQ(Boosted(spots), expected);
    RunFor(2);
    EXPECT_EQ(Sparkles(), expected);

    // The feature is locked before the journey, so the next location loads without boosting any
    // spots.
    Get::Service<FeatureService>()->SetFeatureStatusByProgress(FeatureType::EpicService,
                                                               FeatureStatusType::Locked);
    TravelTo("Location0");
    RunFor(2);
    EXPECT_EQ(Sparkles(), 0);
}

} // namespace Testing
