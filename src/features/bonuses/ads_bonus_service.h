// Counts the videos watched for each offer, rewards every full count, and opens the offers'
// windows with the counter that they show.
#pragma once

#include "core/services/service.h"
#include "features/model/ads_bonus_view_origin.h"
#include "services/model/ads_offer_type.h"
#include "state/model/balance/global_records.h"

namespace Source {
struct AdsBonusModel;
struct EventAdsOfferUsed;
struct EventProgressLoaded;
struct EventRequestShowAdOfferWindow;
} // namespace Source

namespace Source::AdsConsecutiveBonus {

namespace Bonuses {

// One counter: its balance, its saved record and the level it is on.
class AdsBonus {
public:
    AdsBonus(Shared<AdsBonusEconomy> economy, Shared<AdsBonusModel> model);

    Source::AdsBonusType AdsBonusType() const { return _economy->AdsBonusType; }
    Source::LocationType LocationType() const { return _economy->LocationType; }
    const List<AdsOfferType>& Offers() const { return _economy->OfferTypes; }
    const Shared<AdsBonusLevelEconomy>& CurrentLevel() const { return _level; }

    // Counts one video; a full count climbs a level and raises `ClaimBonusLevelUpReward`.
    void AddWatchedAds();

    Shared<AdsBonusViewOrigin> ViewOrigin = Make<AdsBonusViewOrigin>();
    Signal<Shared<RewardArray>> ClaimBonusLevelUpReward;

private:
    int HighestLevel() const;
    void PickLevel();
    void UpdateViewOrigin();

    Shared<AdsBonusEconomy> _economy;
    Shared<AdsBonusModel> _model;
    Shared<AdsBonusLevelEconomy> _level;
};

} // namespace Bonuses

class AdsBonusService : public Service {
public:
    void Init() override;

    // The counter of that offer in the current kind of location, if it has one.
    Shared<Bonuses::AdsBonus> GetAdsBonus(AdsOfferType offerType) const;

private:
    void OnProgressLoaded(const EventProgressLoaded& e);
    void OnAdsOfferUsed(const EventAdsOfferUsed& e);
    void OnRequestShowAdOfferWindow(const EventRequestShowAdOfferWindow& e);
    void OnLevelUpReward(Shared<RewardArray> reward);

    List<Shared<Bonuses::AdsBonus>> _bonuses;
};

} // namespace Source::AdsConsecutiveBonus

namespace Source {
using AdsConsecutiveBonus::AdsBonusService;
} // namespace Source
