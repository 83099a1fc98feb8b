#include "presentation/buildings/building_hitboxes.h"

#include "engine/stage/collider.h"
#include "presentation/buildings/building_view.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void BuildingViewHitbox::Describe(Fields& fields) {
    fields("View", View);
    fields("Collider", Collider);
}

void BuildingViewHitbox::CacheFromEditor() {
    View = GetNode().GetComponentAbove<BuildingView>();
    Collider = GetNode().GetComponent<BoxCollider>();
}

void OpenPopupHitbox::Describe(Fields& fields) {
    fields("_popupType", _popupType);
    fields("_customTab", _customTab);
}

void OpenPopupHitbox::ProcessClick() {
    PopupManager::Instance()->ShowPopup(_popupType, _customTab);
}

} // namespace Source
