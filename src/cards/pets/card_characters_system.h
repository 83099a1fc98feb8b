// Lets the player's pets walk in the location.
#pragma once

#include "core/services/service.h"

namespace Source {

class Card;

class CardCharactersSystem : public Service {
public:
    void OnPetsChanged(const List<Shared<Card>>& cards);
};

} // namespace Source
