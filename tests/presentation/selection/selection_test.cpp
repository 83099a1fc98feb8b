/*
 * Checks how the map points at things: the look of a selected upgrade, the arrow over a new
 * building and the hint to the cheapest upgrade. The first tests set the selected upgrade in the
 * shared view variables and turn the look of its states into a short string of marks. The others
 * publish events and watch the camera, the pooled arrows and the hint events sent in answer.
 * Selecting swaps the renderers' materials, so letting go has to bring back the recorded ones.
 */
#include "core/pools/object_pool_extensions.h"
#include "core/settings/settings_linker.h"
#include "engine/stage/material.h"
#include "engine/stage/renderer.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/map_test.h"
#include "presentation/model/hint_click_element_type.h"
#include "presentation/model/view_events.h"

namespace Testing {

class Selection : public MapTest {
protected:
    // One mark for each state: hidden '-', plain 'o', glowing '*' or a ghost '?'.
    static std::string Marks(const Handle<BuildingUpgradeView>& upgrade) {
        // One character for each state in order, so "*?---" means that the first is bought and
        // selected, the second is offered as a ghost and three are hidden.
        std::string marks;
        for (const Handle<Node>& state : upgrade->States)
            marks += state->IsActiveSelf() ? MarkOf(*state) : '-';
        return marks;
    }
    static char MarkOf(Node& state) {
        // The ghost is known by its very material and is tested first, so its own glow cannot make
        // it count as a bought state. A renderer without a material counts as plain.
        const Shared<Material> material = state.GetComponentBelow<Renderer>()->SharedMaterial;
        if (material == Get::Settings().VisualSettings->BuildingUpgradeGhostMaterial) return '?';
        return material && material->Glow() > 0 ? '*' : 'o';
    }
    static void Select(const Handle<BuildingUpgradeView>& upgrade) {
        Get::ViewVars().SelectedUpgradeView.SetValue(upgrade);
    }
    static int Arrows() {
        return ObjectPoolExtensions::ReadyPool()
            ->GetNode()
            .GetComponentsBelow<SpriteRenderer>()
            .Where([](const auto& sprite) { return sprite->Picture.Name == "signs/arrow"; })
            .Count();
    }
};

TEST_F(Selection, WhatIsBoughtGlowsAndWhatComesNextIsAGhost) {
    const auto wardrobe = ViewOf("Room1")->GetUpgradeView("Wardrobe");
    const auto bays = ViewOf("Parking")->GetUpgradeView("Bays");
    Select(wardrobe);
    EXPECT_EQ(Marks(wardrobe), "?----");
    wardrobe->SetLevel(1);
    EXPECT_EQ(Marks(wardrobe), "*----");

    // Selecting another upgrade must also take the glow from the one before; nothing else clears
    // it here.
    Select(bays);
    EXPECT_EQ(Marks(wardrobe), "o----");
    EXPECT_EQ(Marks(bays), "*?---");
    bays->SetLevel(2);
    EXPECT_EQ(Marks(bays), "**?--");
    Select(nullptr);
    EXPECT_EQ(Marks(bays), "oo---");

    // At the last level every state is bought, so selecting it adds no ghost.
    bays->SetLevel(5);
    EXPECT_EQ(Marks(bays), "ooooo");
    Select(bays);
    EXPECT_EQ(Marks(bays), "*****");
}

TEST_F(Selection, LettingGoOfAGhostHidesItAndGivesBackItsMaterials) {
    const auto wardrobe = ViewOf("Room1")->GetUpgradeView("Wardrobe");
    // Refers to the recorded data itself, which still names the default material after the ghost
    // has replaced it on the renderer.
    const MeshRendererCachedData& first = wardrobe->StatesCachedData[0].MeshRenderersData[0];
    Select(wardrobe);
    ASSERT_EQ(Marks(wardrobe), "?----");
    Select(nullptr);
    EXPECT_EQ(Marks(wardrobe), "-----");
    EXPECT_EQ(first.MeshRenderer->SharedMaterial, first.DefaultMaterial);

    // A state whose renderers were never recorded is reported as it stops glowing, and skipped.
    const auto bays = ViewOf("Parking")->GetUpgradeView("Bays");
    bays->SetLevel(2);
    bays->StatesCachedData.Clear();
    Select(bays);
    Select(nullptr);
    // At level 2 two states glow, and each is reported once when the selection ends.
    EXPECT_EQ(Logged.TakeErrors("Null ref during upgrade highlight: Bays"), 2);
}

TEST_F(Selection, ABoughtBuildingIsShownOffUnderTheOnlyArrow) {
    Buy("Room2");
    RunFor(2);
    EXPECT_LT(Distance(OnScreen(ViewOf("Room2")->GetNode().Position()), ScreenMiddle), 50);
    // Bought two seconds into the first arrow's showing. One arrow is still there 2.8 seconds
    // later and none at 3.2, so the new purchase gets its full time of about three seconds and is
    // not cut short by the earlier one.
    Buy("Room3");
    RunFor(2.8f);
    EXPECT_EQ(Arrows(), 1);
    RunFor(0.4f);
    EXPECT_EQ(Arrows(), 0);

    Buy("Room4");
    // No time runs between the purchase and the selection, so the arrow has to go at once and not
    // when its time is up.
    ViewEventBus::Publish(EventBuildingViewSelection{.View = ViewOf("Room1")});
    EXPECT_EQ(Arrows(), 0);
}

TEST_F(Selection, TheHintGoesToTheCheapestUpgradeUnlessAWindowIsInTheWay) {
    const auto hints = RecordOnView<EventRequestShowHintOnBuildingUpgrade>();
    Open(PopupType::SettingsWindow);
    // With a window open, the request is spent on closing it and no hint follows. Only the second
    // request, on a clear map, brings the hint.
    ViewEventBus::Publish(EventRequestShowCheapUpgrade{});
    RunFor(1);
    EXPECT_FALSE(GameState::IsShown(PopupType::SettingsWindow));
    EXPECT_TRUE(hints->IsEmpty());

    ViewEventBus::Publish(EventRequestShowCheapUpgrade{});
    ASSERT_EQ(hints->Count(), 1);
    const auto costOf = [](const Shared<Building>& building, const std::string& id) {
        return building->GetViewOrigin()->GetBuildingUpgradeCostForLevel(
            id, building->GetUpgradeLevel(id));
    };
    const int hinted = costOf(BuildingNamed(hints->First().BuildingId), hints->First().UpgradeId);
    // Comparing with the cheapest upgrade of each open building is enough to show that the hint is
    // the cheapest of all.
    for (const Shared<Building>& building : Buildings().Buildings()) {
        if (building->IsOpen())
            EXPECT_LE(hinted, costOf(building, building->GetCheapestUpgradeId(false)));
    }
}

} // namespace Testing
