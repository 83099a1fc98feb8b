// Hangs signs over buildings: over a service without staff, over one whose staff are away, and over
// the next building of each kind that can be bought.
#pragma once

#include "core/services/service.h"
#include "presentation/model/building_view_origin.h"

namespace Engine {
class Node;
}

namespace Source {

class Building;
class BuildingEmployeeSign;
class BuildingView;
struct EventBuildingAdded;

class ServiceBuildingSignsService : public Service {
public:
    void Init() override;

    // The signs are hidden while there is any blocker.
    void BlockSignsDisplay(const void* blocker);
    void UnblockSignsDisplay(const void* blocker);

private:
    void OnBuildingAdded(const EventBuildingAdded& e);
    void OnLocationUnloaded();
    void RefreshEmployeeSigns(const Handle<BuildingView>& view, const Building& building);
    void RefreshUnconstructedSigns(const List<Handle<BuildingView>>& views);
    void ToggleSign(const Handle<Node>& original, const Handle<BuildingView>& view, bool isOn,
                    BuildingSignType type);
    void ShowSignsUnlessBlocked() const;

    // By building id and sign type.
    Map<std::string, Handle<BuildingEmployeeSign>> _signs;
    Set<const void*> _displayBlockers;
};

} // namespace Source
