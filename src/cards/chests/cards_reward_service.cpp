#include "cards/chests/cards_reward_service.h"

namespace Source {

void CardsRewardService::OnPetChestClaimed(const EventCardChestClaim&) {
    // TODO(cards): show the reward windows, then clear each card's `StepsData` and `IsNewPet`.
}

} // namespace Source
