/*
 * Builds the tweens that fade, move, scale and rotate a node when a transition opens or closes it.
 * The sequence-based kinds drop their running sequence at a trigger and let Fill supply the next;
 * before that, VInit has to record the resting values or set the starting look. The container
 * reads GetTriggerDuration to time its callback, so a change there affects more than the tween.
 * The rotation works differently: it borrows a scale animation for its pop and then chains its
 * swings by callbacks.
 */
#include "ui/animations/transition_animations.h"

#include "core/scene/coroutine_helper.h"
#include "engine/base/random.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/widget_tweens.h"

namespace Source::UI {
namespace {

// Returns a reference to one of its arguments. A result picked from temporaries, such as the alpha
// in the fade's Fill, must be copied within the same statement.
template <class T> const T& Pick(UITransitionTrigger trigger, const T& opening, const T& closing) {
    return trigger == UITransitionTrigger::Open ? opening : closing;
}

// Adds a random share of the value: 100 with a factor of (-0.1, 0.2) gives something from 90 to
// 120. A factor of zero length returns the value as it is. A vector gets a single draw for both
// axes, so its direction is kept for shares above -1.
template <class T> T Randomized(T value, Vec2 factor) {
    constexpr float smallestSqrFactor = 1e-10f;
    if (factor.SqrLength() < smallestSqrFactor) return value;
    return value + value * Random::Range(factor.x, factor.y);
}

} // namespace

void UIAnimFadeData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, FadeInCurve, FadeOutCurve, FadeInDuration, FadeOutDuration);
}

void UIAnimMoveData::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, DurationIn, DurationOut, CurveIn, CurveOut);
}

void UISequenceAnimation::HandleTrigger(UITransitionTrigger trigger) {
    // Stopped without completing, so the values stay where the old sequence left them and nothing
    // jumps to its end.
    _seq.Kill();
    _seq = Tweens::Sequence(this);
    Fill(_seq, trigger);
}

void UIAnimFade::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Data, ZeroAlphaFromStart, _groups, _graphics, CustomMode,
                    CustomDurationIn, CustomDurationOut, CustomFadeIn, CustomFadeOut);
}

float UIAnimFade::GetTriggerDuration(UITransitionTrigger trigger) const {
    if (CustomMode) return Pick(trigger, CustomDurationIn, CustomDurationOut);
    // Without custom mode or data there is no timing: the container counts the -1 as 0, and Fill
    // returns before it would use it.
    return Data ? Pick(trigger, Data->FadeInDuration, Data->FadeOutDuration) : -1;
}

void UIAnimFade::OnLoaded() {
    // Needs both lists to be empty, so a template that names only graphics doesn't fade the node's
    // own group as well.
    if (_groups.IsEmpty() && _graphics.IsEmpty()) _groups = GetNode().GetComponents<AlphaGroup>();
}

void UIAnimFade::VInit() {
    // The alpha is stored before it is set to 0, because it is the goal of each later opening.
    const auto record = [this](const auto& target) {
        if (!target || !_standardAlphas.TryAdd(target.Get(), target->Alpha())) return false;
        if (ZeroAlphaFromStart) target->SetAlpha(0);
        return true;
    };
    if (_graphics.All(record)) _groups.All(record);
}

void UIAnimFade::Fill(const Tween& sequence, UITransitionTrigger trigger) {
    if (!CustomMode && !Data) return;
    const Curve& curve = CustomMode ? Pick(trigger, CustomFadeIn, CustomFadeOut)
                                    : Pick(trigger, Data->FadeInCurve, Data->FadeOutCurve);
    const auto join = [&](const auto& target) {
        const float alpha = Pick(trigger, _standardAlphas.GetOr(target.Get()), 0.0f);
        // Joined, so that all targets fade at the same time and the whole takes one duration,
        // however many there are.
        sequence.Join(Tweens::Fade(target, alpha, GetTriggerDuration(trigger)).SetEase(curve));
    };
    for (const Handle<AlphaGroup>& group : _groups) join(group);
    for (const Handle<Graphic>& graphic : _graphics) join(graphic);
}

void UIAnimMove::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Data, From, To, FromRandomizeFactor, ToRandomizeFactor, CustomMode,
                    CustomDurationIn, CustomDurationInRandomizeFactor, CustomDurationOut,
                    CustomDurationOutRandomizeFactor, CustomCurveIn, CustomCurveOut);
}

float UIAnimMove::GetTriggerDuration(UITransitionTrigger trigger) const {
    if (CustomMode) return Pick(trigger, CustomDurationIn, CustomDurationOut);
    return Data ? Pick(trigger, Data->DurationIn, Data->DurationOut) : -1;
}

// Has to run while the rectangle is still at its resting place, which each opening moves back to.
void UIAnimMove::VInit() { _defaultAnchorPos = RectTransform::Of(GetNode()).AnchoredPosition(); }

