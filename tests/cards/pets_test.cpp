/*
 * Checks which owned pets walk around a location, when they come out and how they look. Cards are
 * given through the card service; the characters system then knows which pets are available and
 * which are out, and the spawn system brings them out. Loading a location places pets at once,
 * while a pet gained later waits for the spawn timer. The last tests read the templates and
 * drawings themselves to make sure that no two pets look alike.
 */
#include "cards/card_service.h"
#include "cards/pets/card_characters_spawn_system.h"
#include "cards/pets/card_characters_system.h"
#include "characters/pets/card_character.h"
#include "characters/views/staff_views.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/scene/world.h"
#include "engine/stage/renderer.h"
#include "presentation/locations/location_view.h"
#include "presentation/map_test.h"
#include "state/model/balance/global_economy.h"
#include "support/game_state.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/navigation/map_waypoint.h"
#include "world/navigation/waypoints_container.h"

#include <map>
#include <regex>

namespace Testing {
namespace {

class PetsTest : public MapTest {
protected:
    using enum CardType;

    static CardCharactersSystem& Pets() { return *Get::Service<CardCharactersSystem>(); }
    static CardCharactersSpawnSystem& Spawner() {
        return *Get::Service<CardCharactersSpawnSystem>();
    }
    // Each common pet stands at its first level with two shards.
    static void Own(std::initializer_list<CardType> types) {
        for (const CardType type : types) Get::Service<CardService>()->AddCardShards(type, 2);
    }
    // The card types of the pets now out, in the order they were spawned into the list.
    static List<CardType> Out() {
        List<CardType> types;
        for (const auto& pet : Pets().SpawnedPets) types.Add(pet->ViewOrigin->CardType);
        return types;
    }
    static bool AllDifferent(const List<CardType>& types) {
        for (int i = 0; i < types.Count(); ++i)
            for (int j = i + 1; j < types.Count(); ++j)
                if (types[i] == types[j]) return false;
        return true;
    }
    // Reads the location that is loaded now, so it has to be called after travelling.
    static List<Vec3> PetWaypoints() {
        List<Vec3> positions;
        const auto& view = Get::Service<LocationLoadService>()->CurrentLocationView();
        for (const auto& point : view->WaypointsContainer->PetsWaypoints)
            positions.Add(point->Position());
        return positions;
    }
    static bool IsNear(Vec3 a, Vec3 b) { return (a - b).Length() < 0.01f; }
    // The spawn time is asked again on every check, so a timer that moves meanwhile is followed.
    // The extra 1.5 gives the spawner time to act once the moment is reached.
    void RunUntilSpawnTime() {
        ASSERT_TRUE(RunUntil([] {
            return Get::Service<GameTimeService>()->GameTime() >= Spawner().NextSpawnTime();
        }));
        RunFor(1.5f);
    }
};

} // namespace

TEST_F(PetsTest, ALoadedLocationPlacesAtMostFiveDifferentPetsOnThePetWaypoints) {
    EXPECT_TRUE(Pets().SpawnedPets.IsEmpty()) << "no pet is owned yet";
    // Seven pets are owned, two more than may be out together, so the limit is what decides below.
    Own({Pet_GingerCat, Pet_Sheepdog, Pet_Hen, Pet_Rabbit, Pet_Duck, Pet_Goat, Pet_Hedgehog});
    EXPECT_EQ(Pets().AvailablePets.Count(), 7);
    EXPECT_TRUE(Pets().SpawnedPets.IsEmpty()) << "new pets wait for the timer";

    TravelTo("Location1");
    ASSERT_EQ(Pets().SpawnedPets.Count(), 5);
    EXPECT_TRUE(AllDifferent(Out()));
    const List<Vec3> waypoints = PetWaypoints();
    ASSERT_FALSE(waypoints.IsEmpty());
    int named = 0;
    // Counts the pets in the scene itself, to compare with the system's own list. Views that are
    // inactive, or whose name has another prefix, are left out.
    for (const Handle<CardCharacterView>& view : World::Current().FindAll<CardCharacterView>())
        if (view->GetNode().IsActiveInHierarchy() && view->GetNode().Name().starts_with("Pet_"))
            ++named;
    EXPECT_EQ(named, 5);
    RunFor(0.1f);
    for (const auto& pet : Pets().SpawnedPets) {
        const Vec3 start = pet->Position();
        // A pet may already have set off in the moment since the load, so one that is moving need
        // not be at a waypoint any more.
        EXPECT_TRUE(waypoints.Any([&](Vec3 point) { return IsNear(point, start); }) ||
                    pet->IsMoving());
    }

    // Only pets: an item card with a level stays in.
    Own({Item_Ledger});
    EXPECT_EQ(Pets().AvailablePets.Count(), 7);
    // A second load starts over with five.
    TravelTo("Location0");
    EXPECT_EQ(Pets().SpawnedPets.Count(), 5);
    EXPECT_TRUE(AllDifferent(Out()));
    if (const char* shots = std::getenv("HARTHOLD_SHOTS")) {
        RunFor(8);
        LookAt(Pets().SpawnedPets.First()->Position());
        Play(Format("screenshot {0}/pets_in_the_inn.png", shots));
    }
}

TEST_F(PetsTest, ANewPetComesThroughTheTimerAndAtTheLimitTheNextWaitsForOneToLeave) {
    Own({Pet_GingerCat, Pet_Sheepdog});
    TravelTo("Location1");
    ASSERT_EQ(Pets().SpawnedPets.Count(), 2);
    EXPECT_TRUE(AllDifferent(Out()));

    // A pet reaching its first level now is available at once but comes out with the timer.
    Own({Pet_Hen});
    EXPECT_EQ(Pets().AvailablePets.Count(), 3);
    EXPECT_EQ(Pets().SpawnedPets.Count(), 2);
    // Remembered to show that bringing out a pet also sets a later time for the next one.
    const TimeSpan first = Spawner().NextSpawnTime();
    RunUntilSpawnTime();
    ASSERT_EQ(Pets().SpawnedPets.Count(), 3);
    EXPECT_TRUE(Out().Contains(Pet_Hen));
    EXPECT_GT(Spawner().NextSpawnTime(), first);

    // At the limit the timer runs out and stays out, until a pet leaves.
    RunUntilSpawnTime();
    EXPECT_EQ(Pets().SpawnedPets.Count(), 3);
    // All three owned pets are out, so this time has run out and stays as it is while there is
    // nothing to bring.
    const TimeSpan waited = Spawner().NextSpawnTime();
    const CardType leaving = Out().First();
    // Leaving frees a place. The timer has already run out, so the replacement comes within the
    // 1.5 below and not after another full wait.
    Pets().SpawnedPets.First()->Destroy();
    EXPECT_EQ(Pets().SpawnedPets.Count(), 2);
    RunFor(1.5f);
    ASSERT_EQ(Pets().SpawnedPets.Count(), 3);
    // The other two are still out, so the only pet that can fill the place is the one that left.
    EXPECT_TRUE(Out().Contains(leaving));
    EXPECT_GT(Spawner().NextSpawnTime(), waited);
}

TEST_F(PetsTest, APetWithoutItsOwnTemplateWalksWithTheFirst) {
    // Every pet of the cards has its own; take the hen's away.
    auto& templates = Get::Settings().Prefabs->Gameplay.PetCharacterViews;
    const int hen = templates.FindIndex([](const auto& pair) { return pair.PetType == Pet_Hen; });
    ASSERT_GE(hen, 0);
    const PetPrefabsPair own = templates.TakeAt(hen);
    // The system is initialised again after the change, so that it works with the shortened list.
    Pets().Init();
    Own({Pet_Hen});
    TravelTo("Location1");
    ASSERT_EQ(Out(), List<CardType>{Pet_Hen});
    EXPECT_EQ(Logged.Count("Could not find prefab for pet Pet_Hen. Using first prefab"), 1);
    // With a single pet owned the limit is 1, not the usual five.
    EXPECT_EQ(Spawner().MaxPetCount(), 1);
    // Put back at its old index, because the order matters: the first template is the one used
    // when a pet has none.
    templates.Insert(hen, own);
}

// The birds and the bat of the cards walk in looks of their own, as every other pet does.
TEST_F(PetsTest, EveryPetOfTheCardsWalksInItsOwnLook) {
    const auto& templates = Get::Settings().Prefabs->Gameplay.PetCharacterViews;
    Set<std::string> looks;
    for (const auto& card : Get::GlobalEconomy().CardsEconomyList) {
        // The empty check must come first, since the group is read from the first level.
        if (card->Levels.IsEmpty() || card->Levels[0]->CardTypeGroup != CardTypeGroup::Pet)
            continue;
        SCOPED_TRACE(ToText(card->CardType));
        const auto* pair =
            templates.Find([&](const auto& pair) { return pair.PetType == card->CardType; });
        ASSERT_TRUE(pair);
        const auto body = pair->Prefab->Find("Trunk")->GetComponent<SpriteRenderer>();
        // Adding to the set fails for a picture that is already in it, so two pets sharing one are
        // reported by name.
        EXPECT_TRUE(looks.Add(body->Picture.Name)) << body->Picture.Name;
    }
    EXPECT_EQ(looks.Count(), 23);

    Own({Pet_Owl});
    TravelTo("Location1");
    ASSERT_EQ(Out(), List<CardType>{Pet_Owl});
    // The view is found through the id of the spawned pet, so this checks what is really walking
    // and not only the template.
    const Node& owl =
        Get::ViewVars().CharacterViews.At(Pets().SpawnedPets[0]->ViewOrigin->Id)->ViewNode();
    EXPECT_EQ(owl.Find("Trunk")->GetComponent<SpriteRenderer>()->Picture.Name,
              "characters/owl/body");
}

// Each pet is drawn as its own animal: its head, and its whole look, differ from every other pet's
// in their shapes, not only in their colours, so that no card shows a cat or a dog in another coat.
TEST_F(PetsTest, EveryPetIsDrawnAsItsOwnAnimalNotAnotherInNewColours) {
    // The shapes of a part: its drawing without the canvas and with every colour taken out.
    const auto shapes = [](const std::string& look, const char* part) {
        const std::optional<std::string> svg =
            Resources().ReadFile(Format("Art/characters/{0}/{1}.svg", look, part));
        if (!svg) return std::string();
        std::string drawing = svg->substr(svg->find('>', svg->find("<g ")) + 1);
        return std::regex_replace(drawing, std::regex("#[0-9A-Fa-f]{3,8}"), "#");
    };
    std::map<std::string, std::string> heads, looks;
    for (const auto& pair : Get::Settings().Prefabs->Gameplay.PetCharacterViews) {
        const std::string& trunk =
            pair.Prefab->Find("Trunk")->GetComponent<SpriteRenderer>()->Picture.Name;
        // The middle part of the picture name is the folder of the look: characters/owl/body gives
        // owl.
        const std::string look = Split(trunk, '/')[1];
        heads[look] = shapes(look, "head_front");
        // The parts are joined in a fixed order, so that whole looks can be compared as one text.
        for (const char* part : {"head_front", "head_back", "body", "leg", "tail"})
            looks[look] += shapes(look, part);
        // Two missing heads would be equal without being drawn at all, so an absent or empty one
        // stops the test here.
        ASSERT_FALSE(heads[look].empty()) << look;
    }
    // The map is keyed by folder, so 23 entries also mean that there are 23 separate folders.
    ASSERT_EQ(heads.size(), 23u);
    for (const auto& [look, head] : heads) {
        for (const auto& [other, otherHead] : heads) {
            // The keys are ordered, so skipping those up to and including the current one compares
            // each pair once: 23 looks give 253 pairs.
            if (other <= look) continue;
            EXPECT_NE(head, otherHead) << look << "'s head is " << other << "'s in other colours";
            EXPECT_NE(looks[look], looks[other]) << look << " is " << other << " in other colours";
        }
    }
}

} // namespace Testing
