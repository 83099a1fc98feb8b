// Opens card chests: each slot of a chest rolls a rarity and draws a card of it, and the chest's
// shards are shared out over the drawn cards. Chests come from the shop (for gems, or the daily
// free one), from rewards, the hatched egg, guest-skin rewards and bought room chests. Every
// opening ends in one `EventCardChestClaim`.
#pragma once

#include "cards/model/card_type.h"
#include "core/services/service.h"

namespace Source::FeatureChecker {
class FeatureService;
} // namespace Source::FeatureChecker

namespace Source {

class CardService;
class CurrencySystem;
class GameTimeService;
class ProgressSurfingService;
struct CardChestData;
struct CardShardPackEconomy;
struct EventGuestSkinUnlockRewarded;
struct EventRequestPurchasePetChestItem;
struct EventRoomChestPurchased;

class CardChestService : public Service {
public:
    // The entry of the progress's action times that holds when the daily free chest was taken.
    static constexpr auto LandmarkFreeChest = "LandmarkFreeChest";

    void Init() override;

    // Opens, unpaid, `amount` chests of the first loaded chest of that rarity.
    void OpenFreeChestByRarity(RarityType rarityType, int amount);
    void OpenChest(const Shared<CardChestData>& item, bool isPaid, int amount);
    // Takes the free chest when it waits; false when it does not.
    bool CheckFreeOffer(const Shared<CardChestData>& item);

    // The chest of that shop id, in the order of the balance; empty when none has it.
    Shared<CardChestData> FindChest(const std::string& storeId) const;
    // In the order of the balance, one for each shop id.
    const List<Shared<CardChestData>>& LoadedChests() const { return _chests; }

    // The packs of one chest, before they are merged with those of other chests.
    List<Shared<CardShardPackEconomy>> RollChest(const CardChestData& item) const;
    // Shares the chest's shards out over its packs.
    static void SplitShards(const CardChestData& item, List<Shared<CardShardPackEconomy>>& packs);

private:
    void OnProgressLoaded();
    void LoadChests();
    void CheckFreeChest();
    void OnPurchaseRequest(const EventRequestPurchasePetChestItem& e);
    void OnEggReward();
    void OnGuestSkinReward(const EventGuestSkinUnlockRewarded& e);
    void OnRoomChestPurchased(const EventRoomChestPurchased& e);
    CardType DrawCard(const CardChestData& item, RarityType rarity,
                      const List<Shared<CardShardPackEconomy>>& packs) const;
    static Shared<CardChestData> FirstOfRarity(RarityType rarity);

    Handle<CurrencySystem> _currencySystem;
    Handle<CardService> _cardService;
    Handle<ProgressSurfingService> _progressSurfing;
    Handle<GameTimeService> _gameTime;
    Handle<FeatureChecker::FeatureService> _featureService;
    List<Shared<CardChestData>> _chests;
};

} // namespace Source
