/*
 * Moves a look between its active and disabled state through one sequence, which each subclass
 * fills with its own tweens. An instant switch builds the same sequence and jumps to its end, so
 * both ways arrive at the same state.
 */
#include "ui/animations/switch_animations.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/widget_tweens.h"

namespace Source::UI {

void UISwitchTweenAnimation::SwitchState(bool active, bool instantly) {
    // This has to come before Fill: if the old sequence completed later, its callback could hide
    // what the new one has just shown.
    _switchSeq.Kill(true);
    _switchSeq = Tweens::Sequence(this);
    Fill(_switchSeq, active);
    if (instantly) _switchSeq.Complete();
}

void GraphicColorSwitchAnimation::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _graphic, DisabledStateColor, ActiveStateColor, DurationIn,
                    DurationOut);
}

void GraphicColorSwitchAnimation::OnLoaded() {
    if (!_graphic) _graphic = GetNode().GetComponent<Graphic>();
}

void GraphicColorSwitchAnimation::Fill(const Tween& sequence, bool active) {
    sequence.Append(active ? Tweens::Tint(_graphic, ActiveStateColor, DurationIn)
                           : Tweens::Tint(_graphic, DisabledStateColor, DurationOut));
}

void GraphicFadeSwitchAnimation::Describe(Fields& fields) {
    fields.Optional("Disabled", Disabled);
    fields.Optional("Active", Active);
    HARTHOLD_FIELDS(fields, TransitionDurationIn, TransitionDurationOut);
}

void GraphicFadeSwitchAnimation::Fill(const Tween& sequence, bool active) {
    // The side that fades in must be active first, or its fade would run unseen. The other side
    // stays active until the sequence ends.
    SetActiveSafe(active ? Active : Disabled, true);
    const float duration = active ? TransitionDurationIn : TransitionDurationOut;
    if (Disabled) sequence.Join(Tweens::Fade(Disabled, active ? 0 : 1, duration));
    if (Active) sequence.Join(Tweens::Fade(Active, active ? 1 : 0, duration));
    sequence.OnComplete({this, [this, active] { ShowOnly(active); }});
}

void GraphicFadeSwitchAnimation::ShowOnly(bool active) {
    SetActiveSafe(Disabled, !active);
    SetActiveSafe(Active, active);
}

void RectTransformExpandAnimation::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, DisabledStateWidth, ActiveStateWidth, DurationIn, DurationOut);
}

void RectTransformExpandAnimation::SetStateWidthValues(float activeWidth, float disableWidth,
                                                       bool applyWidth) {
    ActiveStateWidth = activeWidth;
    DisabledStateWidth = disableWidth;
    // Uses the state of the last switch, or the disabled one if there was none.
    if (applyWidth) RectTransform::Of(GetNode()).SetSizeDelta(WantedSize());
}

void RectTransformExpandAnimation::Fill(const Tween& sequence, bool active) {
    // Set before WantedSize is called, since that picks the width by it.
    _isActive = active;
    sequence.Append(Tweens::Resize(&RectTransform::Of(GetNode()), WantedSize(),
                                   active ? DurationIn : DurationOut));
}

// Keeps the height that the rectangle has now, so only the width changes: with the default widths,
// a height of 80 gives (500, 80) when active and (250, 80) when not.
Vec2 RectTransformExpandAnimation::WantedSize() const {
    return {_isActive ? ActiveStateWidth : DisabledStateWidth,
            RectTransform::Of(GetNode()).SizeDelta().y};
}

} // namespace Source::UI
