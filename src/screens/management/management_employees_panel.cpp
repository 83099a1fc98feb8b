/*
 * Keeps one pooled entry per employing building and shows the staff of the entry whose toggle is
 * on. The shared map of building views drives it: while the panel is enabled, a reported change
 * creates, rebinds or drops the entry under that building id. An entry listens to its own
 * building's salaries and head count, and reports being chosen through the action handed to it,
 * which leads back to ShowStaffOf. Entries and lookup survive disabling, so OnEnable first brings
 * them up to date and then restores the choice.
 */
#include "screens/management/management_employees_panel.h"

#include "core/settings/settings_linker.h"
#include "engine/widgets/text.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"
#include "screens/management/building/building_employees_panel.h"
#include "screens/management/listed_buildings.h"
#include "screens/widgets/grouped_toggle.h"
#include "screens/widgets/toggleable_widgets.h"
#include "screens/widgets/ui_formatting_util.h"
#include "ui/localization/localization_utils.h"

namespace Source {

namespace {

// None unless the view shows a bought service building.
Shared<ServiceBuildingViewOrigin> EmployerIn(const Handle<BuildingView>& view) {
    // A bought building of another kind passes this test and becomes none through the cast below.
    if (!view || !view->Origin() || !IsBought(view->Origin())) return nullptr;
    return view->Origin().As<ServiceBuildingViewOrigin>();
}

} // namespace

void ManagementEmployeeItem::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _buildingNameText, _totalSalaryText, _singleSalaryText,
                    _capacityText, _employeeIcon, _groupedToggle);
}

void ManagementEmployeeItem::PoolReset() {
    UIElement::PoolReset();
    Unsubscribe();
}

void ManagementEmployeeItem::Set(Shared<ServiceBuildingViewOrigin> origin,
                                 ToggleAction toggleAction) {
    using Self = ManagementEmployeeItem;
    // An entry is set again whenever its view changes, so the old listeners go first; otherwise
    // they would pile up and the former building would still write to the labels.
    Unsubscribe();
    _origin = origin;
    Get::LocalizationUtils().SetLocalizeText(_buildingNameText,
                                             {ListedBuildingName(*origin), ESheet::Buildings});
    // The handlers read `_origin`, so it is stored before any of them is added. Either salary
    // figure leads to the same handler, which rewrites both labels.
    origin->EmployeeTotalSalary.AddListener(_subs, {this, &Self::UpdateSalaries}, true);
    origin->EmployeeSalary.AddListener(_subs, {this, &Self::UpdateSalaries}, false);
    origin->CurrentEmployees.AddListener(_subs, {this, &Self::UpdateHeadCount}, true);
    _toggleAction = std::move(toggleAction);
    _groupedToggle->OnToggle.Add(this, &Self::OnToggled);
    _employeeIcon->SetIcon(Get::Settings().IconSettings->GetServiceTypeIcon(origin->ServiceType));
}

// Handlers are detached before the fields they use are cleared: OnToggled calls `_toggleAction`,
// and the update methods dereference `_origin`.
void ManagementEmployeeItem::Unsubscribe() {
    _groupedToggle->OnToggle.Remove(this, &ManagementEmployeeItem::OnToggled);
    _toggleAction = nullptr;
    _subs.Dispose();
    _origin = nullptr;
}

void ManagementEmployeeItem::RiseToggle(bool active) {
    // False is ignored: an entry is not switched off through this method.
    if (active) SwitchState(true, false);
}

void ManagementEmployeeItem::SwitchState(bool active, bool instantly) {
    _groupedToggle->SwitchState(active, instantly);
}

bool ManagementEmployeeItem::IsChosen() const { return _groupedToggle->IsActive(); }

void ManagementEmployeeItem::OnToggled(bool isOn) {
    // Being switched off needs no action, since the entry chosen instead replaces the staff shown.
    if (isOn) _toggleAction(this);
}

void ManagementEmployeeItem::UpdateSalaries() const {
    _totalSalaryText->SetText(UIFormattingUtil::FormatWithCents(_origin->EmployeeTotalSalary));
    _singleSalaryText->SetText(UIFormattingUtil::FormatWithCents(_origin->EmployeeSalary));
}

void ManagementEmployeeItem::UpdateHeadCount(int count) const {
    // Three employees of at most five give "3/5".
    _capacityText->SetText(Format("{0}/{1}", count, _origin->MaxEmployees.Value()));
}

void ManagementEmployeesPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _employeesPanel, _emploItemsRoot, _employeeItemTemplate);
}

void ManagementEmployeesPanel::SelectEmployeesPanelByServiceType(BuildingServiceType serviceType) {
    // Without a building of that type the present choice stays.
    const auto item = _emploItemsLookup.Values().FirstOrDefault(
        [&](const auto& entry) { return entry->Origin()->ServiceType == serviceType; });
    if (item) item->RiseToggle(true);
}

void ManagementEmployeesPanel::OnInit() {
    _emploItemsPool = {_emploItemsRoot, _employeeItemTemplate};
}

// The entries outlast the tab's closing, and the player may have travelled meanwhile.
void ManagementEmployeesPanel::OnEnable() {
    auto& views = Get::ViewVars().BuildingViews;
    // An id that the current map no longer holds yields an empty view, which makes the handler
    // drop its entry.
    for (const std::string& id : _emploItemsLookup.Keys())
        OnBuildingViewChanged(id, views.GetOr(id));
    views.Subscribe({this, &ManagementEmployeesPanel::OnBuildingViewChanged}, true);

    const List<Handle<ManagementEmployeeItem>> items = _emploItemsLookup.Values();
    if (items.IsEmpty()) return;
    // With no entry chosen the search gives -1, which is raised to 0, the first entry.
    const int chosen =
        std::max(items.FindIndex([](const auto& item) { return item->IsChosen(); }), 0);
    items[chosen]->SwitchState(true, true);
    // Called directly, so the staff appear even if the toggle was on already and has no change to
    // report.
    ShowStaffOf(items[chosen]);
}

void ManagementEmployeesPanel::OnDisable() {
    UIElement::OnDisable();
    Get::ViewVars().BuildingViews.UnSubscribe(
        {this, &ManagementEmployeesPanel::OnBuildingViewChanged});
}

void ManagementEmployeesPanel::OnBuildingViewChanged(const std::string& buildingId,
                                                     const Handle<BuildingView>& view) {
    const Shared<ServiceBuildingViewOrigin> origin = EmployerIn(view);
    Handle<ManagementEmployeeItem> item = _emploItemsLookup.GetOr(buildingId);
    if (!origin) {
        _emploItemsPool.Put(item, false);
        _emploItemsLookup.Remove(buildingId);
        return;
    }
    // Read before the entry is added, because afterwards the lookup is never empty.
    const bool isFirst = _emploItemsLookup.IsEmpty();
    if (!item) _emploItemsLookup.Add(buildingId, item = _emploItemsPool.Get());
    item->Set(origin, {this, &ManagementEmployeesPanel::ShowStaffOf});
    if (isFirst) item->SwitchState(true, true);
    // The chosen entry may have just been bound to a new origin, so the staff panel has to be
    // given that one.
    if (item->IsChosen()) ShowStaffOf(item);
}

void ManagementEmployeesPanel::ShowStaffOf(const Handle<ManagementEmployeeItem>& item) {
    _employeesPanel->Set(item->Origin());
}

} // namespace Source
