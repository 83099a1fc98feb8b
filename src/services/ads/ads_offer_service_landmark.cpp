/*
 * Links the landmark's offer request to a rewarded video and, once the video pays, publishes the
 * time skip for the current location. The skip itself is left to whoever handles that event.
 */
#include "services/ads/ads_offer_service_landmark.h"

#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "features/model/landmark_events.h"
#include "services/ads/ads_service.h"
#include "services/model/ads_events.h"
#include "world/locations/location_load_service.h"

namespace Source {

void AdsOfferService_Landmark::Init() { SubscribeOnView(&AdsOfferService_Landmark::OnRequest); }

// The panel offers the video only while the placement has skips left.
void AdsOfferService_Landmark::OnRequest(const EventRequestLandmarkVideoOffer&) {
    // StartRewardedVideo does not check the cap itself. Closing or failing needs no reaction here,
    // so only the reward callback is given.
    Get::Service<AdsService>()->StartRewardedVideo(Get::Settings().Ads->Placements.LandmarkOffer,
                                                   {this, [this] { UseOffer(); }}, nullptr,
                                                   nullptr);
}

void AdsOfferService_Landmark::UseOffer() {
    // The location is read when the reward arrives, not when the video was requested.
    Publish(EventLandmarkTimeSkip{
        .IsHard = false, .LocationId = Get::Service<LocationLoadService>()->CurrentLocationId()});
}

} // namespace Source
