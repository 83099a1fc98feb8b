/*
 * Runs guests of an inn through arrival, check-in, sleep, meals, queues, parking and removal in a
 * live world. A guest is either spawned and left to decide alone, or made as a puppet that has its
 * decisions switched off and does what a test queues for it. Automatic arrivals are blocked, so a
 * test knows who is there. What the guests share is the interactable points and their lines, which
 * are claimed in the name of an occupier; many tests end by checking that such claims were given
 * back.
 */
#include "characters/behaviour/check_actions.h"
#include "characters/characters_system.h"
#include "characters/guests/guest_character_ai.h"
#include "characters/guests/guest_characters_spawn_system.h"
#include "characters/guests/guest_characters_system.h"
#include "characters/model/character_events.h"
#include "core/settings/settings_linker.h"
#include "presentation/interactables/interactable_object_params.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "world/buildings/room_building.h"
#include "world/buildings/service_building.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/vehicles/transport.h"
#include "world/world_test.h"

namespace Testing {

using GuestState = GuestCharacterState;

// The first inn, where nobody arrives unless a test says so.
class GuestsTest : public WorldTest {
protected:
    static constexpr auto Guest = InteractableObjectActorType::Guest;
    // The limit for each wait on a guest. One who gets stuck makes the wait return false and fails
    // the expectation, instead of hanging the test.
    static constexpr float Patience = 120;

    void SetUp() override {
        StartGame();
        // Blocked before the guests are destroyed, so that nobody new arrives in between. The
        // block is held in the fixture's name, and the arrivals test lifts it with the same key.
        Spawner().BlockGuestAutoSpawn(this);
        Get::Service<GuestCharactersSystem>()->DestroyAllGuests();
        // Minimum and maximum are equal, which takes chance out of the length of a stay.
        Get::Settings().Gameplay->GuestLivingDaysMinMax = {1, 1};
    }

    static GuestCharactersSpawnSystem& Spawner() {
        return *Get::Service<GuestCharactersSpawnSystem>();
    }
    static const List<Shared<GuestCharacter>>& Guests() {
        return Get::Service<GuestCharactersSystem>()->GuestCharacters();
    }
    // Gives the points a guest may use at this moment for one action. The default is the zero
    // value of the enum, with which the desks, tables and parking bays are found; beds need Sleep.
    static InteractableObjectsSystem::Points PointsOf(const std::string& id,
                                                      InteractableObjectActionType action = {}) {
        return Get::Service<InteractableObjectsSystem>()
            ->GetInteractables(BuildingNamed(id))
            .Where([action](const auto& point) {
                return point->IsActive() && point->ActionType == action && point->Allows(Guest);
            });
    }
    static bool IsAnyTaken(const InteractableObjectsSystem::Points& points) {
        return points.Any([](const auto& point) { return point->IsOccupied(); });
    }
    static void Buy(const std::string& id) {
        const Shared<Building> building = BuildingNamed(id);
        building->Open();
        ServiceEventBus::Publish(
            EventBuildingPurchased{.BuildingId = id, .EconomyId = building->EconomyId()});
        // Staff are set for service buildings alone. For a building of another class the cast
        // gives null and the step is skipped.
        if (const auto service = building.As<ServiceBuilding>())
            service->SetTargetEmployeesCount(1, true);
    }

