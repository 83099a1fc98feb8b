// The rich visitor: he walks to his spot, makes his offer for a while, and walks back to his car.
#pragma once

#include "characters/base_character.h"
#include "characters/character_ai_module.h"

namespace Source {

class RichGuyCharacterAI;

class RichGuyCharacter : public BaseCharacter<RichGuyCharacterViewOrigin> {
public:
    RichGuyCharacter(int id, Vec3 startPos);

    void Update(float deltaTime, float totalTime) override;
    void Destroy() override;
    void StopOffering();

    Signal<> OnGetToTarget;
    Signal<> OnStopOffering;

private:
    Shared<RichGuyCharacterAI> _ai;
};

class RichGuyCharacterAI : public CharacterAIModule<RichGuyCharacter> {
public:
    using CharacterAIModule::CharacterAIModule;

    void Update(float deltaTime, float totalTime) override;
    void StopOffering();

private:
    void DecideAction();
    void TryAcquireTarget();
    void OnWalkToTargetEnd(bool hasArrived);
    void LeaveLocation();

    // The walk to the spot was started, or the visit is over.
    bool _targetAcquired = false;
    // Both in seconds of scaled time.
    std::optional<float> _leaveTime;
    float _currentTime = 0;
};

} // namespace Source
