/*
 * Plays a group of animations as one transition, at once or after a delay set for the trigger, and
 * then calls back. The end is timed rather than observed: the wait comes from the durations that
 * the animations report, or from the caller. A new trigger first cancels the timers of the one
 * before.
 */
#include "ui/animations/ui_animation_container.h"

#include "core/scene/coroutine_helper.h"
#include "engine/data/codec.h"
#include "ui/elements/ui_element.h"

namespace Source::UI {
namespace {

// For a node A in B, with B directly under the root, this gives "B/A"; the root's own name is left
// out.
std::string PathBelowRoot(const Node& node) {
    const Node* parent = node.ParentOrNull();
    if (!parent) return "root";
    return parent->ParentOrNull() ? PathBelowRoot(*parent) + "/" + node.Name() : node.Name();
}

} // namespace

void UIAnimation::Init() {
    // The flag is set before VInit runs, and a second call does nothing. Otherwise an alpha
    // already set to 0 could be recorded as the resting one.
    if (!std::exchange(_initialized, true)) VInit();
}

void UIAnimationContainer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Animations, ConnectedElement);
}

void UIAnimationContainer::OnLoaded() {
    if (Animations.IsEmpty()) {
        Animations = GetNode().GetComponentsBelow<UIAnimation>(Inactive::Include);
        // An animation whose nearest container is a nested one belongs to that one.
        Animations.RemoveAll([this](const Handle<UIAnimation>& animation) {
            return animation->GetNode().GetComponentAbove<UIAnimationContainer>() != this;
        });
    }
    if (!ConnectedElement) ConnectedElement = GetNode().GetComponent<UIElement>();
    if (ConnectedElement && !ConnectedElement->AnimationContainer) {
        ConnectedElement->AnimationContainer = this;
    }
}

void UIAnimationContainer::Trigger(UITransitionTrigger trigger, bool instantly,
                                   const Action<>& callback, std::optional<float> customDuration) {
    NamingFailures([&] {
        // An interrupted transition thus never calls back, and its delayed start can't play over
        // the new one.
        std::exchange(_transitionRoutine, {}).Stop();
        std::exchange(_delayRoutine, {}).Stop();
        const float delay = _delays.GetOr(trigger);
        StartAnimations(trigger, delay);
        if (!instantly) {
            // A custom duration replaces the whole wait, delay included: 0.5 with a delay of 0.2
            // waits 0.7, but a custom 1 waits just 1.
            _transitionRoutine =
                Schedule(customDuration.value_or(GetDuration(trigger) + delay), callback);
            return;
        }
        for (const Handle<UIAnimation>& animation : Animations) animation->EndInstantly();
        callback();
    });
}

float UIAnimationContainer::GetDuration(UITransitionTrigger trigger) const {
    if (Animations.IsEmpty()) return -1;
    return Animations.Sum([&](const Handle<UIAnimation>& animation) {
        // Keeps an animation without timing, which reports -1, from shortening the sum.
        return std::max(animation->GetTriggerDuration(trigger), 0.0f);
    });
}

void UIAnimationContainer::StartAnimations(UITransitionTrigger trigger, float delay) {
    if (delay <= 0) return Play(trigger);
    SetElementHidden(trigger, true);
    _delayRoutine = Schedule(delay, {this, [this, trigger] {
                                         SetElementHidden(trigger, false);
                                         Play(trigger);
                                     }});
}

void UIAnimationContainer::Play(UITransitionTrigger trigger) {
    for (const Handle<UIAnimation>& animation : Animations) animation->HandleTrigger(trigger);
}

void UIAnimationContainer::SetElementHidden(UITransitionTrigger trigger, bool isHidden) {
    // Only an opening hides the element during the delay; one that closes has to stay visible
    // until its animations start.
    if (trigger == UITransitionTrigger::Open) ConnectedElement->GetNode().SetActive(!isHidden);
}

// On the shared runner, so that the call comes even while this node is inactive.
RoutineHandle UIAnimationContainer::Schedule(float delay, const Action<>& action) {
    // Wrapped again because the action runs later, outside the try block of the Trigger that
    // scheduled it.
    return CoroutineHelper::After(delay, {this, [this, action] { NamingFailures(action); }});
}

void UIAnimationContainer::NamingFailures(const std::function<void()>& work) const {
    try {
        work();
    } catch (const std::exception&) {
        Log::Info("-->" + PathBelowRoot(GetNode()) + "/" + GetNode().Name());
        // Passes the same exception on, so the log adds the place without hiding the failure from
        // the caller.
        throw;
    }
}

} // namespace Source::UI
