// Marks the selected upgrade in the world: what is there glows, and what comes next is a ghost.
#pragma once

#include "core/services/service.h"

namespace Source {

class BuildingUpgradeView;

class BuildingUpgradeHighlightingService : public Service {
public:
    void Init() override;

    // Glows the shown states, and shows the next level as a ghost where it would appear.
    static void Highlight(const BuildingUpgradeView& view);
    // Undoes `Highlight` for the view's current state.
    static void Deselect(const BuildingUpgradeView& view);
    static void StartGlow(const BuildingUpgradeView& view, int stateIndex);
    static void StopGlow(const BuildingUpgradeView& view, int stateIndex);
    static void ShowGhost(const BuildingUpgradeView& view, int stateIndex);
    static void HideGhost(const BuildingUpgradeView& view, int stateIndex);

private:
    void OnSelectionChanged(const Handle<BuildingUpgradeView>& selected);
    void HighlightSelected();
};

} // namespace Source
