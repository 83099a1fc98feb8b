// The inn's buildings, accounts, staff and landmark, on one tabbed screen.
#pragma once

#include "ui/windows/abstract_popup_base.h"
#include "world/model/building_types.h"

namespace Source {

// TODO(screens): the tabs and the template
class ManagementWindow : public AbstractPopupBase {
public:
    PopupType Type() const override { return PopupType::ManagementWindow; }

    void SelectEmployeesPanelByServiceType(BuildingServiceType) {}
};

} // namespace Source
