// Behaviours of an animator's state that make a sound while the state runs.
#pragma once

#include "core/prelude.h"
#include "engine/stage/animator.h"

namespace Source {

class AudioClipShell;

// Plays at the animated node, from the beginning each time the state is entered.
class AudioAnimatorSpawner : public StateBehaviour {
public:
    void Describe(Fields& fields) override;
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;

    // Without it, the sound plays on after the state is left.
    bool ReleaseOnExitState = true;

private:
    Shared<AudioClipShell> _shell;
};

// Plays one entry of the `SelectiveAudioSceneSpawner` on the animated node.
class SelectiveAudioAnimatorSpawner : public StateBehaviour {
public:
    void Describe(Fields& fields) override;
    void OnStateEnter(Animator& animator) override;
    void OnStateExit(Animator& animator) override;

    std::string Key;
};

} // namespace Source
