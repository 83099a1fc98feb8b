/*
 * Answers the purchase of a building: it closes the management window, moves the camera to the
 * building, hangs an arrow sign there for `ArrowSeconds` and raises dust at the hitboxes. There is
 * one arrow at a time, held by `_selectionSign`, while `_delayedRelease` holds the timer that
 * returns it to the pool. A selection event of a building view takes the arrow down early through
 * the same `ReleaseSign`.
 */
#include "presentation/selection/building_creation_service.h"

#include "core/effects/simple_vfx.h"
#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "core/settings/settings_linker.h"
#include "engine/stage/collider.h"
#include "engine/stage/particle_system.h"
#include "presentation/buildings/building_hitboxes.h"
#include "presentation/buildings/building_view.h"
#include "presentation/camera/game_camera.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "ui/windows/popup_manager.h"
#include "world/model/events/building_events.h"

namespace Source {

namespace {

constexpr float ArrowSeconds = 3;

// A missing entry and an entry with an empty handle both give the fallback, so calls can be nested
// into a chain of places to try.
Vec3 SignPositionOr(const BuildingView& view, BuildingSignType type, Vec3 fallback) {
    const Handle<Node> anchor = view.SignPositions.GetOr(type);
    return anchor ? anchor->Position() : fallback;
}

void RaiseDust(const BuildingView& view) {
    for (const Handle<BuildingViewHitbox>& hitbox : view.Hitboxes) {
        if (!hitbox->Collider) continue;
        const Handle<SimpleVFX> dust =
            ObjectPoolExtensions::Spawn(Get::Settings().Prefabs->Visual.FX_BuildingCreation.Get(),
                                        hitbox->Collider->GetNode().Position());
        EffectUtils::IncreaseToColliderSize(*dust, *hitbox->Collider);
        dust->MainSystem()->Play();
    }
}

} // namespace

void BuildingCreationService::Init() {
    Subscribe(&BuildingCreationService::OnBuildingPurchased);
    SubscribeOnView<EventBuildingViewSelection>(&BuildingCreationService::ReleaseSign);
}

void BuildingCreationService::OnBuildingPurchased(const EventBuildingPurchased& e) {
    const Handle<BuildingView> view = Get::ViewVars().BuildingViews.GetOr(e.BuildingId);
    // Without a view there is nothing to show, and the management window stays open too.
    if (!view) return;
    if (PopupManager& windows = *PopupManager::Instance();
        windows.IsPopupShowed(PopupType::ManagementWindow)) {
        windows.GetPopupByType(PopupType::ManagementWindow)->HandleCloseButton();
    }

    const Vec3 anchor = SignPositionOr(
        *view, BuildingSignType::UnconstructedBuilding,
        SignPositionOr(*view, BuildingSignType::Default, view->GetNode().Position()));
    // The anchor lies on the building, so it is a point to look at and no place for the camera.
    GameCamera::Instance()->MoveToPosition(anchor, /*instantly=*/false, /*ignoreOffset=*/false);
    ShowSign(SignPositionOr(*view, BuildingSignType::SelectionArrow, anchor));
    RaiseDust(*view);
}

void BuildingCreationService::ShowSign(Vec3 position) {
    // Stops the timer of an earlier arrow as well. With purchases at 0 and 2 seconds, the first
    // timer would otherwise take the second arrow down at 3 seconds, after only one.
    ReleaseSign();
    _selectionSign = ObjectPoolExtensions::Spawn(
        Get::Settings().Prefabs->Visual.BuildingSelectSign.Get(), position);
    _delayedRelease =
        CoroutineHelper::After(ArrowSeconds, {this, &BuildingCreationService::ReleaseSign});
}

void BuildingCreationService::ReleaseSign() {
    _delayedRelease.Stop();
    // The field is emptied as the sign is handed back, so a second call, for instance from a
    // selection event after the timer, releases nothing twice.
    if (_selectionSign) ObjectPoolExtensions::Release(std::exchange(_selectionSign, nullptr));
}

} // namespace Source
