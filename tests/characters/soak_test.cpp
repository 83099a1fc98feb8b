/*
 * Plays two game days of ten-minute rounds on fully opened inns, shaking up staff counts, arrivals
 * and the loaded location at random, and checks each round that no guest stands idle for too long.
 * It then blocks new guests, lets the stays run out and checks that points, queues, rooms and
 * transports are all released. The helpers look their services up on every call, and the buildings
 * they see belong to the loaded location, so travel must be followed by opening the buildings
 * again. A short second test covers guests just after they spawn.
 */
#include "characters/employees/employee_character.h"
#include "characters/employees/employee_characters_system.h"
#include "characters/guests/guest_character_ai.h"
#include "characters/guests/guest_characters_spawn_system.h"
#include "characters/guests/guest_characters_system.h"
#include "characters/model/character_events.h"
#include "engine/base/random.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "world/buildings/service_buildings_system.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"
#include "world/rooms/room_buildings_system.h"
#include "world/vehicles/transport_system.h"
#include "world/world_test.h"

namespace Testing {

// Days of busy inns, disturbed at random.
class SoakTest : public WorldTest {
protected:
    static constexpr int MinutesPerRound = 10;
    // 24 * 60 / 10 gives 144 rounds a day, so the two-day soak makes 288, and the 18 rounds below
    // stand for three game hours.
    static constexpr int RoundsPerDay = 24 * 60 / MinutesPerRound;
    // No errand but sleep takes this long.
    static constexpr int StuckRounds = 18;

    static const List<Shared<GuestCharacter>>& Guests() {
        return Get::Service<GuestCharactersSystem>()->GuestCharacters();
    }
    static GuestCharactersSpawnSystem& Spawner() {
        return *Get::Service<GuestCharactersSpawnSystem>();
    }
    static InteractableObjectsSystem::Points PointsOf(const Shared<Building>& building) {
        return Get::Service<InteractableObjectsSystem>()->GetInteractables(building);
    }

    // Buildings that are already open are skipped, so a return to an inn publishes no second
    // purchase for them.
    static void BuildEverything() {
        for (const Shared<Building>& building : Buildings().Buildings()) {
            if (building->IsOpen()) continue;
            building->Open();
            ServiceEventBus::Publish(EventBuildingPurchased{.BuildingId = building->BuildingId(),
                                                            .EconomyId = building->EconomyId()});
            if (Random::Range(0, 2) == 0) building->SetAllUpgradesFull();
        }
        SetCoins(1e6f);
    }

    // The roll falls in 0 to 99: 30 values change a head count, 20 bring guests, one travels and
    // 49 do nothing. Over 288 rounds that makes about three trips.
    void Disturb() {
        const auto services = Get::Service<ServiceBuildingsSystem>()->ServiceBuildings();
        const int roll = Random::Range(0, 100);
        if (roll < 30) {
            services[Random::Range(0, services.Count())]->SetTargetEmployeesCount(
                Random::Range(1, 4), true);
        } else if (roll < 50) {
            Spawner().PerformAutoSpawn(roll % 2 == 0, InteractableObjectActorType::Guest);
        } else if (roll == 50) {
            const bool isHome = Get::ViewVars().CurrentLocationId.Value() == "Location0";
            TravelTo(isHome ? "Location1" : "Location0");
            BuildEverything();
        }
        // The random number of steps lets the next round begin at a varying moment of the guests'
        // errands.
        Step(Random::Range(0, 20));
    }

    void ExpectNobodyStuck() {
        for (const Shared<GuestCharacter>& guest : Guests()) {
            Sighting& last = _sightings.GetOrAdd(guest->Id());
            // Compared before the sighting is overwritten below. A guest who is awake, in the same
            // state and within 0.01 of the old spot adds a round; 17 such rounds in a row pass and
            // the 18th fails.
            const bool isBusy = guest->State() == GuestCharacterState::Sleeping ||
                                guest->State() != last.State ||
                                Distance(guest->Position(), last.Position) > 0.01f;
            last = {guest->Position(), guest->State(), isBusy ? 0 : last.Rounds + 1};
            ASSERT_LT(last.Rounds, StuckRounds) << guest->Id() << " " << NameOf(guest->State());
        }
    }

    static void ExpectNothingHeld() {
        for (const Shared<Building>& building : Buildings().Buildings()) {
            for (const Shared<InteractableObject>& point : PointsOf(building)) {
                EXPECT_FALSE(point->IsOccupied() || point->IsServed) << point->Id;
                EXPECT_TRUE(!point->Queue || point->Queue->IsEmpty()) << point->Id;
            }
        }
        for (const auto& room : Get::Service<RoomBuildingsSystem>()->Rooms())
            EXPECT_EQ(room->GuestsCount(), 0) << room->BuildingId();
    }

private:
    struct Sighting {
        Vec3 Position;
        GuestCharacterState State{};
        int Rounds = 0;
    };

    Map<int, Sighting> _sightings;
};

TEST_F(SoakTest, EveryoneLeavesInTheEndAndHoldsNothing) {
    StartGame();
    const auto checkouts = Record<EventGuestCharacterCheckout>();
    BuildEverything();
    for (int round = 0; round < 2 * RoundsPerDay; ++round) {
        Disturb();
        RunGameMinutes(MinutesPerRound);
        // An ASSERT in a helper only leaves that helper, so this wrapper is what ends the test.
        ASSERT_NO_FATAL_FAILURE(ExpectNobodyStuck());
    }

    // The longest stay is two days, and the staff are gone in the small hours.
    Spawner().BlockGuestAutoSpawn(this);
    for (int day = 0; day < 2; ++day) {
        JumpTo(9);
        RunGameMinutes(180);
        JumpTo(23, 50);
    }
    JumpTo(9);
    ASSERT_TRUE(RunUntil([] { return Guests().IsEmpty(); }, 400));
    JumpTo(1);
    // Running from 1:00 to 3:00 gives the staff time to go, as their posts count as held points
    // too.
    RunGameMinutes(120);
    EXPECT_FALSE(checkouts->IsEmpty());
    EXPECT_TRUE(Get::Service<TransportSystem>()->Transports().IsEmpty());
    ExpectNothingHeld();
}

TEST_F(SoakTest, AFollowerDoesNotDriveOffBeforeTheirFirstStep) {
    StartGame();
    Get::Service<LocationLoadService>()->CurrentLocationInfo()->GuestSettings.DoubleGuestChance = {
        0, 1};
    Spawner().PerformAutoSpawn(true, InteractableObjectActorType::Guest);
    Get::Service<GameTimeService>()->SetTime({12, 0});
    EXPECT_FALSE(Guests().Any([](const auto& guest) { return guest->GetAI().IsLeaving(); }));
}

} // namespace Testing
