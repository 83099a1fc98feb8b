/*
 * Draws the supervisor page for one building from what the supervisor service reports. Redraw is
 * the single place that updates the page, reached from Set and from the event that supervisors
 * have changed. The select buttons listen only while the panel is enabled, and a click publishes a
 * request carrying the building's id, leaving the choice itself to whoever handles that event.
 */
#include "cards/ui/manage_supervisors_panel.h"

#include "cards/model/supervisor_events.h"
#include "cards/supervisors/supervisor_service.h"
#include "cards/ui/supervisor_widget.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "presentation/model/building_view_origin.h"
#include "ui/model/localization_pair.h"

namespace Source {

void ManageSupervisorsPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _noAssignedSupervisorContent, _noAssignedSupervisorsText,
                    _assignedSupervisorView, _availableSupervisorButton, _selectSupervisorButtons);
}

void ManageSupervisorsPanel::OnInit() {
    // Redraw needs the service and does nothing until it is there.
    _service = Get::Service<SupervisorService>();
    Subscribe<EventSupervisorsUpdated>(&ManageSupervisorsPanel::Redraw, false);
}

void ManageSupervisorsPanel::OnEnable() {
    UIElement::OnEnable();
    // Paired with the removal in OnDisable; without it, enabling the panel again would add a
    // second callback and one click would publish two requests.
    for (const Handle<Button>& button : _selectSupervisorButtons)
        button->Clicked.Add(this, &ManageSupervisorsPanel::RequestSelect);
}

void ManageSupervisorsPanel::OnDisable() {
    for (const Handle<Button>& button : _selectSupervisorButtons) button->Clicked.RemoveAllOf(this);
    UIElement::OnDisable();
}

void ManageSupervisorsPanel::Set(const Shared<ServiceBuildingViewOrigin>& building) {
    // Kept so that later supervisor updates can redraw the same building. Passing null leaves the
    // page as drawn but stops redraws and requests.
    _building = building;
    Redraw();
}

void ManageSupervisorsPanel::Redraw() {
    if (!_building || !_service) return;
    const Shared<SupervisorViewOrigin> assigned =
        _service->GetSupervisor("", _building->BuildingId);
    // Asked by building type, while the assigned supervisor is looked up by building id.
    const bool hasCandidates =
        !_service->GetAvailableSupervisors(_building->BuildingType).IsEmpty();

    _noAssignedSupervisorContent->SetActive(!assigned);
    // Depends on the candidates alone, so the button node can be active beside an assigned
    // supervisor too.
    _availableSupervisorButton->SetActive(hasCandidates);
    // Tells two empty states apart: with candidates the text says that none is assigned, without
    // them that none is available. It is also set when a supervisor is assigned, but the empty
    // content is then inactive.
    _noAssignedSupervisorsText->SetText(LocalizationPair(hasCandidates
                                                             ? "Supervisors.NoAssignedSupervisors"
                                                             : "Supervisors.NoAvailableSupervisors",
                                                         Localization::ESheet::Interface)
                                            .Localized());
    _assignedSupervisorView->GetNode().SetActive(static_cast<bool>(assigned));
    // The view is filled only when there is a supervisor; otherwise it stays inactive with its
    // former content.
    if (assigned) {
        _assignedSupervisorView->Open(true);
        _assignedSupervisorView->Set(assigned, SupervisorWidgetState::Big);
    }
}

void ManageSupervisorsPanel::RequestSelect() {
    if (_building)
        ViewEventBus::Publish(EventRequestSelectSupervisor{.BuildingId = _building->BuildingId});
}

} // namespace Source
