/*
 * Builds one tween sequence from curves and runs it on a node. Apply joins rotation, scale and
 * movement axis by axis, then the optional flight and fades, so that all of them run side by side
 * over one duration. TweenSetAnimation keeps the sequence it gets back, in order to kill it before
 * the next play or when it is disabled.
 */
#include "core/effects/tween_set.h"

#include "core/effects/stage_extensions.h"
#include "core/scene/coroutine_helper.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/graphic.h"

namespace Source {

namespace {

using StepwiseTween = Tween (*)(Handle<Node>, Vec3, float);

// As an ease, a curve is the fraction of `amount` that is reached, and so may pass it or return.
void JoinAxes(const Tween& sequence, StepwiseTween changeBy, const Handle<Node>& node,
              const AxisCurveSet& curves, Vec3 amount, float duration) {
    // Each axis needs a tween of its own, since a tween takes a single ease. With an amount of 1 a
    // curve value of 0.2 is an offset of 0.2; with an amount of 3 it is 0.6.
    sequence.Join(changeBy(node, {amount.x, 0, 0}, duration).SetEase(curves.X));
    sequence.Join(changeBy(node, {0, amount.y, 0}, duration).SetEase(curves.Y));
    sequence.Join(changeBy(node, {0, 0, amount.z}, duration).SetEase(curves.Z));
}

} // namespace

void TweenSet::Args::SetGraphic(Handle<Graphic> graphic) {
    // An empty list has no first entry to assign to, so it is given one. In a longer list the
    // other graphics stay.
    if (Graphics.IsEmpty()) Graphics.Resize(1);
    Graphics.First() = std::move(graphic);
}

void TweenSet::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Duration, Type, DirectMove, CustomMove, BlendCustomMove, Scale,
                    Rotation, Fade, SetStartAlpha, StartAlpha, TargetFadeEnabled, TargetFadeAlpha,
                    Loops, LoopType, CustomTargetCanvasGroup);
}

Tween TweenSet::Apply(Handle<Node> t) const { return Apply(std::move(t), Args()); }

Tween TweenSet::Apply(Handle<Node> t, Args args) const {
    if (!args.CanvasGroup) args.CanvasGroup = CustomTargetCanvasGroup;
    // Comes before the tweens, so that the offsets of the scale curves start from a scale of 1.
    if (args.UnitSizeOnStart) t->SetLocalScale(Vec3::One());
    // Only a missing custom duration brings in Duration; a custom 0 is used as it is.
    const float duration = args.CustomDuration.value_or(Duration);

    const Tween sequence = Tweens::Sequence(t);
    JoinAxes(sequence, Tweens::LocalRotateBy, t, Rotation, Vec3::One(), duration);
    JoinAxes(sequence, Tweens::ScaleBy, t, Scale, Vec3::One(), duration);
    JoinAxes(sequence, Tweens::LocalMoveBy, t, DirectMove, args.DirectMoveScale, duration);
    if (args.TargetPos) JoinFlight(sequence, t, args, duration);
    // StartAlpha is applied in there too, so it has no effect while the target fade is off.
    if (TargetFadeEnabled) JoinFades(sequence, args, duration);

    sequence.SetUpdate(Type);
    // Loops are set on the whole sequence, so that all the joined parts repeat together.
    if (Loops != 1) sequence.SetLoops(Loops, LoopType);
    return sequence;
}

