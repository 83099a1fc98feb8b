/*
 * Checks how service buildings gain, place and lose their staff, from hiring and saved head counts
 * to the night break, cleaning trips and table service. Each test starts from a new game, changes
 * a head count, a room or a point, and lets simulated time pass before it looks at the outcome.
 * Employment and presence are read from different places: StaffOf asks the employee system, while
 * IsOnTheMap looks for a registered view. Someone dismissed therefore drops out of the first at
 * once but stays in the second until they have walked out.
 */
#include "characters/employees/employee_character.h"
#include "characters/employees/employee_characters_system.h"
#include "characters/model/character_events.h"
#include "presentation/interactables/interactable_object_params.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/save/player_progress_data.h"
#include "support/game_state.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/clock/game_time_service.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/model/events/building_events.h"
#include "world/world_test.h"

namespace Testing {

class EmployeesTest : public WorldTest {
protected:
    void SetUp() override { StartGame(); }

    static Shared<ServiceBuilding> Job(const std::string& id) {
        return BuildingNamed<ServiceBuilding>(id);
    }
    static List<Shared<EmployeeCharacter>> StaffOf(const std::string& id) {
        return Get::Service<EmployeeCharactersSystem>()->GetWorkersFromService(Job(id));
    }
    static Shared<InteractableObject> Point(const std::string& id) {
        return Get::Service<InteractableObjectsSystem>()->GetById(id);
    }
    static bool IsAtWork(const Shared<EmployeeCharacter>& employee) {
        return employee->State() == EmployeeCharacterState::Working;
    }
    static bool IsOnTheMap(const Shared<EmployeeCharacter>& employee) {
        return Get::ViewVars().CharacterViews.ContainsKey(employee->ViewOrigin->Id);
    }
    static void Staff(const std::string& id, int count) {
        Job(id)->SetTargetEmployeesCount(count, true);
    }
    static void Buy(const std::string& id) {
        // The head count is set before the building opens and the event goes out last, so whoever
        // hears of the purchase finds an open building with one post to fill.
        Job(id)->SetTargetEmployeesCount(1, false);
        Job(id)->Open();
        ServiceEventBus::Publish(EventBuildingPurchased{.BuildingId = id, .EconomyId = id});
    }
    static Shared<RoomBuilding> DirtyRoom() {
        const auto room = BuildingNamed<RoomBuilding>("Room1");
        room->SetDirtyState(true);
        return room;
    }
    // Occupation of the cleaning point can't tell this, because a cleaner reserves it while still
    // on the way. The character's current object changes only on arrival, and it holds the point's
    // view, not the point.
    static bool IsCleaning(const Shared<EmployeeCharacter>& cleaner) {
        return cleaner->ViewOrigin->CurrentInteractedObject.Value() ==
               Point("Room1_Cleaning")->View;
    }
};

TEST_F(EmployeesTest, SavedAndBoughtBuildingsAreStaffedAtOnce) {
    EXPECT_TRUE(StaffOf("Restaurant").IsEmpty());
    Buy("Restaurant");
    ASSERT_EQ(StaffOf("Restaurant").Count(), 1);
    EXPECT_EQ(StaffOf("Restaurant")[0]->Position(), Point("Restaurant_Staff1")->Position());

    Staff("Reception", 3);
    // The restart rebuilds the staff from saved progress, so the three must be back at work and
    // visible without any time passing.
    Restart();
    ASSERT_EQ(StaffOf("Reception").Count(), 3);
    EXPECT_TRUE(StaffOf("Reception").All(IsAtWork));
    EXPECT_TRUE(StaffOf("Reception").All(IsOnTheMap));
}

TEST_F(EmployeesTest, ASavedHeadCountTheBuildingCannotHireIsBroughtWithinItsRange) {
    const int least = Job("Reception")->BuildingEconomy().MinEmployees;
    const int most = Job("Reception")->MaxEmployeeCount();
    const std::pair<int, int> cases[] = {{most + 1, most}, {500, most}, {-3, least}};
    for (const auto& [saved, restored] : cases) {
        // Writes straight into the saved progress, since the point is a number that the building's
        // own setter has not vetted. With a maximum of 5, for example, both 6 and 500 would come
        // back as 5, and -3 as the minimum.
        GameState::Progress().Locations.At("Location0")->Employees.Set("Reception", saved);
        Restart();
        EXPECT_EQ(Job("Reception")->CurrentTargetEmployeeCount(), restored) << saved;
        EXPECT_EQ(StaffOf("Reception").Count(), restored) << saved;
        EXPECT_GE(Job("Reception")->TotalSalary(), 0) << saved;
    }
}

TEST_F(EmployeesTest, HiresStartOnTheSpotAndTheDismissedWalkOut) {
    const auto changes = Record<EventBuildingEmployeesChanged>();
    Staff("Reception", 3);
    const auto staff = StaffOf("Reception");
    ASSERT_EQ(staff.Count(), 3);
    // Going from one employee to three publishes one change per hire, hence two events and not
    // one.
    EXPECT_EQ(changes->Count(), 2);
    EXPECT_TRUE(staff.All(IsAtWork));
    EXPECT_EQ(staff[1]->WorkPlaceIndex, 2);
    EXPECT_EQ(staff[2]->WorkPlaceIndex, 2);

    // Lowering the count removes the latest hire. The post must be free straight away, although
    // the person is still seen walking two seconds later.
    Staff("Reception", 2);
    EXPECT_FALSE(StaffOf("Reception").Contains(staff[2]));
    EXPECT_FALSE(Point("Reception_Staff3")->IsOccupied());
    RunFor(2);
    EXPECT_TRUE(IsOnTheMap(staff[2]));
    EXPECT_TRUE(RunUntil([&] { return !IsOnTheMap(staff[2]); }));

    const auto resignations = Record<EventEmployeesResigned>();
    Job("Reception")->OnEmployeeResign(3);
    EXPECT_TRUE(StaffOf("Reception").IsEmpty());
    // A resignation of several people is reported as one event that carries the number.
    ASSERT_EQ(resignations->Count(), 1);
    EXPECT_EQ(resignations->First().Count, 3);
}

TEST_F(EmployeesTest, StaffGoHomeForTheNightAndComeBackOneByOne) {
    // Kept from before closing time, because StaffOf no longer returns these people once their
    // shift has ended, and the test must still see them leave the map.
    const auto dayShift = StaffOf("Laundry");
    JumpTo(23, 0);
    EXPECT_EQ(StaffOf("Laundry").Count(), 1);
    JumpTo(23, 15);
    EXPECT_TRUE(StaffOf("Laundry").IsEmpty());
    EXPECT_TRUE(RunUntil([&] { return !dayShift.Any(IsOnTheMap); }));

    const auto changes = Record<EventBuildingEmployeesChanged>();
    // At night a new head count is accepted and announced, but nobody appears until the morning.
    Staff("Laundry", 3);
    EXPECT_TRUE(StaffOf("Laundry").IsEmpty());
    EXPECT_EQ(changes->Count(), 2);

    JumpTo(6, 0);
    const auto staff = StaffOf("Laundry");
    ASSERT_EQ(staff.Count(), 3);
    // All three are listed at 6:00, yet they start in turn. Stopping at the moment the second one
    // becomes active shows the first already enabled and the third still waiting.
    ASSERT_TRUE(RunUntil([&] { return staff[1]->IsWorkAiEnabled; }, 3));
    EXPECT_TRUE(staff[0]->IsWorkAiEnabled);
    EXPECT_FALSE(staff[2]->IsWorkAiEnabled);
    EXPECT_TRUE(RunUntil([&] { return staff.All(IsAtWork); }, 60));
}

TEST_F(EmployeesTest, LoadingAtNightLeavesThePostsEmptyAndTheHeadCountAlone) {
    Staff("Laundry", 2);
    TravelTo("Location1");
    // The clock moves on while the other inn is loaded, so the laundry is loaded straight into the
    // night and never sees its closing time pass.
    JumpTo(2, 0);
    TravelTo("Location0");
    EXPECT_TRUE(StaffOf("Laundry").IsEmpty());
    EXPECT_FALSE(Point("Laundry_Staff1")->IsOccupied());
    EXPECT_EQ(Job("Laundry")->CurrentTargetEmployeeCount(), 2);
}

TEST_F(EmployeesTest, ACleanerCleansADirtyRoomAndReturns) {
    const auto cleaner = StaffOf("Laundry").First();
    const auto room = DirtyRoom();
    // Two steps are enough for the cleaner to notice the room and take the truck.
    Step(2);
    EXPECT_EQ(cleaner->ViewOrigin->Flags.Value(), EmployeeCharacterFlags::DrivingCleaningTruck);
    ASSERT_TRUE(RunUntil([&] { return !room->IsDirty(); }, 90));
    EXPECT_FALSE(Point("Room1_Cleaning")->IsOccupied());
    EXPECT_NE(cleaner->Flags(), EmployeeCharacterFlags::DrivingCleaningTruck);
    EXPECT_TRUE(RunUntil([&] { return IsAtWork(cleaner); }));
}

TEST_F(EmployeesTest, ACleanerDismissedOnTheWayLeavesTheRoomToAnother) {
    const auto room = DirtyRoom();
    RunFor(1);
    // Guards the test's premise: the room is reserved as soon as the cleaner sets out. If
    // dismissal kept that reservation, no other cleaner could take the room.
    ASSERT_TRUE(Point("Room1_Cleaning")->IsOccupied());
    Get::Service<EmployeeCharactersSystem>()->EndWorkingFor(Job("Laundry"));
    EXPECT_FALSE(Point("Room1_Cleaning")->IsOccupied());

    Staff("Laundry", 2);
    EXPECT_TRUE(RunUntil([&] { return !room->IsDirty(); }, 90));
}

TEST_F(EmployeesTest, ACleanerDismissedInARoomFinishesItAndWalksOut) {
    const auto cleaner = StaffOf("Laundry").First();
    const auto room = DirtyRoom();
    ASSERT_TRUE(RunUntil([&] { return IsCleaning(cleaner); }));
    Get::Service<EmployeeCharactersSystem>()->EndWorkingFor(Job("Laundry"));

    ASSERT_TRUE(RunUntil([&] { return !room->IsDirty(); }, 90));
    // Still visible two seconds after the room is done, so the cleaner walks out instead of
    // vanishing with the last of the dirt.
    RunFor(2);
    EXPECT_TRUE(IsOnTheMap(cleaner));
    EXPECT_TRUE(RunUntil([&] { return !IsOnTheMap(cleaner); }, 60));
}

TEST_F(EmployeesTest, AWaiterServesTheNearerTableFirstAndACookNever) {
    // With the clock stopped, no real guest decides to eat.
    Get::Service<GameTimeService>()->BlockTime(this);
    const auto nearer = Point("Restaurant_Guest5"), farther = Point("Restaurant_Guest4");
    // The farther table is taken first, so a waiter who served in order of arrival would fail
    // here.
    farther->Occupy(this);
    nearer->Occupy(this);
    Buy("Restaurant");
    // Buying hires one person, the cook, who must leave both tables alone.
    RunFor(1);
    EXPECT_FALSE(nearer->IsServed || farther->IsServed);

    Staff("Restaurant", 2);
    const auto waiter = StaffOf("Restaurant").Last();
    const auto isPosing = [&](const std::string& key) {
        return RunUntil([&] {
            // The state is empty between actions, so it is tested before its data is read.
            const auto& state = waiter->ViewOrigin->CurrentInteractableActionState.Value();
            return state && state->Data->AnimationKey == key;
        });
    };
    EXPECT_TRUE(isPosing("Serve"));
    EXPECT_TRUE(nearer->IsServed && !farther->IsServed);
    // Freeing the served table hands the waiter to the other one within the same call; no step is
    // run before the check.
    nearer->Free(this);
    EXPECT_TRUE(farther->IsServed && !nearer->IsServed);
    EXPECT_TRUE(isPosing("Serve"));
    farther->Free(this);
    // With no table left to serve, the waiter helps with the cooking.
    EXPECT_TRUE(isPosing("Cook"));
}

} // namespace Testing
