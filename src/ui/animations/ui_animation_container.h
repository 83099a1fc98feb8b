// Plays the open and close transitions of the widget or window on its node, and says when they are
// over. Unless the template lists its animations, it has those of which it is the nearest
// container.
#pragma once

#include "ui/elements/initable.h"
#include "ui/model/ui_element_state.h"

namespace Source::UI {

class UIElement;

// One motion of a transition.
class UIAnimation : public IInitable {
public:
    void Init() final;
    void Trigger(UITransitionTrigger trigger) { HandleTrigger(trigger); }

    virtual void HandleTrigger(UITransitionTrigger trigger) = 0;
    virtual void EndInstantly() = 0;
    // Negative for an animation that the container need not wait for.
    virtual float GetTriggerDuration(UITransitionTrigger) const { return -1; }

protected:
    virtual void VInit() {}

private:
    bool _initialized = false;
};

class UIAnimationContainer : public Component {
public:
    void Describe(Fields& fields) override;

    // Cancels what is pending of the previous transition. Unless `instantly`, the callback runs in
    // a later frame.
    void Trigger(UITransitionTrigger trigger, bool instantly, const Action<>& callback,
                 std::optional<float> customDuration = {});
    // A widget stays hidden for the delay of its opening, which staggers the rows of a list.
    virtual void SetDelay(UITransitionTrigger trigger, float delay) { _delays.Set(trigger, delay); }
    // The sum of the animations' durations, although they play together; -1 without any.
    virtual float GetDuration(UITransitionTrigger trigger) const;

    List<Handle<UIAnimation>> Animations;
    Handle<UIElement> ConnectedElement;

protected:
    void OnLoaded() override;

private:
    void StartAnimations(UITransitionTrigger trigger, float delay);
    void Play(UITransitionTrigger trigger);
    void SetElementHidden(UITransitionTrigger trigger, bool isHidden);
    RoutineHandle Schedule(float delay, const Action<>& action);
    void NamingFailures(const std::function<void()>& work) const;

    RoutineHandle _transitionRoutine;
    RoutineHandle _delayRoutine;
    Map<UITransitionTrigger, float> _delays;
};

} // namespace Source::UI

namespace Source {
using UI::UIAnimation;
using UI::UIAnimationContainer;
} // namespace Source
