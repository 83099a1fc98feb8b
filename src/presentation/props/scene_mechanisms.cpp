/*
 * Small scripted mechanisms of the scenes: passages that open and close again, a lever, a
 * follower, a repeated hit effect and a rolling barrel. Apart from the follower, which updates
 * itself, they are started through handlers registered in Describe. Delays and movement are left
 * to coroutines and tweens, so the handlers return at once.
 */
#include "presentation/props/scene_mechanisms.h"

#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "engine/stage/animator.h"
#include "engine/tween/node_tweens.h"

namespace Source {

void Passage::Describe(Fields& fields) {
    fields.Required("Animator", Animator);
    fields("CloseDelay", CloseDelay);
}

void Passage::Open() const {
    Animator->SetBool("IsOpen", true);
    // The closing step captures its own copy of the animator handle, so it does not refer back to
    // this Passage when it runs.
    CoroutineHelper::After(CloseDelay,
                           {Animator, [gate = Animator] { gate->SetBool("IsOpen", false); }});
}

void BridgeAnimatorController::Describe(Fields& fields) {
    // Puts the passage's fields directly among the component's own, whereas the sea gates keep
    // theirs in a list under "Items".
    _passage.Describe(fields);
    fields.Handler("OpenPassage", &BridgeAnimatorController::OpenPassage);
}

void Location3SeaGatesAnimatorController::Describe(Fields& fields) {
    fields("Items", _items);
    fields.Handler("OpenPassage", &Location3SeaGatesAnimatorController::OpenPassage);
}

void Location3SeaGatesAnimatorController::OpenPassage() {
    for (const Passage& gate : _items) {
        // Gates that are inactive, themselves or through a parent, are passed over and get no
        // closing step either.
        if (gate.Animator->GetNode().IsActiveInHierarchy()) gate.Open();
    }
}

void CatapultLeverAnimatorController::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _animator, _triggerKey);
    fields.Handler("PushLever", &CatapultLeverAnimatorController::PushLever);
}

void CatapultLeverAnimatorController::PushLever(float delay) {
    Tweens::DelayedCall(delay, {this, [this] { _animator->SetTrigger(_triggerKey); }});
}

void CookingKnifeFollower::Describe(Fields& fields) {
    fields.Required("_knife", _knife);
    fields("_offset", _offset);
}

// Follows the knife in x and z only; the height comes from _offset alone. A knife at (2, 5, 3)
// with an offset of (0, 1, 0) gives (2, 1, 3). Both positions are local, each relative to its own
// parent.
void CookingKnifeFollower::Update() {
    GetNode().SetLocalPosition(_knife->LocalPosition() * Vec3{1, 0, 1} + _offset);
}

void DummyHitVfxSpawn::Describe(Fields& fields) {
    fields.Required("_objectToActivate", _objectToActivate);
    HARTHOLD_FIELDS(fields, _firstHitDelay, _secondHitDelay, _afterHitDelay);
    fields.Handler("StartActivation", &DummyHitVfxSpawn::StartActivation);
}

void DummyHitVfxSpawn::StartActivation(bool start) {
    // Ends a cycle in progress, so a restart begins again with the full first delay.
    _cycle.Stop();
    if (start) _cycle = StartRoutine(Hit());
}

// The three delays count from the start of a cycle, not from each other, hence the subtractions,
// and they must not decrease. With 1, 1.5 and 3, the hits come at 1 s and 1.5 s, and the next
// cycle starts at 3 s.
Routine DummyHitVfxSpawn::Hit() {
    while (true) {
        co_await Seconds(_firstHitDelay);
        ReactivateSafe(_objectToActivate);
        co_await Seconds(_secondHitDelay - _firstHitDelay);
        ReactivateSafe(_objectToActivate);
        co_await Seconds(_afterHitDelay - _secondHitDelay);
    }
}

void ExportLoadingBayBarrelAnimation::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _barrel, _targetForRoll);
    fields("_moveDuration", _moveDuration);
    fields.Handler("StartAnimationDelayed",
                   &ExportLoadingBayBarrelAnimation::StartAnimationDelayed);
}

void ExportLoadingBayBarrelAnimation::StartAnimationDelayed(float delay) {
    // The last roll left the barrel at the target, so it is put back at its start while still
    // hidden and only then shown.
    const auto appear = [this] {
        _barrel->SetLocalPosition(_startPos);
        _barrel->SetActive(true);
    };
    Tweens::Sequence(this)
        .AppendInterval(delay)
        .AppendCallback({this, appear})
        .Append(Tweens::LocalMove(_barrel, _targetForRoll->LocalPosition(), _moveDuration)
                    .SetEase(Ease::Linear))
        .AppendCallback({this, [this] { _barrel->SetActive(false); }});
}

// Records where the barrel rests, the point from which each roll starts, and keeps it hidden until
// a roll begins.
void ExportLoadingBayBarrelAnimation::OnEnable() {
    _barrel->SetActive(false);
    _startPos = _barrel->LocalPosition();
}

} // namespace Source
