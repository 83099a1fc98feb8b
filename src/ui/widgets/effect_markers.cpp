/*
 * Moves effect targets onto HUD elements: one onto a given widget, the other onto the star that
 * matches the current count.
 */
#include "ui/widgets/effect_markers.h"

#include "core/services/get.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void UI_RewardVFX_Direction::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, CurrencyType, TargetVFX);
}

void UI_RewardVFX_Direction::SetTarget(const RectTransform& target) {
    TargetVFX->GetNode().SetPosition(target.GetNode().Position());
}

void UI_StarVFX::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _vfx, _vfxTarget, _starPositions);
    fields.Handler("ActivateVFX", &UI_StarVFX::ActivateVFX);
    fields.Handler("DeactivateVFX", &UI_StarVFX::DeactivateVFX);
}

void UI_StarVFX::ActivateVFX() {
    // Stars count from 1 and positions from 0: three stars give index 2, and none gives -1, which
    // is no index.
    const int star = Get::ViewVars().CurrentLocationStarsAmount.Value() - 1;
    if (!_starPositions.HasIndex(star)) return;
    _vfxTarget->SetPosition(_starPositions[star]->Position());
    _vfx->SetActive(true);
}

} // namespace Source
