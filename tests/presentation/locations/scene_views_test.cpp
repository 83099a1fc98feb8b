/*
 * Builds small scenes from JSON and checks how the views in them show, hide and link their
 * objects, without starting the whole game. A text such as "#1" in a component's fields refers to
 * a node by its name. The building tests give a view an origin, the model that it listens to, then
 * change the origin's values and read which children are active. The others check what a location
 * gathers from the nodes below it and how often a paired action repeats.
 */
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "presentation/buildings/landmark_building_view.h"
#include "presentation/interactables/interactable_animation_params.h"
#include "presentation/locations/location_view.h"
#include "support/engine_test.h"
#include "world/navigation/waypoints_container.h"

namespace Testing {

class SceneViews : public EngineTest {
protected:
    // The names of the active children.
    static std::string Shown(const Handle<Node>& parent) {
        std::string names;
        for (const auto& child : parent->Children()) {
            // Looks at the child's own flag, whatever its parents are, and joins the names in
            // child order, so "1ax" means that 1, a and x are on.
            if (child->IsActiveSelf()) names += child->Name();
        }
        return names;
    }
};

TEST_F(SceneViews, AnUpgradeShowsTheObjectsOfItsLevel) {
    const Handle<Node> node = Build(R"({"Name": "Bed", "BuildingUpgradeView": {
        "_zeroState": "#0", "States": ["#1", "#2"], "AdditionalStates": ["#a", "#b"],
        "UpgradeVisibleObjects": [{"UpgradeLevel": 1, "VisibleObjects": ["#x"]}]},
        "Children": [{"Name": "0"}, {"Name": "1"}, {"Name": "2"}, {"Name": "a"}, {"Name": "b"},
                     {"Name": "x"}]})");
    const auto view = node->GetComponent<BuildingUpgradeView>();
    view->SetLevel(0);
    EXPECT_EQ(Shown(node), "0");
    view->SetLevel(1);
    // Level 1 takes the first state, the first additional object and the object listed for that
    // level.
    EXPECT_EQ(Shown(node), "1ax");
    view->SetLevel(5);
    // Level 5 lies past the two states, so the view logs an error and falls back to the last state
    // with all the additional objects. The object listed for level 1 is hidden again.
    EXPECT_EQ(Shown(node), "2ab");
    EXPECT_EQ(Logged.TakeErrors("upgrade 'Bed': State of upgrade level 5 was not found"), 1);

    // In this mode the states of lower levels stay visible, so level 2 shows both 1 and 2.
    view->StatesAdditive = true;
    view->SetLevel(2);
    EXPECT_EQ(Shown(node), "12ab");
}

TEST_F(SceneViews, ABuildingFollowsItsOrigin) {
    const Handle<Node> node = Build(R"({"Name": "Room", "BuildingView": {"_queueTimePercent": 2,
        "OpenStateObjects": ["#O"], "ClosedStateObjects": ["#C"], "DirtyStateObjects": ["#D"]},
        "Children": [{"Name": "O"}, {"Name": "C"}, {"Name": "D"}]})");
    const auto origin = Make<BuildingViewOrigin>();
    // The scene has no view for this upgrade, so setting the origin logs an error but still
    // connects the rest.
    origin->Upgrades.Add("Bed", 1);
    node->GetComponent<BuildingView>()->SetOrigin(origin);
    EXPECT_EQ(Logged.TakeErrors("Building upgrade not found: building 'Room', upgrade 'Bed'"), 1);
    EXPECT_EQ(Shown(node), "C");
    // This value goes the other way, from the view into its origin.
    EXPECT_EQ(origin->QueueTimePercent, 2);

    origin->State.SetValue(BuildingState::Open);
    origin->IsDirty.SetValue(true);
    // The dirt is shown on top of the open state and does not replace it.
    EXPECT_EQ(Shown(node), "OD");

    // The copy carries the same building id, which is reported once it has run for a few frames.
    Instantiate(node);
    Step(3);
    EXPECT_EQ(Logged.TakeErrors("[View] Duplicate building id: Room"), 1);
}

