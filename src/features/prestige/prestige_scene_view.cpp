/*
 * Two components of the prestige scene. One announces itself on the view bus while enabled and
 * withdraws when disabled, so its driver holds it only while it is live, and it swaps the two
 * cameras on request. The other raises a flag on an animator and, if a switch parameter is named,
 * runs a routine that draws a new idle until the component is disabled.
 */
#include "features/prestige/prestige_scene_view.h"

#include "core/events/buses.h"
#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "engine/data/codec.h"
#include "engine/stage/animator.h"
#include "features/model/prestige_events.h"

namespace Source {

void PrestigeSceneView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _cameraTop, _cameraFront, _ceiling);
}

void PrestigeSceneView::OnEnable() {
    ViewEventBus::Publish(EventRegisterPrestigeSceneView{.IsRegistering = true, .SceneView = this});
}

void PrestigeSceneView::OnDisable() {
    ViewEventBus::Publish(
        EventRegisterPrestigeSceneView{.IsRegistering = false, .SceneView = this});
}

void PrestigeSceneView::SwitchToFrontCamera(bool isFrontCamera) {
    _cameraFront->SetActive(isFrontCamera);
    _cameraTop->SetActive(!isFrontCamera);
    _ceiling->SetActive(isFrontCamera);
}

void PrestigeSceneAnimatedCharacterView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _animator, _animationKey, _animationSwitchDelay, _animationSwitchType,
                    _animationSwitchTypesCount);
}

void PrestigeSceneAnimatedCharacterView::Awake() {
    if (!_animator) _animator = GetNode().GetComponent<Animator>();
}

void PrestigeSceneAnimatedCharacterView::OnEnable() {
    if (_animator) _animator->SetBool(_animationKey, true);
    // A blank name, spaces included, means the figure keeps one idle and no routine starts.
    if (Trim(_animationSwitchType).empty()) return;
    _switching = StartRoutine(SwitchAnimations());
}

void PrestigeSceneAnimatedCharacterView::OnDisable() { _switching.Stop(); }

Routine PrestigeSceneAnimatedCharacterView::SwitchAnimations() {
    while (true) {
        if (_animator) {
            // The first draw comes before the first wait. A count left at 0 is raised to 1, so the
            // range is never empty or reversed.
            _animator->SetInteger(_animationSwitchType,
                                  Random::Range(0, std::max(_animationSwitchTypesCount, 1)));
        }
        co_await Seconds(Random::Range(_animationSwitchDelay.x, _animationSwitchDelay.y));
    }
}

} // namespace Source
