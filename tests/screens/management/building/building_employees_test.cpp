/*
 * Exercises the staff side of building menus in a started game, by tapping as a player would and
 * by writing straight to the observed values behind a building's view, then reading back what is
 * shown. The menu tests publish a selection, let time run and switch to the staff tab before they
 * read anything.
 */
#include "drive/sight.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/building_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "screens/management/building/building_employees_panel.h"
#include "screens/screen_test.h"
#include "support/game_state.h"

namespace Testing {
namespace {

class BuildingEmployees : public ScreenTest {
protected:
    BuildingEmployees() { StartGame(); }

    static Shared<ServiceBuildingViewOrigin> OriginOf(const std::string& id) {
        return Get::ViewVars().BuildingViews.At(id)->Origin().As<ServiceBuildingViewOrigin>();
    }
};

// Reception is bound first and Laundry last. A subscription left over from the first binding would
// give itself away by the salary 4321 or by a vanished Hire button.
TEST_F(BuildingEmployees, ThePanelFollowsOnlyTheBuildingBoundLast) {
    constexpr PopupType Menu = PopupType::ServiceBuildingMenu;
    RunFor(1);
    for (const char* id : {"Reception", "Laundry"}) {
        ViewEventBus::Publish(EventBuildingViewSelection{
            .View = Get::ViewVars().BuildingViews.At(id), .ForceCamera = true});
        RunFor(0.6f);
    }
    Play("tap EmployeesTab");
    const std::string salary = Reading(Menu, "Salary");
    // Hire has to show beforehand, or its presence after the change would prove nothing.
    ASSERT_TRUE(IsVisible(Menu, "Hire"));

    const Shared<ServiceBuildingViewOrigin> reception = OriginOf("Reception");
    reception->EmployeeSalary.SetValue(4321);
    reception->CurrentEmployees.SetValue(reception->MaxEmployees);
    EXPECT_EQ(Reading(Menu, "Salary"), salary);
    EXPECT_TRUE(IsVisible(Menu, "Hire"));
}

// A player taps Hire again and again: the taps that follow, once every post is filled, must not
// land on Dismiss.
TEST_F(BuildingEmployees, RepeatedTapsOnHireNeverDismiss) {
    // Gives the first visible button of that name as "x y" in whole display pixels, ready for a
    // tap command and for comparison as text. No such button gives an empty string.
    const auto pointOf = [](std::string_view name) {
        const auto seen = Drive::VisibleWidgets().Where([&](const Drive::Sighting& each) {
            return each.Kind == "Button" && each.Where->Name() == name;
        });
        if (seen.IsEmpty()) return std::string();
        const Vec2 pixel = Screen::ToDisplay(seen[0].Point);
        return Format("{0} {1}", RoundToInt(pixel.x), RoundToInt(pixel.y));
    };
    RunFor(1);
    ViewEventBus::Publish(EventBuildingViewSelection{
        .View = Get::ViewVars().BuildingViews.At("Reception"), .ForceCamera = true});
    RunFor(0.6f);
    Play("tap EmployeesTab");
    const Shared<ServiceBuildingViewOrigin> reception = OriginOf("Reception");
    GameState::Hold(CurrencyType::Soft, 100000);
    // Taken once, so that each tap lands on the same spot even if the buttons move; a tap by name
    // would follow the button.
    const std::string hire = pointOf("Hire");
    ASSERT_FALSE(hire.empty());
    // Two taps more than there are posts, so at least two fall on a full staff. With three posts
    // and one hand hired, two of the five taps hire and three come after.
    for (int tap = 0; tap < reception->MaxEmployees + 2; ++tap) {
        Play("tap " + hire + " \n wait 1");
        if (const std::string now = pointOf("Hire"); !now.empty()) EXPECT_EQ(now, hire);
    }
    EXPECT_EQ(reception->CurrentEmployees.Value(), reception->MaxEmployees.Value());
    EXPECT_TRUE(IsVisible(PopupType::ServiceBuildingMenu, "Full"));
    EXPECT_NE(pointOf("Dismiss"), hire);
}

TEST_F(BuildingEmployees, TheStaffOfProductionIsNamedAfterTheKindOfLocation) {
    using enum BuildingServiceType;
    for (const auto& [service, place, key] :
         {std::tuple{Bar, LocationType::BreweryEvent, "Employees.Bar"},
          {Production, LocationType::BreweryEvent, "Employees.Production.BreweryEvent"},
          {Production, LocationType::ChocolateEvent, "Employees.Production.ChocolateEvent"}}) {
        // EmployeesTitle is given only the service, so the kind of location reaches it through
        // this shared value. Bar ignores it; Production adds it to the key.
        Get::ViewVars().CurrentLocationType.SetValue(place);
        EXPECT_EQ(EmployeesTitle(service).Key, key);
    }
}

TEST_F(BuildingEmployees, TheBoostIsAWholePercentageOfTheResourceMade) {
    const auto panel = PartOf(PopupType::ProductionBuildingMenu, "Boost")
                           ->GetComponent<ProductionEmployeesBoostPanel>();
    const Text& label = *panel->GetNode().Find("Label")->GetComponent<Text>();
    const auto bakery = Make<ProductionBuildingViewOrigin>();
    bakery->ResourceType = ResourceType::Bread;
    // The fraction is cut, not rounded: 0.256 gives 25%, not 26%.
    bakery->BoostFromEmployees.SetValue(0.256f);
    panel->Set(bakery);
    EXPECT_EQ(label.GetText(), "The staff bake 25% more bread");

    // The resource changes before the boost, so that the text written for the new boost already
    // sees it. Bread has a sentence of its own; fish gets the general one.
    bakery->ResourceType = ResourceType::Fish;
    bakery->BoostFromEmployees.SetValue(0.5f);
    bakery->CurrentEmployees.SetValue(3);
    EXPECT_EQ(label.GetText(), "The staff raise the output by 50%");
}

} // namespace
} // namespace Testing
