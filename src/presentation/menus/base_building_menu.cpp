/*
 * Fills and drives the window of one building at a time. OnShow takes the view from
 * BuildingMenuArgs and passes it to SetBase, which moves the PrimaryStats subscription from the
 * previous building to the new one; ShowStat then writes income and consumption. Upgrades are
 * picked by their position in the origin's Upgrades keys, so the upgrades panel has to number them
 * in the same order. SwitchBuilding does not swap the view itself but publishes a selection event,
 * which BuildingSelectionService answers by showing a menu for the next view.
 */
#include "presentation/menus/base_building_menu.h"

#include "core/settings/settings_linker.h"
#include "engine/data/codec.h"
#include "engine/widgets/text.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/building_menu_args.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "screens/debug/cheat_building_upgrade_widget.h"
#include "screens/debug/developer_tools.h"
#include "screens/hud/ingame_hud.h"
#include "screens/management/building/building_upgrades_panel.h"
#include "screens/widgets/ui_formatting_util.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

Handle<IngameHud> Hud() {
    return PopupManager::Instance()->GetPopupByType<IngameHud>(PopupType::IngameHud);
}

// Only the first level decides, so an upgrade whose later levels cost hard currency still counts.
// One with an empty level table does not.
bool StartsWithSoftCurrency(const BuildingViewOrigin& origin, const std::string& upgradeId) {
    const BuildingViewOrigin::LevelTable& levels = origin.UpgradeLevels.At(upgradeId);
    return !levels.IsEmpty() && !levels.First()->Info.HardCurrency;
}

List<Handle<BuildingView>> OpenBuildingsLike(const BuildingViewOrigin& sample) {
    return Get::ViewVars().BuildingViews.Values().Where([&](const Handle<BuildingView>& view) {
        if (!view || !view->Origin()) return false;
        const BuildingViewOrigin& origin = *view->Origin();
        // Compares the exact dynamic type: a production building is no peer of a service building,
        // although its origin class derives from the service one. Storage buildings are peers
        // whatever their ResourceType, since that is a value and not a type.
        return typeid(origin) == typeid(sample) && origin.State.Value() == BuildingState::Open;
    });
}

} // namespace

void BaseBuildingMenu::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_buildingNameText", _buildingNameText);
    HARTHOLD_FIELDS(fields, _consumptionText, _incomeText);
    fields.Required("_upgradesPanel", _upgradesPanel);
    HARTHOLD_FIELDS(fields, _cheatBuildingUpgradeWidget, _additionalUiElements);
    fields.Handler("SwitchBuilding", &BaseBuildingMenu::SwitchBuilding);
}

void BaseBuildingMenu::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    Hud()->BlockSecondaryPanels(this);
    for (const Handle<UIElement>& element : _additionalUiElements) element->Open();
    if (_cheatBuildingUpgradeWidget)
        _cheatBuildingUpgradeWidget->GetNode().SetActive(DeveloperTools::AreShown());
    // By now the secondary panels are blocked and the extra elements open; OnHide undoes both,
    // with or without a building.
    if (!args) return Log::Error("Args cannot be null. should pass BuildingView");
    SetBase(args.As<BuildingMenuArgs>().View);
}

void BaseBuildingMenu::OnHide() {
    AbstractPopupBase::OnHide();
    Unsubscribe();
    Hud()->UnblockSecondaryPanels(this);
    for (const Handle<UIElement>& element : _additionalUiElements) element->Close();
}

void BaseBuildingMenu::SetBase(const Handle<BuildingView>& view) {
    // Must come before _buildingView is replaced, because Unsubscribe finds the old origin through
    // it. Otherwise the previous building would go on writing its stats into this window.
    Unsubscribe();
    _buildingView = view;
    // The key joins location and building, as in "loc1.lobby", so the same building id can carry
    // another name in another location.
    const std::string nameKey = Get::ViewVars().CurrentLocationId.Value() + "." + view->BuildingId;
    Get::LocalizationUtils().SetLocalizeText(_buildingNameText, {nameKey, ESheet::Buildings});
    _upgradesPanel->Set(view);
    view->Origin()->PrimaryStats.Subscribe({this, &BaseBuildingMenu::ShowStat}, true);
    if (_cheatBuildingUpgradeWidget) _cheatBuildingUpgradeWidget->SetBuildingId(view->BuildingId);
}

