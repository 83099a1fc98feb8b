#include "engine/widgets/text.h"
#include "presentation/model/building_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "screens/management/building/building_employees_panel.h"
#include "screens/screen_test.h"

namespace Testing {
namespace {

class BuildingEmployees : public ScreenTest {
protected:
    BuildingEmployees() { StartGame(); }
};

TEST_F(BuildingEmployees, TheStaffOfProductionIsNamedAfterTheKindOfLocation) {
    using enum BuildingServiceType;
    for (const auto& [service, place, key] :
         {std::tuple{Bar, LocationType::BreweryEvent, "Employees.Bar"},
          {Production, LocationType::BreweryEvent, "Employees.Production.BreweryEvent"},
          {Production, LocationType::ChocolateEvent, "Employees.Production.ChocolateEvent"}}) {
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
    bakery->BoostFromEmployees.SetValue(0.256f);
    panel->Set(bakery);
    EXPECT_EQ(label.GetText(), "The staff bake 25% more bread");

    bakery->ResourceType = ResourceType::Fish;
    bakery->BoostFromEmployees.SetValue(0.5f);
    bakery->CurrentEmployees.SetValue(3);
    EXPECT_EQ(label.GetText(), "The staff raise the output by 50%");
}

} // namespace
} // namespace Testing
