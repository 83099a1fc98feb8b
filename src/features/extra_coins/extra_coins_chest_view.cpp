/*
 * Plays the digging-out of a pooled chest on two timers and announces the claim at the end.
 * Control runs from `Claim` through `ShowEffect` to `Finish`, and `OnSpawnFromPool` hides whatever
 * the previous use left showing.
 */
#include "features/extra_coins/extra_coins_chest_view.h"

#include "core/events/buses.h"
#include "core/pools/object_pool_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "engine/base/random.h"
#include "engine/stage/animator.h"
#include "features/model/feature_events.h"
#include "services/device/vibration_manager.h"

namespace Source {

void ExtraCoinsChestView::Describe(Fields& fields) {
    fields("IsExteriorChest", IsExteriorChest);
    HARTHOLD_FIELDS(fields.Required, _claimEffect, _animator, _shovel);
    fields("_digOutObjects", _digOutObjects);
}

void ExtraCoinsChestView::OnSpawnFromPool() {
    _claimEffect->SetActive(false);
    _shovel->SetActive(false);
    for (const Handle<Node>& object : _digOutObjects) object->SetActive(false);
    _isClaimed = false;
}

void ExtraCoinsChestView::Claim() {
    if (_isClaimed) return;
    // The pile is optional, and an empty list has nothing to pick from.
    if (!_digOutObjects.IsEmpty())
        _digOutObjects[Random::Range(0, _digOutObjects.Count())]->SetActive(true);
    _shovel->SetActive(true);
    _isClaimed = true;
    _animator->SetTrigger(ActionTrigger);
    Managers::VibrationManager::HapticVibrate();
    // Both delays count from the tap: the effect shows after 2 seconds and the chest leaves after
    // 3, one second later.
    CoroutineExtensions::After(this, EffectDelay, {this, [this] { ShowEffect(); }});
    CoroutineExtensions::After(this, ClaimDelay, {this, [this] { Finish(); }});
}

void ExtraCoinsChestView::ShowEffect() {
    Managers::VibrationManager::HapticVibrate();
    _claimEffect->SetActive(true);
}

void ExtraCoinsChestView::Finish() {
    Managers::VibrationManager::HapticVibrate();
    GetNode().SetActive(false);
    // Sent before the release, while the chest still owns its index.
    ViewEventBus::Publish(EventExtraCoinsClaimed{.SpawnPositionIndex = SpawnPointIndex});
    ObjectPoolExtensions::Release(this);
}

} // namespace Source
