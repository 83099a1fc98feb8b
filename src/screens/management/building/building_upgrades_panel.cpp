/*
 * Lists a building's upgrades and shows the details, price and stats of the selected one. `Set`
 * fills the pooled entries and, a frame later, activates the first, whose handler leads to
 * `Select`; that updates the details, the camera and the highlight. A purchase is only requested
 * here, by an event. The new level comes back through the subscription to the building's
 * `Upgrades`, which redraws the entries and the details. Much of the code reads
 * `_selectedUpgradeId`, so it must be set before the details are drawn.
 */
#include "screens/management/building/building_upgrades_panel.h"

#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_tweens.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "presentation/camera/game_camera.h"
#include "presentation/camera/game_camera_target.h"
#include "presentation/hints/hint_click_element.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/signs/icon_service.h"
#include "screens/management/building/building_stats_panel.h"
#include "screens/widgets/ui_formatting_util.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/model/events/currency_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "ui/layout/scroll_rect_utils.h"
#include "ui/localization/localization_utils.h"
#include "ui/widgets/tutorial_refresh_element.h"
#include "world/model/events/building_events.h"

namespace Source {
namespace {

// Currency belongs to a level, not to the upgrade as a whole.
CurrencyType CurrencyOf(const BuildingUpgradeLevelInfoWrapper& level) {
    return level.Info.HardCurrency ? CurrencyType::Hard : CurrencyType::Soft;
}

// A missing level consumes nothing, so for a first purchase the difference between levels is the
// full need.
float ConsumptionOf(const Shared<BuildingUpgradeLevelInfoWrapper>& level) {
    return level ? level->StatsWithBonuses.GetOr(BuildingPrimaryStatType::Consumption) : 0;
}

float FreeEnergy() {
    const int total = Get::ViewVars().TotalEnergy;
    // The clamp keeps the result from going below zero: a total of 10 with 12 consumed leaves 0,
    // and with 4 consumed leaves 6.
    return static_cast<float>(total - Clamp(Get::ViewVars().TotalConsumption.Value(), 0, total));
}

} // namespace

void BuildingUpgradesPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _selectedUpgradeNameText, _selectedUpgradeLevelText,
                    _selectedUpgradeIcon);
    HARTHOLD_FIELDS(fields, _selectedUpgradeIconColorSoftCurrency,
                    _selectedUpgradeIconColorHardCurrency);
    HARTHOLD_FIELDS(fields.Required, _upgradeStatsPanel, _upgradesRoot, _upgradeTemplate);
    HARTHOLD_FIELDS(fields, _scrollRect, _scrollMaskRect);
    HARTHOLD_FIELDS(fields.Required, _progressStatusText, _progressStatusImage, _upgradeBtnRoot,
                    _upgradesFullStateRoot, _purchasePanel, _nextPanel, _notEnoughEnergyState,
                    _maxUpgradeToggleHolder, _uiPurchaseButton, _upgradeButtonTitle,
                    _upgradeButtonBack, _purchaseButtonTextKey, _upgradeButtonTextKey,
                    _purchaseButtonBackSprite, _upgradeButtonBackSprite);
    fields("_upgradeButtonTextSheet", _upgradeButtonTextSheet);
    fields.Required("_hintClickElement", _hintClickElement);
    fields("_tutorialElements", _tutorialElements);
    fields.Handler("Btn_PurchaseUpgrade", &BuildingUpgradesPanel::Btn_PurchaseUpgrade);
}

void BuildingUpgradesPanel::OnLoaded() {
    // Elements assigned in the template take precedence; the search, which also covers inactive
    // nodes, is the fallback.
    if (!_tutorialElements.IsEmpty()) return;
    _tutorialElements = GetNode().GetComponentsBelow<TutorialRefreshElement>(Inactive::Include);
}

