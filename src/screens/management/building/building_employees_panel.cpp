/*
 * Two panels that show a service building's staff from its view origin: one with slots, salaries
 * and capacity, the other with the boost that staff give to production. Each Set drops the
 * listeners on the former origin before it follows the new one. The hire and fire buttons only
 * publish requests; the display changes when the origin's values do.
 */
#include "screens/management/building/building_employees_panel.h"

#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "presentation/hints/hint_click_element.h"
#include "presentation/model/building_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "screens/widgets/ui_formatting_util.h"
#include "shop/widgets/ui_purchase_button.h"
#include "ui/localization/localization_utils.h"
#include "world/model/events/building_events.h"

namespace Source {
namespace {

const char* BoostKeyOf(ResourceType type) {
    switch (type) {
    case ResourceType::Beer: return "Employee.Production.Beer.Boost";
    case ResourceType::Bread: return "Employee.Production.Bread.Boost";
    case ResourceType::Chocolate: return "Employee.Production.Chocolate.Boost";
    // Other resources still get a key, so the caller never handles a null pointer.
    default: return "UnknownKey";
    }
}

} // namespace

LocalizationPair EmployeesTitle(BuildingServiceType type) {
    // Only production has titles that vary with the kind of location; for other services the
    // suffix is empty and the key ends with the service.
    const std::string place = type == BuildingServiceType::Production
                                  ? "." + NameOf(Get::ViewVars().CurrentLocationType.Value())
                                  : "";
    return {Format("Employees.{0}{1}", type, place), ESheet::Common};
}

void BuildingEmployeesPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _employeeNameText, _employeeElementTemplate,
                    _employeeElementsRoot, _singleSalaryText, _totalSalaryText,
                    _serviceCapacityText, _hireButtonRoot, _fireButtonRoot);
    fields("_groupsToRebuild", _groupsToRebuild);
    fields.Required("_uiPurchaseButton", _uiPurchaseButton);
    fields("_hintClickElement", _hintClickElement);
    fields.Handler("Btn_HireEmployee", &BuildingEmployeesPanel::Btn_HireEmployee);
    fields.Handler("Btn_FireEmployee", &BuildingEmployeesPanel::Btn_FireEmployee);
}

void BuildingEmployeesPanel::Set(const Shared<ServiceBuildingViewOrigin>& origin) {
    // Comes first: ShowStaff reads _origin, so a listener left on the former building would mix
    // its head count with the new building's limits.
    _listeners.Dispose();
    _employeesPool.PutAll(false);
    _origin = origin;
    _buildingId = origin->BuildingId;

    Get::LocalizationUtils().SetLocalizeText(_employeeNameText,
                                             EmployeesTitle(origin->ServiceType));
    const Sprite icon = Get::Settings().IconSettings->GetServiceTypeIcon(origin->ServiceType);
    // One slot for each possible employee, filled or not. The pool was emptied above, so the slots
    // spawned match MaxEmployees, and they must exist before ShowStaff goes through them.
    for (int slot = 0; slot < origin->MaxEmployees; ++slot) _employeesPool.Get()->SetIcon(icon);

    origin->CurrentEmployees.AddListener(_listeners, {this, &BuildingEmployeesPanel::ShowStaff},
                                         true);
    origin->EmployeeSalary.AddListener(_listeners, {this, &BuildingEmployeesPanel::ShowSalary},
                                       true);
    // The hire price is read once here; a later change of it shows at the next Set.
    _uiPurchaseButton->Set(CurrencyType::Soft, origin->GetEmployeeHirePrice(), 0, "",
                           MidpointRounding::ToEven);

    // Done after the texts and slots are filled, so that the layout is measured with the new
    // content.
    for (const Handle<RectTransform>& group : _groupsToRebuild) group->RebuildLayout();
    if (_hintClickElement)
        _hintClickElement->SetAndRegisterId(NameOf(origin->GetBuildingViewType()));
}

void BuildingEmployeesPanel::Btn_HireEmployee() {
    // Uses the id kept by Set, so the request concerns the building set last.
    ViewEventBus::Publish(EventRequestHireEmployee{.BuildingId = _buildingId});
}

void BuildingEmployeesPanel::Btn_FireEmployee() {
    ViewEventBus::Publish(EventRequestEmployeeFire{.BuildingId = _buildingId});
}

void BuildingEmployeesPanel::ShowStaff(int employees) {
    const List<Handle<ToggleableImageWidget>>& slots = _employeesPool.SpawnedList();
    // The first slots are lit: with 3 employees and 5 slots, 0 to 2 are on and 3 and 4 are off.
    for (int slot = 0; slot < slots.Count(); ++slot) slots[slot]->Set(slot < employees);
    // Total salary and capacity are read afresh from the origin at each change of staff.
    _totalSalaryText->SetText(UIFormattingUtil::FormatWithCents(_origin->EmployeeTotalSalary));
    _serviceCapacityText->SetText(ToText(_origin->ServiceCapacity.Value()));
    // Each button goes at its own limit. With a minimum of 1 and a maximum of 5, one employee
    // leaves only hiring, five leave only firing, and three allow both.
    SetActiveSafe(_hireButtonRoot, employees < _origin->MaxEmployees);
    SetActiveSafe(_fireButtonRoot, _origin->MinEmployees < employees);
}

void BuildingEmployeesPanel::ShowSalary(float salary) {
    _singleSalaryText->SetText(UIFormattingUtil::FormatWithCents(salary));
}

void ProductionEmployeesBoostPanel::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _employeeBoostedText, _boostIcon, _boostIconsDictionary);
}

void ProductionEmployeesBoostPanel::Set(const Shared<ServiceBuildingViewOrigin>& origin) {
    // Must precede the assignment below, after which the former origin can no longer be reached
    // from here.
    if (_origin) _origin->CurrentEmployees.RemoveListenersOf(this);
    // An origin that is no production building leaves _origin empty, and nothing is listened to.
    // Refresh can therefore use _origin without a test.
    _origin = origin.As<ProductionBuildingViewOrigin>();
    if (_origin)
        _origin->CurrentEmployees.AddListener(this, &ProductionEmployeesBoostPanel::Refresh, true);
}

void ProductionEmployeesBoostPanel::Refresh() {
    // The boost is a fraction, shown as a whole percentage: 0.25 becomes 25 and is passed along as
    // the text's argument.
    const int percent = ToInt(_origin->BoostFromEmployees * 100);
    Get::LocalizationUtils().SetLocalizeText(
        _employeeBoostedText, {BoostKeyOf(_origin->ResourceType), ESheet::Interface, percent});
    _boostIcon->SetSprite(_boostIconsDictionary.At(_origin->ResourceType));
}

} // namespace Source
