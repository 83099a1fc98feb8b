/*
 * Checks how toggles below one group share a single choice, through clicks, direct calls, locks
 * and the switching off of the whole group. The fixture builds a group with two toggles for the
 * first two tests. The last test builds its own tree from data instead, so that a handler named
 * there can count the group's reports.
 */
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
    // First is on although nothing chose it, and the blocked click leaves it so.
    Second->OnPointerClick({});
    EXPECT_TRUE(First->IsActive());

    // The lock is still on, yet TurnOn passes it. The repeat adds no event, so the list holds one
    // true until the click on First adds the false.
    Second->TurnOn();
    Second->TurnOn();
    EXPECT_FALSE(First->IsActive());
    First->OnPointerClick({});
    EXPECT_EQ(switches, (List<bool>{true, false}));
}

TEST_F(GroupedToggles, ADisabledGroupFallsBackOnItsFirstUnlessToldNotTo) {
    for (const bool fallsBack : {true, false}) {
        Group->SwitchToFirstOnDisable = fallsBack;
        // The round before left the group inactive, so it is woken before Second is chosen.
        Group->GetNode().SetActive(true);
        Second->TurnOn();
        Group->GetNode().SetActive(false);
        EXPECT_EQ(First->IsActive(), fallsBack);
        EXPECT_NE(Second->IsActive(), fallsBack);
    }
}

class Tally : public Component {
public:
    // Gives Count the name by which the data's "Tally.Count" finds it.
    void Describe(Fields& fields) override { fields.Handler("Count", &Tally::Count); }
    void Count() { ++Calls; }

    int Calls = 0;
};

TEST_F(GroupedToggles, OnlyAChoiceOfAnotherToggleIsReportedAsUnique) {
    Global<ClassTable>().Add<Tally>();
    Global<ClassTable>().Add<GroupedToggleGroup>();
    Global<ClassTable>().Add<GroupedToggle>();
    const Handle<Node> tabs = Build(R"({
        "Tally": {}, "GroupedToggleGroup": {"UOnUniqueToggle": "Tally.Count"},
        "Children": [{"Name": "A", "GroupedToggle": {}}, {"Name": "B", "GroupedToggle": {}},
                     {"Name": "C", "GroupedToggle": {}}]})");
    const auto toggle = [&](const char* name) {
        return tabs->Find(name)->GetComponent<GroupedToggle>();
    };
    const auto reports = [&] { return tabs->GetComponent<Tally>()->Calls; };

    toggle("B")->OnPointerClick({});
    toggle("B")->OnPointerClick({});
    EXPECT_EQ(reports(), 1);
    toggle("C")->TurnOn();
    EXPECT_EQ(reports(), 2);
    // The choice moves to A and C goes off, but this call makes no report.
    toggle("A")->SwitchState(true, true);
    EXPECT_EQ(reports(), 2);
    EXPECT_FALSE(toggle("C")->IsActive());

    // This click is the third report; the fallback on A when the group is disabled adds none.
    toggle("C")->OnPointerClick({});
    tabs->SetActive(false);
    EXPECT_TRUE(toggle("A")->IsActive());
    EXPECT_FALSE(toggle("C")->IsActive());
    EXPECT_EQ(reports(), 3);
}

} // namespace
} // namespace Testing
