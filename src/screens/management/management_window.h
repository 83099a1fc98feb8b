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
    Source::LocationType LocationType{};
    Handle<GroupedToggle> Toggle;
    Handle<UIElement> Panel;

protected:
    // The page of a tab that is offered stays closed until the tab is chosen.
    void ShowOnLocation(bool activate) const;
};

struct LocationManagementBuildingsComponents : LocationManagementTab {
    void Describe(Fields& fields);

    const Handle<GroupedToggle>& BuildingsToggle() const { return Toggle; }
    void SetActivateOnLocation(bool activate) const { ShowOnLocation(activate); }
};

struct LocationManagementStatsComponents : LocationManagementTab {
    void Describe(Fields& fields);

    const Handle<GroupedToggle>& StatsToggle() const { return Toggle; }
    void SetActiveOnLocation(bool activate) const { ShowOnLocation(activate); }
    // Offers the tab in a location of its own type only.
    void ActivateStatsToggleOnLocation(Source::LocationType locationType) const {
        ShowOnLocation(locationType == LocationType);
    }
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
    void SwitchToToggle(const std::string& key) const;
    Handle<GroupedToggle> StatsToggleOf(LocationType type) const;

    Handle<GroupedToggle> _statsToggle;
    Handle<GroupedToggle> _landmarkToggle;
    Handle<GroupedToggle> _workersToggle;
    Handle<UIElement> _regularStatsPanel;
    Handle<ManagementEmployeesPanel> _managementEmployeesPanel;
    List<LocationManagementStatsComponents> _eventLocationStatsToggles;
    List<LocationManagementBuildingsComponents> _locationBuildingsToggles;
    List<Handle<RectTransformExpandAnimation>> _expandRectAnimations;

    // Tabs that have just appeared join their group on the next frame, and the switch must wait
    // for them: on the first showing, and whenever the kind of location has changed.
    bool _isFirstOpen = true;
    LocationType _laidOutFor{};
    LocationManagementBuildingsComponents _currentLocationBuildingsComponents;
};

} // namespace Source
