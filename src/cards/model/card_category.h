// The categories by which the collection window filters its cards.
#pragma once

#include "cards/model/card_collection_window_state.h"
#include "cards/model/card_type.h"

namespace Source {

class Card;

ENGINE_ENUM(CardCategory, All = 0, Items = 1, Pets = 2, Visitors = 3, Supervisors = 4);

struct CardsCollectionWindowArgs {
    List<Shared<Card>> Pets;
    // The ids of the special cards the player owns.
    List<std::string> SpecialCards;
    CardCollectionWindowState State = CardCollectionWindowState::Default;
    bool IsOrderingAvailable = false;
};

} // namespace Source
