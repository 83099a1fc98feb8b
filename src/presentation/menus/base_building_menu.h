// The window of a selected building: its name, what it earns and consumes, and its upgrades.
#pragma once

#include "ui/elements/ui_element.h"
#include "ui/windows/abstract_popup_base.h"
#include "world/model/building_types.h"

namespace Engine {
class Text;
}

namespace Source {

class BuildingUpgradesPanel;
class CheatBuildingUpgradeWidget;
class BuildingView;

class BaseBuildingMenu : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;
    bool IsCustomSiblingIndex() const override { return true; }
    int CustomSiblingIndex() const override { return 2; }
    bool IsBackButtonAvailable() const override { return true; }

    virtual void SetBase(const Handle<BuildingView>& view);
    virtual bool IsUpgradesOpened() const = 0;

    void SelectUpgrade(const std::string& upgradeId);
    // The named upgrade; else the first that coins can still raise; else the nearest to the tap.
    void SelectFirstOrNearTapUpgrade(std::optional<Vec3> position,
                                     const std::string& selectedUpgrade);
    // Moves along the open buildings of the same kind, wrapping around at either end.
    void SwitchBuilding(int index);

protected:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    virtual void Unsubscribe();

private:
    void ShowStat(BuildingPrimaryStatType type, float value);
    // A position in the list, or -1.
    int NearestUpgradeTo(Vec3 position) const;

    Handle<Text> _buildingNameText;
    Handle<Text> _consumptionText;
    Handle<Text> _incomeText;
    Handle<BuildingUpgradesPanel> _upgradesPanel;
    // The developer's buttons; they show only once the developer's tools are.
    Handle<CheatBuildingUpgradeWidget> _cheatBuildingUpgradeWidget;
    // They open and close with the menu.
    List<Handle<UIElement>> _additionalUiElements;

    Handle<BuildingView> _buildingView;
};

} // namespace Source
