// The inn's buildings, accounts, staff and landmark, on one tabbed screen. Its argument names the
// first tab: "ShowStats", "Landmark", "Workers", or anything else for the buildings.
#pragma once

#include "ui/animations/switch_animations.h"
#include "ui/elements/ui_element.h"
#include "ui/windows/abstract_popup_base.h"
#include "world/model/building_types.h"
#include "world/model/location_type.h"

namespace Source {

class GroupedToggle;
class ManagementEmployeesPanel;

// A tab and its page, which only locations of one type have.
struct LocationManagementTab {
    // The page of a tab that is offered stays closed until the tab is chosen.
    void SetActiveOnLocation(bool activate) const;

    Source::LocationType LocationType{};
    Handle<GroupedToggle> Toggle;
    Handle<UIElement> Panel;
};

struct LocationManagementBuildingsComponents : LocationManagementTab {
    void Describe(Fields& fields);
};

struct LocationManagementStatsComponents : LocationManagementTab {
    void Describe(Fields& fields);
};

class ManagementWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::ManagementWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    void SelectEmployeesPanelByServiceType(BuildingServiceType serviceType);

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void SetToggles();
    void ChooseBuildingsTab(LocationType type);
    Handle<GroupedToggle> ToggleFor(const std::string& key) const;

    Handle<GroupedToggle> _statsToggle;
    Handle<GroupedToggle> _landmarkToggle;
    Handle<GroupedToggle> _workersToggle;
    Handle<UIElement> _regularStatsPanel;
    Handle<ManagementEmployeesPanel> _managementEmployeesPanel;
    List<LocationManagementStatsComponents> _eventLocationStatsToggles;
    List<LocationManagementBuildingsComponents> _locationBuildingsToggles;
    List<Handle<RectTransformExpandAnimation>> _expandRectAnimations;

    // Tabs that have just appeared join their group first, so the switch waits a frame.
    bool _isFirstOpen = true;
    LocationType _laidOutFor{};
    LocationManagementTab _currentLocationBuildingsComponents;
};

} // namespace Source
