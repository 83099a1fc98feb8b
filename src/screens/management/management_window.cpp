/*
 * Lays out the tabs for the current kind of location each time the window is shown, then switches
 * to the tab that the argument asks for. SetToggles decides which tabs are offered and how wide
 * they are, and records the buildings tab in use, which SwitchToToggle later takes as its default.
 * It also decides whether the switch has to wait a frame, so it must run before OnShow tests that
 * flag. Showing and hiding publish a matching pair of camera events.
 */
#include "screens/management/management_window.h"

#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "engine/data/codec.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "screens/management/management_employees_panel.h"
#include "screens/widgets/grouped_toggle.h"

namespace Source {

namespace {

constexpr auto ManagementCameraTag = "Management";

struct TabWidths {
    float Active, Inactive;
};

// One active and three inactive tabs take 229 + 3 * 177 = 760; with one tab less, 313 + 2 * 231 =
// 775, so the row stays about as wide.
constexpr TabWidths RegularTabWidths{229, 177};
// Without a landmark there is one tab less.
constexpr TabWidths EventTabWidths{313, 231};

} // namespace

void LocationManagementTab::ShowOnLocation(bool activate) const {
    SetActiveSafe(Toggle, activate);
    // A tab that is not offered gets its page closed even if its toggle is still on.
    Panel->Toggle(activate && Toggle->IsActive(), true);
}

void LocationManagementBuildingsComponents::Describe(Fields& fields) {
    fields("_locationType", LocationType);
    fields.Required("_buildingsToggle", Toggle);
    fields.Required("_buildingsPanel", Panel);
}

void LocationManagementStatsComponents::Describe(Fields& fields) {
    fields("_locationType", LocationType);
    fields.Required("_statsToggle", Toggle);
    fields.Required("_statsPanel", Panel);
}

void ManagementWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _statsToggle, _landmarkToggle, _workersToggle,
                    _regularStatsPanel, _managementEmployeesPanel);
    fields("_eventLocationStatsToggles", _eventLocationStatsToggles);
    fields.Required("_locationBuildingsToggles", _locationBuildingsToggles);
    fields("_expandRectAnimations", _expandRectAnimations);
}

// Changes the choice inside the workers tab but does not switch to that tab. It finds entries that
// the panel has already built, which it does from its OnEnable on.
void ManagementWindow::SelectEmployeesPanelByServiceType(BuildingServiceType serviceType) {
    _managementEmployeesPanel->SelectEmployeesPanelByServiceType(serviceType);
}

void ManagementWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _landmarkToggle->UpdateLockState(!Get::ViewVars().LandmarkBuildingView.Value());
    SetToggles();
    // The key is copied into the action, which may run on the next frame, when `args` is gone.
    const Action<> switchTab(this, [this, key = args.Or<std::string>("")] { SwitchToToggle(key); });
    if (std::exchange(_isFirstOpen, false))
        CoroutineHelper::NextUpdate(switchTab);
    else
        switchTab();
    ViewEventBus::Publish(
        EventChangeCameraState{.CameraTag = ManagementCameraTag, .IsActive = true});
}

void ManagementWindow::OnHide() {
    AbstractPopupBase::OnHide();
    ViewEventBus::Publish(
        EventChangeCameraState{.CameraTag = ManagementCameraTag, .IsActive = false});
}

void ManagementWindow::SetToggles() {
    const LocationType type = Get::ViewVars().CurrentLocationType;
    const bool isRegular = type == LocationType::Regular;
    const TabWidths widths = isRegular ? RegularTabWidths : EventTabWidths;
    for (const auto& animation : _expandRectAnimations)
        animation->SetStateWidthValues(widths.Active, widths.Inactive, true);

    // Stores the new type and compares the former one with it. A second showing in the same kind
    // of location leaves the flag as it is, while a move from a regular to an event location sets
    // it again.
    _isFirstOpen |= std::exchange(_laidOutFor, type) != type;
    // Only the wizardry event asks for a buildings tab of its own; other events share the regular
    // one.
    ChooseBuildingsTab(type == LocationType::WizardryEvent ? type : LocationType::Regular);
    // Wrapped in the tab type just to reuse its show logic; its location type is not consulted
    // here.
    LocationManagementStatsComponents regularStats;
    regularStats.Toggle = _statsToggle;
    regularStats.Panel = _regularStatsPanel;
    regularStats.SetActiveOnLocation(isRegular);
    for (const auto& tab : _eventLocationStatsToggles) tab.ActivateStatsToggleOnLocation(type);
    SetActiveSafe(_landmarkToggle, isRegular);
}

void ManagementWindow::ChooseBuildingsTab(LocationType type) {
    LocationManagementBuildingsComponents& current = _currentLocationBuildingsComponents;
    const auto* wanted =
        _locationBuildingsToggles.Find([&](const auto& tab) { return tab.LocationType == type; });
    // With no tab for the type, the one used before stays current.
    if (wanted) current = *wanted;
    // Toggles are compared, not location types, so the tab kept from before is still the one
    // offered.
    for (const auto& tab : _locationBuildingsToggles)
        tab.SetActivateOnLocation(tab.BuildingsToggle() == current.BuildingsToggle());
}

void ManagementWindow::SwitchToToggle(const std::string& key) const {
    // The buildings tab is the default, which a known key replaces.
    Handle<GroupedToggle> toggle = _currentLocationBuildingsComponents.BuildingsToggle();
    if (key == "ShowStats") toggle = StatsToggleOf(Get::ViewVars().CurrentLocationType);
    if (key == "Landmark") toggle = _landmarkToggle;
    if (key == "Workers") toggle = _workersToggle;
    toggle->SwitchState(true, true);
}

Handle<GroupedToggle> ManagementWindow::StatsToggleOf(LocationType type) const {
    const auto* eventTab =
        _eventLocationStatsToggles.Find([&](const auto& tab) { return tab.LocationType == type; });
    // The regular location has its stats toggle outside the event list, hence the fallback.
    return eventTab ? eventTab->StatsToggle() : _statsToggle;
}

} // namespace Source
