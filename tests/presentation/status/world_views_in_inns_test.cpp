// The views that the inns' templates place in the world, seen in the running game: lamps by the
// hour, the car park's banner by the kind of inn, the cook at the spit by the kitchen's hours, the
// stores' piles by their fill, the traders' carts and the casks rolled to them, and the cleaner's
// mop at the doors. With HARTHOLD_SHOTS set, each test also leaves screenshots at 540 x 960 there.
#include "characters/animation/carried_prop_view.h"
#include "characters/guests/guest_characters_spawn_system.h"
#include "characters/model/character_events.h"
#include "characters/rich_guy/rich_guy_characters_system.h"
#include "characters/views/export_cart_view.h"
#include "content/loading_content_service.h"
#include "engine/platform/files.h"
#include "engine/scene/world.h"
#include "engine/stage/animator.h"
#include "engine/stage/camera.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"
#include "host/headless/recording_device.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/locations/location_view.h"
#include "presentation/props/scene_mechanisms.h"
#include "presentation/signs/world_click_objects.h"
#include "presentation/status/free_places_displayers.h"
#include "presentation/status/stored_resources_view.h"
#include "presentation/status/time_dependent_views.h"
#include "state/progress/progress_surfing_service.h"
#include "state/wallet/resource_system.h"
#include "support/game_state.h"
#include "support/saved_progress.h"
#include "world/buildings/buildings_system.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/model/events/location_events.h"
#include "world/navigation/map_waypoint.h"

namespace Testing {
namespace {

class WorldViewsInInns : public GameTest {
protected:
    void SetUp() override {
        if ((_shots = std::getenv("HARTHOLD_SHOTS"))) Screen::SetDisplay({540, 960});
    }

    static Node& Scene() {
        return Get::Service<LocationLoadService>()->CurrentLocationView()->GetNode();
    }
    static Handle<Node> Building(const std::string& id) { return Scene().Find("Buildings/" + id); }

    // The names of the active children.
    static std::string Shown(const Handle<Node>& parent) {
        std::string names;
        for (const auto& child : parent->Children()) {
            if (child->IsActiveSelf()) names += (names.empty() ? "" : " ") + child->Name();
        }
        return names;
    }

    // An event's inn as the travel would load it, with its greeting windows closed.
    void VisitEventInn(const std::string& id) {
        Get::Service<LocationPurchasingSystem>()->ForceUnlockAllLocations();
        Await(Get::Service<CDN::LoadingContentService>()->UpdateContent({"Economy", id}));
        const auto loader = Get::Service<LocationLoadService>();
        const auto model = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(id);
        const std::string from = loader->CurrentLocationId();
        ASSERT_TRUE(loader->LoadLocation(id, {}, model));
        ASSERT_TRUE(RunUntil([&] { return loader->IsLocationLoaded(); }));
        ServiceEventBus::Publish(EventLocationTravel{.FromLocationId = from, .ToLocationId = id});
        Step(10);
        for (int i = 0; i < 4; ++i) {
            CloseEventWindows();
            for (const PopupType type :
                 {PopupType::FishingResortNameWindow, PopupType::WizardrySchoolNameWindow})
                PopupManager::Instance()->HidePopupByType(type);
            RunGameMinutes(1);
        }
    }

    // Centres the camera on a node, for a screenshot.
    void Shoot(const std::string& name, const std::string& script = "") {
        if (_shots) Play(Format("{0} \n wait 1 \n screenshot {1}/{2}.png", script, _shots, name));
    }

