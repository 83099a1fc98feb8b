// Small things that the characters' animator states and their events do.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "engine/stage/animator.h"

namespace Source {

class EmployeeCharacterView;

using AnimParamsDictionary = SerializableDictionary<std::string, int>;

// Picks one of a state's variants each time the state is entered.
class RandomAnimationStateMachineBehavior : public StateBehaviour {
public:
    void Describe(Fields& fields) override;
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;

private:
    // The number of variants, by the parameter that chooses among them.
    StringIntDictionary _params;
};

// Draws the figure from the front whichever way its node faces. The heading that idle characters
// take points away from the map's camera.
class FaceViewerBehavior : public StateBehaviour {
public:
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;
};

// Sits beside an employee's animator, whose events call "ShowSpeechBubble".
class CharacterTalkAnimationListener : public Component {
public:
    void Describe(Fields& fields) override;
    void ShowSpeechBubble();

private:
    Handle<EmployeeCharacterView> _character;
    std::string _talkingKey;
};

} // namespace Source