void BuildingUpgradesPanel::OnInit() {
    _upgradesPool = {_upgradesRoot, _upgradeTemplate};
    Subscribe(&BuildingUpgradesPanel::OnCurrencyChanged, false);
    const ViewCommonVars& vars = Get::ViewVars();
    // These listeners stay until `OnDestroy`, not just until the panel closes, so their handlers
    // check `IsActive` first.
    vars.TotalEnergy.AddListener(this, &BuildingUpgradesPanel::OnFundsChanged, false);
    vars.TotalConsumption.AddListener(this, &BuildingUpgradesPanel::OnFundsChanged, false);
    vars.IsMaxUpgradeSelected.AddListener(this, &BuildingUpgradesPanel::OnMaxUpgradeToggled, false);
}

void BuildingUpgradesPanel::VClose(bool) {
    // Has to be tested before `Unsubscribe`, which clears the view.
    if (!_buildingView) return;
    Unsubscribe();
    Get::ViewVars().SelectedUpgradeView.SetValue(nullptr);
}

void BuildingUpgradesPanel::OnDestroy() {
    UIElement::OnDestroy();
    const ViewCommonVars& vars = Get::ViewVars();
    vars.TotalEnergy.RemoveListenersOf(this);
    vars.TotalConsumption.RemoveListenersOf(this);
    vars.IsMaxUpgradeSelected.RemoveListenersOf(this);
}

void BuildingUpgradesPanel::Set(const Handle<BuildingView>& view) {
    // Lets go of the former building while `_buildingView` still points to it.
    Unsubscribe();
    // The switch for buying up to the maximum appears once the player has a prestige level above
    // 0.
    SetActiveSafe(_maxUpgradeToggleHolder,
                  Get::Service<ProgressStorageService>()->ProgressData()->PrestigeLevel > 0);
    _buildingView = view;
    _lastBuildingId = view->BuildingId;
    view->Origin()->Upgrades.Subscribe({this, &BuildingUpgradesPanel::OnLevelChanged}, false);

    _upgradesPool.PutAll(false);
    for (const std::string& id : Origin().Upgrades.Keys()) {
        const Handle<BuildingUpgradeWidget> entry = _upgradesPool.Get();
        FillEntry(*entry, id);
        // The handle is captured by value because the loop variable is gone when the entry is
        // activated.
        entry->OnActivated = {this, [this, entry] { Select(entry); }};
    }

    SelectUpgrade(0);
    UpdateProgress();
    for (const auto& element : _tutorialElements) element->Refresh();
    _hintClickElement->SetAndRegisterId(NameOf(Origin().GetBuildingViewType()));
}

void BuildingUpgradesPanel::Unsubscribe() {
    // Pooled entries outlive the building they were filled for, so their handlers are cleared
    // before reuse.
    for (const auto& entry : _upgradesPool.SpawnedList()) entry->OnActivated = nullptr;
    if (!_buildingView) return;
    if (!_buildingView->Origin())
        return Log::Error("Building view origin == null: building " + _buildingView->BuildingId);
    _buildingView->Origin()->Upgrades.KeyModified.RemoveAllOf(this);
    _buildingView = nullptr;
}

void BuildingUpgradesPanel::SelectUpgrade(int ind) {
    // A building without upgrades has no entry 0, and then nothing gets selected.
    if (!_upgradesPool.SpawnedList().HasIndex(ind)) return;
    // The entry is picked now but activated on the next frame, through the same path as any other
    // activation. Until then `_selectedUpgradeId` keeps its old value.
    CoroutineHelper::NextUpdate({this, [this, entry = _upgradesPool.SpawnedList()[ind]] {
                                     entry->Activate();
                                     ScrollTo(*entry);
                                 }});
}

void BuildingUpgradesPanel::Btn_PurchaseUpgrade() {
    if (!_buildingView) return Log::Error("BuildingUpgradesPanel: building view == null");
    // Neither the level nor the currency is touched here. The request names the upgrade and
    // carries a callback for its confirmation.
    ViewEventBus::Publish(EventRequestTryingBuildingUpgrade{
        .BuildingId = _buildingView->BuildingId,
        .UpgradeId = _selectedUpgradeId,
        .ConfirmCallback = {this, &BuildingUpgradesPanel::OnPurchaseConfirmed}});
}

