#include "features/bonuses/ads_bonus_service.h"

namespace Source::AdsConsecutiveBonus {

// TODO(features): build the counters from the balance at every progress load.
Shared<Bonuses::AdsBonus> AdsBonusService::GetAdsBonus(AdsOfferType) const { return nullptr; }

} // namespace Source::AdsConsecutiveBonus