void UIAnimMove::Fill(const Tween& sequence, UITransitionTrigger trigger) {
    if (!CustomMode && !Data) return;
    const Curve& curve = CustomMode ? Pick(trigger, CustomCurveIn, CustomCurveOut)
                                    : Pick(trigger, Data->CurveIn, Data->CurveOut);
    const Vec2 spread =
        Pick(trigger, CustomDurationInRandomizeFactor, CustomDurationOutRandomizeFactor);
    // Only custom durations vary; those of the data asset get a zero factor. GetTriggerDuration
    // reports the value without this spread.
    const float duration = Randomized(GetTriggerDuration(trigger), CustomMode ? spread : Vec2());

    RectTransform& rect = RectTransform::Of(GetNode());
    const bool isOpening = trigger == UITransitionTrigger::Open;
    // An opening starts from here even when it interrupts a closing, whereas a closing leaves from
    // the current position.
    if (isOpening) rect.SetAnchoredPosition(Randomized(From, FromRandomizeFactor));
    const Vec2 target = isOpening ? _defaultAnchorPos : Randomized(To, ToRandomizeFactor);
    sequence.Append(Tweens::MoveAnchored(&rect, target, duration).SetEase(curve));
}

void UIAnimScale::Describe(Fields& fields) {
    fields.Required("Target", Target);
    HARTHOLD_FIELDS(fields, ScaleFromStart, CustomDurationIn, CustomDurationOut, CustomScaleIn,
                    CustomScaleOut, CustomCurveIn, CustomCurveOut);
}

float UIAnimScale::GetTriggerDuration(UITransitionTrigger trigger) const {
    return Pick(trigger, CustomDurationIn, CustomDurationOut);
}

// With the default scales, an opening grows the target to 1.5 and a closing brings it back to 1.
// UIAnimRotate uses these two halves as its pop.
void UIAnimScale::Fill(const Tween& sequence, UITransitionTrigger trigger) {
    const Vec3 scale = Pick(trigger, CustomScaleIn, CustomScaleOut);
    sequence.Append(Tweens::Scale(Target, scale, GetTriggerDuration(trigger))
                        .SetEase(Pick(trigger, CustomCurveIn, CustomCurveOut)));
}

void UIAnimRotate::Describe(Fields& fields) {
    fields.Required("Target", Target);
    HARTHOLD_FIELDS(fields, RotationFromStart, LoopsAmount, CustomDuration, CustomStopDuration,
                    CustomRightBorder, CustomLeftBorder, CustomCurveRight, CustomCurveLeft);
    fields.Required("_scaleAnim", _scaleAnim);
}

void UIAnimRotate::Start() {
    // Saved before the next line overwrites it: the swings are measured from this rotation, and
    // StopRotate returns to it.
    _startRotation = Target->LocalEulerAngles();
    Target->SetLocalEulerAngles(RotationFromStart);
}

void UIAnimRotate::HandleTrigger(UITransitionTrigger trigger) {
    if (trigger == UITransitionTrigger::Close) return StopRotate();
    _scaleAnim->Trigger(UITransitionTrigger::Open);
    // StartRotate triggers the closing of the scale animation, which cuts off its running
    // sequence, so it is held back until the growth has had its time.
    CoroutineExtensions::After(this, _scaleAnim->CustomDurationIn,
                               {this, &UIAnimRotate::StartRotate});
}

void UIAnimRotate::StartRotate() {
    _scaleAnim->Trigger(UITransitionTrigger::Close);
    // The first swing starts from the middle, so it has half the way to go.
    RotateToLeft(SwingDuration() * 0.5f);
}

Tween UIAnimRotate::RotateToLeft(float time) {
    return Swing(CustomLeftBorder, CustomCurveLeft, time, &UIAnimRotate::RotateToRight);
}

Tween UIAnimRotate::RotateToRight(float time) {
    return Swing(CustomRightBorder, CustomCurveRight, time, &UIAnimRotate::RotateToLeft);
}

void UIAnimRotate::StopRotate() { Tweens::LocalRotate(Target, _startRotation, CustomStopDuration); }

// Shares the duration among the swings: 1 second and 4 loops give 0.25 each. A count of 0 or less
// would not divide sensibly and gives 0.
float UIAnimRotate::SwingDuration() const {
    return LoopsAmount > 0 ? CustomDuration / static_cast<float>(LoopsAmount) : 0;
}

// Swings to one border and, when done, starts the opposite swing through `back`, so the two sides
// alternate until the count runs out. Counting from 0 with a LoopsAmount of 2, it goes left, right
// and left again, and then back to rest.
Tween UIAnimRotate::Swing(Vec3 border, const Curve& curve, float time,
                          Tween (UIAnimRotate::*back)(float)) {
    const auto goOn = [this, back] {
        // Asking also counts, so this must happen exactly once per swing.
        if (IsLoopFinished()) return StopRotate();
        (this->*back)(SwingDuration());
    };
    return Tweens::Sequence(this)
        .Append(Tweens::LocalRotate(Target, border + _startRotation, time))
        .SetEase(curve)
        .OnComplete({this, goOn});
}

} // namespace Source::UI
