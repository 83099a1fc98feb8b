// The lists of the stats tab. They are filled when they appear, and do not follow later changes.
#pragma once

#include "core/pools/ui_pool.h"
#include "screens/management/stats/management_stat_items.h"

namespace Source {

class ManagementBuildingStatsPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    virtual List<Shared<BuildingViewOrigin>> Buildings() const = 0;
    // Open, and last in the list.
    virtual Handle<ManagementDefaultStatItem> TakeItemFor(const BuildingViewOrigin& origin);

private:
    void OnInit() override;

    Handle<ManagementDefaultStatItem> _statItemTemplate;
    Handle<UIElement> _dividerLineTemplate;
    Handle<Node> _itemsRoot;
    UIPool<ManagementDefaultStatItem> _itemsPool;
    UIPool<UIElement> _dividersPool;
};

// The bought rooms, in the order of the balance data.
class ManagementRoomBuildingStatsPanel : public ManagementBuildingStatsPanel {
private:
    List<Shared<BuildingViewOrigin>> Buildings() const override;
};

// An entry placed in the template, for the building of one balance record.
struct CustomStatItem {
    std::string Id;
    Handle<ManagementDefaultStatItem> StatPanel;

    void Describe(Fields& fields);
};

// The bought service buildings, then the storage, the energy building and the parking.
class ManagementServiceBuildingStatsPanel : public ManagementBuildingStatsPanel {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    List<Shared<BuildingViewOrigin>> Buildings() const override;
    Handle<ManagementDefaultStatItem> TakeItemFor(const BuildingViewOrigin& origin) override;

    List<CustomStatItem> _customView;
};

} // namespace Source
