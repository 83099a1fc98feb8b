// What the save keeps of cards, supervisors, collectibles and the egg.
#pragma once

#include "cards/model/card_type.h"
#include "cards/model/egg_opening_states.h"
#include "core/prelude.h"

namespace Source {

// One card of any kind, not only a pet.
struct PetModel {
    void Describe(Fields& fields);

    Source::CardType CardType{};
    int PetCards = 0;
    int PetLevel = 0;
};

struct SupervisorAssignation {
    void Describe(Fields& fields);

    std::string LocationId;
    std::string BuildingId;
    Source::CardType CardType{};
};

struct CollectiblesModel {
    void Describe(Fields& fields);

    // The number owned, by collectible id.
    Map<std::string, int> CollectibleItems;
    // The current level, by challenge id. A missing entry stands for level 1.
    Map<std::string, int> CollectibleChallenges;
};

struct EggSaveData {
    void Describe(Fields& fields);

    EggOpeningStates OpeningState{};
};

} // namespace Source
