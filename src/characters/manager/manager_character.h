// The location's manager, who strolls about and now and then looks angry. Pure decoration.
#pragma once

#include "characters/base_character.h"
#include "characters/character_ai_module.h"
#include "characters/movement/stroll.h"

namespace Source {

class ManagerCharacterAI;

class ManagerCharacter : public BaseCharacter<ManagerCharacterViewOrigin> {
public:
    ManagerCharacter(int id, Vec3 startPos);

    void ToggleAngry(bool active);

private:
    Shared<ManagerCharacterAI> _ai;
};

class ManagerCharacterAI : public CharacterAIModule<ManagerCharacter> {
public:
    explicit ManagerCharacterAI(ManagerCharacter& character);

    void Start() override;

private:
    void RollMood();

    Stroll _stroll;
};

} // namespace Source