void BuildingUpgradesPanel::OnPurchaseConfirmed() {
    // Selects the same entry again, which refreshes its details and brings the camera back to it.
    if (_activeWidget) _activeWidget->Activate();
}

void BuildingUpgradesPanel::OnLevelChanged() {
    // All entries are refilled, as the change does not say which upgrade it concerns.
    UpdateUpgrades();
    ShowUpgradeInfo(_selectedUpgradeId);
}

void BuildingUpgradesPanel::OnCurrencyChanged(const EventCurrencyChanged& e) {
    if (e.Type == CurrencyType::Soft) OnFundsChanged();
}

void BuildingUpgradesPanel::OnFundsChanged() {
    if (IsActive()) UpdateUpgradeButton();
}

void BuildingUpgradesPanel::OnMaxUpgradeToggled() {
    // The switch changes what counts as the next level, so the stats have to be redrawn along with
    // the price.
    if (IsActive()) ShowUpgradeInfo(_selectedUpgradeId);
}

// The mark compares the base price, without the cards' discounts. The icon pictures what the
// upgrade shows now.
void BuildingUpgradesPanel::FillEntry(BuildingUpgradeWidget& entry, const std::string& id) const {
    const int level = Origin().Upgrades.At(id);
    entry.SetIcon(Origin().UpgradeIcons.At(id), level);
    const BuildingViewOrigin::LevelTable* levels = Origin().UpgradeLevels.Find(id);
    // Without a table the maximum is passed as 1, so an unbought upgrade still shows its
    // first-purchase mark; an empty table gives 0 and no mark.
    if (!levels || levels->IsEmpty()) return entry.Set(id, level, levels ? 0 : 1, false, false);

    const int maxLevel = levels->Count();
    // Level N is stored at index N - 1. The clamp makes level 0 share the first row, and a level
    // above the table use the last.
    const CurrencyType currency = CurrencyOf(*(*levels)[Clamp(level, 1, maxLevel) - 1]);
    const bool isAvailable =
        level >= maxLevel || Get::Service<CurrencySystem>()->GetCurrency(currency) >=
                                 static_cast<float>((*levels)[level]->Info.PurchasePrice);
    entry.Set(id, level, maxLevel, currency == CurrencyType::Hard, isAvailable);
}

void BuildingUpgradesPanel::UpdateUpgrades() {
    // `FillEntry` receives a reference to the entry's own id, so `Set` must not clear that id
    // before reading it.
    for (const auto& entry : _upgradesPool.SpawnedList()) FillEntry(*entry, entry->UpgradeId());
    UpdateProgress();
}

void BuildingUpgradesPanel::UpdateProgress() const {
    const float progress = Origin().GetFullUpgradesProgress(false);
    _progressStatusText->SetText(UIFormattingUtil::FormatProgress(progress));
    _progressStatusImage->SetFillAmount(UIFormattingUtil::DisplayedProgress(progress));
}

void BuildingUpgradesPanel::Select(const Handle<BuildingUpgradeWidget>& entry) {
    // Comes first because both calls below look the upgrade up by this field.
    _selectedUpgradeId = entry->UpgradeId();
    ShowUpgradeInfo(_selectedUpgradeId);
    LookAtSelectedUpgrade();
    // Tells all entries, so the one selected before loses its highlight in the same pass.
    for (const auto& other : _upgradesPool.SpawnedList()) other->SetToggleState(other == entry);
    _activeWidget = entry;
}

