/*
 * Turns selection and hint events into an open building menu and keeps track of which one is
 * shown. Taps and employee selections pass CanSelect first, while hint requests go straight to
 * ShowMenu. ShowMenu finds the window by the building's view type, hides a different one that is
 * still open and listens for the close of the new one. OnMenuClosed then forgets the menu and
 * returns the camera to its default state.
 */
#include "presentation/menus/building_selection_service.h"

#include "core/services/get.h"
#include "presentation/buildings/building_view.h"
#include "presentation/camera/game_camera.h"
#include "presentation/hints/hint_click_element.h"
#include "presentation/hints/hint_click_service.h"
#include "presentation/input/input_service.h"
#include "presentation/menus/base_building_menu.h"
#include "presentation/model/building_menu_args.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

Handle<BaseBuildingMenu> MenuFor(BuildingViewType type) {
    const auto menu = [](PopupType window) {
        return PopupManager::Instance()->GetPopupByType<BaseBuildingMenu>(window);
    };
    // The type comes from the origin's GetBuildingViewType, which gives Room unless a subclass
    // overrides it.
    switch (type) {
    case BuildingViewType::Room: return menu(PopupType::RoomBuildingMenu);
    case BuildingViewType::Service: return menu(PopupType::ServiceBuildingMenu);
    case BuildingViewType::Energy: return menu(PopupType::EnergyBuildingMenu);
    case BuildingViewType::Parking: return menu(PopupType::ParkingBuildingMenu);
    case BuildingViewType::Production: return menu(PopupType::ProductionBuildingMenu);
    case BuildingViewType::Storage: return menu(PopupType::StorageBuildingMenu);
    }
    // Reached only by a value outside the listed kinds; callers have to cope with the empty
    // handle.
    Log::Error(Format("Could not get building menu for type: {0}", type));
    return nullptr;
}

} // namespace

void BuildingSelectionService::PreInit(EventVariable<int>&) {
    _input = Get::Service<InputService>();
    _hints = Get::Service<HintClickService>();
}

void BuildingSelectionService::Init() {
    SubscribeOnView(&BuildingSelectionService::OnBuildingSelected);
    SubscribeOnView(&BuildingSelectionService::OnEmployeesSelected);
    SubscribeOnView(&BuildingSelectionService::OnHintRequest);
}

void BuildingSelectionService::OnBuildingSelected(const EventBuildingViewSelection& e) {
    if (!CanSelect(*e.View, e.ForceCamera) || !e.View->Origin()) return;
    // Raised before the menu is shown, and also when the building's kind turns out to have no
    // menu.
    OnNextSelection.RaiseOnce();
    if (const auto menu = ShowMenu({.View = e.View}))
        menu->SelectFirstOrNearTapUpgrade(e.TapPosition, e.SelectedUpgrade);
}

void BuildingSelectionService::OnEmployeesSelected(const EventBuildingViewEmployeeSelection& e) {
    // Only buildings with a service origin, production included, have employees to show; for
    // others the request is dropped.
    if (!CanSelect(*e.View, e.ForceCamera) || !e.View->Origin().As<ServiceBuildingViewOrigin>())
        return;
    ShowMenu({.View = e.View, .OpenEmployeesPanel = true});
}

void BuildingSelectionService::OnHintRequest(const EventRequestShowHintOnBuildingUpgrade& e) {
    // A request without a building opens no menu and goes on to the click hint alone.
    if (!e.BuildingId.empty()) {
        const auto menu = ShowMenu({.View = Get::ViewVars().BuildingViews.At(e.BuildingId),
                                    .OpenEmployeesPanel = e.ShowHirePanel});
        // Without its menu the hint is skipped as well.
        if (!menu) return;
        if (!e.UpgradeId.empty()) menu->SelectUpgrade(e.UpgradeId);
    }
    if (e.HintElementType == HintClickElementType::Disabled) return;
    _hints->ShowClickHint(HintIdOf(e.HintElementType, e.HintElementPostfix));
}

void BuildingSelectionService::OnMenuClosed() {
    // _shownMenu must be set here. It is, because the listener is added just after the field is
    // assigned and removed when the field is cleared.
    std::exchange(_shownMenu, nullptr)->OnClosePopup.RemoveAllOf(this);
    GameCamera::Instance()->SwitchToDefaultState(false);
}

bool BuildingSelectionService::CanSelect(const BuildingView& view, bool isForced) const {
    if (isForced || !_input->IsInputLocked()) return true;
    // While input is locked, an empty permitted id admits no building, not even one whose own id
    // is empty.
    return !PermittedBuildingId.empty() && PermittedBuildingId == view.BuildingId;
}

Handle<BaseBuildingMenu> BuildingSelectionService::ShowMenu(const BuildingMenuArgs& args) {
    const Handle<BaseBuildingMenu> menu = MenuFor(args.View->Origin()->GetBuildingViewType());
    if (!menu) return nullptr;
    // When the same window is shown for another building, the listener is already in place; adding
    // it again would call OnMenuClosed twice, the second time with no menu.
    if (menu != _shownMenu) {
        // The menus share one place on the screen, where the older would cover the newer.
        if (_shownMenu) _shownMenu->Hide();
        // Assigned after the old menu is hidden, because OnMenuClosed clears this field and would
        // otherwise wipe out the new menu.
        _shownMenu = menu;
        menu->OnClosePopup.Add(this, &BuildingSelectionService::OnMenuClosed);
    }
    // Called for an already open menu too, so that it receives the new arguments.
    menu->Show(args);
    return menu;
}

} // namespace Source
