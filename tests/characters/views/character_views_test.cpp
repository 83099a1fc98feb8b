/*
 * Checks the drawn side of characters by changing a view origin by hand and reading the sprites,
 * props, animator flags and transforms that follow. An origin is the only link between a character
 * and its view: SetOrigin attaches the view, and destroying the origin unregisters it and returns
 * it to its pool. Because views are reused, several tests keep a former origin or point and go on
 * changing it, to show that nothing still listens. Points, skins and carts that the game lacks are
 * built from small JSON templates held in memory.
 */
#include "characters/animation/character_props.h"
#include "characters/views/export_cart_view.h"
#include "characters/views/staff_views.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/settings_linker.h"
#include "engine/assets/asset_library.h"
#include "engine/stage/renderer.h"
#include "presentation/guests/guest_view_spawn_service.h"
#include "presentation/interactables/interactable_object_params.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/vehicles/transport_view.h"
#include "presentation/vehicles/transport_view_spawn_service.h"
#include "support/game_test.h"
#include "world/navigation/map_waypoint.h"

namespace Testing {

class CharacterViewsTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // Views are registered under their origin's id, so every origin needs one of its own.
    template <class TOrigin> Shared<TOrigin> NewOrigin() {
        const auto origin = Make<TOrigin>();
        origin->Id = _nextId++;
        return origin;
    }
    // A view without an origin, for tests that look only at how it was spawned.
    static Handle<GuestCharacterView> NewGuestView() {
        return Get::Service<GuestViewSpawnService>()->SpawnGuestView(
            {}, InteractableObjectActorType::Guest);
    }
    Handle<GuestCharacterView> NewGuest() {
        const Handle<GuestCharacterView> view = NewGuestView();
        view->SetOrigin(NewOrigin<GuestCharacterViewOrigin>());
        return view;
    }
    // Instantiates a template that may use the built-in ones.
    Handle<Node> Build(std::string json) {
        // Fixture names come from the same counter as the ids, so no template takes the place of
        // an earlier one.
        const std::string name = Format("Fixture{0}", _nextId++);
        _files->Files.Set(name + ".json", std::move(json));
        // Made on first use, when SetUp has already started the game and its resources exist to
        // fall back on.
        if (!_library) _library = std::make_unique<AssetLibrary>(_files, &Resources());
        return Instantiate(_library->LoadTemplate(name));
    }
    // Takes JSON members without the outer braces. They must include InteractableObjectView, or
    // there is no component to return.
    Handle<InteractableObjectView> NewPoint(const std::string& members) {
        return Build("{" + members + "}")->GetComponent<InteractableObjectView>();
    }
    // The part must exist below the view, as the result of Find is used unchecked.
    static bool IsDrawn(const Handle<GuestCharacterView>& view, std::string_view part) {
        return view->GetNode().Find(part)->GetComponent<SkinnedSprites>()->IsDrawn();
    }
    static Shared<InteractableStateParamsData> StateOf(InteractableStateParams params) {
        return Make<InteractableStateParamsData>(InteractableStateParamsData{.Data = params});
    }

private:
    // Far above the ids of the inn's own characters.
    int _nextId = 9000;
    std::shared_ptr<MemoryFileSource> _files = std::make_shared<MemoryFileSource>();
    std::unique_ptr<AssetLibrary> _library;
};

TEST_F(CharacterViewsTest, AViewTurnsAlongItsWayButNotForAClimb) {
    const auto view = NewGuest();
    // A move along x means a heading of 90 degrees. The second move changes height alone, so it
    // neither counts as walking nor turns the view away from those 90 degrees.
    view->Origin()->Position.SetValue({1, 0, 0});
    Step();
    EXPECT_TRUE(view->IsMoving());
    view->Origin()->Position.SetValue({1, 5, 0});
    Step();
    EXPECT_FALSE(view->IsMoving());
    RunFor(2);
    EXPECT_NEAR(view->GetNode().EulerAngles().y, 90, 1);
}

TEST_F(CharacterViewsTest, AReusedViewIgnoresItsFormerCharacter) {
    const Handle<Node> cleaner = Resources().LoadTemplate("Characters/Staff/Trainer");
    const auto view = ObjectPoolExtensions::SpawnFrom<EmployeeCharacterView>(cleaner, {});
    const auto first = NewOrigin<EmployeeCharacterViewOrigin>();
    view->SetOrigin(first);
    first->Flags.SetValue(EmployeeCharacterFlags::DrivingCleaningTruck);
    first->Destroy();
    EXPECT_FALSE(Get::ViewVars().CharacterViews.ContainsKey(first->Id));

    // The pool hands out the same view again, which the rest of the test relies on.
    ASSERT_EQ(ObjectPoolExtensions::SpawnFrom<EmployeeCharacterView>(cleaner, {}), view);
    view->SetOrigin(NewOrigin<EmployeeCharacterViewOrigin>());
    // Destroying the former origin once more would switch the view off if it were still listening.
    // The truck flag that origin had set must be gone from the animator as well.
    first->Destroy();
    EXPECT_TRUE(view->IsActiveAndEnabled());
    EXPECT_FALSE(view->GetNode().GetComponent<Animator>()->GetBool("WithCleaningTruck"));
}

