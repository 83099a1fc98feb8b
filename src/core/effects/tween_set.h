// A short motion (a bounce, a pulse, a wobble, a fade) described entirely by curves. The value of
// a rotation, scale or move curve is the offset on that axis at that moment.
#pragma once

#include "core/effects/axis_curve_set.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Engine {
class AlphaGroup;
class Graphic;
class Material;
class SpriteRenderer;
} // namespace Engine

namespace Source {

class TweenSet : public Asset {
public:
    struct Args {
        // Takes the place of the first of `Graphics`.
        void SetGraphic(Handle<Graphic> graphic);

        // What fades. The group is only carried along.
        List<Handle<Graphic>> Graphics;
        Handle<Engine::SpriteRenderer> SpriteRenderer;
        Handle<AlphaGroup> CanvasGroup;
        Shared<Engine::Material> Material;

        // Where the node flies to, in x and y.
        std::optional<Vec3> TargetPos;
        bool IsLocalMovement = false;
        bool IsRelativeMovement = false;
        Vec3 DirectMoveScale = Vec3::One();
        bool UnitSizeOnStart = false;
        float InnerKeysOffsetForMove = 0;
        std::optional<float> CustomDuration;
    };

    void Describe(Fields& fields) override;

    // The sequence is already playing, and belongs to `t`.
    Tween Apply(Handle<Node> t) const;
    Tween Apply(Handle<Node> t, Args args) const;

    float Duration = 1;
    UpdateType Type = UpdateType::Normal;
    AxisCurveSet DirectMove;
    // The easing of the flight.
    AxisCurveSet CustomMove = AxisCurveSet::EaseInOut(0, 0, 1, 1);
    // The flight adds to other movements instead of setting the position.
    bool BlendCustomMove = false;
    AxisCurveSet Scale;
    AxisCurveSet Rotation;
    Curve Fade = Curve::EaseInOut();
    bool SetStartAlpha = false;
    float StartAlpha = 0;
    bool TargetFadeEnabled = false;
    float TargetFadeAlpha = 1;
    int Loops = 1;
    Engine::LoopType LoopType = Engine::LoopType::Restart;
    Handle<AlphaGroup> CustomTargetCanvasGroup;

private:
    void JoinFlight(const Tween& sequence, const Handle<Node>& t, const Args& args,
                    float duration) const;
    void JoinFades(const Tween& sequence, const Args& args, float duration) const;
};

// Plays a `TweenSet` on a node, by default its own.
class TweenSetAnimation : public Component {
public:
    void Describe(Fields& fields) override;

    // Stops the running sequence, and starts a new one after `Delay`.
    void Play();
    void PlayTween();

    // A name for the template's reader.
    std::string ID;
    Shared<Source::TweenSet> TweenSet;
    float Delay = 0;
    bool KillSeqOnDisable = true;
    bool CompleteSeqOnKill = true;
    bool PlayOnEnable = false;
    // Resets the target's scale and rotation first.
    bool UnifyBeforePlay = false;
    Handle<Node> TargetTransform;
    List<Handle<Graphic>> TargetGraphics;
    Handle<AlphaGroup> TargetCanvasGroup;

private:
    void OnEnable() override;
    void OnDisable() override;
    Handle<Node> Target() const { return TargetTransform ? TargetTransform : &GetNode(); }

    Tween _seq;
};

} // namespace Source
