// The staff of a service building, with the buttons that ask to hire and to dismiss.
#pragma once

#include "core/observables/event_variable.h"
#include "core/pools/ui_pool.h"
#include "core/settings/icon_settings.h"
#include "screens/widgets/toggleable_widgets.h"
#include "ui/model/localization_pair.h"

namespace Engine {
class Text;
}

namespace Source {

class HintClickElement;
class ProductionBuildingViewOrigin;
class ServiceBuildingViewOrigin;
class UIPurchaseButton;

// What the staff of a service are called. In production it depends on the kind of location.
LocalizationPair EmployeesTitle(BuildingServiceType type);

class BuildingEmployeesPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(const Shared<ServiceBuildingViewOrigin>& origin);
    void Btn_HireEmployee();
    void Btn_FireEmployee();

private:
    void OnInit() override { _employeesPool = {_employeeElementsRoot, _employeeElementTemplate}; }
    void VClose(bool) override { _listeners.Dispose(); }
    void ShowStaff(int employees);
    void ShowSalary(float salary);

    Handle<Text> _employeeNameText;
    Handle<ToggleableImageWidget> _employeeElementTemplate;
    Handle<Node> _employeeElementsRoot;
    Handle<Text> _singleSalaryText;
    Handle<Text> _totalSalaryText;
    Handle<Text> _serviceCapacityText;
    Handle<Node> _hireButtonRoot;
    Handle<Node> _fireButtonRoot;
    List<Handle<RectTransform>> _groupsToRebuild;
    Handle<UIPurchaseButton> _uiPurchaseButton;
    Handle<HintClickElement> _hintClickElement;

    UIPool<ToggleableImageWidget> _employeesPool;
    Shared<ServiceBuildingViewOrigin> _origin;
    std::string _buildingId;
    Disposables _listeners;
};

// Says by how much the present staff raise a building's production.
class ProductionEmployeesBoostPanel : public Component {
public:
    void Describe(Fields& fields) override;

    void Set(const Shared<ServiceBuildingViewOrigin>& origin);

private:
    void Refresh();

    Handle<Text> _employeeBoostedText;
    Handle<Image> _boostIcon;
    ResourcesTypeSpriteDictionary _boostIconsDictionary;

    Shared<ProductionBuildingViewOrigin> _origin;
};

} // namespace Source
