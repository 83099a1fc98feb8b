/*
 * Lists the supervisors for one location, with the assigned one in a large view above the pooled
 * slim widgets. Draw rebuilds both from _args, on showing and on supervisor updates. The widgets
 * report a wish to assign or release through one callback, OnAssignationChanged. It either
 * publishes the change at once or first opens a popup whose confirmation publishes it.
 */
#include "cards/ui/select_supervisor_window.h"

#include "cards/card.h"
#include "cards/model/card_save_records.h"
#include "cards/model/supervisor_events.h"
#include "cards/ui/supervisor_widget.h"
#include "cards/ui/swap_supervisor_location_window.h"
#include "cards/ui/swap_supervisors_popup.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void SelectSupervisorWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _noAssignedSupervisorContent, _assignedSupervisorView,
                    _supervisorsRoot, _supervisorTemplate);
}

// The pool needs the described root and template, so it is set up here and not in the constructor,
// and before any Draw.
void SelectSupervisorWindow::OnAwake() { _pool = {_supervisorsRoot, _supervisorTemplate}; }

void SelectSupervisorWindow::OnShow(const PopupArgument& args) {
    // Stored before drawing, since Draw works from _args alone. If the argument is of another
    // type, the values of the last showing remain.
    if (const Args* given = args.TryAs<Args>()) _args = *given;
    AbstractPopupBase::OnShow(args);
    Subscribe<EventSupervisorsUpdated>(&SelectSupervisorWindow::OnSupervisorsUpdated, true);
    Draw();
}

void SelectSupervisorWindow::OnHide() {
    AbstractPopupBase::OnHide();
    DetachCallbacks();
}

// Covers the assigned view as well as the pooled widgets, because that view does not come from the
// pool.
void SelectSupervisorWindow::DetachCallbacks() {
    _assignedSupervisorView->OnSupervisorAssignationChanged.RemoveAllOf(this);
    for (const Handle<SupervisorWidget>& widget : _pool.SpawnedList()) widget->RemoveAllListeners();
}

void SelectSupervisorWindow::Draw() {
    // Widgets are reused, so old callbacks must go before new ones are added; otherwise one click
    // would be reported twice.
    DetachCallbacks();
    _pool.PutAll();

    if (const Shared<SupervisorViewOrigin> assigned = _args.AssignedSupervisor) {
        const CardType type = assigned->Card->CardType();
        // Keeps the assigned supervisor from appearing a second time in the list. Entries are
        // matched by card type and removed from _args itself, so a later redraw with the same
        // arguments finds nothing more to remove.
        _args.Supervisors.RemoveAll(
            [type](const auto& entry) { return entry->Card->CardType() == type; });
        _noAssignedSupervisorContent->SetActive(false);
        _assignedSupervisorView->GetNode().SetActive(true);
        _assignedSupervisorView->Open(true);
        _assignedSupervisorView->Set(assigned, SupervisorWidgetState::Full);
        _assignedSupervisorView->OnSupervisorAssignationChanged.Add(
            this, &SelectSupervisorWindow::OnAssignationChanged);
    } else {
        _noAssignedSupervisorContent->SetActive(true);
        _assignedSupervisorView->GetNode().SetActive(false);
    }
    for (const Shared<SupervisorViewOrigin>& entry : _args.Supervisors) {
        const Handle<SupervisorWidget> widget = _pool.Get();
        widget->Set(entry, SupervisorWidgetState::Slim);
        widget->OnSupervisorAssignationChanged.Add(this,
                                                   &SelectSupervisorWindow::OnAssignationChanged);
    }
}

void SelectSupervisorWindow::OnSupervisorsUpdated() {
    // An update that arrives while the window is not fully open is ignored.
    if (State() == UIElementState::Opened) Draw();
}

// Chooses between three outcomes, tested in order. With A assigned here, choosing B opens the swap
// popup, even if B works elsewhere. With nobody here, choosing B who works elsewhere opens the
// location popup. Releasing A passes both tests, as Draw has taken A out of the list, and is
// published directly.
void SelectSupervisorWindow::OnAssignationChanged(const Shared<Card>& card, bool isAssigned) {
    // Holds its own copy of the card, because the popup runs it after this method has returned.
    // Nothing is published until then.
    const Action<> publishAssign{this, [this, card] { PublishChange(card, true); }};
    const Shared<SupervisorViewOrigin>& assigned = _args.AssignedSupervisor;
    if (isAssigned && assigned && assigned->Assignation) {
        return PopupManager::Instance()->ShowPopup(
            PopupType::SwapSupervisorsPopup,
            SwapSupervisorsPopup::Args{.OldSupervisor = assigned->Card,
                                       .NewSupervisor = card,
                                       .OnConfirm = publishAssign});
    }
    // The callback brings only the card, but the assignation is on the view origin, so the widget
    // showing that card is searched for. There may be none, as with the card of the assigned view.
    const auto listed = _pool.SpawnedList().FirstOrDefault([&](const auto& widget) {
        return widget->Supervisor() && widget->Supervisor()->Card == card;
    });
    if (listed && listed->Supervisor()->Assignation) {
        return PopupManager::Instance()->ShowPopup(
            PopupType::SwapSupervisorLocationWindow,
            SupervisorLocationWindowArgs{.OldLocationId =
                                             listed->Supervisor()->Assignation->LocationId,
                                         .NewLocationId = _args.LocationId,
                                         .OnConfirm = publishAssign});
    }
    PublishChange(card, isAssigned);
}

// Announces the change with the location and building from _args; the window's own lists are not
// touched here.
void SelectSupervisorWindow::PublishChange(const Shared<Card>& card, bool isAssigned) const {
    ViewEventBus::Publish(EventSupervisorAssignationChanged{.LocationId = _args.LocationId,
                                                            .BuildingId = _args.BuildingId,
                                                            .Supervisor = card,
                                                            .IsAssigned = isAssigned});
}

} // namespace Source
