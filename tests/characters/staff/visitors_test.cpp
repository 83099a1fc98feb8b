/*
 * Covers the characters who are neither guests nor service staff: the manager, the paid-offer
 * characters, the pets and the rich visitor with his scheduled calls. The tests steer them through
 * their systems, shared view variables and event buses, then run simulated time and look at
 * movement, animator flags or recorded events. Travel recurs because it replaces the characters of
 * the inn left behind, so some tests keep the old character to compare it with its successor.
 */
#include "characters/characters_system.h"
#include "characters/manager/manager_character.h"
#include "characters/manager/manager_character_system.h"
#include "characters/model/character_events.h"
#include "characters/paid_offers/paid_offer_character.h"
#include "characters/paid_offers/paid_offer_characters_system.h"
#include "characters/pets/card_character.h"
#include "characters/rich_guy/rich_guy_character.h"
#include "characters/rich_guy/rich_guy_characters_system.h"
#include "characters/views/staff_views.h"
#include "engine/stage/animator.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/view_common_vars.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/navigation/waypoints_container.h"
#include "world/world_test.h"

namespace Testing {

class VisitorsTest : public WorldTest {
protected:
    void SetUp() override { StartGame(); }

    static LocationView& Inn() {
        return *Get::Service<LocationLoadService>()->CurrentLocationView();
    }
    static Node& ViewOf(const CharacterViewOrigin& origin) {
        return Get::ViewVars().CharacterViews.At(origin.Id)->ViewNode();
    }
    static RichGuyCharactersSystem& Visits() { return *Get::Service<RichGuyCharactersSystem>(); }
    // Call this only when a visit is scheduled: during a visit NextSpawnTime is empty and value()
    // would throw.
    static int MinutesToNextVisit() {
        const TimeSpan now = Get::Service<GameTimeService>()->GameTime();
        return ToInt((Visits().NextSpawnTime().value() - now).TotalMinutes());
    }
    // A first visit moves the clock on, which brings a visitor at once.
    void LetTheRichVisitorArrive() {
        // The round trip gets both first visits over with and ends in Location0, so later travel
        // in a test no longer moves the clock by itself.
        for (const char* inn : {"Location1", "Location0"}) {
            RunFor(2);
            TravelTo(inn);
        }
        // Recording starts after the travelling, so only the visit started below can end the wait.
        const auto arrivals = Record<EventRichGuyCharacterGotToTarget>();
        Visits().StartNextSpawn(0);
        ASSERT_TRUE(RunUntil([&] { return !arrivals->IsEmpty(); }));
    }
};

TEST_F(VisitorsTest, TheManagerPausesAtHisPointsAndStaysPutOnceDestroyed) {
    const auto manager = Get::Service<ManagerCharacterSystem>()->SpawnedCharacter();
    ASSERT_TRUE(RunUntil([&] { return manager->IsMoving(); }));
    ASSERT_TRUE(RunUntil([&] { return !manager->IsMoving(); }));
    // 3.3 seconds still fall within the pause and 0.4 more do not, which pins its end between 3.3
    // and 3.7 seconds after the stop.
    RunFor(3.3f);
    EXPECT_FALSE(manager->IsMoving());
    EXPECT_TRUE(Inn().ManagerCharacterPoints.Any(
        [&](const auto& point) { return IsSamePlace(point->Position(), manager->Position()); }));
    EXPECT_NEAR(ViewOf(*manager->ViewOrigin).EulerAngles().y, 45, 3);
    RunFor(0.4f);
    EXPECT_TRUE(manager->IsMoving());

    ASSERT_TRUE(RunUntil([&] { return !manager->IsMoving(); }));
    TravelTo("Location1");
    // Four seconds outlast the pause, so a manager who was still being driven would have set off
    // again.
    RunFor(4);
    EXPECT_FALSE(manager->IsMoving());
    EXPECT_NE(Get::Service<ManagerCharacterSystem>()->SpawnedCharacter(), manager);
}

TEST_F(VisitorsTest, EachActiveOfferHasOneCharacterWhereTheInnHasPointsForIt) {
    using enum ManagerOfferType;
    const auto offers = Get::Service<PaidOfferCharactersSystem>();
    // Three entries give one character: the repeated AdsOff counts once, and FishPoolManager has
    // no points in this inn, which is logged.
    Get::ViewVars().ActiveManagerOffers.SetValue({AdsOff, AdsOff, FishPoolManager});
    ASSERT_EQ(offers->SpawnedCharacters().Count(), 1);
    EXPECT_EQ(Logged.Count("PaidOfferCharacter_FishPoolManager: special points container"), 1);

    const auto first = offers->SpawnedCharacters().First();
    const auto animator = ViewOf(*first->ViewOrigin).GetComponent<Animator>();
    const auto isPerforming = [&] {
        return animator->GetBool("Wave") || animator->GetBool("Cheer");
    };
    EXPECT_TRUE(RunUntil(isPerforming));
    RunFor(4.1f);
    EXPECT_FALSE(isPerforming());

    TravelTo("Location1");
    ASSERT_EQ(offers->SpawnedCharacters().Count(), 1);
    EXPECT_NE(offers->SpawnedCharacters().First(), first);
}

TEST_F(VisitorsTest, PetsNeverShareASpotAndLeaveAfterTheirFourthStop) {
    const List<Handle<MapWaypoint>>& paths = Inn().WaypointsContainer->PetsWaypoints;
    const auto reserved = [&] {
        // Waypoints without an idle-spot parameter are not counted.
        return paths.CountIf([](const Handle<MapWaypoint>& waypoint) {
            const auto spot = waypoint->GetParam<MapWaypointParam_PetsIdlePoint>();
            return spot && spot->IsOccupied;
        });
    };
    List<Shared<CardCharacter>> pets;
    int gone = 0;
    for (int i = 0; i < 3; ++i) {
        pets.Add(Get::Service<CharactersSystem>()->SpawnCharacter<CardCharacter>(
            paths.First()->Position(), nullptr));
        pets.Last()->SetSpeed(20);
        pets.Last()->SetMovementPositions(paths);
        pets.Last()->OnNextDestroy.Add(this, [&] { ++gone; });
    }
    int walks = 0;
    pets[0]->ViewOrigin->IsMoving.AddListener(
        this, [&](bool isMoving) { walks += isMoving; }, false);
    Step(2);
    EXPECT_EQ(reserved(), 3);

    ASSERT_TRUE(RunUntil([&] { return gone == 3; }, 90));
    EXPECT_EQ(reserved(), 0);
    // The way out follows the fourth walk at once, which may show as one walk or two.
    EXPECT_TRUE(walks == 4 || walks == 5) << walks;
}

TEST_F(VisitorsTest, TheRichVisitorWaitsWhileHeldAndThenSchedulesHisNextCall) {
    LetTheRichVisitorArrive();
    const auto stops = Record<EventRichGuyCharacterStoppedOffering>();
    EXPECT_FALSE(Visits().NextSpawnTime());
    ViewEventBus::Publish(EventRequestBlockRichGuyLeaving{.BlockSource = this, .IsBlocked = true});
    // 63 seconds pass without a stop while he is held, yet he gives up within 1.1 seconds of the
    // release, so his waiting time has run out in the meantime.
    RunFor(63);
    EXPECT_TRUE(stops->IsEmpty());

    ViewEventBus::Publish(EventRequestBlockRichGuyLeaving{.BlockSource = this, .IsBlocked = false});
    RunFor(1.1f);
    EXPECT_EQ(stops->Count(), 1);
    // The next call is scheduled only with the second stop event, so the interval can't be read
    // after the first.
    ASSERT_TRUE(RunUntil([&] { return stops->Count() == 2; }));
    EXPECT_NEAR(MinutesToNextVisit(), 255, 1);
}

TEST_F(VisitorsTest, ASkippedOfferSendsHimHomeAndTravelCancelsAVisit) {
    LetTheRichVisitorArrive();
    ViewEventBus::Publish(EventRichGuySkippedByUser{});
    ASSERT_TRUE(RunUntil([&] { return Visits().NextSpawnTime().has_value(); }, 10));

    const auto spawns = Record<EventCharacterSpawned>();
    Visits().StartNextSpawn(0);
    // Travel comes two steps after the spawn was requested, before he has appeared.
    Step(2);
    TravelTo("Location1");
    RunFor(8);
    EXPECT_FALSE(
        spawns->Any([](const auto& e) { return !!e.Character.template As<RichGuyCharacter>(); }));
    // The cancelled visit is not put off for the full 255 minutes; another is due within 25.
    EXPECT_LT(MinutesToNextVisit(), 25);
}

TEST_F(VisitorsTest, AMalformedRemoteIntervalFallsBackToTheDefault) {
    // The format is "from,to" with the upper end left out, so "40,41" can only give 40. A single
    // number, letters or a number too large for an int all give the default of 255.
    const Map<std::string, int> cases{
        {"40,41", 40}, {"", 255}, {"30", 255}, {"a,b", 255}, {"30,99999999999", 255}};
    for (const auto& [text, minutes] : cases) {
        GameState::Kit().RemoteValues =
            Json::Parse(R"({"RichGuySpawnIntervalMinutes": ")" + text + "\"}");
        // Without an argument the interval comes from the remote values, so they must be set
        // first. The clock stands still until the check, which allows an exact comparison.
        Visits().StartNextSpawn();
        EXPECT_EQ(MinutesToNextVisit(), minutes) << text;
    }
}

} // namespace Testing
