// Looks with two states, between which a toggle moves. A switch first completes the one before.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Engine {
class Graphic;
}

namespace Source::UI {

class UISwitchTweenAnimation : public Component {
public:
    void SwitchState(bool active, bool instantly);

protected:
    virtual void Fill(const Tween& sequence, bool active) = 0;

private:
    Tween _switchSeq;
};

// Tints the graphic on its own node, unless the template names another.
class GraphicColorSwitchAnimation : public UISwitchTweenAnimation {
public:
    void Describe(Fields& fields) override;

    Color DisabledStateColor{0.5f, 0.5f, 0.5f, 1};
    Color ActiveStateColor = Color::White();
    float DurationIn = 0.3f, DurationOut = 0.3f;

private:
    void OnLoaded() override;
    void Fill(const Tween& sequence, bool active) override;

    Handle<Graphic> _graphic;
};

// Cross-fades two graphics, either of which may be missing.
class GraphicFadeSwitchAnimation : public UISwitchTweenAnimation {
public:
    void Describe(Fields& fields) override;

    Handle<Graphic> Disabled, Active;
    float TransitionDurationIn = 0.3f, TransitionDurationOut = 0.3f;

private:
    void Fill(const Tween& sequence, bool active) override;
    void ShowOnly(bool active);
};

// Widens and narrows its own rectangle.
class RectTransformExpandAnimation : public UISwitchTweenAnimation {
public:
    void Describe(Fields& fields) override;

    void SetStateWidthValues(float activeWidth, float disableWidth, bool applyWidth);

    float DisabledStateWidth = 250, ActiveStateWidth = 500;
    float DurationIn = 0.3f, DurationOut = 0.3f;

private:
    void Fill(const Tween& sequence, bool active) override;
    Vec2 WantedSize() const;

    bool _isActive = false;
};

} // namespace Source::UI

namespace Source {
using UI::RectTransformExpandAnimation;
using UI::UISwitchTweenAnimation;
} // namespace Source