// Each time a guest's view comes out of its pool, it answers its new character alone: neither its
// own listeners nor its animator's still hear the ones it had.
TEST_F(CharacterViewsTest, AGuestViewBackFromItsPoolFollowsOnlyItsNewCharacter) {
    const Handle<Node> model = Get::Settings().Prefabs->Gameplay.GuestCharacterMale.First().View;
    const Handle<Node> skin = Resources().LoadTemplate("Characters/Skins/RobeVarnhold");
    const Handle<InteractableObjectView> undressing =
        NewPoint(R"("InteractableObjectView": {}, "InteractableObjectParam_CharacterNaked": {})");
    const Handle<GuestCharacterView> view =
        ObjectPoolExtensions::SpawnFrom<GuestCharacterView>(model, {});
    Shared<GuestCharacterViewOrigin> former;
    for (int round = 0; round < 3; ++round) {
        // From the second round on, this call is also what takes the view out of its pool, so it
        // is needed beyond the comparison.
        if (former) ASSERT_EQ(ObjectPoolExtensions::SpawnFrom<GuestCharacterView>(model, {}), view);
        // A new skin is fitted each round, because the view gives its skin back when its origin is
        // destroyed.
        view->SetSkin(ObjectPoolExtensions::SpawnFrom<GuestCharacterSkin>(skin, {}));
        const auto origin = NewOrigin<GuestCharacterViewOrigin>();
        view->SetOrigin(origin);
        const Handle<Animator> animator = view->GetNode().GetComponent<Animator>();
        if (former) {
            // The former origin is changed first, while the new one is still at its defaults.
            // Anything that shows now can only have come through an old listener.
            former->CurrentInteractedObject.SetValue(undressing);
            former->IsMoving.SetValue(true);
            EXPECT_FALSE(IsDrawn(view, "Bare")) << round;
            EXPECT_FALSE(animator->GetBool("IsMoving")) << round;
        }
        origin->CurrentInteractedObject.SetValue(undressing);
        origin->IsMoving.SetValue(true);
        EXPECT_TRUE(IsDrawn(view, "Bare")) << round;
        EXPECT_TRUE(animator->GetBool("IsMoving")) << round;

        origin->Destroy();
        EXPECT_FALSE(view->IsActiveAndEnabled());
        EXPECT_FALSE(Get::ViewVars().CharacterViews.ContainsKey(origin->Id));
        // Holding the destroyed origin keeps it alive, so the next round can still change it.
        former = origin;
    }
}

TEST_F(CharacterViewsTest, GuestsInARowLookDifferentAndRespectLockedSkins) {
    // The lock must be in place before the first guest is spawned, and it names the inn in which
    // the test runs.
    Get::Settings().Prefabs->Visual.GuestSkinLockedLocationMaps.Add(
        {.Type = GuestCharacterSkinType::Sailor, .LockedLocations = {"Location0"}});
    List<GuestCharacterSkinType> recent;
    for (int i = 0; i < 40; ++i) {
        const GuestCharacterSkinType skin = NewGuestView()->SkinType();
        EXPECT_NE(skin, GuestCharacterSkinType::Sailor);
        EXPECT_FALSE(recent.Contains(skin));
        recent.Add(skin);
        // Trimming to four after each addition means a skin is compared with the four before it,
        // so any five guests in a row look different.
        if (recent.Count() > 4) recent.RemoveAt(0);
    }
}

