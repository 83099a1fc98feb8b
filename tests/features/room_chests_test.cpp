/*
 * Plays the life of a room's chest in a running game: a room is bought, its chest is looked up in
 * the world, and the saved table of chest times is read beside it. The offer window is reached
 * either by a real tap on the map or by publishing the click event, and scripted steps then work
 * its buttons. Time passes through running, restarting and travelling, so a chest rebuilt from the
 * save is checked as well as a fresh one. Several tests also steer the camera to push the chest's
 * time against the HUD or the screen's edges.
 */
#include "engine/scene/world.h"
#include "engine/stage/camera.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"
#include "features/model/feature_events.h"
#include "features/model/room_chest_view_origin.h"
#include "features/room_chests/room_chest_view.h"
#include "presentation/map_test.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/save/location_model.h"
#include "support/game_state.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

class RoomChestTest : public MapTest {
protected:
    // One string serves as the building to buy, the id of its chest and the key in the saved
    // times.
    static constexpr auto Room = "Room2";

    // Price, timer and shard count are taken from the balance, so the expectations move along when
    // the balance changes.
    static const RoomChestEconomy& Small() {
        return *EconomyUtils::GetEconomy<RoomChestEconomyData>()->GetRoomChest(
            RoomChestType::Small, LocationType::Regular);
    }
    // The location is looked up anew at each call, since travel and restarts change what is
    // current. The map is returned by reference: writing to it changes the progress itself, which
    // the test of the open window relies on.
    static Map<std::string, std::int64_t>& Saved() {
        const std::string& here = Get::ViewVars().CurrentLocationId.Value();
        return GameState::Progress().Locations.At(here)->RoomChestsUnixTime;
    }
    // The chests standing in the world, by the building they belong to.
    static List<std::string> Chests() {
        List<std::string> ids;
        // A view that is inactive or carries no id counts as no chest, so a view left in the scene
        // does not disturb the comparison.
        for (const Handle<RoomChestView>& view : World::Current().FindAll<RoomChestView>())
            if (view->GetNode().IsActiveInHierarchy() && !view->RoomChestId().empty())
                ids.Add(view->RoomChestId());
        return ids;
    }
    // Looks so that the chest's time, where it stands above the chest, lies at this point of the
    // screen: the map moves on the screen as the camera does, by the same amount for the same step.
    void LookSoThatTheTimeIsAt(const Node& timer, Vec3 chest, Vec2 wanted) {
        // Each probe leaves the camera where it looked, so the final LookAt has to come after all
        // of them.
        const auto timerAt = [&](Vec3 look) {
            LookAt(look);
            const Vec3 seen = MapCamera().Camera->WorldToScreenPoint(
                timer.Parent()->TransformPoint(timer.LocalPosition()));
            return Vec2{seen.x, seen.y};
        };
        const Vec2 middle = timerAt(chest);
        // One-unit steps along x and z give the screen shift for each, and Cramer's rule then
        // solves for the steps that add up to the wanted shift. With alongX (-100, 0), alongZ (0,
        // -80) and step (200, -40) the determinant is 8000, stepsX is -2 and stepsZ is 0.5.
        const Vec2 alongX = timerAt(chest + Vec3{1, 0, 0}) - middle;
        const Vec2 alongZ = timerAt(chest + Vec3{0, 0, 1}) - middle;
        const Vec2 step = wanted - middle;
        const float determinant = alongX.x * alongZ.y - alongX.y * alongZ.x;
        // At zero both steps move the picture along one line and there is no solution to divide
        // out. The assertion leaves this helper alone; the calling test goes on with its next
        // line.
        ASSERT_NE(determinant, 0);
        const float stepsX = (step.x * alongZ.y - step.y * alongZ.x) / determinant;
        const float stepsZ = (alongX.x * step.y - alongX.y * step.x) / determinant;
        LookAt(chest + Vec3{stepsX, 0, stepsZ});
    }
    // Publishing the click keeps camera and touch out of the tests that are about the offer. The
    // chest has to stand before the click, hence the second of running and the check.
    void BuyRoomAndOpenItsChest() {
        Buy(Room);
        RunFor(1);
        ASSERT_EQ(Chests(), List<std::string>{Room});
        ServiceEventBus::Publish(EventRoomChestClicked{.RoomChestId = Room});
        Play("until-window RoomChestWindow");
    }
};

} // namespace

