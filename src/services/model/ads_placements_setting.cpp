/*
 * Builds the analytics names of a placement from its offer, and maps the placement to its settings
 * fields.
 */
#include "services/model/ads_placements_setting.h"

#include "core/services/get.h"
#include "engine/data/codec.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

std::string OfferNameHere(AdsOfferType offer) {
    const LocationType here = Get::ViewVars().CurrentLocationType;
    return here == LocationType::Regular ? NameOf(offer) : NameOf(offer) + NameOf(here);
}

std::string AdsPlacementsSetting::EventRvType() const {
    return AnalyticsWithLocationType ? OfferNameHere(AdsOfferType) : NameOf(AdsOfferType);
}

std::string AdsPlacementsSetting::FennowEventRvType() const {
    // With the location flag set, SkipNight in a BreweryEvent location gives
    // "ad_rewarded_SkipNightBreweryEvent"; without it, "ad_rewarded_SkipNight".
    return "ad_rewarded_" + EventRvType();
}

void AdsPlacementsSetting::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Placement, AdsOfferType, MaxCap);
    // The settings use this short key, so it must stay as it is even if the member is renamed.
    fields("AWLT", AnalyticsWithLocationType);
}

} // namespace Source