    // Gives the leader.
    static Shared<GuestCharacter> Arrive(bool byCar, bool asPair = false) {
        // Written on each call, before the spawn that depends on it, so that a pair asked for
        // earlier does not affect the next arrival.
        Get::Service<LocationLoadService>()
            ->CurrentLocationInfo()
            ->GuestSettings.DoubleGuestChance = asPair ? List<float>{} : List<float>{1, 0};
        Spawner().PerformAutoSpawn(byCar, Guest);
        // In a pair the follower is added first and the leader last, so in an otherwise empty inn
        // Guests().First() is the follower.
        return Guests().Last();
    }
    // A guest who does only what the test tells them.
    static Shared<GuestCharacter> PuppetAt(const std::string& buildingId) {
        const auto guest = Get::Service<GuestCharactersSystem>()->CreateGuest(
            BuildingNamed(buildingId)->EntrancePoint(), Guest);
        // With decisions off the guest wants nothing on its own, so whatever it uses comes from
        // the test's request.
        guest->ToggleDecisionAI(false);
        return guest;
    }
    Shared<List<GuestActionResult>> Visit(const GuestCharacter& guest, const std::string& id) {
        // A list and not a flag, so that a second answer to the same visit would show. It is empty
        // until the visit ends. The callback shares ownership of it, so it stays valid for as long
        // as either side needs it.
        const auto results = Make<List<GuestActionResult>>();
        guest.GetAI().TryQueueInteract(
            {.Building = BuildingNamed(id),
             .Callback = {this, [results](GuestActionResult result) { results->Add(result); }}});
        return results;
    }
    bool Reaches(const Shared<GuestCharacter>& guest, GuestState state) {
        return RunUntil([&] { return guest->State() == state; }, Patience);
    }
    bool ChecksIn(const Shared<GuestCharacter>& guest) {
        return RunUntil([&] { return !!guest->HomeRoom.Value(); }, Patience);
    }
    bool AllLeave() {
        return RunUntil([] { return Guests().IsEmpty(); }, Patience);
    }
};

TEST(CharacterActionProcessorTest, RunsOneActionAtATimeAndKeepsItsProgressWhilePaused) {
    CharacterActionProcessor timer;
    std::string ran;
    const Object owner;
    EXPECT_FALSE(timer.GetActionProgress());
    timer.StartAction(2, {&owner, [&] { ran += "A"; }});
    // Refused, not queued, because A is still running: at the end A alone has run, and no progress
    // is left that B could have started.
    timer.StartAction(1, {&owner, [&] { ran += "B"; }});
    timer.Update(1);
    // One of A's two seconds has passed, so progress is 0.5. The ten that follow must not count,
    // and one more after the pause completes the two.
    timer.IsPause = true;
    timer.Update(10);
    EXPECT_EQ(timer.GetActionProgress(), 0.5f);
    timer.IsPause = false;
    timer.Update(1);
    EXPECT_EQ(ran, "A");
    EXPECT_FALSE(timer.GetActionProgress());
}

TEST_F(GuestsTest, AGuestChecksInSleepsChecksOutAndLeavesTheRoomDirty) {
    const auto checkouts = Record<EventGuestCharacterCheckout>();
    // Two days, so that the first night can pass without a checkout and the second brings one.
    Get::Settings().Gameplay->GuestLivingDaysMinMax = {2, 2};
    const auto guest = Arrive(false);
    ASSERT_TRUE(ChecksIn(guest));
    const Shared<RoomBuilding> room = guest->HomeRoom;
    const auto beds = PointsOf(room->BuildingId(), InteractableObjectActionType::Sleep);
    EXPECT_EQ(room->GuestsCount(), 1);

    JumpTo(0, 5);
    ASSERT_TRUE(Reaches(guest, GuestState::Sleeping));
    EXPECT_TRUE(IsAnyTaken(beds));
    // The morning after the first night: the bed must be given back although the guest stays on,
    // and no checkout is due yet.
    JumpTo(8, 5);
    RunGameMinutes(2);
    EXPECT_FALSE(IsAnyTaken(beds));
    EXPECT_FALSE(guest->GetAI().NeedCheckout());

    JumpTo(0, 5);
    // Waits for the checkout and not for the departure. The room must be dirty and empty by then,
    // while the guest may still be walking out.
    ASSERT_TRUE(RunUntil([&] { return !checkouts->IsEmpty(); }, Patience));
    EXPECT_TRUE(room->IsDirty());
    EXPECT_EQ(room->GuestsCount(), 0);
    EXPECT_TRUE(AllLeave());
}

TEST_F(GuestsTest, AGuestWhoFindsNoRoomLeavesAndSavedGuestsReturnToTheirs) {
    ASSERT_TRUE(ChecksIn(Arrive(false)));
    // The first guest has taken the room that was to be had, so this one turns to leave without
    // ever getting a home room.
    const auto late = Arrive(false);
    ASSERT_TRUE(RunUntil([&] { return late->GetAI().IsLeaving(); }, Patience));
    EXPECT_FALSE(late->HomeRoom.Value());

    const auto settled = [] {
        return Get::Service<GuestCharactersSystem>()->GetSettledGuestsCount();
    };
    // Travelling away and back, and then restarting, are two ways of bringing guests back from the
    // save. The count stays 1, as the late guest never settled.
    TravelTo("Location1");
    TravelTo("Location0");
    EXPECT_EQ(settled(), 1);
    // A game starts in the best inn owned.
    Restart();
    TravelTo("Location0");
    EXPECT_EQ(settled(), 1);
}

TEST_F(GuestsTest, AServedGuestPaysOnceAndIsHungryAgainOnlyAfterAnHour) {
    Buy("Restaurant");
    const auto restaurant = BuildingNamed<ServiceBuilding>("Restaurant");
    const auto guest = Arrive(false);
    const GuestCharacterAI& ai = guest->GetAI();
    List<float> payments;
    ASSERT_TRUE(ChecksIn(guest));
    // Listening starts after the check-in, so the list holds what the guest pays from then on.
    guest->ViewOrigin->OnAnimateIncome.Add(this, [&](float paid, bool) { payments.Add(paid); });

    ASSERT_TRUE(RunUntil([&] { return !payments.IsEmpty(); }, Patience));
    EXPECT_EQ(payments, List<float>{restaurant->GetActiveIncome(false)});
    EXPECT_EQ(ai.VisitedServicesToday.At(BuildingServiceType::Restaraunt), 1);
    // Stops the guest from going to eat again by itself while the clock runs on.
    guest->ToggleDecisionAI(false);
    // After 58 minutes the hour is not over; with 4 more it is 62 and the guest is hungry again.
    // The two minutes on either side leave room for the time that passed before this line.
    RunGameMinutes(58);
    EXPECT_FALSE(ai.NeedVisitService(BuildingServiceType::Restaraunt));
    RunGameMinutes(4);
    EXPECT_TRUE(ai.NeedVisitService(BuildingServiceType::Restaraunt));
}

TEST_F(GuestsTest, AFollowerLeavesWithTheLeaderAndDoesNotEmptyARoomThatIsLetAgain) {
    Buy("Suite1");
    const auto leader = Arrive(false, true);
    const Shared<GuestCharacter> follower = Guests().First();
    ASSERT_TRUE(ChecksIn(leader));
    const Shared<RoomBuilding> room = leader->HomeRoom;
    EXPECT_EQ(follower->HomeRoom.Value(), room);
    EXPECT_EQ(room->GuestsCount(), 2);

    JumpTo(0, 5);
    // The follower does not ask for a checkout, even on the day it is due; the leader's decision
    // takes both away.
    EXPECT_FALSE(follower->GetAI().NeedCheckout());
    ASSERT_TRUE(RunUntil([&] { return leader->GetAI().IsLeaving(); }, Patience));
    // The room is let to one new guest while the pair is still on the way out. If the follower's
    // departure emptied the room as well, the count below would be 0 and not 1.
    room->SetOccupied(1);
    ASSERT_TRUE(AllLeave());
    EXPECT_EQ(room->GuestsCount(), 1);
    EXPECT_FALSE(IsAnyTaken(PointsOf("Suite1", InteractableObjectActionType::Sleep)));
}

TEST_F(GuestsTest, AFreePointIsUsedEvenWhenItsLineIsFull) {
    const auto desk = PointsOf("Reception").First();
    List<Shared<Object>> crowd;
    // Fills the line until a place is refused, so the last object added is one that got none. The
    // list owns the objects and keeps the places held by living occupants.
    do {
        crowd.Add(Make<Object>());
    } while (desk->Queue->TryOccupyQueuePlace(crowd.Last(), nullptr));

    // The line is full but the desk itself is not held, so the guest must go straight to it
    // without asking for a place in the line.
    const auto results = Visit(*PuppetAt("Reception"), "Reception");
    ASSERT_TRUE(RunUntil([&] { return !results->IsEmpty(); }, Patience));
    EXPECT_EQ(*results, List<GuestActionResult>{GuestActionResult::Success});
    EXPECT_FALSE(desk->IsOccupied());
}

TEST_F(GuestsTest, AGuestQueuesUntilTheirPatienceEndsAndAnswersOnce) {
    // The fixture takes each desk in its own name, which leaves the guest nothing but the line.
    // The same key is needed to free them.
    for (const auto& desk : PointsOf("Reception")) desk->Occupy(this);
    const auto guest = PuppetAt("Reception");
    const auto results = Visit(*guest, "Reception");
    ASSERT_TRUE(Reaches(guest, GuestState::InQueue));
    // Can be dereferenced because the guest is known to be in the queue at this point.
    const TimeSpan timeout = *guest->GetAI().QueuingTimeoutTime;
    const Behaviour::AIIsWaitInQueue isWaiting;
    // Asked for the exact moment of the timeout, the guest still waits: the limit is inclusive,
    // and giving up comes after it.
    EXPECT_TRUE(isWaiting.TryExecuteWithGameTime(guest->GetAI(), timeout));

    ASSERT_TRUE(Reaches(guest, GuestState::Idle));
    EXPECT_GT(Get::Service<GameTimeService>()->GameTime(), timeout);
    // The desks become free after the guest has given up. The ten minutes that follow would show a
    // late second answer or a desk taken after all.
    for (const auto& desk : PointsOf("Reception")) desk->Free(this);
    RunGameMinutes(10);
    EXPECT_EQ(*results, List<GuestActionResult>{GuestActionResult::NoObjectToInteract});
    EXPECT_FALSE(IsAnyTaken(PointsOf("Reception")));
}

TEST_F(GuestsTest, APointReachedThroughALineIsHeldForTheCar) {
    const auto desks = PointsOf("Reception");
    for (const auto& desk : desks) desk->Occupy(this);
    const auto car = Make<Object>();
    const auto guest = PuppetAt("Reception");
    // The point is to be claimed in the car's name, not the guest's, and that has to survive the
    // detour through the line.
    guest->GetAI().TryQueueInteract({.Building = BuildingNamed("Reception"), .Occupier = car});
    ASSERT_TRUE(Reaches(guest, GuestState::InQueue));
    // With the clock stopped the guest's patience cannot run out while it walks to its place in
    // the line.
    Get::Service<GameTimeService>()->BlockTime(this);
    ASSERT_TRUE(RunUntil([&] { return !guest->IsMoving(); }, Patience));
    for (const auto& desk : desks) desk->Free(this);
    // Checked with no step in between, so freeing a desk must hand it to the one waiting within
    // the same call.
    EXPECT_TRUE(desks.Any([&](const auto& desk) { return desk->IsOccupiedBy(car); }));
}

TEST_F(GuestsTest, ACarPassesTheGateParksAndGivesItsPlaceBack) {
    Buy("Parking");
    const auto guest = Arrive(true);
    // The car is held here as well, so that it can still be asked after the guest is gone whether
    // it was destroyed.
    const Shared<Transport> car = guest->OwnedTransport;
    ASSERT_TRUE(ChecksIn(guest));
    // Once checked in the guest is out of the car, yet still owns it, and the car keeps the
    // parking place in its own name.
    EXPECT_FALSE(guest->CurrentTransport.Value());
    EXPECT_TRUE(car->CurrentParkingPlace()->IsOccupiedBy(car));

    guest->LeaveLocation();
    ASSERT_TRUE(AllLeave());
    EXPECT_TRUE(car->IsDestroyed());
    EXPECT_FALSE(IsAnyTaken(PointsOf("Parking")));
}

TEST_F(GuestsTest, RemovedGuestsTakeTheirCarWithThemAndFreeItsPlace) {
    const auto bays = PointsOf("Parking");
    for (const bool hasParked : {false, true}) {
        const Shared<Transport> car = Arrive(true, true)->OwnedTransport;
        // Two moments are tried: first when a bay is merely reserved and the car is still on its
        // way, then when it stands in its place. Removal must free the bay in both.
        ASSERT_TRUE(RunUntil(
            [&] { return hasParked ? !!car->CurrentParkingPlace() : IsAnyTaken(bays); }, Patience));
        Get::Service<GuestCharactersSystem>()->DestroyAllGuests();
        Step(2);
        EXPECT_TRUE(car->IsDestroyed());
        EXPECT_FALSE(IsAnyTaken(bays));
    }
}

TEST_F(GuestsTest, ADestroyedGuestHoldsNeitherAReservedPointNorAPlaceInLine) {
    // The walker takes any of the free desks.
    const auto desks = PointsOf("Reception");
    const auto taken = [&desks] {
        return desks.FirstOrDefault([](const auto& desk) { return desk->IsOccupied(); });
    };
    const auto walker = PuppetAt("Reception");
    Visit(*walker, "Reception");
    ASSERT_TRUE(RunUntil([&] { return !!taken(); }, Patience));
    // Kept before the walker is destroyed, since looking for a taken desk afterwards would find
    // none.
    const auto desk = taken();
    walker->Destroy();
    // No step is run first: the reservation has to be released by Destroy itself.
    EXPECT_FALSE(desk->IsOccupied());

    for (const auto& each : desks) each->Occupy(this);
    const auto waiter = PuppetAt("Reception");
    const auto results = Visit(*waiter, "Reception");
    ASSERT_TRUE(Reaches(waiter, GuestState::InQueue));
    const int characters = Get::Service<CharactersSystem>()->GetCharactersCount();
    waiter->Destroy();
    // A desk may have no line at all, which counts as an empty one.
    for (const auto& each : desks) EXPECT_TRUE(!each->Queue || each->Queue->IsEmpty());
    // A destroyed guest does not answer its visit, not even with a failure.
    EXPECT_TRUE(results->IsEmpty());
    // The character is still counted until the next step, so the count taken before Destroy falls
    // by one here.
    Step(1);
    EXPECT_EQ(Get::Service<CharactersSystem>()->GetCharactersCount(), characters - 1);
}

// Many leaving in one frame, as a crowd that finds no room does, are dropped together; those who
// stay are still stepped, in the order in which they came.
TEST_F(GuestsTest, GuestsWhoLeaveInOneFrameAreAllDroppedAndTheOthersWalkOn) {
    constexpr int Arrivals = 9;
    const auto characters = Get::Service<CharactersSystem>();
    // The guests sent away before the test count until the next frame.
    Step();
    const int before = characters->GetCharactersCount();
    List<Shared<GuestCharacter>> guests;
    for (int i = 0; i < Arrivals; ++i) guests.Add(PuppetAt("Reception"));
    // Removes 0, 3 and 6, and then 8, the last to come. That is four of nine, with gaps at the
    // start, in the middle and at the end of the list, and leaves 1, 2, 4, 5 and 7.
    for (int i = 0; i < Arrivals; i += 3) guests[i]->Destroy();
    guests[Arrivals - 1]->Destroy();
    Step();
    EXPECT_EQ(characters->GetCharactersCount(), before + Arrivals - 4);

    List<int> arrivals;
    const Vec3 destination = BuildingNamed("Restaurant")->EntrancePoint();
    // Stops before the last guest and skips multiples of three, so that no destroyed guest is sent
    // walking.
    for (int i = 0; i < Arrivals - 1; ++i) {
        if (i % 3 == 0) continue;
        guests[i]->GoToPos(destination, {this, [&arrivals, i](bool hasArrived) {
                                             if (hasArrived) arrivals.Add(i);
                                         }});
    }
    ASSERT_TRUE(RunUntil([&] { return arrivals.Count() == 5; }, Patience));
    // All walk the same way at the same speed, and arrive in the same frame.
    EXPECT_EQ(arrivals, (List<int>{1, 2, 4, 5, 7}));
}

TEST_F(GuestsTest, AWalkThroughAGroupOfPointsIsOneVisitHoweverItEnds) {
    Buy("Restaurant");
    BuildingNamed("Restaurant")->SetAllUpgradesFull();
    const auto tables = PointsOf("Restaurant");
    // One group is shared by all the tables, each as a cluster of its own, so that the guest can
    // go from one to the next within a single visit.
    const Handle<InteractableObjectViewGroup> group =
        tables[0]->View->GetNode().AddComponent<InteractableObjectViewGroup>();
    group->DelayBetweenInteracton = 3;
    for (const auto& table : tables) {
        const auto states =
            table->View->GetNode().AddComponent<InteractableObjectParam_ActionStates>();
        // Gives the end of each use a duration, so that leaving a table takes time and is not over
        // at once.
        states->Add({.ActionType = InteractableActionType::EndInteraction, .Duration = 1});
        table->View->Params.Insert(0, states);
        table->View->Group = group;
        group->Clusters.Add({.Views = {table->View}});
    }
    const auto guest = PuppetAt("Restaurant");
    Set<Shared<InteractableObject>> used;
    guest->GetAI().CurrentInteractTarget.AddListener(
        this,
        [&](const Shared<InteractableObject>& point) {
            // The target is null between points, which is skipped. A set counts each table once,
            // however often the guest returns to it.
            if (point) used.Add(point);
        },
        false);

    const auto results = Visit(*guest, "Restaurant");
    ASSERT_TRUE(RunUntil([&] { return !results->IsEmpty(); }, Patience));
    // Time for a second answer to appear, had each table in the group reported its own.
    RunGameMinutes(10);
    EXPECT_EQ(*results, List<GuestActionResult>{GuestActionResult::Success});
    EXPECT_GT(used.Count(), 1);
    EXPECT_FALSE(IsAnyTaken(tables));
}

TEST_F(GuestsTest, APathIsWalkedInALoopUntilTheUseEnds) {
    Buy("Restaurant");
    const auto tables = PointsOf("Restaurant");
    // A single path serves all the tables. Each adds one stop that carries its own id, by which
    // the stops are recognised later, and each gets the path, as the guest may use any of them.
    const auto path = tables[0]->View->GetNode().AddComponent<InteractableObjectParam_Path>();
    for (const auto& table : tables) {
        table->View->Params.Add(path);
        path->PathPoints.Add(
            {.Point = &table->View->GetNode(), .WaitingTime = 1, .CustomAnimParam = table->Id});
    }
    const auto guest = PuppetAt("Restaurant");
    List<std::string> stops;
    auto& shown = guest->ViewOrigin->CurrentInteractablePathPoint;
    shown.AddListener(
        this,
        [&](const auto& stop) {
            if (stop) stops.Add(stop->CustomAnimParam);
        },
        false);

    const auto results = Visit(*guest, "Restaurant");
    ASSERT_TRUE(RunUntil([&] { return !results->IsEmpty(); }, Patience));
    // More stops than tables shows that the guest began a second round.
    ASSERT_GT(stops.Count(), tables.Count());
    // The order repeats from the start: with three tables, stop 3 would be the first table again,
    // as 3 % 3 = 0.
    for (int i = 0; i < stops.Count(); ++i) EXPECT_EQ(stops[i], tables[i % tables.Count()]->Id);
    EXPECT_FALSE(shown.Value());
}

TEST_F(GuestsTest, ArrivalsFollowTheStarsTheBlockersAndTheHours) {
    // Minutes between arrivals fall as the stars rise. The pair 0.19 and 0.2 brackets a step: just
    // below it the rate is 40, and on it already 36.
    for (const auto& [progress, minutes] : {std::pair{0.19f, 40}, {0.2f, 36}, {1.0f, 30}}) {
        Get::ViewVars().CurrentLocationStarsProgress.SetValue(progress);
        EXPECT_EQ(Spawner().GetCurrentRateForActor(Guest, false), minutes);
    }
    EXPECT_EQ(Spawner().GetCurrentRateForActor(InteractableObjectActorType::Pet, false), 0);

    // Ninety minutes is more than twice the longest interval above, so guests would have come by
    // now but for the block.
    RunGameMinutes(90);
    EXPECT_TRUE(Guests().IsEmpty());
    Spawner().UnblockGuestAutoSpawn(this);
    // Two minutes are enough after the block is lifted; the next guest does not wait for a whole
    // new interval.
    RunGameMinutes(2);
    EXPECT_FALSE(Guests().IsEmpty());

    Get::Service<GuestCharactersSystem>()->DestroyAllGuests();
    // Nothing blocks arrivals now except the hour. The ninety minutes run from 23:00 past
    // midnight, and nobody comes.
    JumpTo(23);
    RunGameMinutes(90);
    EXPECT_TRUE(Guests().IsEmpty());
}

} // namespace Testing
