/*
 * Checks the moving parts of the scenery against the clock. Each test builds a small tree of nodes
 * from JSON, where a value such as "#Barrel" points to a node by name, starts a mechanism and lets
 * time run. It then reads which state an animator is in or which nodes are active. The times are
 * chosen just before and just after the moment something should happen, so they have to change
 * along with the delays they test.
 */
#include "engine/stage/animator.h"
#include "presentation/buildings/building_upgrade_animation_activator.h"
#include "presentation/props/fishing_places.h"
#include "presentation/props/scene_mechanisms.h"
#include "support/engine_test.h"

namespace Testing {

class Props : public EngineTest {
protected:
    Props() {
        // Each state has a trigger of its own name and is held once entered, so the state's name
        // tells which trigger fired last. Before the first trigger the name is empty.
        AddResource(
            "Part",
            R"({"Partial": true, "BuildingUpgradeAnimator": {}, "Animator": {"Controller": {"States": [
            {"Name": "A", "Trigger": "A", "Hold": true}, {"Name": "B", "Trigger": "B", "Hold": true},
            {"Name": "Close", "Trigger": "Close", "Hold": true}]}}})");
    }
    static Animator& AnimatorOf(const Handle<Node>& root, std::string_view name) {
        return *root->Find(name)->GetComponent<Animator>();
    }
};

TEST_F(Props, AChainFiresItsTriggersAtTheirTimesInEveryCycle) {
    const Handle<Node> mill = Build(R"({"Children": [{"Name": "Wheel", "Use": "Part"}],
        "BuildingUpgradeAnimationActivator": {"_periodicChainTriggers": {"2": "A", "5": "B"}}})");
    std::string states;
    // Shifts the readings to the middle of each second, at 1.5, 2.5 and so on, away from the whole
    // seconds at which the triggers fire.
    RunFor(0.5f);
    for (int second = 1; second <= 8; ++second) {
        RunFor(1);
        states += AnimatorOf(mill, "Wheel").StateName() + ",";
    }
    // The first reading comes before any trigger and is empty. A fires at 2 and B at 5, where the
    // cycle ends, so A returns at 5 + 2 = 7 and shows in the readings at 7.5 and 8.5.
    EXPECT_EQ(states, ",A,A,A,B,B,A,A,");
}

TEST_F(Props, AnAnimatorThatLeavesCancelsTheDelayedCloseOfAll) {
    const Handle<Node> gate = Build(R"({"BuildingUpgradeAnimationActivator": {},
        "Children": [{"Name": "Left", "Use": "Part"}, {"Name": "Right", "Use": "Part"}]})");
    const auto activator = gate->GetComponent<BuildingUpgradeAnimationActivator>();
    activator->Play_Close_Delayed(1);
    // Leaves within the second of delay, so the left part must not close either, although it is
    // still there.
    gate->Find("Right")->SetActive(false);
    RunFor(2);
    EXPECT_EQ(AnimatorOf(gate, "Left").StateName(), "");

    // The right part is already gone when this delay starts, so nothing leaves during it and the
    // left part closes.
    activator->Play_Close_Delayed(1);
    RunFor(2);
    EXPECT_EQ(AnimatorOf(gate, "Left").StateName(), "Close");
}

TEST_F(Props, TheSameClipEventRestartsItsEffectEveryTime) {
    const Handle<Node> forge =
        Build(R"({"BuildingUpgradeAnimationActivator": {"_vfxLookup": {"Hit": "#Sparks"}},
        "Children": [{"Name": "Hammer", "Use": "Part"}, {"Name": "Sparks"}]})");
    for (int i = 0; i < 2; ++i) {
        // The node is built without being switched off, so in the first round this holds because
        // the activator hides the effects it looks up.
        EXPECT_FALSE(forge->Find("Sparks")->IsActiveSelf());
        forge->Find("Hammer")->GetComponent<BuildingUpgradeAnimator>()->AnimationEvent("Hit");
        EXPECT_TRUE(forge->Find("Sparks")->IsActiveSelf());
        // Hidden by hand, as if the effect had ended, so that the second event has to show it
        // again.
        forge->Find("Sparks")->SetActive(false);
    }
}

TEST_F(Props, ActiveGatesCloseAfterTheirFirstOpening) {
    const Handle<Node> gates = Build(R"({
        "Location3SeaGatesAnimatorController": {"Items": [{"Animator": "#Used"}, {"Animator": "#Unused"}]},
        "Children": [{"Name": "Used", "Animator": {}}, {"Name": "Unused", "Animator": {}, "Active": false}]})");
    // The gate opens at 0 and again at 2 seconds, and is still open at 2.9. It is closed at 3.1,
    // only 1.1 seconds after the second opening, so that opening did not put off the closing.
    for (const float wait : {2.0f, 0.9f}) {
        gates->GetComponent<Location3SeaGatesAnimatorController>()->OpenPassage();
        RunFor(wait);
    }
    EXPECT_TRUE(AnimatorOf(gates, "Used").GetBool("IsOpen"));
    EXPECT_FALSE(AnimatorOf(gates, "Unused").GetBool("IsOpen"));
    RunFor(0.2f);
    EXPECT_FALSE(AnimatorOf(gates, "Used").GetBool("IsOpen"));
}

TEST_F(Props, ABarrelRollsAfterItsDelayEachTime) {
    const Handle<Node> bay = Build(
        R"({"ExportLoadingBayBarrelAnimation": {"_barrel": "#Barrel", "_targetForRoll": "#Cart"},
        "Children": [{"Name": "Barrel"}, {"Name": "Cart", "Position": [8, 0, 0]}]})");
    const Handle<Node> barrel = bay->Find("Barrel");
    // With a delay of 1 second the barrel is still hidden at 0.9. At 2 it has rolled for one
    // second and covered 2 of the 8 units, and at 5.1 the four seconds of rolling are over and it
    // is hidden. The second round shows that it starts from the beginning again.
    for (int i = 0; i < 2; ++i) {
        bay->GetComponent<ExportLoadingBayBarrelAnimation>()->StartAnimationDelayed(1);
        RunFor(0.9f);
        EXPECT_FALSE(barrel->IsActiveSelf());
        RunFor(1.1f);
        EXPECT_TRUE(barrel->IsActiveSelf());
        EXPECT_NEAR(barrel->LocalPosition().x, 2, 0.1f);
        RunFor(3.1f);
        EXPECT_FALSE(barrel->IsActiveSelf());
    }
}

TEST_F(Props, ClearingAFishingPlaceLeavesTheRod) {
    const Handle<Node> pier = Build(R"({"Children": [{"Name": "Rod"}, {"Name": "Fish"}],
        "FishingPlaceCustomLogic": {"_fishingRod": "#Rod", "_fishObjects": ["#Fish"]}})");
    // The argument is a delay in seconds, so the check waits slightly longer than one.
    pier->GetComponent<FishingPlaceCustomLogic>()->HideAdditionalObjects(1);
    RunFor(1.1f);
    EXPECT_TRUE(pier->Find("Rod")->IsActiveSelf());
    EXPECT_FALSE(pier->Find("Fish")->IsActiveSelf());
}

} // namespace Testing
