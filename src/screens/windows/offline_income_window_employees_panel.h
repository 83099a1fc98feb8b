// The staff who resigned while the player was away, by service.
#pragma once

#include "core/pools/ui_pool.h"
#include "screens/widgets/info_line_widget.h"
#include "state/model/service_type_resign_info.h"

namespace Source {

class OfflineIncomeWindowEmployeesPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(const ResignLookup& resignLookup);

private:
    void OnInit() override;

    Handle<RectTransform> _widgetsRoot;
    Handle<InfoLineWidget> _employeeWidgetTemplate;
    UIPool<InfoLineWidget> _pool;
};

} // namespace Source
