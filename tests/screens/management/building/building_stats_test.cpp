/*
 * Checks the figures of a building at two levels: a single stat widget with its coloured change,
 * and whole stats panels fed by an origin made by hand. The panel tests lift the panel out of its
 * menu, open it, bind the origin and then write to the origin's stats, expecting the texts to
 * follow. A last test checks the format of wages without a started game.
 */
#include "presentation/model/building_view_origin.h"
#include "screens/management/building/building_stat_widget.h"
#include "screens/management/building/building_stats_panel.h"
#include "screens/screen_test.h"
#include "screens/widgets/ui_formatting_util.h"
#include "support/host_test.h"

namespace Testing {
namespace {

using BuildingStats = ScreenTest;

TEST_F(BuildingStats, AChangeIsColouredByWhetherItIsForTheBetter) {
    // A current value of 0 is left out when there is a change, a change of 0 adds no coloured
    // part, and inversion swaps the colours but not the sign. Percentages come as fractions: 0.25
    // and 0.5 read 25% and +50%.
    const struct {
        float Current, Change;
        bool IsInverted, IsPercent;
        const char* Text;
    } cases[] = {
        {0, 5, false, false, "<color=#00FF00>+5</color>"},
        {12, -2, false, false, "12<color=#FF0000>-2</color>"},
        {12, -2, true, false, "12<color=#00FF00>-2</color>"},
        {0.25f, 0.5f, false, true, "25%<color=#00FF00>+50%</color>"},
        {7, 0, false, false, "7"},
    };
    StartGame();
    const Handle<Node> node = Node::Create("Stat");
    const auto widget = node->AddComponent<BuildingStatWidget>();
    widget->AmountText = node->AddComponent<Text>();
    for (const auto& stat : cases) {
        // Both flags go in before Set, which writes the text that is compared.
        widget->ColorsInverted = stat.IsInverted;
        widget->IsPercentValue = stat.IsPercent;
        EXPECT_EQ(widget->Set(stat.Current, stat.Change).AmountText->GetText(), stat.Text);
    }
}

TEST_F(BuildingStats, LiveStatsCountTheStaffsBoostAndShowWhatIsConsumed) {
    StartGame();
    const auto origin = Make<ProductionBuildingViewOrigin>();
    origin->ResourceType = ResourceType::Bread;
    origin->ResourceConsumption.SetValue(3);
    origin->ResourceGenerationType = ResourceType::Beer;
    origin->BoostFromEmployees.SetValue(0.2f);
    origin->PrimaryStats.Add(BuildingPrimaryStatType::Income, 8);
    origin->PrimaryStats.Add(BuildingPrimaryStatType::Consumption, 4);
    // The staff's boost multiplies this amount: 10 with a boost of 0.2 shows as 12. The
    // consumption shown is the 3 of ResourceConsumption, not the 4 of the primary stat.
    origin->PrimaryStats.Add(BuildingPrimaryStatType::ProductionAmount, 10);

    const Handle<Node> stats = PartOf(PopupType::ProductionBuildingMenu, "Stats");
    // Hung under the popup manager's own node, because the menu it belongs to is not opened here.
    stats->SetParent(&PopupManager::Instance()->GetNode());
    const auto panel = stats->GetComponent<BuildingStatsPanel>();
    panel->Open();
    panel->Set(origin);
    RunFor(0.1f);
    EXPECT_EQ(Join(TextsIn(stats), "|"), "Per guest|8.00 |3|12");

    // No frame runs between the write and the reading, so the panel has to update within Set
    // itself. An income of 0 takes its heading and the consumption away with it.
    origin->PrimaryStats.Set(BuildingPrimaryStatType::Income, 0);
    EXPECT_EQ(Join(TextsIn(stats), "|"), "12");
}

// An upgrade of speed writes the duration after the speed, and the open menu must show both.
TEST_F(BuildingStats, LiveStatsFollowTheDurationOfAVisit) {
    StartGame();
    const auto origin = Make<ServiceBuildingViewOrigin>();
    origin->SecondaryStats.Add(BuildingSecondaryStatType::ServiceDuration, 14);

    const Handle<Node> stats = PartOf(PopupType::ServiceBuildingMenu, "Stats");
    stats->SetParent(&PopupManager::Instance()->GetNode());
    const auto panel = stats->GetComponent<BuildingStatsPanel>();
    panel->Open();
    panel->Set(origin);
    RunFor(0.1f);
    EXPECT_EQ(Join(TextsIn(stats), "|"), "Minutes per visit|14.00 ");

    origin->PrimaryStats.Set(BuildingPrimaryStatType::BonusServiceSpeed, 5);
    origin->SecondaryStats.Set(BuildingSecondaryStatType::ServiceDuration, 13.35f);
    EXPECT_EQ(Join(TextsIn(stats), "|"), "Minutes per visit|13.35 ");
    // With the decimal mark of the device's language, as the stats beside it.
    Outside<Application>().Locale = "de-DE";
    // The panel was bound under the earlier locale, so the comma shows that the locale is looked
    // up again when a value is written.
    origin->SecondaryStats.Set(BuildingSecondaryStatType::ServiceDuration, 8);
    EXPECT_EQ(Join(TextsIn(stats), "|"), "Minutes per visit|8,00 ");
}

using WageFormat = HostTest;

// The argument counts whole units, not cents: 999 becomes 999.00. A float holds -123456.5 exactly,
// so the expected digits owe nothing to rounding.
TEST_F(WageFormat, GroupsThousandsAndKeepsTwoDecimals) {
    EXPECT_EQ(UIFormattingUtil::FormatWithCents(999), "999.00");
    EXPECT_EQ(UIFormattingUtil::FormatWithCents(-123456.5f), "-123,456.50");
}

} // namespace
} // namespace Testing
