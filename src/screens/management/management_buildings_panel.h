// The tab on which buildings are bought: rooms by their kind above, all other buildings below.
#pragma once

#include "core/pools/ui_pool.h"
#include "screens/management/management_building_items.h"
#include "ui/layout/shared_rect_vertical_group.h"

namespace Engine {
class ScrollView;
}

namespace Source {

class ManagementBuildingsPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

    void RefreshRoomBuildings();
    void RefreshServiceBuildings();
    void Tutor_RequestBuildingPurchase(const std::string& economyId);

protected:
    struct RoomEntry {
        Shared<RoomBuildingViewOrigin> Origin;
        int Bought = 0;
        int Total = 0;
    };

    virtual List<RoomEntry> RoomEntries() const;

private:
    void OnInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

    Handle<Node> _roomsRoot;
    Handle<Node> _roomsHeading;
    Handle<Node> _serviceBuildingsRoot;
    Handle<ManagementRoomBuildingItem> _roomItemTemplate;
    Handle<ManagementDefaultBuildingItem> _defaultBuildingItemTemplate;
    Handle<UIElement> _dividerLineTemplate;
    Handle<SharedRectVerticalGroup> _buildingsSharedGroup;
    Handle<ScrollView> _serviveScrollRect;

    UIPool<ManagementRoomBuildingItem> _roomsPool;
    UIPool<ManagementDefaultBuildingItem> _defaultBuildingsPool;
    UIPool<UIElement> _roomDividersPool;
    float _defaultRoomsHeightSpace = 0;
};

// Each team's room is an entry of its own, and counts as bought.
class ManagementWizardryBuildingsPanel : public ManagementBuildingsPanel {
private:
    List<RoomEntry> RoomEntries() const override;
};

} // namespace Source
