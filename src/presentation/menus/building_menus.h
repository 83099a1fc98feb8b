// The menu of each kind of building.
#pragma once

#include "presentation/menus/base_building_menu.h"

namespace Source {

class BuildingEmployeesPanel;
class BuildingStatsPanel;
class GroupedToggle;
class ManageSupervisorsPanel;
class ProductionEmployeesBoostPanel;
class ServiceBuildingViewOrigin;

class RoomBuildingMenu : public BaseBuildingMenu {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::RoomBuildingMenu; }
    bool IsUpgradesOpened() const override { return true; }

    // A tap beside the menu closes it; a drag does not.
    void OnPointDown();
    void OnPointUp();

private:
    Vec2 _lastInputPosition;
    bool _pressed = false;
};

class ParkingBuildingMenu : public BaseBuildingMenu {
public:
    PopupType Type() const override { return PopupType::ParkingBuildingMenu; }
    bool IsUpgradesOpened() const override { return true; }
};

class EnergyBuildingMenu : public BaseBuildingMenu {
public:
    PopupType Type() const override { return PopupType::EnergyBuildingMenu; }
    bool IsUpgradesOpened() const override { return true; }
};

class StorageBuildingMenu : public BaseBuildingMenu {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::StorageBuildingMenu; }
    bool IsUpgradesOpened() const override { return true; }
    void SetBase(const Handle<BuildingView>& view) override;

private:
    Handle<BuildingStatsPanel> _statsPanel;
};

// For buildings with employees and opening hours, which have a tab for the staff.
class StaffedBuildingMenu : public BaseBuildingMenu {
public:
    void Describe(Fields& fields) override;
    bool IsUpgradesOpened() const override;
    void SetBase(const Handle<BuildingView>& view) override;

protected:
    void OnShow(const PopupArgument& args) override;

    Shared<ServiceBuildingViewOrigin> _origin;
    Handle<BuildingStatsPanel> _statsPanel;

private:
    void RefreshOpeningState();

    Handle<BuildingEmployeesPanel> _employeesPanel;
    // Each shows the time of the next change: the first while closed, the second while open.
    Handle<Node> _openTimeState, _closeTimeState;
    Handle<Text> _openTimeText, _closeTimeText;
    Handle<GroupedToggle> _upgradesToggle, _employeesToggle;
    bool _isFirstOpen = true;
};

// Has a third tab, for the building's supervisor, which hides the stats while it is on.
class ServiceBuildingMenu : public StaffedBuildingMenu {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::ServiceBuildingMenu; }
    void SetBase(const Handle<BuildingView>& view) override;

private:
    void OnAwake() override;
    void OnSupervisorsToggled(bool isOn);

    Handle<ManageSupervisorsPanel> _supervisorsPanel;
    Handle<GroupedToggle> _supervisorsToggle;
};

class ProductionBuildingMenu : public StaffedBuildingMenu {
public:
    void Describe(Fields& fields) override;
    PopupType Type() const override { return PopupType::ProductionBuildingMenu; }
    void SetBase(const Handle<BuildingView>& view) override;

private:
    Handle<ProductionEmployeesBoostPanel> _employeesBoostPanel;
};

} // namespace Source
