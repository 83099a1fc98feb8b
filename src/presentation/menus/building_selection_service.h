// Opens the menu of a building that the player has tapped, or that a hint leads to.
#pragma once

#include "core/services/service.h"

namespace Source {

class BaseBuildingMenu;
class BuildingView;
class HintClickService;
class InputService;
struct BuildingMenuArgs;
struct EventBuildingViewEmployeeSelection;
struct EventBuildingViewSelection;
struct EventRequestShowHintOnBuildingUpgrade;

class BuildingSelectionService : public Service {
public:
    void PreInit(EventVariable<int>&) override;
    void Init() override;

    void SetPermittedBuilding(std::string buildingId) {
        PermittedBuildingId = std::move(buildingId);
    }

    // The one building that can be selected while input is locked.
    std::string PermittedBuildingId;
    // Emptied by the next accepted selection.
    Signal<> OnNextSelection;

private:
    void OnBuildingSelected(const EventBuildingViewSelection& e);
    void OnEmployeesSelected(const EventBuildingViewEmployeeSelection& e);
    void OnHintRequest(const EventRequestShowHintOnBuildingUpgrade& e);
    void OnMenuClosed();
    bool CanSelect(const BuildingView& view, bool isForced) const;
    // Empty when the building's kind has no menu.
    Handle<BaseBuildingMenu> ShowMenu(const BuildingMenuArgs& args);

    Handle<InputService> _input;
    Handle<HintClickService> _hints;
    Handle<BaseBuildingMenu> _shownMenu;
};

} // namespace Source
