// The supervisor page of a service building's menu: the building's supervisor, or an invitation
// to choose one.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Source {

class ServiceBuildingViewOrigin;
class SupervisorService;
class SupervisorWidget;

class ManageSupervisorsPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(const Shared<ServiceBuildingViewOrigin>& building);

private:
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void Redraw();
    void RequestSelect();

    Handle<Node> _noAssignedSupervisorContent;
    Handle<Text> _noAssignedSupervisorsText;
    Handle<SupervisorWidget> _assignedSupervisorView;
    Handle<Node> _availableSupervisorButton;
    List<Handle<Button>> _selectSupervisorButtons;

    Handle<SupervisorService> _service;
    Shared<ServiceBuildingViewOrigin> _building;
};

} // namespace Source
