// Lists a building's upgrades, shows what the selected one costs and brings, and asks for it to be
// bought. Whether it is bought is up to `BuildingUpgradeService`.
#pragma once

#include "core/pools/ui_pool.h"
#include "engine/data/media.h"
#include "engine/tween/tween.h"
#include "screens/management/building/building_upgrade_widget.h"
#include "ui/model/sheets.h"

namespace Engine {
class ScrollView;
}

namespace Source {

class BuildingStatsPanel;
class BuildingUpgradeLevelInfoWrapper;
class BuildingView;
class BuildingViewOrigin;
class HintClickElement;
class TutorialRefreshElement;
class UIPurchaseButton;
struct EventCurrencyChanged;

class BuildingUpgradesPanel : public UIElement {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    void Set(const Handle<BuildingView>& view);
    // By position in the list, in the next frame.
    void SelectUpgrade(int ind);
    void Btn_PurchaseUpgrade();

    const std::string& SelectedUpgradeId() const { return _selectedUpgradeId; }

private:
    using Level = Shared<BuildingUpgradeLevelInfoWrapper>;

    void OnInit() override;
    void VClose(bool instantly) override;
    void OnDestroy() override;
    void Unsubscribe();

    void OnLevelChanged();
    void OnCurrencyChanged(const EventCurrencyChanged& e);
    void OnFundsChanged();
    void OnMaxUpgradeToggled();
    void OnPurchaseConfirmed();

    void FillEntry(BuildingUpgradeWidget& entry, const std::string& id) const;
    void UpdateUpgrades();
    void UpdateProgress() const;
    void Select(const Handle<BuildingUpgradeWidget>& entry);
    void LookAtSelectedUpgrade() const;
    void ScrollTo(const BuildingUpgradeWidget& entry);
    void ShowUpgradeInfo(const std::string& key);
    void UpdateUpgradeButton();
    void ShowPrice(int level);
    int PicturedLevel() const;

    const BuildingViewOrigin& Origin() const;
    bool HasSelection() const;
    // Of the selected upgrade: empty at level 0, and at the top level.
    Level GetCurrentUpgradeInfo() const;
    Level GetNextUpgradeInfo() const;

    Handle<Text> _selectedUpgradeNameText;
    Handle<Text> _selectedUpgradeLevelText;
    Handle<Image> _selectedUpgradeIcon;
    Color _selectedUpgradeIconColorSoftCurrency{0, 0, 1, 1};
    Color _selectedUpgradeIconColorHardCurrency{1, 0.92156863f, 0.015686275f, 1};
    Handle<BuildingStatsPanel> _upgradeStatsPanel;

    Handle<Node> _upgradesRoot;
    Handle<BuildingUpgradeWidget> _upgradeTemplate;
    Handle<ScrollView> _scrollRect;
    Handle<RectTransform> _scrollMaskRect;
    Handle<Text> _progressStatusText;
    Handle<Image> _progressStatusImage;

    Handle<Node> _upgradeBtnRoot;
    Handle<Node> _upgradesFullStateRoot;
    Handle<Node> _purchasePanel;
    // Offered when this upgrade is complete but others are not.
    Handle<Node> _nextPanel;
    Handle<Node> _notEnoughEnergyState;
    Handle<Node> _maxUpgradeToggleHolder;
    Handle<UIPurchaseButton> _uiPurchaseButton;
    Handle<Text> _upgradeButtonTitle;
    Handle<Image> _upgradeButtonBack;
    // For a first purchase, and for a further level.
    std::string _purchaseButtonTextKey, _upgradeButtonTextKey;
    Sprite _purchaseButtonBackSprite, _upgradeButtonBackSprite;
    ESheet _upgradeButtonTextSheet = ESheet::Interface;

    Handle<HintClickElement> _hintClickElement;
    // Those below the panel, unless the template lists others.
    List<Handle<TutorialRefreshElement>> _tutorialElements;

    UIPool<BuildingUpgradeWidget> _upgradesPool;
    Handle<BuildingView> _buildingView;
    std::string _lastBuildingId;
    std::string _selectedUpgradeId;
    Handle<BuildingUpgradeWidget> _activeWidget;
    Tween _scrollTweener;
};

} // namespace Source
