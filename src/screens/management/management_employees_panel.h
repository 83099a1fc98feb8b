// The workers tab: the bought service buildings, and the staff of the chosen one.
#pragma once

#include "core/pools/ui_pool.h"
#include "presentation/model/building_view_origin.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Text;
}

namespace Source {

class BuildingEmployeesPanel;
class BuildingView;
class GroupedToggle;
class ToggleableImageWidget;

class ManagementEmployeeItem : public UIElement {
public:
    using ToggleAction = Action<Handle<ManagementEmployeeItem>>;

    void Describe(Fields& fields) override;
    void PoolReset() override;

    // `toggleAction` runs whenever the entry is chosen.
    void Set(Shared<ServiceBuildingViewOrigin> origin, ToggleAction toggleAction);
    void Unsubscribe();
    const Shared<ServiceBuildingViewOrigin>& Origin() const { return _origin; }

    void RiseToggle(bool active);
    void SwitchState(bool active, bool instantly);
    bool IsChosen() const;

private:
    void OnToggled(bool isOn);
    void UpdateSalaries() const;
    void UpdateHeadCount(int count) const;

    Handle<Text> _buildingNameText;
    Handle<Text> _totalSalaryText;
    Handle<Text> _singleSalaryText;
    Handle<Text> _capacityText;
    Handle<ToggleableImageWidget> _employeeIcon;
    Handle<GroupedToggle> _groupedToggle;

    ToggleAction _toggleAction;
    Shared<ServiceBuildingViewOrigin> _origin;
    Disposables _subs;
};

class ManagementEmployeesPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

    // Chooses the first entry of that type, if there is one.
    void SelectEmployeesPanelByServiceType(BuildingServiceType serviceType);

private:
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnBuildingViewChanged(const std::string& buildingId, const Handle<BuildingView>& view);
    void ShowStaffOf(const Handle<ManagementEmployeeItem>& item);

    Handle<BuildingEmployeesPanel> _employeesPanel;
    // The entries join the toggle group on this node.
    Handle<Node> _emploItemsRoot;
    Handle<ManagementEmployeeItem> _employeeItemTemplate;

    // By building id.
    Map<std::string, Handle<ManagementEmployeeItem>> _emploItemsLookup;
    UIPool<ManagementEmployeeItem> _emploItemsPool;
};

} // namespace Source
