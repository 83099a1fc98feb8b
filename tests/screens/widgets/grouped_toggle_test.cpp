#include "screens/widgets/grouped_toggle.h"

#include "support/engine_test.h"

namespace Testing {
namespace {

using namespace Source;

class GroupedToggles : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Group = Node::Create("Tabs")->AddComponent<GroupedToggleGroup>();
        First = Node::Create("First", &Group->GetNode())->AddComponent<GroupedToggle>();
        Second = Node::Create("Second", &Group->GetNode())->AddComponent<GroupedToggle>();
    }

    Handle<GroupedToggleGroup> Group;
    Handle<GroupedToggle> First, Second;
};

TEST_F(GroupedToggles, AClickSwitchesOnceAndALockStopsOnlyClicks) {
    List<bool> switches;
    Second->OnToggle.Add(this, [&](bool active) { switches.Add(active); });
    Second->UpdateLockState(true);
    Second->OnPointerClick({});
    EXPECT_TRUE(First->IsActive());

    Second->TurnOn();
    Second->TurnOn();
    EXPECT_FALSE(First->IsActive());
    First->OnPointerClick({});
    EXPECT_EQ(switches, (List<bool>{true, false}));
}

TEST_F(GroupedToggles, ADisabledGroupFallsBackOnItsFirstUnlessToldNotTo) {
    for (const bool fallsBack : {true, false}) {
        Group->SwitchToFirstOnDisable = fallsBack;
        Group->GetNode().SetActive(true);
        Second->TurnOn();
        Group->GetNode().SetActive(false);
        EXPECT_EQ(First->IsActive(), fallsBack);
        EXPECT_NE(Second->IsActive(), fallsBack);
    }
}

} // namespace
} // namespace Testing
