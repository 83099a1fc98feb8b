/*
 * Counts the time of one action and runs its callback in the Update that reaches the duration.
 */
#include "characters/character_action_processor.h"

namespace Source {

void CharacterActionProcessor::StartAction(float duration, const Action<>& callback) {
    if (_isActionInProcess) return;
    _actionCallback = callback;
    _isActionInProcess = true;
    IsPause = false;
    _duration = duration;
    _passedTime = 0;
}

void CharacterActionProcessor::Update(float deltaTime) {
    if (!_isActionInProcess || IsPause) return;
    _passedTime += deltaTime;
    if (_passedTime < _duration) return;
    // Emptied before the call, so what the callback captured is released once it returns.
    std::exchange(_actionCallback, nullptr)();
    _isActionInProcess = false;
}

std::optional<float> CharacterActionProcessor::GetActionProgress() const {
    if (!_isActionInProcess) return std::nullopt;
    // Avoids dividing by a zero duration; 2 of 4 seconds gives 0.5.
    return _duration > 0 ? std::min(_passedTime / _duration, 1.0f) : 1.0f;
}

} // namespace Source