void TweenSet::JoinFlight(const Tween& sequence, const Handle<Node>& t, const Args& args,
                          float duration) const {
    const Vec3 target = *args.TargetPos;
    const auto fly = [&](SpaceAxis axis, Vec3 direction, const Curve& curve) {
        // The dot product with a unit direction picks out one coordinate. For a target at x = 5
        // and a node at x = 3, this is 5 and the offset is (2, 0, 0).
        const float to = Dot(target, direction);
        const Vec3 offset = direction * (to - Dot(t->Position(), direction));
        // Local movement is tested first, so BlendCustomMove makes no difference to a local
        // flight.
        const Tween move = args.IsLocalMovement ? Tweens::LocalMove(t, axis, to, duration)
                           : BlendCustomMove    ? Tweens::MoveBy(t, offset, duration)
                                                : Tweens::Move(t, axis, to, duration);
        // A key's value is a fraction of the way, so an offset of 0.5 lifts the inner keys by half
        // the distance. Negative offsets count as 0.
        move.SetEase(OffsetInnerKeys(curve, std::max(args.InnerKeysOffsetForMove, 0.0f)));
        sequence.Join(move.SetRelative(args.IsRelativeMovement));
    };
    fly(SpaceAxis::X, Vec3::Right(), CustomMove.X);
    fly(SpaceAxis::Y, Vec3::Up(), CustomMove.Y);
}

void TweenSet::JoinFades(const Tween& sequence, const Args& args, float duration) const {
    // Graphics, sprite and material differ only in how their alpha is read and written, so each
    // passes its own pair of functions. These capture their handle by value, because they are
    // called after this method has returned.
    const auto fade = [&](const Owner& owner, auto get, auto set) {
        // Set at once, while the sequence is being built, so that the fade leaves from StartAlpha
        // and not from the current alpha.
        if (SetStartAlpha) set(StartAlpha);
        sequence.Join(Tweens::To(owner, get, set, TargetFadeAlpha, duration).SetEase(Fade));
    };
    for (const Handle<Graphic>& graphic : args.Graphics) {
        fade(
            graphic, [graphic] { return graphic->Alpha(); },
            [graphic](float alpha) { graphic->SetAlpha(alpha); });
    }
    if (const auto sprite = args.SpriteRenderer) {
        fade(
            sprite, [sprite] { return sprite->Tint.a; },
            [sprite](float alpha) { sprite->SetTint(sprite->Tint.WithAlpha(alpha)); });
    }
    if (const auto material = args.Material) {
        static constexpr const char* mainColor = "_Color";
        fade(
            material, [material] { return material->GetColor(mainColor).a; },
            [material](float alpha) {
                // Reads the colour afresh each time, so that changes made to its other channels
                // during the fade are kept.
                material->SetColor(mainColor, material->GetColor(mainColor).WithAlpha(alpha));
            });
    }
}

void TweenSetAnimation::Describe(Fields& fields) {
    fields("ID", ID);
    fields.Required("TweenSet", TweenSet);
    HARTHOLD_FIELDS(fields, Delay, KillSeqOnDisable, CompleteSeqOnKill, PlayOnEnable,
                    UnifyBeforePlay, TargetTransform, TargetGraphics, TargetCanvasGroup);
    fields.Handler("Play", &TweenSetAnimation::Play);
}

void TweenSetAnimation::Play() {
    if (UnifyBeforePlay) {
        Target()->SetLocalScale(Vec3::One());
        Target()->SetLocalRotation({});
    }
    // Otherwise the old sequence would run on beside the new one, and both would move the node.
    // Completing it brings the node to the end of its curves instead of leaving it partway.
    _seq.Kill(CompleteSeqOnKill);
    // A delay of 0 or less plays within this call, without a coroutine.
    if (Delay > 0)
        CoroutineExtensions::After(this, Delay, {this, &TweenSetAnimation::PlayTween});
    else
        PlayTween();
}

void TweenSetAnimation::PlayTween() {
    // Overwrites the only handle to the earlier sequence kept here. Play kills that one
    // beforehand, but a direct call to this method does not.
    _seq =
        TweenSet->Apply(Target(), {.Graphics = TargetGraphics, .CanvasGroup = TargetCanvasGroup});
}

void TweenSetAnimation::OnEnable() {
    if (PlayOnEnable) Play();
}

void TweenSetAnimation::OnDisable() {
    if (KillSeqOnDisable) _seq.Kill(CompleteSeqOnKill);
}

} // namespace Source
