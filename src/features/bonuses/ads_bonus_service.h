// Counts the videos watched for each offer, and rewards every full count.
#pragma once

#include "core/services/service.h"
#include "features/model/ads_bonus_view_origin.h"
#include "services/model/ads_offer_type.h"

namespace Source::AdsConsecutiveBonus {

namespace Bonuses {

// TODO(features): the counter's balance, saved record and levels.
class AdsBonus {
public:
    Shared<AdsBonusViewOrigin> ViewOrigin = Make<AdsBonusViewOrigin>();
};

} // namespace Bonuses

class AdsBonusService : public Service {
public:
    // The counter of that offer in the current kind of location, if it has one.
    Shared<Bonuses::AdsBonus> GetAdsBonus(AdsOfferType offerType) const;
};

} // namespace Source::AdsConsecutiveBonus

namespace Source {
using AdsConsecutiveBonus::AdsBonusService;
} // namespace Source
