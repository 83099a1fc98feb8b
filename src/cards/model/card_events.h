// Facts and requests about cards and their chests.
#pragma once

#include "cards/model/card_type.h"
#include "core/events/event_base.h"
#include "ui/model/localization_pair.h"

namespace Source {

class CardBonus;
class CardViewOrigin;
struct CardShardPackEconomy;

// The cards were built anew from the save.
struct EventCardsLoaded : EventBase {};

// A request to buy shards with Piastres.
struct EventOrderCard : EventBase {
    Shared<Source::CardViewOrigin> CardViewOrigin;
    int Amount = 0;
};

struct EventSupervisorBonusUpdated : EventBase {
    Shared<CardBonus> Bonus;
};

struct EventCardChestClaim : EventBase {
    List<Shared<CardShardPackEconomy>> ShardPacks;
    LocalizationPair ChestTitle;
    RarityType ChestRarity{};
};

struct EventRequestPurchasePetChestItem : EventBase {
    std::string ItemId;
};

struct EventPetChestBought : EventBase {
    RarityType ChestRarity{};
};

// The bonuses of pets or supervisors have changed.
struct EventPetBonusUpdated : EventBase {};

struct EventPetShardClaim : EventBase {
    Source::CardType CardType{};
    int Amount = 0;
};

} // namespace Source