TEST_F(RoomChestTest, ABoughtRoomOffersItsChestUntilItsTimeRunsOut) {
    Buy("Room2");
    RunFor(1);
    EXPECT_EQ(Chests(), List<std::string>{Room});
    ASSERT_TRUE(Saved().Contains(Room));
    // Kept to show at the end that neither restart renewed the entry: the chest's time counts from
    // the purchase.
    const std::int64_t boughtAt = Saved().At(Room);

    // The time runs on while the player is away, and an expired chest keeps its entry.
    RunFor(6);
    // Half the timer away must leave the chest standing; the whole timer added by the second
    // restart takes the total past its end.
    Restart(TimeSpan::FromSeconds(Small().Timer / 2.0));
    RunFor(2);
    EXPECT_EQ(Chests(), List<std::string>{Room});
    Restart(TimeSpan::FromSeconds(Small().Timer));
    RunFor(2);
    EXPECT_EQ(Chests(), List<std::string>{});
    EXPECT_EQ(Saved().At(Room), boughtAt);

    // A building without a chest size brings none.
    Buy("Restaurant");
    RunFor(1);
    EXPECT_FALSE(Saved().Contains("Restaurant"));
}

// A chest's time was read under the cog at the top of the map: it goes under the chest while the
// HUD would cover it above, and back once the chest is clear.
TEST_F(RoomChestTest, ItsTimeKeepsClearOfTheHudsButtons) {
    Buy(Room);
    RunFor(1);
    // Fetched once and followed through the camera moves, so the same node must be the one that
    // shifts and returns.
    const Handle<Node> timer =
        World::Current().FindAll<RoomChestView>().First()->GetNode().Find("Timer");
    const Rect cog =
        RectTransform::Of(*PartOf(PopupType::IngameHud, "SettingsButton")).ScreenRect();
    const Vec3 chest = ViewOf(Room)->SignPositions.At(BuildingSignType::RoomChest)->Position();
    // Aimed at the cog's centre, where an unmoved time would surely overlap it. The second of
    // running afterwards gives the view its chance to move the time away.
    LookSoThatTheTimeIsAt(*timer, chest, cog.Center());
    RunFor(1);
    EXPECT_FALSE(RectTransform::Of(*timer).ScreenRect().Overlaps(cog));

    LookAt(chest);
    RunFor(1);
    // The local position is compared, so where the camera looks plays no part: at rest the time
    // sits 1.5 above its parent with no sideways shift.
    EXPECT_EQ(timer->LocalPosition(), (Vec3{0, 1.5f, 0}));
}

// A chest at the screen's right or left edge had its time cut there: the time slides inwards and
// is read whole, still over the chest, and goes back once there is room.
TEST_F(RoomChestTest, ItsTimeShowsWholeAtTheScreensEdges) {
    Buy(Room);
    RunFor(1);
    const Handle<Node> timer =
        World::Current().FindAll<RoomChestView>().First()->GetNode().Find("Timer");
    const Vec3 chest = ViewOf(Room)->SignPositions.At(BuildingSignType::RoomChest)->Position();
    // Distance from either side to the point aimed at: on a screen 1000 wide the two targets are x
    // = 980 and x = 20.
    constexpr float NearTheEdge = 20;
    const Vec2 screen = Screen::Size();
    for (const float x : {screen.x - NearTheEdge, NearTheEdge}) {
        SCOPED_TRACE(x);
        LookSoThatTheTimeIsAt(*timer, chest, {x, screen.y / 2});
        RunFor(1);
        // Pictures are taken just when the variable names a folder; the checks are the same
        // without it.
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("screenshot {0}/room_chest_at_{1}.png", shots, static_cast<int>(x)));
        const Rect shown = RectTransform::Of(*timer).ScreenRect();
        EXPECT_GE(shown.Min().x, 0);
        EXPECT_LE(shown.Max().x, screen.x);
        // The unshifted time would be centred near x, so its rectangle must still span x after the
        // slide. At x = 20 a rectangle from 0 to 120 passes, while one from 30 to 150 has slid too
        // far.
        EXPECT_TRUE(shown.Min().x <= x && x <= shown.Max().x) << "the time left its chest";
    }
    LookAt(chest);
    RunFor(1);
    EXPECT_EQ(timer->LocalPosition(), (Vec3{0, 1.5f, 0}));
}

TEST_F(RoomChestTest, ATapOnTheChestInTheWorldOpensItsOffer) {
    Buy(Room);
    RunFor(1);
    const Vec3 chest = ViewOf(Room)->SignPositions.At(BuildingSignType::RoomChest)->Position();
    LookAt(chest);
    // The screen point depends on the camera, so it is worked out after LookAt. This is the one
    // test here that goes through the touch on the map instead of publishing the click.
    TapAt(OnScreen(chest + Vec3{0, 0.8f, 0}));
    Play("until-window RoomChestWindow");
    Play(Format("expect-text x{0}", Small().TotalShards));
    if (const char* shots = std::getenv("HARTHOLD_SHOTS")) {
        Play("back \n wait 1");
        Play(Format("screenshot {0}/room_chest_world.png", shots));
    }
}

