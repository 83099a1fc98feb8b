// The rare visitors of the cards come to the inn in looks of their own. With HARTHOLD_SHOTS set,
// the test also leaves a picture of all of them there, at 540 x 960.
#include "cards/card_service.h"
#include "characters/views/guest_character_view.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/enum_utils.h"
#include "engine/stage/camera.h"
#include "engine/stage/renderer.h"
#include "engine/widgets/input/screen.h"
#include "presentation/guests/guest_view_spawn_service.h"
#include "presentation/locations/location_view.h"
#include "support/game_test.h"
#include "world/locations/location_load_service.h"

namespace Testing {
namespace {

class RareVisitors : public GameTest {
protected:
    // The folders of the pictures that a skin's template draws, such as "visitor_knight".
    static Set<std::string> LooksOf(const Handle<Node>& skin) {
        Set<std::string> looks;
        for (const auto& sprite : skin->GetComponentsBelow<SpriteRenderer>(Inactive::Include)) {
            const std::string& name = sprite->Picture.Name;
            const auto folder = name.find('/'), part = name.rfind('/');
            if (folder != part) looks.Add(name.substr(folder + 1, part - folder - 1));
        }
        return looks;
    }
};

TEST_F(RareVisitors, EachWearsALookOfItsOwn) {
    StartGame();
    const VisualPrefabs& visual = Get::Settings().Prefabs->Visual;
    Set<std::string> regular;
    for (const auto& pair : visual.GuestCharacterSkinsRegular) {
        const Set<std::string> looks = LooksOf(pair.Prefab);
        for (const auto& look : looks.Items()) regular.Add(look);
    }

    Set<std::string> seen;
    Set<GuestCharacterSkinType> types;
    for (const auto& pair : visual.GuestCharacterSkinsUnlockable) {
        SCOPED_TRACE(ToText(pair.Type));
        const Set<std::string> looks = LooksOf(pair.Prefab);
        ASSERT_EQ(looks.Count(), 1);
        const std::string look = looks.Items()[0];
        EXPECT_FALSE(regular.Contains(look));
        EXPECT_TRUE(seen.Add(look)) << "shared by two visitors: " << look;
        types.Add(pair.Type);
    }
    // Every card of a rare visitor has its skin among them.
    for (int card = 0; card < 128; ++card) {
        const auto skin = EnumUtils::GetSkinTypeFromCardType(static_cast<CardType>(card));
        if (skin != GuestCharacterSkinType::Random) EXPECT_TRUE(types.Contains(skin)) << card;
    }
    EXPECT_EQ(types.Count(), 28);
}

// Once the player owns a visitor's card, that visitor comes now and then, dressed as such.
TEST_F(RareVisitors, AnOwnedCardSendsItsVisitorInItsLook) {
    StartGame();
    Get::Service<CardService>()->AddCardShards(CardType::RareVisitor_M_Knight, 1);
    const auto spawner = Get::Service<GuestViewSpawnService>();
    Handle<GuestCharacterView> knight;
    for (int i = 0; i < 200 && !knight; ++i) {
        const auto view = spawner->SpawnGuestView({}, InteractableObjectActorType::Guest);
        if (view->SkinType() == GuestCharacterSkinType::Knight) knight = view;
    }
    ASSERT_TRUE(knight);
    EXPECT_TRUE(LooksOf(&knight->GetNode()).Contains("visitor_knight"));

    if (const char* folder = std::getenv("HARTHOLD_SHOTS")) {
        Screen::SetDisplay({540, 960});
        Step(2);
        // All of them in rows on the street before the reception, close up.
        const auto& unlockable = Get::Settings().Prefabs->Visual.GuestCharacterSkinsUnlockable;
        const Vec3 street = Get::Service<LocationLoadService>()
                                ->CurrentLocationView()
                                ->GetNode()
                                .Find("Buildings/Reception/Street")
                                ->Position();
        for (int i = 0; i < unlockable.Count(); ++i) {
            const auto view = spawner->SpawnGuestView({}, InteractableObjectActorType::Guest);
            view->SetSkin(Instantiate(unlockable[i].Prefab)->GetComponent<GuestCharacterSkin>());
            const float column = static_cast<float>(i % 7) - 3, row = static_cast<float>(i / 7);
            view->GetNode().SetPosition(street + Vec3{1.5f * column, 0, 3.2f - 2.2f * row});
            // Unbound, the view would turn them away; they face the player instead.
            view->SetEnabled(false);
            view->GetNode().SetRotation(Quat::Euler({0, 180, 0}));
        }
        const Vec3 at = Camera::Main()->WorldToViewportPoint(street + Vec3{0, 0, 0.1f});
        Play(Format("drag {0} {1} 270 480", static_cast<int>(at.x * 540),
                    static_cast<int>((1 - at.y) * 960)));
        Play(Format("zoom 7 \n wait 1 \n screenshot {0}/rare_visitors.png", folder));
    }
}

} // namespace
} // namespace Testing
