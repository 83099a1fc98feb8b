// The timer of what a character is doing. It runs one action at a time.
#pragma once

#include "core/prelude.h"

namespace Source {

class CharacterActionProcessor {
public:
    // Dropped while another action runs, which includes that action's callback.
    void StartAction(float duration, const Action<>& callback);
    void Update(float deltaTime);
    // From 0 to 1; empty while no action runs.
    std::optional<float> GetActionProgress() const;

    bool IsPause = false;

private:
    Action<> _actionCallback;
    float _duration = 0;
    float _passedTime = 0;
    bool _isActionInProcess = false;
};

} // namespace Source