TEST_F(RoomChestTest, WithoutGemsTheShopOpensAndTheChestStays) {
    // One gem below the price is the largest sum that must still be refused.
    GameState::Hold(CurrencyType::Hard, static_cast<float>(Small().Price - 1));
    List<std::string> shops;
    // The handler writes to a local list by reference, so it has to leave the bus before the test
    // ends.
    const SubscriptionToken token = ViewEventBus::Subscribe(EventHandlerOf<EventOpenShop>(
        this, [&](const EventOpenShop& e) { shops.Add(e.OpensFrom); }));
    BuyRoomAndOpenItsChest();
    Play("tap RoomChestWindow/Buy \n wait 1");
    ViewEventBus::Unsubscribe(token);
    EXPECT_EQ(shops, List<std::string>{"RoomChest_Small"});
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), Small().Price - 1);
    EXPECT_EQ(Chests(), List<std::string>{Room});
    EXPECT_TRUE(Saved().Contains(Room));
}

TEST_F(RoomChestTest, BuyingPaysTheRewardsAndTakesTheChestForGood) {
    // Five gems over the price: exactly 5 left later shows that the price was taken once, and in
    // full.
    GameState::Hold(CurrencyType::Hard, static_cast<float>(Small().Price + 5));
    List<Shared<CardChestData>> opened;
    const SubscriptionToken token =
        ServiceEventBus::Subscribe(EventHandlerOf<EventRoomChestPurchased>(
            this, [&](const EventRoomChestPurchased& e) { opened.Add(e.ChestData); }));
    BuyRoomAndOpenItsChest();

    // Saying no changes nothing.
    Play("tap RoomChestWindow/Buy \n until-window ConfirmWindow \n tap ConfirmWindow/No \n wait 1");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), Small().Price + 5);
    EXPECT_EQ(Chests(), List<std::string>{Room});

    Play(
        "tap RoomChestWindow/Buy \n until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 5);
    EXPECT_FALSE(GameState::IsShown(PopupType::RoomChestWindow));
    EXPECT_EQ(opened.Count(), 1);
    // EXPECT does not stop the test, so the count is asked again before the first element is
    // touched.
    EXPECT_EQ(opened.Count() == 1 ? opened[0]->TotalShards : 0, Small().TotalShards);
    EXPECT_EQ(GameState::Progress().InventoryItems.Count(), 1);
    EXPECT_EQ(Chests(), List<std::string>{});
    EXPECT_FALSE(Saved().Contains(Room));
    ServiceEventBus::Unsubscribe(token);

    // The room is still owned after the restart, but with its entry gone from the save no chest
    // may come back for it.
    RunFor(6);
    Restart();
    RunFor(2);
    EXPECT_EQ(Chests(), List<std::string>{});
}

TEST_F(RoomChestTest, AChestWhoseTimeEndsInItsOpenWindowWaitsForTheWindow) {
    Buy(Room);
    RunFor(1);
    // Moves the entry back so that the chest ends three seconds after the purchase. With a timer
    // of 100 and an entry of 1000 it becomes 903, which runs out at 1003.
    Saved().Set(Room, Saved().At(Room) - Small().Timer + 3);
    // The saved second decides at the next load.
    TravelTo("Location1");
    TravelTo("Location0");
    RunFor(1);
    ASSERT_EQ(Chests(), List<std::string>{Room});
    ServiceEventBus::Publish(EventRoomChestClicked{.RoomChestId = Room});
    // Ten seconds outlast what is left of the timer, yet the open window holds its chest until it
    // is closed.
    Play("until-window RoomChestWindow \n wait 10");
    EXPECT_EQ(Chests(), List<std::string>{Room});
    EXPECT_TRUE(GameState::IsShown(PopupType::RoomChestWindow));

    Play("back \n wait 1");
    EXPECT_EQ(Chests(), List<std::string>{});
    // The chest has gone by now, so a late click with its id must not open the offer.
    ServiceEventBus::Publish(EventRoomChestClicked{.RoomChestId = Room});
    Step();
    EXPECT_FALSE(GameState::IsShown(PopupType::RoomChestWindow));
}

namespace {

// Builds the window's argument without buying a room; the fixed time left keeps the sample the
// same from run to run.
Shared<RoomChestViewOrigin> SampleChest(RoomChestType size) {
    const auto origin = Make<RoomChestViewOrigin>();
    origin->BuildingId = "Room2";
    origin->TimeLeft.SetValue(2520);
    origin->ChestEconomy =
        EconomyUtils::GetEconomy<RoomChestEconomyData>()->GetRoomChest(size, LocationType::Regular);
    return origin;
}

// These objects are built during static initialization, so the economy lookup is put off into the
// lambda.
const WindowSample RoomChestSample(PopupType::RoomChestWindow,
                                   [] { return SampleChest(RoomChestType::Small); });
// The label tells this sample from the one above, which belongs to the same window.
const WindowSample RoomChestLargeSample(PopupType::RoomChestWindow, "Large",
                                        [] { return SampleChest(RoomChestType::Large); });

} // namespace

} // namespace Testing
