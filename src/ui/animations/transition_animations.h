// The motions of which transitions are made. A fade or move takes its timing from a shared data
// asset, or in "CustomMode" from its own fields.
#pragma once

#include "engine/tween/tween.h"
#include "ui/animations/ui_animation_container.h"

namespace Engine {
class AlphaGroup;
class Graphic;
class RectTransform;
} // namespace Engine

namespace Source::UI {

class UIAnimFadeData : public Asset {
public:
    void Describe(Fields& fields) override;

    Curve FadeInCurve = Curve::EaseInOut(), FadeOutCurve = Curve::EaseInOut();
    float FadeInDuration = 0.5f, FadeOutDuration = 0.5f;
};

class UIAnimMoveData : public Asset {
public:
    void Describe(Fields& fields) override;

    float DurationIn = 0.5f, DurationOut = 0.5f;
    Curve CurveIn = Curve::EaseInOut(), CurveOut = Curve::EaseInOut();
};

class UIAnimScaleData : public UIAnimMoveData {};

// An animation that runs one sequence at a time, which the next trigger cuts off.
class UISequenceAnimation : public UIAnimation {
public:
    void HandleTrigger(UITransitionTrigger trigger) final;
    void EndInstantly() final { _seq.Complete(); }

protected:
    virtual void Fill(const Tween& sequence, UITransitionTrigger trigger) = 0;

private:
    Tween _seq;
};

// Fades to the alpha that each target had at the start, and back to nothing. Unless the template
// names targets, it has the alpha group on its own node.
class UIAnimFade : public UISequenceAnimation {
public:
    void Describe(Fields& fields) override;
    float GetTriggerDuration(UITransitionTrigger trigger) const override;

    Shared<UIAnimFadeData> Data;
    bool ZeroAlphaFromStart = true;
    bool CustomMode = false;
    float CustomDurationIn = 1, CustomDurationOut = 1;
    Curve CustomFadeIn = Curve::EaseInOut(), CustomFadeOut = Curve::EaseInOut();

private:
    void OnLoaded() override;
    void VInit() override;
    void Fill(const Tween& sequence, UITransitionTrigger trigger) override;

    List<Handle<AlphaGroup>> _groups;
    List<Handle<Graphic>> _graphics;
    Map<const void*, float> _standardAlphas;
};

// Slides its own rectangle in from `From` and out to `To`.
class UIAnimMove : public UISequenceAnimation {
public:
    void Describe(Fields& fields) override;
    float GetTriggerDuration(UITransitionTrigger trigger) const override;

    Shared<UIAnimMoveData> Data;
    Vec2 From, To;
    // Each factor is the range of a random fraction by which the value grows.
    Vec2 FromRandomizeFactor, ToRandomizeFactor;
    bool CustomMode = false;
    float CustomDurationIn = 1, CustomDurationOut = 1;
    Vec2 CustomDurationInRandomizeFactor, CustomDurationOutRandomizeFactor;
    Curve CustomCurveIn = Curve::EaseInOut(), CustomCurveOut = Curve::EaseInOut();

private:
    void VInit() override;
    void Fill(const Tween& sequence, UITransitionTrigger trigger) override;

    Vec2 _defaultAnchorPos;
};

class UIAnimScale : public UISequenceAnimation {
public:
    void Describe(Fields& fields) override;
    float GetTriggerDuration(UITransitionTrigger trigger) const override;

    Handle<Node> Target;
    Vec3 ScaleFromStart = Vec3::One();
    float CustomDurationIn = 1, CustomDurationOut = 1;
    Vec3 CustomScaleIn{1.5f, 1.5f, 1.5f}, CustomScaleOut = Vec3::One();
    Curve CustomCurveIn = Curve::EaseInOut(), CustomCurveOut = Curve::EaseInOut();

private:
    void VInit() override { Target->SetLocalScale(ScaleFromStart); }
    void Fill(const Tween& sequence, UITransitionTrigger trigger) override;
};

// A pop followed by a swing. The container does not wait for it.
class UIAnimRotate : public UIAnimation {
public:
    void Describe(Fields& fields) override;
    void HandleTrigger(UITransitionTrigger trigger) override;
    void EndInstantly() override {}

    void StartRotate();
    Tween RotateToLeft(float time);
    Tween RotateToRight(float time);
    void StopRotate();
    // Counts one more swing.
    bool IsLoopFinished() { return ++_currentLoopAmount > LoopsAmount; }

    Handle<Node> Target;
    Vec3 RotationFromStart;
    int LoopsAmount = -1;
    float CustomDuration = 1, CustomStopDuration = 0.5f;
    Vec3 CustomRightBorder{0, 0, -1}, CustomLeftBorder{0, 0, 1};
    Curve CustomCurveRight = Curve::EaseInOut(), CustomCurveLeft = Curve::EaseInOut();

private:
    void Start() override;
    float SwingDuration() const;
    Tween Swing(Vec3 border, const Curve& curve, float time, Tween (UIAnimRotate::*back)(float));

    Handle<UIAnimScale> _scaleAnim;
    Vec3 _startRotation;
    int _currentLoopAmount = 0;
};

} // namespace Source::UI