TEST_F(SceneViews, ALandmarkWearsAScaffoldWhileAStepRuns) {
    const Handle<Node> node = Build(R"({"Name": "Tower", "LandmarkBuildingView": {}, "Children": [
        {"Name": "Upgrade", "BuildingUpgradeView": {"States": ["#1", "#2"]},
         "Children": [{"Name": "1"}, {"Name": "2"}]},
        {"Name": "Scaffold", "BuildingUpgradeView": {"States": ["#1", "#2"]},
         "Children": [{"Name": "1"}, {"Name": "2"}]}]})");
    const auto origin = Make<LandmarkBuildingViewOrigin>();
    origin->CurrentLevel.SetValue(1);
    node->GetComponent<LandmarkBuildingView>()->SetOrigin(origin);
    EXPECT_EQ(Shown(node->Find("Upgrade")), "1");
    EXPECT_EQ(Shown(node->Find("Scaffold")), "");
    origin->IsBildInProgress.SetValue(true);
    // The scaffold shows the level being built, one above the current: level 1 in progress gives
    // 2.
    EXPECT_EQ(Shown(node->Find("Scaffold")), "2");
}

TEST_F(SceneViews, ALocationCollectsWhatLiesBelowItAndCutsOneWayLinks) {
    const auto location = Build(R"({"LocationView": {}, "WaypointsContainer": {}, "Children": [
        {"Name": "A", "MapWaypoint": {"Neighbors": ["#B"]},
         "MapWaypointParam_RemoveConnection": {"ConnectionToRemove": "#B"}},
        {"Name": "B", "Position": [1, 0, 0], "MapWaypoint": {}},
        {"LocationSpecialPositionsContainer": {}, "Children": [{"Name": "Gate"}]}]})")
                              ->GetComponent<LocationView>();
    const auto& waypoints = location->WaypointsContainer->Waypoints;
    // Only A names B, yet B ends up with A as its neighbour: links are first completed in both
    // directions, and then the one from A to B is removed.
    EXPECT_TRUE(waypoints[0]->Neighbors.IsEmpty());
    EXPECT_EQ(waypoints[1]->Neighbors.Count(), 1);
    EXPECT_TRUE(location->GetSpecialPositionTransform("Gate"));
    // A special position is not a camera target, so the same name finds nothing here.
    EXPECT_FALSE(location->GetCameraTarget("Gate"));
    EXPECT_THROW(location->GetSpawnPosition(InteractableObjectActorType::Pet, false), StateError);
}

TEST_F(SceneViews, APairsActionRepeatsUpToItsCapInEveryInteraction) {
    // The raw string needs the delimiter j, because the text contains a parenthesis followed by a
    // quote, which would end a plain one early.
    const Handle<Node> node = Build(R"j({"InteractableObjectView": {},
        "InteractableObjectParam_RequiredPairInteractable": {"Pair": "#Partner",
            "_isRepeatedInteraction": true, "_hasRepeatCap": true, "_repeatCap": 2,
            "_repeatDelay": 0.1, "_pairAnimationTriggerKey": "Wave",
            "_repeatAction": "InteractableObjectParam_RequiredPairInteractable.TriggerPairAction(0)"},
        "Children": [{"Name": "Partner", "InteractableObjectView": {}}]})j");
    const auto pair = node->GetComponent<InteractableObjectView>()
                          ->GetParam<InteractableObjectParam_RequiredPairInteractable>();
    std::string triggers;
    pair->Pair->CustomAnimationKey.AddListener(
        this, [&](const auto& command) { triggers += command->AnimationTriggerKey; }, false);
    // The cap of 2 allows two triggers in each interaction, and the count starts afresh with the
    // next, so two interactions give four. One second leaves ample time for a repeat delay of 0.1.
    for (int i = 0; i < 2; ++i) {
        pair->PlayInteractionForPair(true);
        RunFor(1);
    }
    EXPECT_EQ(triggers, "WaveWaveWaveWave");
}

} // namespace Testing
