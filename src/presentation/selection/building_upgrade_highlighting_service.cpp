#include "presentation/selection/building_upgrade_highlighting_service.h"

#include "core/settings/settings_linker.h"
#include "engine/stage/stage.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

namespace {

constexpr Color GlowStrength{0.15f, 0, 0, 0};

// Gives each renderer of a state the material that `choose` makes of its default one.
template <class Choose> void Repaint(const BuildingUpgradeView& view, int state, Choose choose) {
    for (const MeshRendererCachedData& cached : view.StatesCachedData[state].MeshRenderersData) {
        if (cached.MeshRenderer)
            cached.MeshRenderer->SharedMaterial = choose(cached.DefaultMaterial);
        else
            Log::Error("Null ref during upgrade highlight: " + view.GetNode().Name());
    }
}

void SetGlow(const BuildingUpgradeView& view, int state, bool isOn) {
    Repaint(view, state, [&](const Shared<Material>& plain) {
        if (!isOn) return plain;
        const Shared<Material> glowing =
            Material::Over(plain ? plain : Stage::Current().DefaultMaterial());
        glowing->SetColor("_BlinkStrength", GlowStrength);
        return glowing;
    });
    if (isOn) view.SetActiveVFX(true);
}

void SetGhost(const BuildingUpgradeView& view, int state, bool isOn) {
    view.States[state]->SetActive(isOn);
    view.SetActiveVFX(!isOn);
    Repaint(view, state, [&](const Shared<Material>& plain) {
        return isOn ? Get::Settings().VisualSettings->BuildingUpgradeGhostMaterial : plain;
    });
}

void SetHighlight(const BuildingUpgradeView& view, bool isOn) {
    const int current = view.CurrentStateIndex();
    for (int state = view.StatesAdditive ? 0 : std::max(current, 0); state <= current; ++state)
        SetGlow(view, state, isOn);
    if ((view.StatesAdditive || current < 0) && view.States.HasIndex(current + 1))
        SetGhost(view, current + 1, isOn);
}

} // namespace

void BuildingUpgradeHighlightingService::Init() {
    Get::ViewVars().SelectedUpgradeView.AddListener(
        this, &BuildingUpgradeHighlightingService::OnSelectionChanged, false);
}

void BuildingUpgradeHighlightingService::OnSelectionChanged(
    const Handle<BuildingUpgradeView>& selected) {
    if (selected) {
        SetHighlight(*selected, true);
        selected->OnLevelChanged.Add(this, &BuildingUpgradeHighlightingService::HighlightSelected);
    }
    if (const Handle<BuildingUpgradeView>& previous =
            Get::ViewVars().SelectedUpgradeView.PreviousValue()) {
        SetHighlight(*previous, false);
        previous->OnLevelChanged.RemoveAllOf(this);
    }
}

void BuildingUpgradeHighlightingService::HighlightSelected() {
    SetHighlight(*Get::ViewVars().SelectedUpgradeView.Value(), true);
}

} // namespace Source