TEST_F(CharacterViewsTest, PointsUndressHideAndEquipAGuest) {
    const auto view = NewGuest();
    GuestCharacterViewOrigin& origin = *view->Origin();
    origin.CurrentInteractedObject.SetValue(NewPoint(
        R"("InteractableObjectView": {"InteractPropId": "Book"},
           "InteractableObjectParam_CharacterNaked": {})"));
    // The head stays drawn while the bare body takes the place of the clothed one.
    EXPECT_TRUE(IsDrawn(view, "Bare") && IsDrawn(view, "HeadSprites"));
    EXPECT_FALSE(IsDrawn(view, "BodySprites"));
    EXPECT_TRUE(view->GetNode().Find("Book")->IsActiveSelf());

    // Moving straight on to another point must put away the prop of the first.
    origin.CurrentInteractedObject.SetValue(
        NewPoint(R"("InteractableObjectView": {}, "InteractableObjectParam_HideCharacter": {})"));
    EXPECT_FALSE(view->GetNode().Find("Book")->IsActiveSelf());
    // The end state is set before the point is cleared, so the guest stays hidden although there
    // is no point any more. Clearing the state then brings the guest back, fully dressed.
    origin.CurrentInteractableActionState.SetValue(
        StateOf({.ActionType = InteractableActionType::EndInteraction}));
    origin.CurrentInteractedObject.SetValue(nullptr);
    EXPECT_FALSE(IsDrawn(view, "HeadSprites") || IsDrawn(view, "Bare"));

    origin.CurrentInteractableActionState.SetValue({});
    EXPECT_TRUE(IsDrawn(view, "HeadSprites") && IsDrawn(view, "BodySprites"));
}

TEST_F(CharacterViewsTest, ARobeCoversTheClothesAndGoesBackWithTheSkin) {
    const auto view = NewGuest();
    const auto newRobe = [] {
        return ObjectPoolExtensions::SpawnFrom<GuestCharacterSkin>(
            Resources().LoadTemplate("Characters/Skins/RobeVarnhold"), {});
    };
    const auto skin = view->GetNode().GetComponentBelow<GuestCharacterSkin>();
    // Both robes are taken from the pool before either is worn, so they are two separate objects.
    const auto first = newRobe(), second = newRobe();
    view->SetRobe(first);
    // A second robe sends the first back to its pool, while the clothes underneath stay hidden.
    view->SetRobe(second);
    EXPECT_FALSE(first->IsActiveAndEnabled() || skin->BodyRenderer->IsDrawn());
    EXPECT_TRUE(second->BodyRenderer->IsDrawn());

    view->Origin()->Destroy();
    // Skin and robe both leave the view's node when the character goes; otherwise the pooled view
    // would carry them to its next guest.
    EXPECT_FALSE(skin->GetNode().IsWithin(view->GetNode()));
    EXPECT_FALSE(second->GetNode().IsWithin(view->GetNode()));
}

TEST_F(CharacterViewsTest, ABoneThatTheSkeletonLacksIsReported) {
    // Fin exists only inside the skin's own tree. Bones are matched by name against the guest's
    // skeleton, which has none called that.
    NewGuest()->SetSkin(
        Build(R"({"Name": "Mermaid", "GuestCharacterSkin": {"BodyRenderer": "#Scales"},
        "Children": [{"Name": "Scales", "SkinnedSprites": {"Bones": ["#Fin"]},
                      "Children": [{"Name": "Fin"}]}]})")
            ->GetComponent<GuestCharacterSkin>());
    EXPECT_EQ(Logged.TakeErrors("[View] bone Fin not found while fitting skinned part Scales from "
                                "skin Mermaid to Skeleton"),
              1);
}

TEST_F(CharacterViewsTest, RidersTakeTheSeatsInTurnAndShareTheFirstWhenFull) {
    const auto spawner = Get::Service<TransportViewSpawnService>();
    // An unknown id gives an empty handle and one logged error.
    EXPECT_FALSE(spawner->SpawnTransport("Barge", {}));
    EXPECT_EQ(Logged.TakeErrors("No transport view found by id Barge."), 1);

    const auto car = spawner->SpawnTransport("Tourer", {7, 0, 7});
    const List<Handle<GuestCharacterView>> riders{NewGuest(), NewGuest(), NewGuest()};
    for (const auto& rider : riders) rider->Origin()->CurrentTransport.SetValue(car);
    // Riders are moved to their seats during the steps, so positions are compared only afterwards.
    Step(2);
    const auto seatOf = [&](int i) { return riders[i]->GetNode().Position(); };
    EXPECT_EQ(seatOf(0), car->GetNode().Find("DriverSeat")->Position());
    EXPECT_EQ(seatOf(1), car->GetNode().Find("PassengerSeat")->Position());
    // The car has two seats, so the third rider falls back to the first one and sits on top of the
    // driver.
    EXPECT_EQ(seatOf(2), seatOf(0));
    EXPECT_FALSE(riders[0]->ShadowRoot()->IsActiveSelf());

    riders[1]->Origin()->CurrentTransport.SetValue(nullptr);
    // Leaving the car frees the passenger seat, which is then the first one to be had even though
    // two riders share the driver's.
    EXPECT_EQ(car->TryOccupySeatPlace(this)->Name(), "PassengerSeat");
}

