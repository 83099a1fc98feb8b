// Reminds a new player of the quest button, for as long as the very first book is open.
#pragma once

#include "core/services/service.h"

namespace Source {

class QuestHintSystem : public Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    void ResetTimer();
    // For developers and scripted runs; lasts until the game quits.
    void CheatSilence() { _isSilenced = true; }

private:
    void OnLocationLoaded();
    void ShowHint();
    static bool IsQuestHintNeeded();

    float _timer = 0;
    bool _isCountingDownToHint = false;
    bool _isSilenced = false;
};

} // namespace Source
