// A bought manager offer in person: it strolls between its points and performs at each.
#pragma once

#include "characters/base_character.h"
#include "characters/character_ai_module.h"
#include "characters/movement/stroll.h"
#include "state/model/manager_offer_type.h"

namespace Source {

class CharacterSpecialPointsContainer;
class PaidOfferCharacterAI;

// None when the loaded location has no place for that offer's character.
Handle<CharacterSpecialPointsContainer> PaidOfferPointsOf(ManagerOfferType type);

class PaidOfferCharacter : public BaseCharacter<PaidOfferCharacterViewOrigin> {
public:
    PaidOfferCharacter(int id, Vec3 startPos, ManagerOfferType offerType);

    void ToggleSpecialAnim(bool active);

    const ManagerOfferType OfferType;

private:
    Shared<PaidOfferCharacterAI> _ai;
};

class PaidOfferCharacterAI : public CharacterAIModule<PaidOfferCharacter> {
public:
    explicit PaidOfferCharacterAI(PaidOfferCharacter& character);

    void Start() override;

private:
    Stroll _stroll;
};

} // namespace Source
