// Shows the player the cards that a chest, a reward or an order has brought.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventCardChestClaim;

class CardsRewardService : public Service {
public:
    void OnPetChestClaimed(const EventCardChestClaim& data);
};

} // namespace Source
