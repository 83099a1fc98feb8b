/*
 * Fills a pooled list of stat widgets for one building. The first `Set` shows live values and
 * builds them again when the stats or the staff change; the second compares two upgrade levels.
 * Both go through `SetBuildingOrigin`, which ends the subscriptions to the former building before
 * it takes the new one. `TemplateFor` then picks a prefab and `Spawn` hands out a ready copy.
 */
#include "screens/management/building/building_stats_panel.h"

#include "core/pools/expandable_pool.h"
#include "core/scene/coroutine_helper.h"
#include "engine/data/codec.h"
#include "engine/widgets/rect_transform.h"
#include "presentation/model/building_view_origin.h"
#include "screens/management/building/building_stat_widget.h"

namespace Source {

void BuildingStatsPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _layoutGroupRect, _root);
    HARTHOLD_FIELDS(fields, _statWidgets, _resStatWidgets, _secondaryStatWidgets,
                    _ignoredPrimaryStats, _ignoredSecondaryStats);
}

void BuildingStatsPanel::OnInit() {
    _pool = Make<ExpandablePool>(
        _root, [](const Handle<IScenePoolObject>& widget) { widget.As<UIElement>()->Close(); });
}

void BuildingStatsPanel::Set(const Shared<BuildingViewOrigin>& origin) {
    SetBuildingOrigin(origin);
    // The durations follow from the primary stats only after those are told, so an upgrade
    // would leave them one step behind.
    origin->SecondaryStats.Subscribe({this, &BuildingStatsPanel::RespawnViewStats}, false);
    // The handle is kept so that `Unsubscribe` can stop a refresh still waiting when the panel
    // closes or another building is set.
    _pendingRefresh = CoroutineHelper::NextUpdate({this, &BuildingStatsPanel::RespawnViewStats});
}

void BuildingStatsPanel::Set(const Shared<BuildingViewOrigin>& origin,
                             const Shared<BuildingUpgradeLevelInfoWrapper>& curUpgrade,
                             const Shared<BuildingUpgradeLevelInfoWrapper>& nextUpgrade) {
    SetBuildingOrigin(origin);
    _pool->ReleaseAll();
    for (const BuildingPrimaryStatType type : ValuesOf<BuildingPrimaryStatType>()) {
        if (_ignoredPrimaryStats.Contains(type)) continue;
        const float current = curUpgrade ? curUpgrade->StatsWithBonuses.GetOr(type) : 0;
        // The bonus is the difference between the levels: 10 now and 15 next gives 5. With no next
        // level it is 0, and with no current level the whole next value counts as bonus.
        const float bonus = nextUpgrade ? nextUpgrade->StatsWithBonuses.GetOr(type) - current : 0;
        // A stat that is 0 now but 4 at the next level still gets its widget.
        if (current == 0 && bonus == 0) continue;
        if (const auto original = TemplateFor(type)) Spawn(original).Set(current, bonus);
    }
    _layoutGroupRect->RebuildLayout();
}

void BuildingStatsPanel::SetBuildingOrigin(const Shared<BuildingViewOrigin>& origin) {
    // Must come before `_origin` changes, since it finds the old subscriptions through that field.
    Unsubscribe();
    _origin = origin;
    origin->PrimaryStats.Subscribe({this, &BuildingStatsPanel::RespawnViewStats}, false);

    if (const auto service = origin.As<ServiceBuildingViewOrigin>()) {
        service->CurrentEmployees.AddListener(this, &BuildingStatsPanel::OnEmployeesChanged, false);
        _consumptionResourceType = service->ResourceType;
        _consumptionAmount = service->ResourceConsumption;
        _productionResourceType = service->ResourceGenerationType;
    } else if (const auto storage = origin.As<StorageBuildingViewOrigin>()) {
        _productionResourceType = storage->ResourceType;
    }
}

void BuildingStatsPanel::Unsubscribe() {
    std::exchange(_pendingRefresh, {}).Stop();
    if (!_origin) return;
    // Otherwise a building without consumption would show that of the service set before it.
    _consumptionResourceType = ResourceType::Default;
    _origin->PrimaryStats.KeyModified.RemoveAllOf(this);
    _origin->SecondaryStats.KeyModified.RemoveAllOf(this);
    if (const auto service = _origin.As<ServiceBuildingViewOrigin>())
        service->CurrentEmployees.RemoveListenersOf(this);
}

void BuildingStatsPanel::OnEmployeesChanged() {
    // A hidden panel skips the work.
    if (GetNode().IsActiveInHierarchy()) RespawnViewStats();
}

void BuildingStatsPanel::RespawnViewStats() {
    _pool->ReleaseAll();
    for (const auto& [type, value] : _origin->PrimaryStats) {
        if (value != 0 && !_ignoredPrimaryStats.Contains(type)) SpawnLiveStat(type, value);
    }
    for (const auto& [type, value] : _origin->SecondaryStats) {
        if (value == 0 || _ignoredSecondaryStats.Contains(type)) continue;
        // Moving it to the end after `Set` keeps secondary stats behind the primary ones, even if
        // the widget asks to be first.
        if (const auto original = _secondaryStatWidgets.GetOr(type))
            Spawn(original).Set(value).GetNode().SetAsLastSibling();
    }
    _layoutGroupRect->RebuildLayout();
}

void BuildingStatsPanel::SpawnLiveStat(BuildingPrimaryStatType type, float value) {
    const Handle<BuildingStatWidget> original = TemplateFor(type);
    if (!original) return;
    const auto production = _origin.As<ProductionBuildingViewOrigin>();
    // The boost is a fraction added to the base: 10 with a boost of 0.2 shows 12. The comparison
    // of upgrade levels leaves it out.
    if (production && type == BuildingPrimaryStatType::ProductionAmount)
        value *= 1 + production->BoostFromEmployees;
    const BuildingStatWidget& widget = Spawn(original).Set(value);

    if (type != BuildingPrimaryStatType::Income ||
        _consumptionResourceType == ResourceType::Default)
        return;
    // Consumption has no row of its own: its widget is hung under the income widget, so it appears
    // only when income is shown.
    if (const auto consumed = _resStatWidgets.GetOr(_consumptionResourceType))
        Spawn(consumed).Set(_consumptionAmount).GetNode().SetParent(&widget.GetNode());
}

Handle<BuildingStatWidget> BuildingStatsPanel::TemplateFor(BuildingPrimaryStatType type) const {
    // Production and capacity are drawn per resource, so their template is looked up by what the
    // building makes or stores, not by the stat.
    const bool isResource = type == BuildingPrimaryStatType::ProductionAmount ||
                            type == BuildingPrimaryStatType::Capacity;
    return isResource ? _resStatWidgets.GetOr(_productionResourceType) : _statWidgets.At(type);
}

BuildingStatWidget& BuildingStatsPanel::Spawn(const Handle<BuildingStatWidget>& original) {
    const Handle<BuildingStatWidget> widget = _pool->Spawn(original);
    // On a hidden page it has not woken yet, and waking later would close it.
    widget->Init();
    // The pool closes widgets when they are released, so a reused one has to be opened again.
    widget->Open();
    // Makes the order on screen follow the order of spawning, whichever pooled widget was reused.
    widget->GetNode().SetAsLastSibling();
    return *widget;
}

} // namespace Source
