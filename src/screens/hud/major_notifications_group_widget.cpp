/*
 * Answers each resignation event with a line of its own, filled with the service's icon and the
 * number who left, then handed to the column to be timed and recycled. A tap on the line opens the
 * management window at that service's employees.
 */
#include "screens/hud/major_notifications_group_widget.h"

#include "characters/model/character_events.h"
#include "core/services/get.h"
#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "screens/management/management_window.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

constexpr float ResignNoticeSeconds = 7;

void ShowEmployeesOf(BuildingServiceType service) {
    const Handle<PopupManager> windows = PopupManager::Instance();
    const auto management = windows->GetPopupByType<ManagementWindow>(PopupType::ManagementWindow);
    // Without a management window to be found, the tap does nothing.
    if (!management) return;
    windows->ShowPopup(PopupType::ManagementWindow, "Workers");
    management->SelectEmployeesPanelByServiceType(service);
}

} // namespace

void MajorNotificationsGroupWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _root, _resignNotificationTemplate);
}

void MajorNotificationsGroupWidget::OnEnable() {
    Subscribe(&MajorNotificationsGroupWidget::OnEmployeesResigned, true);
}

void MajorNotificationsGroupWidget::OnEmployeesResigned(const EventEmployeesResigned& e) {
    const Handle<InfoLineWidget> line = _lines->Take(_resignNotificationTemplate);
    line->SetIcon(Get::Settings().IconSettings->GetServiceTypeIcon(e.ServiceType));
    line->SetText(Format("x{0}", e.Count));
    // The service is captured by value because the tap comes long after the event reference has
    // ended. The column clears this handler when it releases the line.
    line->OnEventLineClicked.Add(this, [service = e.ServiceType] { ShowEmployeesOf(service); });
    _lines->Show(line, ResignNoticeSeconds);
}

} // namespace Source
