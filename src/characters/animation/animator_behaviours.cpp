/*
 * Reacts to animator states and animation events: one behaviour draws random values for its
 * parameters, one stops the figure from turning, and a listener starts a talk bubble. On exit the
 * two behaviours write fixed values, zero and true, rather than restoring what they found on
 * entry.
 */
#include "characters/animation/animator_behaviours.h"

#include "characters/views/staff_views.h"
#include "engine/base/random.h"
#include "engine/stage/renderer.h"

namespace Source {

void RandomAnimationStateMachineBehavior::Describe(Fields& fields) { fields("_params", _params); }

void RandomAnimationStateMachineBehavior::OnStateEnter(Animator& animator) {
    // Each parameter gets a draw of its own, so several of them vary independently.
    for (const auto& [name, count] : _params)
        animator.SetFloat(name, static_cast<float>(Random::Range(0, count)));
}

void RandomAnimationStateMachineBehavior::OnStateExit(Animator& animator) {
    for (const auto& [name, count] : _params) animator.SetFloat(name, 0);
}

void FaceViewerBehavior::OnStateEnter(Animator& animator) {
    // Needs a Figure on the animator's own node.
    animator.GetNode().GetComponent<Figure>()->Turns = false;
}

void FaceViewerBehavior::OnStateExit(Animator& animator) {
    animator.GetNode().GetComponent<Figure>()->Turns = true;
}

void CharacterTalkAnimationListener::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _character, _talkingKey);
    fields.Handler("ShowSpeechBubble", &CharacterTalkAnimationListener::ShowSpeechBubble);
}

void CharacterTalkAnimationListener::ShowSpeechBubble() {
    // If the event arrives while the view shows no character, no bubble appears.
    if (_character && _character->Origin()) _character->Origin()->TriggerTalkBubble(_talkingKey);
}

} // namespace Source