    const char* _shots = nullptr;
};

TEST_F(WorldViewsInInns, TheLampsLightThePavementFromDuskToDawn) {
    StartGame();
    const auto lamps = Scene().GetComponentsBelow<GameDayTimeDependentView>(Inactive::Include);
    ASSERT_GT(lamps.Count(), 3);
    const auto lit = [&] {
        int count = 0;
        for (const auto& lamp : lamps) count += lamp->GetNode().Find("Glow")->IsActiveSelf();
        return count;
    };
    for (const auto& [hour, minute, expected] : List<std::tuple<int, int, bool>>{{12, 0, false},
                                                                                 {19, 45, true},
                                                                                 {23, 0, true},
                                                                                 {3, 0, true},
                                                                                 {6, 30, false},
                                                                                 {18, 0, false}}) {
        SCOPED_TRACE(Format("{0}:{1:00}", hour, minute));
        JumpTo(hour, minute);
        EXPECT_EQ(lit(), expected ? lamps.Count() : 0);
        if (hour == 23) Shoot("lamps_at_night");
    }
}

TEST_F(WorldViewsInInns, TheCarParkBannerTellsTheKindOfInn) {
    StartGame();
    EXPECT_EQ(Shown(Building("Parking")->Find("Banners")), "BannerInn");
    VisitEventInn("EventChocolate");
    EXPECT_EQ(Shown(Building("Parking")->Find("Banners")), "BannerChocolate");
}

// The school's pupils share dormitories, so its reception counts free beds, not rooms.
TEST_F(WorldViewsInInns, TheSchoolsReceptionCountsFreeBeds) {
    StartGame();
    VisitEventInn("EventWizardry");
    const Handle<Node> reception = Building("Reception");
    EXPECT_FALSE(reception->Find("FreeRooms"));
    ASSERT_TRUE(
        reception->Find("FreeBeds")->GetComponent<WizardryLocationFreeLivingPlacesDisplayer>());
    const ViewCommonVars& vars = Get::ViewVars();
    const int beds = vars.RoomsTotalCapacity - vars.RoomsTotalOccupancy;
    ASSERT_NE(beds, vars.FreeLivingPlaces.Value());
    List<std::string> labels;
    for (const auto& text :
         PopupManager::Instance()->WorldCanvas->GetNode().GetComponentsBelow<Text>())
        labels.Add(text->PlainText());
    EXPECT_TRUE(labels.Contains(ToText(beds))) << Join(labels, ", ");
}

TEST_F(WorldViewsInInns, TheCookTendsTheSpitWhileTheKitchenWorks) {
    WritePreparedSave(Files::Combine(Files::FolderOf(__FILE__), "../../scenarios/second_inn.json"));
    StartGame();
    const Handle<Node> spit = Building("Restaurant")->Find("Spit");
    const Handle<Animator> fire = spit->GetComponent<Animator>();
    // The kitchen of the Meadow Inn works from eight in the morning to eleven at night.
    JumpTo(12);
    Step(2);
    EXPECT_TRUE(spit->Find("Cook")->IsActiveSelf());
    EXPECT_TRUE(fire->IsEnabled());
    EXPECT_EQ(fire->StateName(), "Turn");
    Shoot("spit_by_day", "drag 350 500 50 700");
    JumpTo(23, 30);
    EXPECT_FALSE(spit->Find("Cook")->IsActiveSelf());
    EXPECT_FALSE(fire->IsEnabled());
    JumpTo(8, 30);
    EXPECT_TRUE(spit->Find("Cook")->IsActiveSelf());
}

TEST_F(WorldViewsInInns, AStorePilesUpAsItFills) {
    StartGame();
    VisitEventInn("EventBrewery");
    const auto resources = Get::Service<ResourceSystem>();
    const float capacity = resources->GetResourceCapacity(ResourceType::Beer);
    ASSERT_GT(capacity, 0);
    const Handle<Node> pile = Building("Cellar")->Find("Stored");
    for (const auto& [share, shown] : List<std::pair<float, std::string>>{
             {0, ""},
             {0.2f, "Piece1 Piece2"},
             {0.7f, "Piece1 Piece2 Piece3 Piece4 Piece5 Piece6"},
             {1, "Piece1 Piece2 Piece3 Piece4 Piece5 Piece6 Piece7"},
             {0.4f, "Piece1 Piece2 Piece3 Piece4"}}) {
        SCOPED_TRACE(share);
        resources->SetResources(ResourceType::Beer, share * capacity);
        EXPECT_EQ(Shown(pile), shown);
    }
    Shoot("cellar_full_and_carts", "drag 450 500 100 650");
}

TEST_F(WorldViewsInInns, TheBrewhouseBoilerPuffsSteamEveryFewSeconds) {
    StartGame();
    VisitEventInn("EventBrewery");
    const Handle<Node> steam = Building("Brewhouse")->Find("SteamVent/Steam");
    // Five seconds off, one and a half on.
    int puffs = 0;
    bool was = steam->IsActiveSelf();
    for (int frame = 0; frame < 30 * 20; ++frame) {
        Step();
        if (steam->IsActiveSelf() && !was) ++puffs;
        was = steam->IsActiveSelf();
    }
    EXPECT_EQ(puffs, 3);
}

// A trader backs a cart up to the loading bay, four casks are rolled to it one by one, and it is
// pulled away loaded.
TEST_F(WorldViewsInInns, ATradersCartIsLoadedCaskByCaskAtTheBay) {
    StartGame();
    VisitEventInn("EventBrewery");
    GameState::Hold(CurrencyType::Soft, 100000);
    Get::Service<BuildingsSystem>()->BuyBuilding("Export");
    Get::Service<ResourceSystem>()->SetResources(ResourceType::Beer, 50);
    JumpTo(10);
    Get::Service<GuestCharactersSpawnSystem>()->SpawnGuestsGroup(
        InteractableObjectActorType::BreweryCart, 1, 0);

    // Carts that come by car stay unseen until they have parked, and are then pulled on foot.
    const auto loaded = [](const std::string& pieces) {
        for (const auto& cart : World::Current().FindAll<ExportCartView>())
            if (Shown(cart->GetNode().Find("Load")) == pieces) return true;
        return false;
    };
    ASSERT_TRUE(RunUntil([&] { return !World::Current().FindAll<ExportCartView>().IsEmpty(); }, 5));
    EXPECT_TRUE(loaded(""));
    const auto rolled = [] {
        for (const auto& roll :
             Building("LoadingBay")->GetComponentsBelow<ExportLoadingBayBarrelAnimation>())
            if (roll->GetNode().Find("Cask")->IsActiveInHierarchy()) return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(rolled, 180));
    ASSERT_TRUE(RunUntil([&] { return loaded("Cargo1"); }, 10));
    Shoot("cart_loading", "drag 150 500 450 650");
    ASSERT_TRUE(RunUntil([&] { return loaded("Cargo1 Cargo2 Cargo3 Cargo4"); }, 20));
}

// While the rich visitor waits with his offer, he himself can be tapped to open it.
TEST_F(WorldViewsInInns, ATapOnTheWaitingRichVisitorOpensHisOffer) {
    StartGame();
    // A first visit moves the clock on, which brings a visitor at once.
    for (const char* inn : {"Location1", "Location0"}) {
        RunFor(2);
        TravelTo(inn);
    }
    const auto arrived = std::make_shared<bool>(false);
    ServiceEventBus::Subscribe<EventRichGuyCharacterGotToTarget>(
        {this, [arrived] { *arrived = true; }});
    Get::Service<RichGuyCharactersSystem>()->StartNextSpawn(0);
    ASSERT_TRUE(
        RunUntil([&] { return *arrived && Get::ViewVars().RichGuyOfferAvailable.Value(); }));
    const auto visitor = World::Current().FindFirst<RichGuyOfferOnClick>();
    ASSERT_TRUE(visitor);
    const Vec3 at =
        Camera::Main()->WorldToViewportPoint(visitor->GetNode().Position() + Vec3{0, 0.8f, 0});
    const Vec2Int screen = Screen::DisplaySize();
    Shoot("rich_visitor_waiting");
    Play(Format("tap {0} {1} \n until-window WatchAdsForRichGuyWindow",
                static_cast<int>(at.x * static_cast<float>(screen.x)),
                static_cast<int>((1 - at.y) * static_cast<float>(screen.y))));
}

// Engines idle softly in the car park while any car stands in a bay, and not before.
TEST_F(WorldViewsInInns, TheCarParkIdlesWhileCarsStandInIt) {
    StartGame();
    const Handle<Node> idling = Building("Parking")->Find("Idling");
    List<Handle<InteractableObjectView>> bays;
    for (int bay = 1; bay <= 6; ++bay)
        bays.Add(Building("Parking")
                     ->Find(Format("Parking_Bay{0}", bay))
                     ->GetComponent<InteractableObjectView>());
    const auto parked = [&] {
        return bays.Any([](const auto& bay) {
            return bay->GetViewOrigin() && bay->GetViewOrigin()->IsOccupied.Value();
        });
    };
    const auto heard = [&] {
        return Device().Sounds.Any([](const auto& sound) {
            return sound.Clip == "parking_idle" && sound.IsLooping && !sound.WasStopped;
        });
    };
    EXPECT_FALSE(parked());
    EXPECT_FALSE(idling->IsActiveSelf());
    EXPECT_FALSE(heard());
    ASSERT_TRUE(RunUntil(parked, 600));
    EXPECT_TRUE(idling->IsActiveSelf());
    EXPECT_TRUE(heard());
}

// The cleaner's mop lies over the shoulder and stands up in the doorways of the rooms.
TEST_F(WorldViewsInInns, TheCleanerStandsTheMopUpInTheDoorways) {
    WritePreparedSave(Files::Combine(Files::FolderOf(__FILE__), "../../scenarios/second_inn.json"));
    StartGame();
    const Handle<Node> room = Building("Room1");
    const auto angles = room->Find("Door")->GetComponent<MapWaypointParam_CarriedPropAngle>();
    ASSERT_TRUE(angles);
    EXPECT_EQ(angles->Angles.GetOr(room->Find("Entrance")->GetComponent<MapWaypoint>()),
              Vec3(0, 0, 40));

    // Cleaners come and go with the rooms that guests leave.
    const auto upright = [] {
        for (const auto& mop : World::Current().FindAll<CarriedPropView>()) {
            const Quat turn = mop->RotatedRoot->LocalRotation();
            if (2 * std::atan2(turn.z, turn.w) * 180 / 3.14159f > 35) return true;
        }
        return false;
    };
    if (_shots) {
        // Close up on the first room's door, where the cleaner will pass.
        const Vec3 at = Camera::Main()->WorldToViewportPoint(room->Find("Door")->Position());
        Play(Format("drag {0} {1} 270 480 \n zoom 10", static_cast<int>(at.x * 540),
                    static_cast<int>((1 - at.y) * 960)));
    }
    const auto atTheDoor = [&] {
        return upright() &&
               Distance(World::Current().FindFirst<CarriedPropView>()->GetNode().Position(),
                        room->Find("Door")->Position()) < 1.5f;
    };
    ASSERT_TRUE(RunUntil(upright, 1800));
    if (_shots && RunUntil(atTheDoor, 1800)) Shoot("mop_in_doorway", "wait 0.1");
}

} // namespace
} // namespace Testing