TEST_F(CharacterViewsTest, PosesFollowThePointThenItsActionStateAndItsOwnCommands) {
    const auto view = NewGuest();
    GuestCharacterViewOrigin& origin = *view->Origin();
    const auto animator = view->GetNode().GetComponent<Animator>();
    const auto point =
        NewPoint(R"("InteractableObjectView": {"InteractAnimationBoolParam": "Sit"})");
    origin.CurrentInteractedObject.SetValue(point);
    EXPECT_TRUE(animator->GetBool("Sit"));
    // An action state with its own animation takes over from the pose of the point and brings out
    // the matching prop.
    origin.CurrentInteractableActionState.SetValue(
        StateOf({.UseAnimations = true, .AnimationKey = "Bathe"}));
    Step(2);
    EXPECT_FALSE(animator->GetBool("Sit"));
    EXPECT_TRUE(view->GetNode().Find("Sponge")->IsActiveSelf());
    origin.CurrentInteractableActionState.SetValue({});
    Step(2);
    EXPECT_FALSE(view->GetNode().Find("Sponge")->IsActiveSelf());

    point->CustomAnimationKey.SetValue(CustomInteractableAnimationData::Bool("Talk"));
    // A trigger plays once and leaves the lasting Talk pose alone; only walking off ends it.
    point->CustomAnimationKey.SetValue(CustomInteractableAnimationData::Trigger("Nod"));
    EXPECT_TRUE(animator->GetBool("Talk"));
    origin.IsMoving.SetValue(true);
    EXPECT_FALSE(animator->GetBool("Talk"));

    origin.CurrentInteractedObject.SetValue(NewPoint(R"("InteractableObjectView": {})"));
    // The guest has moved to another point, so commands from the old one must no longer reach the
    // animator.
    point->CustomAnimationKey.SetValue(CustomInteractableAnimationData::Bool("Eat"));
    EXPECT_FALSE(animator->GetBool("Eat"));
}

TEST_F(CharacterViewsTest, ACartIsLoadedPieceByPieceAndItsPropTurnsWithTheWay) {
    const Handle<Node> cart = Build(R"({"Animator": {},
        "ExportCartView": {"_animator": "#", "_cartAnimator": "#", "_cargo": ["#A", "#B"]},
        "Children": [{"Name": "A"}, {"Name": "B"},
                     {"Name": "Pole", "CarriedPropView": {"RotatedRoot": "#"}}]})");
    const auto origin = NewOrigin<GuestCharacterViewOrigin>();
    cart->GetComponent<ExportCartView>()->SetOrigin(origin);
    const auto loaded = [&] {
        // Each bool counts as 0 or 1, so the sum is the number of pieces on show.
        return cart->Find("A")->IsActiveSelf() + cart->Find("B")->IsActiveSelf();
    };
    const auto dock = NewPoint(R"("InteractableObjectView": {})");
    origin->CurrentInteractedObject.SetValue(dock);
    // The count is checked before each trigger: nothing is loaded at first, each trigger adds a
    // piece, and a third one leaves the full cart at two.
    for (const int pieces : {0, 1, 2, 2}) {
        EXPECT_EQ(loaded(), pieces);
        dock->CustomInteractionTrigger();
    }

    // The angle is stored at Door under the waypoint being walked to, so it applies to the way
    // from Door to Hall and turns the prop by 40 degrees.
    const Handle<Node> way = Build(R"({"Children": [{"Name": "Hall", "MapWaypoint": {}},
        {"Name": "Door", "MapWaypoint": {}, "MapWaypointParam_CarriedPropAngle":
            {"Angles": {"m_keys": ["#Hall"], "m_values": [[0, 0, 40]]}}}]})");
    origin->CurrentStartMapWaypoint.SetValue(way->Find("Door")->GetComponent<MapWaypoint>());
    origin->CurrentEndMapWaypoint.SetValue(way->Find("Hall")->GetComponent<MapWaypoint>());
    RunFor(0.3f);
    EXPECT_NEAR(cart->Find("Pole")->LocalEulerAngles().z, 40, 0.1);

    // A new origin empties the cart, has no way to follow and is not at the dock. The trigger
    // below must therefore load nothing, and the pole swings back to rest.
    cart->GetComponent<ExportCartView>()->SetOrigin(NewOrigin<GuestCharacterViewOrigin>());
    dock->CustomInteractionTrigger();
    RunFor(0.3f);
    EXPECT_EQ(loaded(), 0);
    // Measured as the angle between two rotations, since a tiny negative Euler angle could read as
    // nearly 360.
    EXPECT_NEAR(Quat::Angle(cart->Find("Pole")->LocalRotation(), {}), 0, 0.1);
}

} // namespace Testing
