/*
 * Holds the size settings of single view points and gathers a location's points for lookup by
 * name.
 */
#include "presentation/camera/game_camera_target.h"

namespace Source {

void GameCameraTarget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, OverrideOrthoSize, OrthoSize);
}

void LocationCameraTargetsContainer::Describe(Fields& fields) {
    fields("_cameraTargets", _cameraTargets);
}

void LocationCameraTargetsContainer::OnLoaded() {
    for (const auto& target : GetNode().GetComponentsBelow<GameCameraTarget>(Inactive::Include)) {
        // Entries that the container already lists keep their names; of two nodes with one name,
        // the first stays.
        _cameraTargets.TryAdd(target->GetNode().Name(), target);
    }
}

Handle<GameCameraTarget> LocationCameraTargetsContainer::GetTarget(const std::string& id) const {
    return _cameraTargets.GetOr(id);
}

} // namespace Source
