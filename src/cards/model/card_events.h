// Facts and requests about cards and their chests.
#pragma once

#include "cards/model/card_type.h"
#include "core/events/event_base.h"
#include "ui/model/localization_pair.h"

namespace Source {

struct CardShardPackEconomy;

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