void BuildingUpgradesPanel::LookAtSelectedUpgrade() const {
    const Handle<BuildingUpgradeView> upgrade = _buildingView->GetUpgradeView(_selectedUpgradeId);
    const Handle<GameCamera> camera = GameCamera::Instance();
    // The camera falls back in steps: an upgrade without a view shows the whole building, one with
    // a custom target uses that, and the rest are framed by their own node.
    if (!upgrade)
        camera->SwitchToViewTransform(&_buildingView->GetNode(), true);
    else if (const Handle<GameCameraTarget> target = upgrade->GetCustomCameraTarget())
        camera->SwitchToViewTarget(target, true);
    else
        camera->SwitchToViewTransform(&upgrade->GetNode(), true);
    // Set even when empty, so that the upgrade viewed before does not remain the selected one.
    Get::ViewVars().SelectedUpgradeView.SetValue(upgrade);
}

void BuildingUpgradesPanel::ScrollTo(const BuildingUpgradeWidget& entry) {
    constexpr float ScrollSeconds = 0.25f;
    // The scroll rect is optional, but a template that sets it must set the mask too, as both are
    // dereferenced below.
    if (!_scrollRect) return;
    const Vec2 position = ScrollRectUtils::GetRectNormalizedPosition(
        entry.GetRectTransform(), *_scrollRect, *_scrollMaskRect, ScrollRectCentering::Top);
    // Two quick selections would otherwise leave two tweens pulling at the same scroll position.
    _scrollTweener.Kill();
    _scrollTweener = Tweens::Scroll(_scrollRect, position, ScrollSeconds).SetEase(Ease::OutCubic);
}

// `key` must equal `_selectedUpgradeId`, as it does in all the calls here: the level lookups and
// `HasSelection` read the field, while the name and icon use the argument.
void BuildingUpgradesPanel::ShowUpgradeInfo(const std::string& key) {
    if (!_buildingView) {
        return Log::Error("BuildingUpgradesPanel: building view == null. Last building ID was " +
                          _lastBuildingId);
    }
    // Runs before the check because it also hides the button when nothing valid is selected.
    UpdateUpgradeButton();
    if (!HasSelection()) return;

    Get::LocalizationUtils().SetLocalizeText(_selectedUpgradeNameText,
                                             {key, ESheet::BuildingUpgrades});
    _selectedUpgradeLevelText->SetText(ToText(Origin().Upgrades.At(key)));
    // At the top level the next info is null, and the stats are then shown without a bonus.
    _upgradeStatsPanel->Set(_buildingView->Origin(), GetCurrentUpgradeInfo(), GetNextUpgradeInfo());
    _selectedUpgradeIcon->SetSprite(Get::Service<IconService>()->GetBuildingUpgradeIcon(
        Origin().UpgradeIcons.At(key), PicturedLevel()));
}

// The level that the badge on the picture names, as the building in the world shows it; an upgrade
// not bought yet shows its first level.
int BuildingUpgradesPanel::PicturedLevel() const {
    const int level = Origin().Upgrades.At(_selectedUpgradeId);
    const int levels = Origin().UpgradeLevels.At(_selectedUpgradeId).Count();
    // A level above the table is held to its last row: level 5 with 3 rows gives 3.
    return std::min(level, levels);
}

void BuildingUpgradesPanel::UpdateUpgradeButton() {
    // Cleared up front because several paths below never reach `ShowPrice`, which alone turns it
    // on.
    SetActiveSafe(_notEnoughEnergyState, false);
    if (!HasSelection()) {
        SetActiveSafe(_upgradeBtnRoot, false);
        SetActiveSafe(_upgradesFullStateRoot, false);
        return;
    }

    const int level = Origin().Upgrades.At(_selectedUpgradeId);
    const std::string& title = level == 0 ? _purchaseButtonTextKey : _upgradeButtonTextKey;
    Get::LocalizationUtils().SetLocalizeText(_upgradeButtonTitle, {title, _upgradeButtonTextSheet});
    _upgradeButtonBack->SetSprite(level == 0 ? _purchaseButtonBackSprite
                                             : _upgradeButtonBackSprite);

    const BuildingViewOrigin::LevelTable& levels = Origin().UpgradeLevels.At(_selectedUpgradeId);
    const bool isComplete = level >= levels.Count();
    const bool isPremium = !levels.IsEmpty() && levels.First()->Info.HardCurrency;
    // A hard-currency upgrade is full as soon as its own levels are bought. A soft-currency one
    // waits for the whole building: at level 3 of 3 with progress 0.8 it is complete but not full,
    // so `_nextPanel` is shown in place of the price.
    const bool isFull = isPremium ? isComplete : Origin().GetFullUpgradesProgress(false) == 1;
    SetActiveSafe(_upgradeBtnRoot, !isFull);
    SetActiveSafe(_upgradesFullStateRoot, isFull);
    SetActiveSafe(_nextPanel, !isFull && isComplete);
    if (isFull) return;

    SetActiveSafe(_purchasePanel, !isComplete);
    // The check guarantees that a next level exists, which `ShowPrice` relies on.
    if (!isComplete) ShowPrice(level);
}

