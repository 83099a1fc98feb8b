/*
 * Swaps the materials of the selected upgrade's renderers and puts them back when the selection
 * moves on. A change of `SelectedUpgradeView` highlights the new view and then deselects the
 * previous one; while a view is selected, its `OnLevelChanged` runs the highlight again. The
 * highlighting methods store nothing: which states to paint or restore is worked out from the
 * view's current index. `Repaint` starts from the cached default materials, so repeated highlights
 * do not pile up.
 */
#include "presentation/selection/building_upgrade_highlighting_service.h"

#include "core/settings/settings_linker.h"
#include "engine/stage/stage.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

namespace {

constexpr Color GlowStrength{0.15f, 0, 0, 0};

void ReportBrokenCache(const BuildingUpgradeView& view) {
    Log::Error("Null ref during upgrade highlight: " + view.GetNode().Name());
}

// Gives each renderer of a state the material that `choose` makes of its default one. A state
// without a record, and a record without a renderer, are skipped.
template <class Choose>
void Repaint(const BuildingUpgradeView& view, int state, bool isReported, Choose choose) {
    if (!view.StatesCachedData.HasIndex(state)) {
        // Only `StopGlow` asks for reports; the other callers pass over a gap in silence, so one
        // highlight and its undoing do not log it twice.
        if (isReported) ReportBrokenCache(view);
        return;
    }
    for (const MeshRendererCachedData& cached : view.StatesCachedData[state].MeshRenderersData) {
        if (cached.MeshRenderer)
            cached.MeshRenderer->SetMaterial(choose(cached.DefaultMaterial));
        else if (isReported)
            ReportBrokenCache(view);
    }
}

} // namespace

void BuildingUpgradeHighlightingService::Init() {
    Get::ViewVars().SelectedUpgradeView.AddListener(
        this, &BuildingUpgradeHighlightingService::OnSelectionChanged, false);
}

// The new one first: two upgrades of one building may share what they show.
void BuildingUpgradeHighlightingService::OnSelectionChanged(
    const Handle<BuildingUpgradeView>& selected) {
    if (selected) {
        Highlight(*selected);
        selected->OnLevelChanged.Add(this, &BuildingUpgradeHighlightingService::HighlightSelected);
    }
    if (const Handle<BuildingUpgradeView>& previous =
            Get::ViewVars().SelectedUpgradeView.PreviousValue()) {
        Deselect(*previous);
        previous->OnLevelChanged.RemoveAllOf(this);
    }
}

void BuildingUpgradeHighlightingService::HighlightSelected() {
    // After a level is bought, the state that was the ghost is among those that glow. `StartGlow`
    // builds on the cached default material, so nothing of the ghost is left on it.
    if (const Handle<BuildingUpgradeView>& selected = Get::ViewVars().SelectedUpgradeView.Value())
        Highlight(*selected);
}

void BuildingUpgradeHighlightingService::Highlight(const BuildingUpgradeView& view) {
    // An index below zero means that no state has been bought yet.
    const int current = view.CurrentStateIndex();
    // A view that shows one state at a time has nothing to glow before it is bought.
    if (!view.StatesAdditive) return current < 0 ? ShowGhost(view, 0) : StartGlow(view, current);
    // With four additive states and index 1, states 0 and 1 glow and 2 is the ghost. At index 3
    // all four glow without a ghost, and at -1 the loop does not run and state 0 is the ghost.
    for (int state = 0; state <= current; ++state) StartGlow(view, state);
    // This has to come after the glow: `StartGlow` switches the view's effects on and `ShowGhost`
    // switches them off, so they stay off while a ghost is shown.
    if (current < view.States.Count() - 1) ShowGhost(view, current + 1);
}

// Picks states by the same rule as `Highlight`, so it fits only while the index is the one that
// the last highlight used. The listener on the level keeps the two in step.
void BuildingUpgradeHighlightingService::Deselect(const BuildingUpgradeView& view) {
    const int current = view.CurrentStateIndex();
    if (!view.StatesAdditive) return current < 0 ? HideGhost(view, 0) : StopGlow(view, current);
    for (int state = 0; state <= current; ++state) StopGlow(view, state);
    if (current < view.States.Count() - 1) HideGhost(view, current + 1);
}

// Each renderer gets a copy of its own material, so that nothing else that shares it glows.
void BuildingUpgradeHighlightingService::StartGlow(const BuildingUpgradeView& view,
                                                   int stateIndex) {
    Repaint(view, stateIndex, false, [](const Shared<Material>& plain) {
        // A renderer without a default material gets a copy of the stage's, so that there is
        // something to set the strength on.
        const Shared<Material> glowing =
            Material::Over(plain ? plain : Stage::Current().DefaultMaterial());
        glowing->SetColor("_BlinkStrength", GlowStrength);
        return glowing;
    });
    view.SetActiveVFX(true);
}

void BuildingUpgradeHighlightingService::StopGlow(const BuildingUpgradeView& view, int stateIndex) {
    Repaint(view, stateIndex, true, [](const Shared<Material>& plain) { return plain; });
}

void BuildingUpgradeHighlightingService::ShowGhost(const BuildingUpgradeView& view,
                                                   int stateIndex) {
    // A view that shows one state at a time asks for state 0 before it is bought, even if it has
    // no states.
    if (!view.States.HasIndex(stateIndex)) return;
    view.States[stateIndex]->SetActive(true);
    view.SetActiveVFX(false);
    // One material serves all ghosts, without copies as for the glow, because nothing is set on it
    // here.
    const Shared<Material>& ghost = Get::Settings().VisualSettings->BuildingUpgradeGhostMaterial;
    Repaint(view, stateIndex, false, [&](const Shared<Material>&) { return ghost; });
}

void BuildingUpgradeHighlightingService::HideGhost(const BuildingUpgradeView& view,
                                                   int stateIndex) {
    if (!view.States.HasIndex(stateIndex)) return;
    view.States[stateIndex]->SetActive(false);
    view.SetActiveVFX(true);
    // The state is hidden by now, but its materials still have to go back, or it would look like a
    // ghost when it is shown again.
    Repaint(view, stateIndex, false, [](const Shared<Material>& plain) { return plain; });
}

} // namespace Source
