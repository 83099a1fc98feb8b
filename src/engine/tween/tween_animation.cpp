/*
 * Plays one configured tween on the component's own node. Creating a tween kills the one before,
 * so two never compete for the node. The rest pose is remembered apart from the tween, which lets
 * `Restart`, `Rewind` and disabling put the node back.
 */
#include "engine/tween/tween_animation.h"

namespace Engine {

void TweenAnimation::Describe(Fields& fields) {
    fields("Kind", _kind);
    fields("To", _to);
    fields("Duration", _duration);
    fields("Delay", _delay);
    fields("Ease", _ease);
    fields("Loops", _loops);
    fields("LoopType", _loopType);
    fields("IsRelative", _isRelative);
    fields("PlayOnEnable", _playOnEnable);
}

Tween TweenAnimation::CreateTween() {
    _tween.Kill();
    _tween = MakeTween().SetEase(_ease).SetDelay(_delay).SetLoops(_loops, _loopType);
    // Setting this last is early enough, as the flag is read when the tween starts. `SetEase`
    // above also replaces the linear ease of punches and shakes.
    return _tween.SetRelative(_isRelative);
}

Tween TweenAnimation::Restart() {
    // The pose goes back before the new tween reads its start, so repeated restarts do not drift.
    _hasRestPose ? RestorePose() : RememberPose();
    return CreateTween();
}

void TweenAnimation::Rewind() {
    _tween.Kill();
    if (_hasRestPose) RestorePose();
}

void TweenAnimation::OnEnable() {
    if (!_playOnEnable) return;
    // Taken anew at each such enabling, so a node moved in the meantime keeps its new place.
    RememberPose();
    CreateTween();
}

void TweenAnimation::OnDisable() {
    _tween.Kill();
    if (_playOnEnable) RestorePose();
}

void TweenAnimation::RememberPose() {
    _hasRestPose = true;
    _restPosition = GetNode().LocalPosition();
    _restRotation = GetNode().LocalRotation();
    _restScale = GetNode().LocalScale();
}

void TweenAnimation::RestorePose() {
    // Other kinds leave the position alone, so a move made elsewhere is not undone.
    if (_kind == TweenKind::LocalMove || _kind == TweenKind::ShakePosition) {
        GetNode().SetLocalPosition(_restPosition);
    }
    GetNode().SetLocalRotation(_restRotation);
    GetNode().SetLocalScale(_restScale);
}

Tween TweenAnimation::MakeTween() const {
    const Handle<Node> node = &GetNode();
    switch (_kind) {
    case TweenKind::LocalMove: return Tweens::LocalMove(node, _to, _duration);
    case TweenKind::Scale: return Tweens::Scale(node, _to, _duration);
    case TweenKind::LocalRotate:
        return Tweens::LocalRotate(node, _to, _duration, RotateMode::Beyond360);
    case TweenKind::PunchScale: return Tweens::PunchScale(node, _to, _duration);
    case TweenKind::PunchRotation: return Tweens::PunchRotation(node, _to, _duration);
    case TweenKind::ShakePosition: return Tweens::ShakePosition(node, _to, _duration);
    }
    return {};
}

} // namespace Engine
