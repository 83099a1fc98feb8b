// Shows the player, one window per card, the cards that a chest, a reward or an order has brought.
#pragma once

#include "cards/model/card_events.h"
#include "core/services/service.h"

namespace Source {

class Card;
class CardsRewardWindow;

class CardsRewardService : public Service {
public:
    void OnPetChestClaimed(const EventCardChestClaim& data);
    void OnContinueClicked();
    void ShowRewardWindowFor(int index);

private:
    Routine ShowClaim();

    EventCardChestClaim _claim;
    List<Shared<Card>> _cards;
    List<int> _shards;
    int _index = 0;
    Handle<CardsRewardWindow> _window;
};

} // namespace Source
