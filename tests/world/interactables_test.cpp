/*
 * Checks how points in a building, queues and parking places are taken, waited for and given back.
 * A try either occupies a point or gives a reason, and may hand out a queue. Whoever waits joins
 * that queue and registers a callback, which runs once a point is free and its use can be paid
 * from the stock. Cars follow similar rules for parking places and are destroyed when they leave.
 * Most tests count callbacks, because a missing or repeated call is the likely mistake.
 */
#include "presentation/locations/location_view.h"
#include "state/wallet/resource_system.h"
#include "world/buildings/service_building.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/locations/location_load_service.h"
#include "world/vehicles/transport.h"
#include "world/vehicles/transport_system.h"
#include "world_test.h"

namespace Testing {

using Actor = InteractableObjectActorType;
using Use = InteractableObjectActionType;
using enum InteractableObjectOccupyResult;

class WaitingLine : public HostTest {
protected:
    bool Join(Object& who, const std::string& name) {
        // Each message is kept as name, result and the x of the place. Places lie at x 0, 1 and 2,
        // so x tells the position in the line.
        return Line.TryOccupyQueuePlace(&who, {this, [this, name](Vec3 at, auto result) {
                                                   Told.Add(Format("{} {} {}", name, result, at.x));
                                               }});
    }

    InteractableObjectQueue Line{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
    List<std::string> Told;
    Object A, B, C, D;
};

TEST_F(WaitingLine, MovesUpAndCloses) {
    // The joins run from left to right, so A is at the front. The front place gets Perform at
    // once, the others MoveNext, and a fourth finds no place.
    EXPECT_TRUE(Join(A, "A") && Join(B, "B") && Join(C, "C"));
    EXPECT_FALSE(Join(D, "D"));
    // With true the one who leaves is told QueueDenied before the others move up. D holds no
    // place, so freeing it reports nothing. Closing denies each one at the place it has by then.
    Line.FreeQueuePlace(&A, true);
    Line.FreeQueuePlace(&D, true);
    Line.CloseQueue();
    EXPECT_EQ(Told, (List<std::string>{"A Perform 0", "B MoveNext 1", "C MoveNext 2",
                                       "A QueueDenied 0", "B Perform 0", "C MoveNext 1",
                                       "B QueueDenied 0", "C QueueDenied 1"}));
}

class Points : public WorldTest {
protected:
    void SetUp() override {
        StartGame();
        System = Get::Service<InteractableObjectsSystem>();
    }
    InteractableObjectOccupyResult Take(Object& who, const std::string& building,
                                        Actor actor = Actor::Guest) {
        // Clearing the queue first makes sure that one found afterwards was handed out by this
        // very call.
        Line = nullptr;
        return System->TryOccupy(&who, BuildingNamed(building), actor, Use::Generic, false, nullptr,
                                 Taken, Line);
    }
    static const SpawPointData& Road() {
        const auto location = Get::Service<LocationLoadService>()->CurrentLocationView();
        return location->GetSpawnPosition(Actor::Guest, true);
    }
    static Shared<Transport> SpawnCar() {
        // The car starts where guests enter, and nothing has told it to park yet.
        const Vec3 start = Road().SpawnPosition->Position();
        return Get::Service<TransportSystem>()->SpawnTransport(start, "Roadster", nullptr);
    }