void BaseBuildingMenu::Unsubscribe() {
    // Nothing is subscribed before the first SetBase, when there is no view yet.
    if (!_buildingView || !_buildingView->Origin()) return;
    _buildingView->Origin()->PrimaryStats.UnSubscribe({this, &BaseBuildingMenu::ShowStat});
}

void BaseBuildingMenu::ShowStat(BuildingPrimaryStatType type, float value) {
    // A menu may lack either text, hence the null tests; a stat of any other type is ignored.
    if (type == BuildingPrimaryStatType::Income && _incomeText) {
        // The sign is dropped: with a divider of 4, a value of -200 is shown as 50 per hour.
        const float perHour = std::abs(value / Get::Settings().Economy->PassiveIncomeDivider);
        _incomeText->SetText(UIFormattingUtil::FormatStatValue(perHour) +
                             Lang::Get("SlashPerHour", ESheet::Common));
    } else if (type == BuildingPrimaryStatType::Consumption && _consumptionText) {
        _consumptionText->SetText(UIFormattingUtil::FormatStatValue(value));
    }
}

void BaseBuildingMenu::SelectUpgrade(const std::string& upgradeId) {
    _upgradesPanel->SelectUpgrade(_buildingView->Origin()->Upgrades.Keys().IndexOf(upgradeId));
}

// Needs a building set by SetBase. Passing the id that was selected in another building keeps the
// player on the same upgrade when this building has it too.
void BaseBuildingMenu::SelectFirstOrNearTapUpgrade(std::optional<Vec3> position,
                                                   const std::string& selectedUpgrade) {
    const BuildingViewOrigin& origin = *_buildingView->Origin();
    if (origin.Upgrades.ContainsKey(selectedUpgrade)) return SelectUpgrade(selectedUpgrade);

    const int firstOpen = origin.Upgrades.Keys().FindIndex([&](const std::string& id) {
        return !origin.IsUpgradeMaxLevel(id) && StartsWithSoftCurrency(origin, id);
    });
    if (firstOpen >= 0) return _upgradesPanel->SelectUpgrade(firstOpen);
    // Reached when every upgrade that starts with soft currency is at its maximum, or none starts
    // so. Without a tap position the first entry is taken.
    _upgradesPanel->SelectUpgrade(position ? NearestUpgradeTo(*position) : 0);
}

int BaseBuildingMenu::NearestUpgradeTo(Vec3 position) const {
    const BuildingViewOrigin& origin = *_buildingView->Origin();
    const List<std::string> ids = origin.Upgrades.Keys();
    // Stays -1 when no upgrade has both a view and a first level in soft currency.
    int nearest = -1;
    float shortest = std::numeric_limits<float>::max();
    for (int i = 0; i < ids.Count(); ++i) {
        const Handle<BuildingUpgradeView> upgrade = _buildingView->GetUpgradeView(ids[i]);
        if (!upgrade || !StartsWithSoftCurrency(origin, ids[i])) continue;
        const float distance = Distance(upgrade->GetNode().Position(), position);
        // On equal distances the earlier upgrade in the list wins.
        if (distance >= shortest) continue;
        shortest = distance;
        nearest = i;
    }
    return nearest;
}

void BaseBuildingMenu::SwitchBuilding(int index) {
    const List<Handle<BuildingView>> peers = OpenBuildingsLike(*_buildingView->Origin());
    if (peers.IsEmpty()) return;
    int next =
        peers.IndexOf(_buildingView) + (Get::ViewVars().InverseSwitchBuilding ? -index : index);
    // With three peers, a step of +1 from position 2 gives 3 and lands on 0, while -1 from
    // position 0 lands on 2. Overshoot is not carried over: a step of +2 from position 2 also
    // lands on 0.
    if (!peers.HasIndex(next)) next = next < 0 ? peers.Count() - 1 : 0;
    // ForceCamera also lets the selection through while input is locked, since CanSelect accepts
    // forced requests.
    ViewEventBus::Publish(
        EventBuildingViewSelection{.View = peers[next],
                                   .ForceCamera = true,
                                   .SelectedUpgrade = _upgradesPanel->SelectedUpgradeId()});
}

} // namespace Source
