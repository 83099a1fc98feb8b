/*
 * Adds to the common building window what each kind of building needs: closing on a tap, the
 * opening hours, and panels for stats, employees, supervisors and boosts. Each SetBase override
 * calls its parent first and then hands the origin to its own panels. BaseBuildingMenu::OnShow
 * reaches these overrides through the virtual call, so when it was given a building, the panels
 * are set before StaffedBuildingMenu::OnShow picks a tab. The service and production menus read
 * _origin, which StaffedBuildingMenu::SetBase stores for them.
 */
#include "presentation/menus/building_menus.h"

#include "cards/ui/manage_supervisors_panel.h"
#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "engine/data/codec.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/text.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/building_menu_args.h"
#include "presentation/model/view_common_vars.h"
#include "screens/management/building/building_employees_panel.h"
#include "screens/management/building/building_stats_panel.h"
#include "screens/widgets/grouped_toggle.h"
#include "screens/widgets/ui_formatting_util.h"
#include "world/model/events/building_events.h"

namespace Source {

void RoomBuildingMenu::Describe(Fields& fields) {
    BaseBuildingMenu::Describe(fields);
    fields.Handler("OnPointDown", &RoomBuildingMenu::OnPointDown);
    fields.Handler("OnPointUp", &RoomBuildingMenu::OnPointUp);
}

void RoomBuildingMenu::OnPointDown() {
    _lastInputPosition = Input::PointerPosition();
    _pressed = true;
}

void RoomBuildingMenu::OnPointUp() {
    constexpr float DragPixels = 10;
    // The exchange stands first so that the press is cleared even when the pointer has moved too
    // far. Moving by (6, 7) pixels is about 9.2 and counts as a tap; (6, 8) is exactly 10 and
    // counts as a drag.
    const bool wasTap = std::exchange(_pressed, false) &&
                        (Input::PointerPosition() - _lastInputPosition).Length() < DragPixels;
    // A tap that ends while the menu is in any state but Opened is ignored.
    if (wasTap && State() == UIElementState::Opened) HandleCloseButton();
}

void StorageBuildingMenu::Describe(Fields& fields) {
    BaseBuildingMenu::Describe(fields);
    fields.Required("_statsPanel", _statsPanel);
}

void StorageBuildingMenu::SetBase(const Handle<BuildingView>& view) {
    BaseBuildingMenu::SetBase(view);
    _statsPanel->Set(view->Origin());
}

void StaffedBuildingMenu::Describe(Fields& fields) {
    BaseBuildingMenu::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _employeesPanel, _statsPanel, _openTimeState, _closeTimeState,
                    _openTimeText, _closeTimeText, _upgradesToggle, _employeesToggle);
}

bool StaffedBuildingMenu::IsUpgradesOpened() const { return _upgradesToggle->IsActive(); }

void StaffedBuildingMenu::OnShow(const PopupArgument& args) {
    Subscribe<EventBuildingsActivityUpdate>(&StaffedBuildingMenu::RefreshOpeningState, true);
    BaseBuildingMenu::OnShow(args);

    // Without arguments the default BuildingMenuArgs leads to the upgrades' tab.
    const Handle<GroupedToggle> tab =
        args.Or(BuildingMenuArgs{}).OpenEmployeesPanel ? _employeesToggle : _upgradesToggle;
    // Holds its own copy of the tab handle, because on the first opening it runs after this method
    // has returned.
    const Action<> openTab{tab, [tab] { tab->SwitchState(true, true); }};
    // The toggles join their group only once the panel has been active.
    if (std::exchange(_isFirstOpen, false))
        CoroutineHelper::NextUpdate(openTab);
    else
        openTab();
}

void StaffedBuildingMenu::SetBase(const Handle<BuildingView>& view) {
    BaseBuildingMenu::SetBase(view);
    // The origin has to be a ServiceBuildingViewOrigin or derive from it, as the production one
    // does, because its working hours are read right below.
    _origin = view->Origin().As<ServiceBuildingViewOrigin>();
    _employeesPanel->Set(_origin);
    _statsPanel->Set(_origin);
    _openTimeText->SetText(UIFormattingUtil::FormatTimeOfDay(_origin->WorkingHours.Time1));
    _closeTimeText->SetText(UIFormattingUtil::FormatTimeOfDay(_origin->WorkingHours.Time2));
    CoroutineHelper::NextUpdate({this, &StaffedBuildingMenu::RefreshOpeningState});
}

void StaffedBuildingMenu::RefreshOpeningState() {
    // The subscription in OnShow is made before SetBase runs, so on the first opening there may be
    // no origin yet.
    if (!_origin) return;
    const bool isOpen = _origin->WorkingHours.IsInInterval(Get::ViewVars().GameDayTime);
    // Exactly one of the two nodes is meant to show: with hours from 8 to 20, at 12 it is the
    // closing time, at 22 the opening time.
    SetActiveSafe(_closeTimeState, isOpen);
    SetActiveSafe(_openTimeState, !isOpen);
}

void ServiceBuildingMenu::Describe(Fields& fields) {
    StaffedBuildingMenu::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _supervisorsPanel, _supervisorsToggle);
}

void ServiceBuildingMenu::OnAwake() {
    StaffedBuildingMenu::OnAwake();
    _supervisorsToggle->OnToggle.Add(this, &ServiceBuildingMenu::OnSupervisorsToggled);
}

void ServiceBuildingMenu::SetBase(const Handle<BuildingView>& view) {
    StaffedBuildingMenu::SetBase(view);
    _supervisorsPanel->Set(_origin);
}

// Stats and supervisors take turns: switching the supervisors' tab off brings the stats back.
void ServiceBuildingMenu::OnSupervisorsToggled(bool isOn) {
    _statsPanel->GetNode().SetActive(!isOn);
}

void ProductionBuildingMenu::Describe(Fields& fields) {
    StaffedBuildingMenu::Describe(fields);
    fields.Required("_employeesBoostPanel", _employeesBoostPanel);
}

void ProductionBuildingMenu::SetBase(const Handle<BuildingView>& view) {
    // Has to come first, since it replaces _origin; otherwise the boost panel would get the
    // previous building, or none on the first opening.
    StaffedBuildingMenu::SetBase(view);
    _employeesBoostPanel->Set(_origin);
}

} // namespace Source