    Handle<InteractableObjectsSystem> System;
    Shared<InteractableObject> Taken;
    Shared<InteractableObjectQueue> Line;
    Object A, B;
};

TEST_F(Points, AreRefusedInUnboughtBuildingsAndOutsideTheHours) {
    EXPECT_EQ(Take(A, "Restaurant"), NotFound);
    EXPECT_EQ(Take(A, "Reception", Actor::Pet), NotFound);
    const auto reception = BuildingNamed<ServiceBuilding>("Reception");
    const GameDayTime opening = reception->OpeningWindow().Time1;
    ASSERT_GT(reception->PreworkingTime(), 0);
    // One minute before the opening window the point does not exist for the guest, and at its
    // first minute it does. The answer is NotFound and not a place in a queue.
    JumpTo(opening.Hour, opening.Minute - 1);
    EXPECT_EQ(Take(A, "Reception"), NotFound);
    JumpTo(opening.Hour, opening.Minute);
    EXPECT_EQ(Take(A, "Reception"), SuccessfullyOccupied);
}

TEST_F(Points, AGuestBeyondTheStaffsCapacityWaitsForAFreedPoint) {
    ASSERT_EQ(Take(A, "Reception"), SuccessfullyOccupied);
    const Shared<InteractableObject> desk = Taken;
    ASSERT_EQ(Take(B, "Reception"), NoAvailableObjects);
    ASSERT_TRUE(Line);

    int served = 0;
    // The place in the line has to be taken before waiting for the point, since the wait is tied
    // to that line.
    const auto wait = [&](Object& who) {
        Line->TryOccupyQueuePlace(&who, {});
        System->OccupyWhenReady(&who, BuildingNamed("Reception"), Actor::Guest, Use::Generic, false,
                                {this, [&] { ++served; }}, Line);
    };
    wait(B);
    // Freeing serves the next in line within the same call, so the desk is already taken again
    // when Free returns.
    desk->Free(&A);
    EXPECT_EQ(served, 1);
    EXPECT_TRUE(desk->ViewOrigin->IsOccupied.Value());

    wait(A);
    // Leaving the line also ends the wait. When B frees the desk, A's callback stays silent and
    // the desk remains empty.
    Line->FreeQueuePlace(&A, false);
    desk->Free(&B);
    EXPECT_EQ(served, 1);
    EXPECT_FALSE(desk->IsOccupied());
}

TEST_F(Points, EachUseIsPaidFromTheStockAndADeliveryWakesWhoWaits) {
    const auto reception = BuildingNamed<ServiceBuilding>("Reception");
    // The cast changes the record the building itself reads from, so each later use of the
    // reception costs 3 bread.
    auto& economy = const_cast<ServiceBuildingEconomy&>(reception->BuildingEconomy());
    economy.ResourceConsumptionType = ResourceType::Bread;
    economy.ResourceConsumption = 3;
    const auto stock = Get::Service<ResourceSystem>();
    stock->SetResources(ResourceType::Bread, 4);

    ASSERT_EQ(Take(A, "Reception"), SuccessfullyOccupied);
    // The bread is paid on occupying: 4 - 3 = 1. The one left is too little for B, although the
    // desk is free again.
    EXPECT_EQ(stock->GetResource(ResourceType::Bread), 1);
    Taken->Free(&A);
    EXPECT_EQ(Take(B, "Reception"), NoAvailableResources);

    int served = 0;
    System->OccupyWhenReady(&B, reception, Actor::Guest, Use::Generic, false,
                            {this, [&] { ++served; }}, nullptr);
    EXPECT_EQ(served, 0);
    // The delivery makes 1 + 7 = 8, and the waiting use takes 3 of it, which leaves 5. The second
    // wait below must run out, because one delivery may serve a waiting guest only once.
    stock->ModifyResource(ResourceType::Bread, 7, false, false);
    ASSERT_TRUE(RunUntil([&] { return served > 0; }, 1));
    EXPECT_FALSE(RunUntil([&] { return served > 1; }, 1));
    EXPECT_EQ(stock->GetResource(ResourceType::Bread), 5);
}

TEST_F(Points, ClosingTimeFreesThem) {
    ASSERT_EQ(Take(A, "Reception"), SuccessfullyOccupied);
    // Nobody calls Free here; the point is released because the reception is closed at 3 at night.
    JumpTo(3);
    EXPECT_FALSE(Taken->IsOccupied());
}

TEST_F(Points, CarsFillTheParkingAndUpgradesAddPlaces) {
    // A reference keeps showing the present value, where a copy would stay at 2.
    const EventVariable<int>& freePlaces = Get::ViewVars().FreeParkingPlaces;
    ASSERT_EQ(freePlaces.Value(), 2);
    const List<Shared<Transport>> cars{SpawnCar(), SpawnCar(), SpawnCar()};
    for (const auto& car : cars) car->AutoPlaceOnParking();
    // Three cars ask for two places. The third is left without one, and the count stops at 0
    // instead of going below.
    EXPECT_EQ(freePlaces.Value(), 0);
    EXPECT_EQ(cars[0]->Position().Value(), cars[0]->CurrentParkingPlace()->Position());
    EXPECT_FALSE(cars[2]->CurrentParkingPlace());

    BuildingNamed("Parking")->SetUpgradesFullById("Bays", 2);
    EXPECT_EQ(freePlaces.Value(), 1);
}

TEST_F(Points, ALeavingCarIsDestroyedOnceAtTheExit) {
    const Shared<Transport> car = SpawnCar();
    car->AutoPlaceOnParking();
    std::string story;
    car->ViewOrigin->OnDestroy.Add(this, [&] { story += "destroyed "; });
    const Vec3 exit = Road().ExitPosition->Position();
    car->LeaveLocation(exit, {this, [&](bool hasArrived) { story += ToText(hasArrived); }});
    // The parking place is free as soon as the car sets off, not when it reaches the exit.
    EXPECT_EQ(Get::ViewVars().FreeParkingPlaces.Value(), 2);

    ASSERT_TRUE(RunUntil([&] { return car->IsDestroyed(); }, 60));
    // A second Destroy must do nothing. The story also fixes the order: the view is told first,
    // then the caller learns that the car arrived.
    car->Destroy();
    EXPECT_EQ(story, "destroyed True");
    EXPECT_LT(Distance(car->Position().Value(), exit), 1.5f);
}

TEST_F(Points, WhatIsHeldPastAnUnloadStaysSafeAndSilent) {
    const Shared<Transport> car = SpawnCar();
    car->AutoPlaceOnParking();
    car->GoTo(Road().ExitPosition->Position(), {});
    TravelTo("Location1");

    // Recording starts after the journey, so changes made by the unload itself do not count. The
    // car still hands out its parking place, but using either must raise no event and must not
    // bring the car back to life.
    const auto changes = Record<EventInteractableObjectOccupationChanged>();
    car->CurrentParkingPlace()->ToggleInteraction(false);
    car->LeaveParkingPlace();
    car->Update(1, 0);
    EXPECT_TRUE(car->IsDestroyed());
    EXPECT_TRUE(changes->IsEmpty());
}

} // namespace Testing
