/*
 * Lists the resigned staff with one line for each service, an icon and a count such as "x3", taken
 * from a pool that `OnInit` must have tied to the root and the template.
 */
#include "screens/windows/offline_income_window_employees_panel.h"

#include "core/services/get.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "engine/widgets/rect_transform.h"

namespace Source {

void OfflineIncomeWindowEmployeesPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _widgetsRoot, _employeeWidgetTemplate);
}

void OfflineIncomeWindowEmployeesPanel::OnInit() {
    _pool = {&_widgetsRoot->GetNode(), _employeeWidgetTemplate};
}

void OfflineIncomeWindowEmployeesPanel::Set(const ResignLookup& resignLookup) {
    // The old lines go back first, so a second `Set` reuses them instead of adding to them.
    _pool.PutAll();
    for (const auto& [service, info] : resignLookup) {
        const Handle<InfoLineWidget> line = _pool.Get();
        line->SetIcon(Get::Settings().IconSettings->GetServiceTypeIcon(service));
        line->SetText(Format("x{0}", info.ResignedCount));
    }
    _widgetsRoot->RebuildLayout();
}

} // namespace Source