void BuildingUpgradesPanel::ShowPrice(int level) {
    const Level current = GetCurrentUpgradeInfo();
    const Level next = GetNextUpgradeInfo();
    // Just the increase has to be covered: going from 4 to 7 needs 3. With the maximum selected,
    // `next` is the last level, so the need spans all the steps up to it, as the price does.
    const float energyNeed = ConsumptionOf(next) - ConsumptionOf(current);
    const int price =
        Get::ViewVars().IsMaxUpgradeSelected
            ? Origin().GetBuildingUpgradeCumulativeCostToMaxLevel(_selectedUpgradeId, level)
            : Origin().GetBuildingUpgradeCostForLevel(_selectedUpgradeId, level);

    _uiPurchaseButton->Set(CurrencyOf(*next), static_cast<float>(price), energyNeed, "",
                           MidpointRounding::ToEven);
    // The tint follows the level already owned, or the first one offered when nothing is bought.
    _selectedUpgradeIcon->SetColor((current ? current : next)->Info.HardCurrency
                                       ? _selectedUpgradeIconColorHardCurrency
                                       : _selectedUpgradeIconColorSoftCurrency);
    // An exact fit is enough: a need of 6 with 6 free raises no warning.
    SetActiveSafe(_notEnoughEnergyState, energyNeed > FreeEnergy());
}

// Callers need a view with an origin; `HasSelection` is the check for that.
const BuildingViewOrigin& BuildingUpgradesPanel::Origin() const { return *_buildingView->Origin(); }

// For one frame after `Set`, the selected id is still that of the building shown before.
bool BuildingUpgradesPanel::HasSelection() const {
    // The order matters, since `Origin()` dereferences both pointers tested before it.
    return _buildingView && _buildingView->Origin() &&
           Origin().Upgrades.ContainsKey(_selectedUpgradeId);
}

BuildingUpgradesPanel::Level BuildingUpgradesPanel::GetCurrentUpgradeInfo() const {
    const BuildingViewOrigin::LevelTable& levels = Origin().UpgradeLevels.At(_selectedUpgradeId);
    // Level 2 gives index 1, and level 5 of 3 gives index 2. Level 0 gives -1, which is no valid
    // index, so the result is null while nothing is bought.
    const int index = std::min(levels.Count(), Origin().Upgrades.At(_selectedUpgradeId)) - 1;
    return levels.HasIndex(index) ? levels[index] : nullptr;
}

BuildingUpgradesPanel::Level BuildingUpgradesPanel::GetNextUpgradeInfo() const {
    const BuildingViewOrigin::LevelTable& levels = Origin().UpgradeLevels.At(_selectedUpgradeId);
    const int level = Origin().Upgrades.At(_selectedUpgradeId);
    if (level >= levels.Count()) return nullptr;
    // Owned levels are counted from 1 and rows from 0, so `levels[level]` is the one after the
    // current: at level 1 of 4 it is level 2, or level 4 with the maximum selected.
    return Get::ViewVars().IsMaxUpgradeSelected ? levels.Last() : levels[level];
}

} // namespace Source
