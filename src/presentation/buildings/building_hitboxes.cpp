/*
 * Connects a building's box colliders to what a tap does: one component keeps references to the
 * view above it and the collider beside it, and the other opens its configured popup and tab when
 * clicked.
 */
#include "presentation/buildings/building_hitboxes.h"

#include "engine/stage/collider.h"
#include "presentation/buildings/building_view.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void BuildingViewHitbox::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, View, Collider); }

void BuildingViewHitbox::CacheFromEditor() {
    View = GetNode().GetComponentAbove<BuildingView>();
    Collider = GetNode().GetComponent<BoxCollider>();
}

void OpenPopupHitbox::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, _popupType, _customTab); }

void OpenPopupHitbox::ProcessClick() {
    PopupManager::Instance()->ShowPopup(_popupType, _customTab);
}

} // namespace Source
