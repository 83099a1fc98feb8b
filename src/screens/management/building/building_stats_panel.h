// A building's stats, either live or as those of one upgrade with the change to its next level. The
// template decides which kinds have a widget and which are left out.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "state/model/currency_type.h"
#include "ui/elements/ui_element.h"
#include "world/model/building_types.h"

namespace Source {

class BuildingStatWidget;
class BuildingUpgradeLevelInfoWrapper;
class BuildingViewOrigin;
class ExpandablePool;

using BuildingStatWidgetDictionary =
    SerializableDictionary<BuildingPrimaryStatType, Handle<BuildingStatWidget>>;
using BuildingResourcesConsumptionStatWidgetDictionary =
    SerializableDictionary<ResourceType, Handle<BuildingStatWidget>>;
using BuildingSecondaryStatWidgetDictionary =
    SerializableDictionary<BuildingSecondaryStatType, Handle<BuildingStatWidget>>;

class BuildingStatsPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

    // Live, from the next frame on.
    void Set(const Shared<BuildingViewOrigin>& origin);
    // Either level may be missing.
    void Set(const Shared<BuildingViewOrigin>& origin,
             const Shared<BuildingUpgradeLevelInfoWrapper>& curUpgrade,
             const Shared<BuildingUpgradeLevelInfoWrapper>& nextUpgrade);

private:
    void OnInit() override;
    void VClose(bool) override { Unsubscribe(); }
    void SetBuildingOrigin(const Shared<BuildingViewOrigin>& origin);
    void Unsubscribe();
    void OnEmployeesChanged();
    void RespawnViewStats();
    void SpawnLiveStat(BuildingPrimaryStatType type, float value);
    // Empty for a resource that has no widget.
    Handle<BuildingStatWidget> TemplateFor(BuildingPrimaryStatType type) const;
    BuildingStatWidget& Spawn(const Handle<BuildingStatWidget>& original);

    Handle<RectTransform> _layoutGroupRect;
    Handle<Node> _root;
    BuildingStatWidgetDictionary _statWidgets;
    BuildingResourcesConsumptionStatWidgetDictionary _resStatWidgets;
    BuildingSecondaryStatWidgetDictionary _secondaryStatWidgets;
    List<BuildingPrimaryStatType> _ignoredPrimaryStats;
    List<BuildingSecondaryStatType> _ignoredSecondaryStats;

    Shared<ExpandablePool> _pool;
    Shared<BuildingViewOrigin> _origin;
    ResourceType _consumptionResourceType = ResourceType::Default;
    float _consumptionAmount = 0;
    // What the building makes or stores.
    ResourceType _productionResourceType = ResourceType::Default;
    RoutineHandle _pendingRefresh;
};

} // namespace Source
