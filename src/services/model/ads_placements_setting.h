// One placement of rewarded videos, as the settings define it and the cap file counts it down.
#pragma once

#include "services/model/ads_offer_type.h"

namespace Source {

// The offer's name, followed by the kind of the current location unless that is a regular one.
std::string OfferNameHere(AdsOfferType offer);

struct AdsPlacementsSetting {
    AdsPlacementsSetting() = default;
    AdsPlacementsSetting(std::string placement, int maxCap)
        : Placement(std::move(placement)), MaxCap(maxCap) {}

    // The placement's name in analytics, and in the publisher's kit.
    std::string EventRvType() const;
    std::string FennowEventRvType() const;

    void Describe(Fields& fields);

    std::string Placement;
    Source::AdsOfferType AdsOfferType = Source::AdsOfferType::CleanRooms;
    // The watches that are left; the placement is capped at 0 or below.
    int MaxCap = 0;
    bool AnalyticsWithLocationType = false;
};

} // namespace Source
