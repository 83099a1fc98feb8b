// Builds the cards from the balance and the save, and adds the shards of chests, rewards and
// orders.
#pragma once

#include "cards/card.h"
#include "core/services/service.h"

namespace Data {
class GameStatisticService;
} // namespace Data

namespace Source {

class CardBonusService;
class ProgressSurfingService;
enum class GuestCharacterSkinType : int;
struct EventCardChestClaim;
struct EventOrderCard;

class CardService : public Service {
public:
    // The statistics' flag that ordering cards was unlocked.
    static constexpr auto OrderingKey = "Ordering";

    void Init() override;

    // Empty for a type that the balance does not list.
    Shared<Card> FindCard(CardType cardType) const;
    void AddCardShards(CardType cardType, int shardsCount);
    List<GuestCharacterSkinType> GetUnlockedVisitorSkins() const;
    // The skins of an older save, which become shards when the cards are next built.
    void AddSkinsForValidation(List<GuestCharacterSkinType> skins);

    // In the order of the balance; rebuilt at every progress load.
    List<Shared<Card>> Cards;

private:
    void OnProgressLoaded();
    void BuildCards();
    void ConvertVisitorSkins();
    void OnBonusChanged(const Shared<CardBonus>& bonus);
    void OnChestClaim(const EventCardChestClaim& e);
    void OnOrderCard(const EventOrderCard& e);

    Handle<ProgressSurfingService> _progressSurfing;
    Handle<CardBonusService> _bonuses;
    Handle<Data::GameStatisticService> _statistics;
    List<GuestCharacterSkinType> _skinsToValidate;
};

} // namespace Source
