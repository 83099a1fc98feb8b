// Marks the selected upgrade in the world: what is there glows, and what comes next is a ghost.
#pragma once

#include "core/services/service.h"

namespace Source {

class BuildingUpgradeView;

class BuildingUpgradeHighlightingService : public Service {
public:
    void Init() override;

private:
    void OnSelectionChanged(const Handle<BuildingUpgradeView>& selected);
    void HighlightSelected();
};

} // namespace Source
