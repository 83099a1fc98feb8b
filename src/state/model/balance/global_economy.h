// The balance asset of everything that is not tied to one location.
#pragma once

#include "cards/model/card_economy_data.h"
#include "cards/model/collectible_economy_data.h"
#include "shop/model/daily_boost_economy_data.h"
#include "state/model/balance/card_chest_data.h"
#include "state/model/balance/economy_file.h"
#include "state/model/balance/global_records.h"
#include "world/model/transport_economy_data.h"

namespace Source {

class GlobalEconomy : public EconomyFile {
public:
    void Describe(Fields& fields) override;

    std::optional<std::string> GetGameConstantValue(std::string_view key) const;
    List<CardType> GetCardTypes() const;
    // Empty for an unknown card.
    List<Shared<CardEconomyData>> GetCardUpgrades(CardType type) const;
    // Falls back on the thresholds of the settings.
    List<float> GetStarsDistribution(const std::string& locationId) const;
    // An unlisted prestige level or number of stars takes the last that is listed.
    float GetStarsRating(int stars, int prestigeLevel) const;
    Shared<LocationInvitationData> GetInvitationToLocation(const std::string& locationId) const;

    // Logs what looks wrong, for whoever authors the data.
    void SanityCheck() const { CheckCards(); }

    List<GameConstantEconomy> GameConstants;
    List<Shared<CardChestData>> CardChests;
    List<Shared<CardGlobalEconomyData>> CardsEconomyList;
    List<float> PinataData;
    List<Shared<CardRewardData>> StampCardData;
    List<Shared<TransportEconomyData>> TransportItems;
    Source::ExtraCoinsData ExtraCoinsData;
    Source::EpicServiceData EpicServiceData;
    Source::EpicSpenderData EpicSpenderData;
    Source::EggData EggData;
    List<Shared<DailyIncomeBoostEconomyData>> DailyIncomeBoostDataList;
    List<Shared<DailyResourceBoostEconomyData>> DailyResourceBoostDataList;
    List<StarEconomyData> LocationStarsDistribution;
    List<PrestigeStarRelatedData> StarRelatedData;
    List<Shared<LocationInvitationData>> LocationInvitations;
    List<Shared<AdsBonusEconomy>> AdsConsecutiveBonuses;
    List<ManagerTypeLocationsTypeDictionary> ManagerLocationsMapping;
    List<Shared<TripleRewardsCardEconomy>> TripleRewardsCardEconomies;
    List<Shared<CollectibleItemEconomyData>> Collectibles;
    List<Shared<CollectibleChallengeEconomyData>> CollectibleChallenges;
    List<Source::EventSupervisorData> EventSupervisorData;

private:
    void CheckCards() const;
};

} // namespace Source

namespace Source::Get {

// Throws before the progress is published, and when the asset is not installed.
Source::GlobalEconomy& GlobalEconomy();

} // namespace Source::Get
